#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <span>
#include <string>

// The device identifier that every application of the device shares through
// 100 named pasteboards ("org.OpenUDID.slot.0" to ".99", type "org.OpenUDID"),
// each holding an application's record. This application's own record lives
// in the standard defaults under "OpenUDID" and is the one it trusts; a slot's
// identifier is adopted only when there is no own record, and only in the
// identifier's form (40 lower-case hexadecimal digits). Worked out once per
// app home and kept.
class SharedDeviceIdentifier {
public:
    static constexpr int kSlotCount = 100;
    static constexpr const char* kSlotPrefix = "org.OpenUDID.slot.";
    static constexpr const char* kPasteboardType = "org.OpenUDID";
    static constexpr const char* kLocalRecordKey = "OpenUDID";
    // Where an earlier version kept the identifier, in Library; carried over
    // into the own record once.
    static constexpr const char* kFileName = "SharedDeviceIdentifier";
    static constexpr size_t kMaxRecordBytes = 4096;

    // The identifier; nothing only when none can be made.
    static std::optional<std::string> value();

    static bool isIdentifier(std::string_view text);
    // A slot's record: only its texts and dates, from at most kMaxRecordBytes;
    // nothing for anything else.
    static std::shared_ptr<base::Dictionary> decodeSlotRecord(std::span<const uint8_t> bytes);
    // A fresh identifier: MD5 of a new UUID's text, then 8 random hex digits.
    static std::string makeIdentifier();

    SharedDeviceIdentifier() = delete;
};
