#include "platform/ui/image/ImageLibrary.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace ui {

namespace {

constexpr uint64_t kMaxFileSize = 32 * 1024 * 1024;

// Climbs from the real location of the executable, not the working directory: /a/build/bin/app
// tries /a/build/bin/resources/images, then /a/build/resources/images, and so on. Only when
// nothing is found does the result depend on the working directory.
std::filesystem::path defaultFolder() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        for (auto dir = executable.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            auto candidate = dir / "resources" / "images";
            if (base::FileManager::isDirectory(candidate))
                return candidate;
            // The parent of the root is the root itself, so without this check the loop would not
            // end.
            if (dir == dir.root_path())
                break;
        }
    }
    return std::filesystem::path("resources") / "images";
}

// Names may reach into subfolders but never out of the folder.
bool isSafeName(std::string_view name) {
    // A leading slash would make the path absolute, and joining it to the folder would then
    // discard the folder.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    // Compares whole path components, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..")
            return false;
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Hashes the bytes of the name, so a name keeps its colour from run to run. The cast to uint8_t
// makes the result independent of whether char is signed.
Color nameColor(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // Soft colours on a hue chosen by the name.
    double hue = (hash % 360) / 60.0;
    // Strength of the second channel, beside one at full and one at zero. A hash remainder of 90
    // gives hue 1.5, sector 1 and x = 0.5: green 1, red 0.5, blue 0, softened to 0.9, 0.725 and
    // 0.55.
    double x = 1 - std::abs(std::fmod(hue, 2) - 1);
    double rgb[3] = {0, 0, 0};
    int sector = static_cast<int>(hue);
    static constexpr int kOrder[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};
    rgb[kOrder[sector][0]] = 1;
    rgb[kOrder[sector][1]] = x;
    auto soften = [](double v) {
        return 0.55 + 0.35 * v;
    };
    return Color::rgba(soften(rgb[0]), soften(rgb[1]), soften(rgb[2]), 1);
}

} // namespace

ImageLibrary::ImageLibrary() : folder_(defaultFolder()) {
}

std::filesystem::path ImageLibrary::folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

void ImageLibrary::setFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
    // Cached pictures came from the old folder.
    cache_.clear();
}

std::shared_ptr<const Image> ImageLibrary::imageNamedNoCache(std::string_view name) const {
    if (!isSafeName(name))
        return nullptr;
    std::vector<std::string_view> types{".png", ".jpg"};
    for (auto type : {std::string_view(".png"), std::string_view(".jpg")}) {
        if (endsWith(name, type)) {
            types = {type};
            name.remove_suffix(type.size());
        }
    }
    auto root = folder();
    for (const char* suffix : {"@2x", ""}) {
        for (auto type : types) {
            auto path = root / (std::string(name) + suffix + std::string(type));
            if (!base::FileManager::exists(path))
                continue;
            // The first file that exists settles the answer: if it cannot be read or decoded, the
            // later variants are not tried.
            auto bytes = base::FileManager::readFile(path, kMaxFileSize);
            if (!bytes.ok())
                return nullptr;
            return ImageDecoder::decode(bytes.value(), *suffix ? 2 : 1);
        }
    }
    return nullptr;
}

std::shared_ptr<const Image> ImageLibrary::imageNamed(std::string_view name) {
    {
        std::lock_guard lock(mutex_);
        if (auto found = cache_.find(name); found != cache_.end())
            return found->second;
    }
    auto image = imageNamedNoCache(name);
    // Failures are not kept, so a file added later is found. If two threads load the same name at
    // once, emplace keeps the entry that came first.
    if (image) {
        std::lock_guard lock(mutex_);
        cache_.emplace(std::string(name), image);
    }
    return image;
}

std::shared_ptr<const Image> ImageLibrary::imageOrPlaceholder(std::string_view name, Size size) {
    if (auto image = imageNamed(name))
        return image;
    return placeholder(name, size);
}

void ImageLibrary::clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

std::shared_ptr<const Image> ImageLibrary::placeholder(std::string_view name, Size size, double scale) {
    // Null when no context can be made for this size, which means imageOrPlaceholder can return
    // null too.
    auto context = BitmapContext::create(size, scale);
    if (!context)
        return nullptr;
    Color fill = nameColor(name);
    Color ink = Color::rgba(fill.red * 0.6, fill.green * 0.6, fill.blue * 0.6, 1);
    Rect bounds(0, 0, size.width, size.height);
    context->fillRect(bounds, fill);
    // A sixteenth of the shorter side but at least 1: a 64 × 32 picture gets a line of 2.
    double line = std::max(1.0, std::min(size.width, size.height) / 16);
    context->strokeRoundedRect(bounds, 0, ink, line);
    double ring = std::min(size.width, size.height) / 3;
    Rect circle(bounds.midX() - ring / 2, bounds.midY() - ring / 2, ring, ring);
    // A corner radius of half the side turns the square into a circle.
    context->strokeRoundedRect(circle, ring / 2, ink, line);
    return context->makeImage();
}

} // namespace ui
