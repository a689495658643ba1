#include "platform/host/SnapshotWriter.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/Renderer.h"

#include <cstdio>

namespace host {

std::unique_ptr<SnapshotWriter> SnapshotWriter::create(const std::filesystem::path& folder) {
    if (auto created = base::FileManager::createDirectory(folder); !created) {
        std::fprintf(stderr, "zequa: %s\n", created.error().localizedDescription().c_str());
        return nullptr;
    }
    return std::unique_ptr<SnapshotWriter>(new SnapshotWriter(folder));
}

SnapshotWriter::SnapshotWriter(std::filesystem::path folder)
    : folder_(std::move(folder)), trigger_([this] { write(); }) {
}

SnapshotWriter::~SnapshotWriter() = default;

void SnapshotWriter::write() {
    char name[32];
    std::snprintf(name, sizeof name, "window-%04zu.png", written_.size() + 1);
    auto path = folder_ / name;
    auto picture = ui::Renderer::snapshotScreen();
    auto status = picture ? ui::Renderer::writePng(*picture, path)
                          : base::Status(base::Error::make(base::Error::kInvalidArgument, "no screen to draw"));
    if (status) {
        written_.push_back(std::move(path));
    } else if (!reportedFailure_) {
        // Once: a full disk would otherwise repeat it on every change.
        reportedFailure_ = true;
        std::fprintf(stderr, "zequa: snapshot %s: %s\n", path.c_str(), status.error().localizedDescription().c_str());
    }
}

} // namespace host
