#pragma once

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zqtest {

// Writes what the screen shows now as build/<preset>/snapshots/<folder>/<name>.png,
// for tests whose fixture is not a SnapshotTest (on the real clock, say);
// the caller keeps a TextEngineScope with real fonts.
inline void writeScreenPicture(const std::string& folder, const std::string& name) {
    const auto path =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / folder;
    ASSERT_TRUE(base::FileManager::createDirectory(path).ok());
    auto picture = ui::Renderer::snapshotScreen(1);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(ui::Renderer::writePng(*picture, path / (name + ".png")).ok());
}

// Pictures of screens with real fonts, written beside the test programs
// (build/<preset>/snapshots/<folder>) for people to look at. `Screens` is a
// fixture of screens on virtual time (`ScreenTest` or one built on it).
template <class Screens> class SnapshotTest : public Screens {
protected:
    explicit SnapshotTest(const std::string& folder) {
        folder_ = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / folder;
        EXPECT_TRUE(base::FileManager::createDirectory(folder_).ok());
    }

    // Lets a second pass, lays the window out and writes the screen as
    // "<name>.png".
    ui::Bitmap shoot(const std::string& name) {
        this->time_.advance(1);
        this->window_->layoutIfNeeded();
        auto picture = ui::Renderer::snapshotScreen(1);
        EXPECT_TRUE(picture);
        EXPECT_TRUE(ui::Renderer::writePng(*picture, folder_ / (name + ".png")).ok());
        return *picture;
    }

    TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::filesystem::path folder_;
};

} // namespace zqtest
