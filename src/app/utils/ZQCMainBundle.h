#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The program's read-only resources: the folder that holds the pictures'
// folder ("resources" beside the executable or above it, see
// ui::ImageLibrary), unless the host or a test names another.
class ZQCMainBundle {
public:
    static std::filesystem::path folder();
    static void setFolder(std::filesystem::path folder);
    // Back to the default folder.
    static void resetForTesting();

    // "<folder>/<name>.<type>" when it is a regular file there; nothing for a
    // name or type that would reach outside the folder.
    static std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type);

    ZQCMainBundle() = delete;
};
