// Archive bytes → value → archive: whatever decodes encodes again, and the
// encoded bytes decode to a value that encodes to the same bytes.
#include "platform/base/Archive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto value = base::Archive::decode({data, size});
    if (value.isNothing())
        return 0;
    auto encoded = base::Archive::encode(value);
    if (!encoded)
        std::abort(); // a decoded tree holds only what the archive can carry
    auto again = base::Archive::encode(base::Archive::decode(encoded.value()));
    if (!again || again.value() != encoded.value())
        std::abort();
    return 0;
}
