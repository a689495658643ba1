// The user-defaults journal as found on disk: replaying any file stays inside
// it, and the good records add up to the size it reports.
#include "ScratchFolder.h"
#include "platform/base/UserDefaultsJournal.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = zqfuzz::ScratchFolder::path() / "defaults.journal";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    const auto contents = base::UserDefaultsJournal::read(path.string());
    if (contents.size > size)
        std::abort();
    uint64_t records = 0;
    for (const auto& entry : contents.entries)
        records += entry.recordSize;
    if (!contents.entries.empty() && records > contents.size)
        std::abort();
    return 0;
}
