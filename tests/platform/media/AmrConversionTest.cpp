#include "platform/media/AmrCodec.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/CafFile.h"

#include "platform/base/FileManager.h"

#include "support/TestFiles.h"
#include "support/TestValues.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

using zqtest::cafFile;
using zqtest::toneSamples;
using zqtest::writeFile;

// Appends to a file in place, as a recorder does, so a reader that holds it
// open sees the new bytes.
void appendToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

base::Data readAll(const std::filesystem::path& path) {
    auto bytes = base::FileManager::readFile(path);
    return bytes.ok() ? bytes.value() : base::Data{};
}

// The frames of an AMR image after its magic: each frame's length.
std::vector<size_t> frameLengths(const base::Data& amr) {
    std::vector<size_t> lengths;
    for (size_t at = 6; at < amr.size();) {
        const size_t length = 1 + media::amrPayloadSize(amr[at]);
        lengths.push_back(length);
        at += length;
    }
    return lengths;
}

class AmrConversionTest : public testing::Test {
protected:
    std::filesystem::path path(const char* name) const { return folder_.path() / name; }
    zqtest::TempFolder folder_{"amr-conversion"};
};

TEST_F(AmrConversionTest, CafHeaderIsTheFixedSixtyEightBytes) {
    const uint8_t kExpected[] = {
        'c',  'a',  'f',  'f', 0,    1,    0,    0,                          // type, version, flags
        'd',  'e',  's',  'c', 0,    0,    0,    0,    0,    0,    0,    32, // desc, size 32
        0x40, 0xBF, 0x40, 0,   0,    0,    0,    0,                          // 8000.0
        'l',  'p',  'c',  'm', 0,    0,    0,    2,    0,    0,    0,    2,
        0,    0,    0,    1,                         // format, flags, bytes/packet, frames/packet
        0,    0,    0,    1,   0,    0,    0,    16, // channels, bits
        'd',  'a',  't',  'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // data, size -1
        0,    0,    0,    1,                                                   // edit count
    };
    const auto header = media::cafHeader();
    ASSERT_EQ(sizeof kExpected, header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), std::begin(kExpected)));
}

// A tone goes CAF → AMR → CAF: magic and 32-byte 12.2 kbit/s frames, then a
// CAF of the fixed header and 160 samples per frame that still carries the
// tone.
TEST_F(AmrConversionTest, ToneRoundTripKeepsTheLayoutAndTheSound) {
    const auto tone = toneSamples(8000);
    writeFile(path("in.caf"), cafFile(tone));
    ASSERT_TRUE(media::getAmrFileWithSrc(path("in.caf").c_str(), path("clip.amr").c_str()));
    const auto amr = readAll(path("clip.amr"));
    ASSERT_TRUE(media::hasAmrMagic(amr));
    const auto lengths = frameLengths(amr);
    ASSERT_EQ(lengths.size(), 50u);
    for (size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_EQ(lengths[i], 32u) << i;
        EXPECT_EQ(amr[6 + 32 * i], 0x3C) << i;
    }
    EXPECT_EQ(amr.size(), 6u + 50 * 32);

    ASSERT_TRUE(media::decodeAmrFileToCaf(path("clip.amr").c_str(), path("out.caf").c_str()));
    const auto caf = readAll(path("out.caf"));
    ASSERT_EQ(caf.size(), media::kCafHeaderSize + 50 * 320);
    const auto header = media::cafHeader();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), caf.begin()));
    EXPECT_GT(zqtest::bestCorrelation(tone, zqtest::cafSamples(caf)), 0.8);

    // The byte decoder gives the same file.
    ASSERT_TRUE(media::decodeAmrDataToCaf(amr, path("bytes.caf").c_str()));
    EXPECT_EQ(readAll(path("bytes.caf")), caf);
}

TEST_F(AmrConversionTest, WholeFileEncodingFollowsTheDataChunkSize) {
    struct Case {
        const char* name;
        size_t samples;
        int64_t declaredBytes; // -1: to the end of the file
        size_t frames;
    };
    const Case kCases[] = {
        {"500 samples to the end", 500, -1, 4},
        {"500 samples declared", 500, 1000, 4},
        {"declared shorter than the file", 500, 640, 2},
        {"no samples", 0, -1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto caf = cafFile(toneSamples(c.samples));
        for (int i = 0; i < 8; ++i)
            caf[56 + i] = static_cast<uint8_t>(static_cast<uint64_t>(c.declaredBytes) >> (8 * (7 - i)));
        writeFile(path("sized.caf"), caf);
        ASSERT_TRUE(media::getAmrFileWithSrc(path("sized.caf").c_str(), path("sized.amr").c_str()));
        EXPECT_EQ(frameLengths(readAll(path("sized.amr"))).size(), c.frames);
    }
}

TEST_F(AmrConversionTest, FailuresLeaveAnEmptyDestination) {
    writeFile(path("nodata.caf"), std::string_view("caff desc lpcm and no chunk of samples"));
    EXPECT_FALSE(media::getAmrFileWithSrc(path("nodata.caf").c_str(), path("a.amr").c_str()));
    EXPECT_TRUE(readAll(path("a.amr")).empty());
    EXPECT_TRUE(std::filesystem::exists(path("a.amr")));

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case kCases[] = {{"empty", ""},
                           {"magic only", "#!AMR\n"},
                           {"short", "#!AM"},
                           {"other magic", std::string("#!AMR-WB\n\x3C", 10)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(media::decodeAmrDataToCaf(zqtest::bytesOf(c.bytes), path("b.caf").c_str()));
        EXPECT_TRUE(readAll(path("b.caf")).empty());
    }
    EXPECT_FALSE(media::decodeAmrFileToCaf(path("missing.amr").c_str(), path("c.caf").c_str()));
    EXPECT_TRUE(readAll(path("c.caf")).empty());
}

// A file of the magic alone is a header-only CAF; frame types 9 to 15 carry
// no payload and still give 160 samples; a frame cut short at the end is
// dropped by both decoders, never decoded from bytes it does not have.
TEST_F(AmrConversionTest, DecodersHandleEmptyNoDataAndCutFrames) {
    writeFile(path("magic.amr"), std::string_view("#!AMR\n"));
    ASSERT_TRUE(media::decodeAmrFileToCaf(path("magic.amr").c_str(), path("magic.caf").c_str()));
    EXPECT_EQ(readAll(path("magic.caf")).size(), media::kCafHeaderSize);

    writeFile(path("tone.caf"), cafFile(toneSamples(480)));
    ASSERT_TRUE(media::getAmrFileWithSrc(path("tone.caf").c_str(), path("tone.amr").c_str()));
    auto amr = readAll(path("tone.amr"));
    ASSERT_EQ(amr.size(), 6u + 3 * 32);
    amr.push_back(0x7C);             // type 15: no data
    amr.push_back(0x3C);             // a speech frame ...
    amr.insert(amr.end(), 10, 0x55); // ... cut after 10 of its 31 payload bytes
    writeFile(path("cut.amr"), amr);

    ASSERT_TRUE(media::decodeAmrFileToCaf(path("cut.amr").c_str(), path("file.caf").c_str()));
    ASSERT_TRUE(media::decodeAmrDataToCaf(amr, path("data.caf").c_str()));
    const auto fromFile = readAll(path("file.caf"));
    EXPECT_EQ(fromFile.size(), media::kCafHeaderSize + 4 * 320);
    EXPECT_EQ(fromFile, readAll(path("data.caf")));
}

// Encoding while recording: a test's wait grows the file instead of sleeping.
TEST_F(AmrConversionTest, StreamEncodingTakesWholeFramesUntilTheRecordingEnds) {
    const auto tone = toneSamples(250);
    std::atomic<bool> recording{true};
    const auto caf = cafFile(tone);
    // The recorder has written its header and 250 samples so far.
    writeFile(path("rec.caf"), caf);
    int waits = 0;
    auto wait = [&] {
        // The first wait finds 1 frame encoded; the recording then ends.
        ++waits;
        const auto amr = readAll(path("rec.amr"));
        EXPECT_EQ(frameLengths(amr).size(), 1u);
        recording = false;
    };
    ASSERT_TRUE(media::amr_from_caff_stream(path("rec.caf").c_str(), path("rec.amr").c_str(), recording, wait));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(frameLengths(readAll(path("rec.amr"))).size(), 2u);
}

TEST_F(AmrConversionTest, StreamEncodingWaitsForTheFileAndItsDataChunk) {
    std::atomic<bool> recording{true};
    // The file never comes: false once the recording ends.
    int waits = 0;
    EXPECT_FALSE(media::amr_from_caff_stream(path("never.caf").c_str(), path("never.amr").c_str(), recording, [&] {
        if (++waits == 3)
            recording = false;
    }));
    EXPECT_EQ(waits, 3);

    // The file comes only after the recording ended: whole-file encoding.
    recording = true;
    EXPECT_TRUE(media::amr_from_caff_stream(path("late.caf").c_str(), path("late.amr").c_str(), recording, [&] {
        appendToFile(path("late.caf"), cafFile(toneSamples(320)));
        recording = false;
    }));
    EXPECT_EQ(frameLengths(readAll(path("late.amr"))).size(), 2u);

    // The header arrives in two steps while recording.
    recording = true;
    const auto caf = cafFile(toneSamples(160));
    appendToFile(path("grow.caf"), std::span(caf).first(40));
    int grows = 0;
    EXPECT_TRUE(media::amr_from_caff_stream(path("grow.caf").c_str(), path("grow.amr").c_str(), recording, [&] {
        if (++grows == 2)
            appendToFile(path("grow.caf"), std::span(caf).subspan(40));
        if (grows == 4)
            recording = false;
    }));
    EXPECT_EQ(frameLengths(readAll(path("grow.amr"))).size(), 1u);
}

} // namespace
