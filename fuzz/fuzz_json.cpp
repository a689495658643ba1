// JSON text → values → JSON text: whatever parses writes back, and the
// written text parses to a tree that writes the same text again.
#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto value = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value.isNothing()) {
        return 0;
    }
    const auto written = base::Json::write(value);
    if (!written) {
        std::abort(); // every parsed tree is writable
    }
    const auto again = base::Json::write(base::Json::parse(*written));
    if (again != written) {
        std::abort();
    }
    return 0;
}
