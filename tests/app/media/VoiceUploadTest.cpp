/*
 * Tests how ZQCVoiceUploader cuts a recorded clip into chunks, sends them in order and asks the
 * service to join them. The plan is checked on its own through chunksOf, and the rest runs against
 * the peer, with VoiceOutcome as the delegate that records how an upload ended. The requests the
 * peer received then show what was sent and where an upload stopped. Failures are told apart by
 * the error's domain and code, depending on whether the file, a chunk or the join was at fault.
 */
#include "MediaTestSupport.h"

#include "app/media/ZQCUploadErrors.h"
#include "app/media/ZQCVoiceUploader.h"

#include "platform/base/Digest.h"

#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct VoiceOutcome : ZQCVoiceUploaderDelegate {
    void zqcVoiceUploaderSucceed(ZQCVoiceUploader&, const std::string& md5, const std::string& duration) override {
        // Joins both values as "md5/seconds", so one comparison checks the pair.
        successes.push_back(md5 + "/" + duration);
    }
    void zqcVoiceUploaderFailed(ZQCVoiceUploader&, const std::optional<base::Error>& error) override {
        failures.push_back(error);
    }
    // True after either outcome, so a wait ends on an unexpected failure too and the checks after
    // it can say what happened.
    bool ended() const { return successes.size() + failures.size() > 0; }
    std::vector<std::string> successes;
    std::vector<std::optional<base::Error>> failures;
};

// Returns the AMR header followed by filler computed from the position; the first filler byte, at
// 6, is 6 * 7 + 3 = 45. The result is never shorter than the 6 header bytes.
std::string clipBytes(size_t size) {
    std::string bytes = "#!AMR\n";
    while (bytes.size() < size)
        bytes.push_back(static_cast<char>(bytes.size() * 7 + 3));
    return bytes;
}

TEST(ZQCVoiceUploaderPlan, ChunksAreThirtyKilobyteRangesOfTheFile) {
    struct Case {
        size_t length;
        std::vector<uint64_t> sizes;
    };
    // A chunk holds at most 30 * 1024 = 30720 bytes. One byte more opens a second chunk of size 1,
    // an exact multiple adds no empty chunk, and an empty file has no chunks at all.
    const Case kCases[] = {{30720, {30720}}, {30721, {30720, 1}}, {61440, {30720, 30720}}, {1, {1}}, {0, {}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        // Cut again because clipBytes returns at least its header: length 1 leaves "#", and length
        // 0 leaves nothing.
        const auto bytes = zqtest::bytes(clipBytes(c.length).substr(0, c.length));
        const auto chunks = ZQCVoiceUploader::chunksOf(bytes);
        ASSERT_EQ(chunks.size(), c.sizes.size());
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].chunkSize, c.sizes[i]);
            EXPECT_EQ(chunks[i].chunkOffset, i * 30720);
            // Numbers count from 1 while offsets count from 0: the second chunk has number 2 and
            // offset 30720.
            EXPECT_EQ(chunks[i].chunkNo, i + 1);
            EXPECT_EQ(chunks[i].chunkTotalNum, chunks.size());
            EXPECT_EQ(chunks[i].voiceFileSize, c.length);
            // The plan writes its MD5s in upper case, both for the file and for the single chunk.
            EXPECT_EQ(chunks[i].voiceFileMD5, base::md5HexUpper(bytes));
            EXPECT_EQ(chunks[i].chunkMD5, base::md5HexUpper(chunks[i].voiceChunkData));
        }
    }
}

class ZQCVoiceUploaderTest : public mediatest::MediaPeerFixture {
protected:
    std::filesystem::path writeClip(const std::string& bytes) {
        // The name is fixed, so a second call replaces the clip written before.
        const auto file = folder_.path() / "clip.amr";
        zqtest::writeFile(file, bytes);
        return file;
    }

    zqtest::TempFolder folder_{"voice-upload"};
    std::shared_ptr<ZQCVoiceUploader> uploader_ = ZQCVoiceUploader::create();
    std::shared_ptr<VoiceOutcome> outcome_ = std::make_shared<VoiceOutcome>();
};

// Three chunks in order, then the joining request with the whole file's MD5;
// the service's identifier and the whole seconds reach the delegate.
TEST_F(ZQCVoiceUploaderTest, ChunksThenJoinAgainstThePeer) {
    // 70000 bytes make two full chunks of 30720 and a last one of 8560.
    const auto clip = clipBytes(70000);
    uploader_->setDelegate(outcome_);
    uploader_->uploadVoiceFile(writeClip(clip), 59.99);
    EXPECT_TRUE(uploader_->uploading());
    ASSERT_TRUE(runUntil([&] { return outcome_->ended(); }));

    // The duration is cut, not rounded: 59.99 becomes "59". The MD5 handed over is the service's
    // lower-case one, although the uploader sends upper case in the join request.
    ASSERT_EQ(outcome_->successes, std::vector<std::string>{base::md5Hex(clip) + "/59"}) << *outcome_->failures[0];
    EXPECT_FALSE(uploader_->uploading());
    EXPECT_EQ(media_->voice(base::md5Hex(clip)), clip);
    EXPECT_EQ(valuesSentTo(peer::MediaUploads::kVoiceChunkPath, "chunk_no"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(valuesSentTo(peer::MediaUploads::kVoiceChunkPath, "offset"),
              (std::vector<std::string>{"0", "30720", "61440"}));
    EXPECT_EQ(valuesSentTo(peer::MediaUploads::kVoiceChunkPath, "length"),
              (std::vector<std::string>{"30720", "30720", "8560"}));
    EXPECT_EQ(valuesSentTo(peer::MediaUploads::kVoiceFinishPath, "voice_md5"),
              std::vector<std::string>{base::md5HexUpper(clip)});
}

TEST_F(ZQCVoiceUploaderTest, NothingIsSentForAMissingOrEmptyFile) {
    // The three ways to have nothing to send: a path with no file, a file of 0 bytes and an empty
    // path. They share one error, since the remedy for the user is the same.
    for (const auto& file : {folder_.path() / "missing.amr", writeClip(""), std::filesystem::path()}) {
        SCOPED_TRACE(file.string());
        outcome_->failures.clear();
        uploader_->setDelegate(outcome_);
        uploader_->uploadVoiceFile(file, 3);
        // Checked without running the loop, so the delegate is told within the call itself.
        ASSERT_EQ(outcome_->failures.size(), 1u);
        ASSERT_TRUE(outcome_->failures[0]);
        EXPECT_EQ(outcome_->failures[0]->domain(), ZQCUploadErrors::kClientDomain);
        EXPECT_EQ(outcome_->failures[0]->code(), 1);
        EXPECT_EQ(outcome_->failures[0]->userInfoValue("errmsg").stringOr(), "语音文件不存在，请重新录音");
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(ZQCVoiceUploaderTest, RefusalsOfChunksAndOfTheJoinEndTheUpload) {
    // A refused chunk stops the upload with the service's error.
    server_.script(peer::MediaUploads::kVoiceChunkPath,
                   peer::ScriptedReply::reply(peer::ForumApi::errorReply("2230101", "分片校验失败")));
    uploader_->setDelegate(outcome_);
    // 40000 bytes need two chunks, so the single chunk request counted below shows that the second
    // was held back after the refusal.
    uploader_->uploadVoiceFile(writeClip(clipBytes(40000)), 3);
    ASSERT_TRUE(runUntil([&] { return outcome_->ended(); }));
    ASSERT_EQ(outcome_->failures.size(), 1u);
    EXPECT_EQ(outcome_->failures[0]->userInfoValue("errno").int64Value(), 2230101);
    EXPECT_EQ(server_.requestsTo(peer::MediaUploads::kVoiceChunkPath).size(), 1u);
    EXPECT_TRUE(server_.requestsTo(peer::MediaUploads::kVoiceFinishPath).empty());
    EXPECT_TRUE(uploader_->uploading());

    // A refused join is rewrapped in the voice upload's domain.
    *outcome_ = {};
    server_.script(peer::MediaUploads::kVoiceFinishPath,
                   peer::ScriptedReply::reply(peer::ForumApi::errorReply("2230102", "语音分片不完整")));
    // A clip of 100 bytes is one chunk. The earlier scripted refusal has been used up, so this
    // chunk is accepted and the upload gets as far as the join.
    uploader_->uploadVoiceFile(writeClip(clipBytes(100)), 3);
    ASSERT_TRUE(runUntil([&] { return outcome_->ended(); }));
    ASSERT_EQ(outcome_->failures.size(), 1u);
    EXPECT_EQ(outcome_->failures[0]->domain(), ZQCUploadErrors::kVoiceDomain);
    // The service's error number arrives as text and becomes the code of the new error, while its
    // message is kept under "errmsg".
    EXPECT_EQ(outcome_->failures[0]->code(), 2230102);
    EXPECT_EQ(outcome_->failures[0]->userInfoValue("errmsg").stringOr(), "语音分片不完整");
    EXPECT_FALSE(uploader_->uploading());
}

TEST_F(ZQCVoiceUploaderTest, ANewUploadSilencesTheRunningOne) {
    auto first = std::make_shared<VoiceOutcome>();
    uploader_->setDelegate(first);
    const auto firstClip = clipBytes(70000);
    uploader_->uploadVoiceFile(writeClip(firstClip), 5);
    const auto second = folder_.path() / "second.amr";
    // Written under a second name because writeClip would overwrite the file that the first upload
    // is using.
    zqtest::writeFile(second, clipBytes(500));
    // The delegate is swapped before the second upload starts, so a late report to the first one
    // would be caught below.
    uploader_->setDelegate(outcome_);
    uploader_->uploadVoiceFile(second, 2);
    ASSERT_TRUE(runUntil([&] { return outcome_->ended(); }));
    EXPECT_EQ(outcome_->successes.size(), 1u);
    EXPECT_FALSE(first->ended());
    // At most the first chunk of the first clip went out before it was dropped.
    int firstChunks = 0;
    // Chunk requests carry the MD5 of the whole file, which tells the two clips apart; each match
    // adds 1 to the count.
    for (const auto& md5 : valuesSentTo(peer::MediaUploads::kVoiceChunkPath, "voice_md5"))
        firstChunks += md5 == base::md5HexUpper(firstClip);
    EXPECT_LE(firstChunks, 1);
}

} // namespace
