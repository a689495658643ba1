/*
 * Encodes 800 tone samples into an AMR clip through the utility, then decodes that clip and two
 * broken inputs back into CAF files and judges each result by its size. The clip made first is the
 * input of the later steps, so the encoding is asserted before anything is decoded. Bytes and
 * files are tried separately because the two decoders differ on a clip without frames.
 */
#include "app/media/ZQCAMRNBUtility.h"

#include "platform/base/FileManager.h"
#include "platform/media/AmrCodec.h"
#include "platform/media/CafFile.h"

#include "support/TestFiles.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

namespace {

// The utility's decoders under their own names: AMR bytes and AMR files
// into voice CAF files; what is no clip fails and leaves the file empty.
TEST(ZQCAMRNBUtility, DecodesBytesAndFilesUnderItsNames) {
    zqtest::TempFolder folder("amrnb-utility");
    const auto caf = folder.path() / "in.caf";
    ASSERT_TRUE(base::FileManager::writeFileAtomically(caf, zqtest::cafFile(zqtest::toneSamples(800))).ok());
    const auto amr = folder.path() / "clip.amr";
    ZQCAMRNBUtility utility;
    ASSERT_TRUE(utility.encodeAudio2AmrFile(caf, amr));
    const auto clip = base::FileManager::readFile(amr).value();
    // The magic takes 6 bytes, and 800 samples at 160 to a frame make 5 frames of 32 bytes each.
    ASSERT_EQ(clip.size(), 6u + 5 * 32);

    struct Case {
        const char* name;
        base::Data bytes;
        bool decodes;
        size_t samples;
    };
    const base::Data magicOnly(media::kAmrMagic, media::kAmrMagic + 6);
    const Case kCases[] = {
        {"a whole clip", clip, true, 800},
        {"the magic alone", magicOnly, false, 0},
        {"no magic", base::Data(40, 0x3c), false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto fromBytes = folder.path() / "bytes.caf";
        EXPECT_EQ(utility.getAudioFileWithAmrData(c.bytes, fromBytes.c_str()), c.decodes);
        // The cases share one output path, so 0 bytes after a failure also shows that the first
        // case's output was cleared. The whole clip gives the header plus 2 × 800 = 1,600 bytes of
        // samples.
        const auto written = base::FileManager::readFile(fromBytes).value();
        EXPECT_EQ(written.size(), c.decodes ? media::kCafHeaderSize + 2 * c.samples : 0);
    }

    // The file decoder takes the magic alone as an empty clip.
    const auto empty = folder.path() / "empty.amr";
    zqtest::writeFile(empty, magicOnly);
    const auto fromFile = folder.path() / "file.caf";
    EXPECT_TRUE(utility.getAudioFileWithSrc(empty.c_str(), fromFile.c_str()));
    EXPECT_EQ(base::FileManager::readFile(fromFile).value().size(), media::kCafHeaderSize);
    EXPECT_TRUE(utility.getAudioFileWithSrc(amr.c_str(), fromFile.c_str()));
    EXPECT_EQ(zqtest::cafSamples(base::FileManager::readFile(fromFile).value()).size(), 800u);
}

} // namespace
