// Pasteboard boards and the device identifier's slot records, as another
// application may have left them: any bytes read as a board of data values
// only, and as a slot record of texts and dates only (or none).
#include "ScratchHome.h"
#include "app/database/SharedDeviceIdentifier.h"
#include "platform/services/NamedPasteboards.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    std::span<const uint8_t> bytes(data, size);
    auto board = services::NamedPasteboards::decodeBoard(bytes);
    if (!board || (size > services::NamedPasteboards::kMaxBoardBytes && !board->empty()))
        std::abort();
    for (const auto& [type, value] : *board) {
        if (!value.isData())
            std::abort();
    }
    auto record = SharedDeviceIdentifier::decodeSlotRecord(bytes);
    if (record && size > SharedDeviceIdentifier::kMaxRecordBytes)
        std::abort();
    if (record) {
        for (const auto& [key, value] : *record) {
            if (!value.isString() && !value.isDate())
                std::abort();
        }
    }
    return 0;
}
