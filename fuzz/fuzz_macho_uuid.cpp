// Mach-O images: the UUID reader never reads past the bytes it is given, and
// what it finds is 32 lower-case hexadecimal digits.
#include "ScratchHome.h"
#include "app/shell/ZQCSogouFix.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const auto uuid = ZQCSogouFix::getUUD(std::span(data, size));
    if (!uuid)
        return 0;
    if (uuid->size() != 32)
        std::abort();
    for (char c : *uuid) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            std::abort();
    }
    return 0;
}
