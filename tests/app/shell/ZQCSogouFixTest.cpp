/*
 * Builds small Mach-O images in memory to test two things: reading the uuid out of an image, and
 * deciding from the loaded images whether the keyboard fix applies. The helpers write words in
 * either byte order and let the declared sizes and counts disagree with the real content, which is
 * how the damaged images are made. The second test chains the two steps, passing the uuid found
 * among the images on to the decision.
 */
#include "app/shell/ZQCSogouFix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A Mach-O image: header, then load commands of (code, size, payload).
struct MachCommand {
    uint32_t code;
    // The size written into the image, counting the 8 bytes of code and size themselves. It is not
    // derived from the payload, so a test can declare a size that is wrong.
    uint32_t size;
    std::vector<uint8_t> payload;
};

void putMachWord(std::vector<uint8_t>& bytes, uint32_t word, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        // Little-endian shifts run 0, 8, 16, 24 and big-endian ones 24, 16, 8, 0. The word
        // 0xfeedfacf comes out as cf fa ed fe or as fe ed fa cf.
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    }
}

std::vector<uint8_t> machImage(bool is64, bool bigEndian, const std::vector<MachCommand>& commands,
                               uint32_t declaredCount) {
    std::vector<uint8_t> bytes;
    // The first word tells a reader both the word size and the byte order, so it is written in the
    // same order as the rest.
    putMachWord(bytes, is64 ? 0xfeedfacf : 0xfeedface, bigEndian);
    putMachWord(bytes, 7, bigEndian); // cpu type
    putMachWord(bytes, 3, bigEndian); // cpu subtype
    putMachWord(bytes, 6, bigEndian); // file type
    putMachWord(bytes, declaredCount, bigEndian);
    putMachWord(bytes, 0, bigEndian); // size of commands
    putMachWord(bytes, 0, bigEndian); // flags
    if (is64)
        putMachWord(bytes, 0, bigEndian); // reserved
    for (const auto& command : commands) {
        putMachWord(bytes, command.code, bigEndian);
        putMachWord(bytes, command.size, bigEndian);
        bytes.insert(bytes.end(), command.payload.begin(), command.payload.end());
    }
    return bytes;
}

std::vector<uint8_t> uuidBytes() {
    std::vector<uint8_t> uuid;
    for (uint8_t b : {0x5a, 0x8d, 0x20, 0xf4, 0x8a, 0x68, 0x3a, 0xb3, 0x88, 0x33, 0x66, 0x57, 0xe1, 0x85, 0xe0, 0x84})
        uuid.push_back(b);
    return uuid;
}

TEST(ZQCSogouFix, ReadsTheFirstUuidCommandOfAMachImage) {
    const std::string expected = "5a8d20f48a683ab388336657e185e084";
    // The sizes add up: 8 + 8 = 16 for the segment and 8 + 16 = 24 for the uuid. The short one
    // claims 8 and so has no room for a uuid, and a size of 0 would never move a reader on to the
    // next command.
    const MachCommand segment{1, 16, std::vector<uint8_t>(8, 0)};
    const MachCommand uuid{27, 24, uuidBytes()};
    const MachCommand shortUuid{27, 8, {}};
    const MachCommand endless{1, 0, {}};
    struct Case {
        const char* name;
        std::vector<uint8_t> image;
        std::optional<std::string> uuid;
    };
    // Both the count and the real end of the data limit the search. The first uuid command settles
    // the result: a short one gives nothing even though a good one follows.
    const Case cases[] = {
        {"64-bit", machImage(true, false, {segment, uuid}, 2), expected},
        {"32-bit", machImage(false, false, {uuid}, 1), expected},
        {"big-endian", machImage(true, true, {segment, uuid}, 2), expected},
        {"count stops before the uuid", machImage(true, false, {segment, uuid}, 1), std::nullopt},
        {"count runs past the end", machImage(true, false, {segment}, 5), std::nullopt},
        {"uuid command too short", machImage(true, false, {shortUuid, uuid}, 2), std::nullopt},
        {"command of size 0", machImage(true, false, {endless, uuid}, 2), std::nullopt},
        {"not a Mach-O image", std::vector<uint8_t>{0x7f, 'E', 'L', 'F', 0, 0, 0, 0}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCSogouFix::getUUD(c.image), c.uuid);
    }
    // Cut anywhere, the image never reads past its end.
    const auto whole = machImage(true, false, {segment, uuid}, 2);
    // The image is 32 + 16 + 24 = 72 bytes long and its uuid ends on the last byte, so all cuts
    // from 0 to 71 bytes have to give nothing.
    for (size_t size = 0; size < whole.size(); ++size)
        EXPECT_EQ(ZQCSogouFix::getUUD(std::span(whole.data(), size)), std::nullopt) << size;
}

TEST(ZQCSogouFix, OnlyAFixedBuildOfTheKeyboardWithItsMonitorIsFixed) {
    const MachCommand uuid{27, 24, uuidBytes()};
    const auto keyboard = machImage(true, false, {uuid}, 1);
    // Well formed like the keyboard image and different only in its uuid, so the row that uses it
    // fails on the build alone.
    const auto otherBuild = machImage(true, false, {MachCommand{27, 24, std::vector<uint8_t>(16, 0x11)}}, 1);
    using Images = std::vector<ZQCSogouFix::LoadedImage>;
    struct Case {
        const char* name;
        Images images;
        bool hasMonitor;
        bool monitorCanExit;
        bool fixed;
    };
    // The file name must match in full, with or without a directory before it. A match without a
    // readable uuid does not end the search. The uuid, the monitor class and its ability to leave
    // must all be right, so rows that are not fixed break one condition at a time.
    const Case cases[] = {
        {"fixed build", {{"/Library/Keyboards/SogouInputIPhone4.dylib", keyboard}}, true, true, true},
        {"found after other images",
         {{"/usr/lib/libc.so", keyboard}, {"SogouInputIPhone4.dylib", keyboard}},
         true,
         true,
         true},
        {"first image without a uuid is passed over",
         {{"/a/SogouInputIPhone4.dylib", {}}, {"/b/SogouInputIPhone4.dylib", keyboard}},
         true,
         true,
         true},
        {"another build", {{"/k/SogouInputIPhone4.dylib", otherBuild}}, true, true, false},
        {"the name must be the whole file name", {{"/k/MySogouInputIPhone4.dylib", keyboard}}, true, true, false},
        {"no monitor class", {{"/k/SogouInputIPhone4.dylib", keyboard}}, false, true, false},
        {"monitor cannot leave the input method", {{"/k/SogouInputIPhone4.dylib", keyboard}}, true, false, false},
        {"no keyboard loaded", {}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCSogouFix::needsFix(c.hasMonitor, c.monitorCanExit, ZQCSogouFix::getSogouInputUUID(c.images)),
                  c.fixed);
    }
}

} // namespace
