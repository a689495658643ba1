// Zip archives from outside: unpacking any bytes writes only inside the
// target folder, and never a link.
#include "ScratchFolder.h"
#include "platform/base/ZipArchive.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& scratch = zqfuzz::ScratchFolder::path();
    const auto zip = scratch / "input.zip";
    const auto folder = scratch / "unpacked";
    std::ofstream(zip, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    // A small bound, so a run spends its time reading headers, not writing.
    (void)base::ZipArchive::unzipToFolder(zip, folder, true, 1 << 20);
    for (const auto& entry : fs::directory_iterator(scratch)) {
        if (entry.path() != zip && entry.path() != folder)
            std::abort(); // written beside the target folder
    }
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink())
            std::abort();
    }
    fs::remove_all(folder, ignored);
    return 0;
}
