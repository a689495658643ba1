/*
 * Tests the picture uploader, from scaling and slicing up to whole uploads against a scripted
 * server. The uploader pulls pictures by index from its delegate, a PictureSource, which also
 * records results and progress. A test starts an upload, pumps the loop until a result is in, then
 * compares those records with the chunk numbers the server received. The quality level sits in
 * shared settings, so the fixture sets it before each test. A second upload in one test needs the
 * delegate's records cleared first.
 */
#include "MediaTestSupport.h"

#include "app/media/ZQCImageUpload.h"
#include "app/media/ZQCUploadErrors.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>

#include <optional>
#include <string>
#include <vector>

namespace {

// A picture of noise, which compresses badly: a few chunks of JPEG.
std::shared_ptr<const ui::Image> noisePicture(int width, int height, uint32_t seed = 1) {
    auto bitmap = ui::Bitmap::create(width, height).value();
    uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The unsigned arithmetic wraps at 32 bits, so the seed alone fixes the sequence.
            // Tests rely on this: a second picture with the same size and seed has to encode to
            // the same bytes and the same MD5.
            state = state * 1664525u + 1013904223u;
            bitmap.row(y)[x] = 0xFF000000u | (state >> 8);
        }
    }
    return ui::Image::create(std::move(bitmap));
}

// Writes to the settings singleton, so the level stays in force after the calling test until
// something sets it again.
void setUploadQuality(int32_t type) {
    auto& config = ZQCSyncSettings::getInstance()->noticeConfig;
    if (!config)
        config = std::make_shared<NoticeConfig>();
    config->noticeUpPicType = type;
}

// Assigning a fresh PictureSource to *source_ empties the records in place, so the uploader keeps
// talking to the same delegate object.
struct PictureSource : ZQCImageUploadDelegate {
    int32_t imageUploadImageNum(ZQCImageUpload&) override { return static_cast<int32_t>(pictures.size()); }
    std::shared_ptr<const ui::Image> imageAtIndex(ZQCImageUpload&, int32_t index) override {
        asked.push_back(index);
        return pictures.at(static_cast<size_t>(index));
    }
    void imageDidUploadSuccess(ZQCImageUpload&, const ZQCImageUploadResult& result) override {
        successes.push_back(result);
    }
    void imageDidUploadFailure(ZQCImageUpload&, const std::optional<base::Error>& error) override {
        failures.push_back(error);
    }
    void completeChunk(ZQCImageUpload&, int64_t done, int64_t total) override {
        progress.push_back(std::to_string(done) + "/" + std::to_string(total));
    }
    // Stays true once a result is in, so the lists must be cleared before waiting for another
    // upload; otherwise the wait ends at once on the old result.
    bool ended() const { return successes.size() + failures.size() > 0; }

    std::vector<std::shared_ptr<const ui::Image>> pictures;
    std::vector<int32_t> asked;
    std::vector<ZQCImageUploadResult> successes;
    std::vector<std::optional<base::Error>> failures;
    std::vector<std::string> progress;
};

TEST(ZQCImageUploadPlan, ChunksAreFiftyKilobyteRangesWithTheLastMarked) {
    struct Case {
        size_t length;
        std::vector<size_t> sizes;
    };
    // 51201 bytes leave one byte for a second chunk, an exact multiple of 51200 yields no empty
    // chunk at the end, and a short picture is a single chunk.
    const Case kCases[] = {{51201, {51200, 1}}, {102400, {51200, 51200}}, {10, {10}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        const auto chunks = ZQCImageUpload::sliceImage(base::Data(c.length, 0x5A), 30, 20, "MD5");
        ASSERT_EQ(chunks.size(), c.sizes.size());
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].imageData.size(), c.sizes[i]);
            EXPECT_EQ(chunks[i].chunkCurrNum, static_cast<int32_t>(i + 1));
            EXPECT_EQ(chunks[i].isFinish, i + 1 == chunks.size() ? 1 : 0);
            EXPECT_EQ(chunks[i].imageWidth, 30);
        }
    }
}

class ZQCImageUploadTest : public mediatest::MediaPeerFixture {
protected:
    void SetUp() override {
        MediaPeerFixture::SetUp();
        // The high level keeps a noise picture of 900 x 600 whole: a few
        // chunks of JPEG.
        setUploadQuality(1);
        upload_->setDelegate(source_);
    }

    // The chunk numbers the uploader sent, in order.
    std::vector<std::string> chunkNumbersSent() const { return valuesSentTo(ZQCImageUploadModel::kPath, "chunkNo"); }

    std::shared_ptr<ZQCImageUpload> upload_ = ZQCImageUpload::create();
    std::shared_ptr<PictureSource> source_ = std::make_shared<PictureSource>();
};

TEST_F(ZQCImageUploadTest, QualityLevelsScaleOnlyLargerPictures) {
    struct Case {
        int32_t quality;
        int width, height;
        int32_t expectedWidth, expectedHeight;
    };
    // The limit applies to the longer side and the other follows in proportion: at level 1, 3000
    // becomes 1600 and 2000 * 1600 / 3000 = 1066.7 gives 1067. At level 7 the height is the longer
    // side, so 2000 becomes 750 and 1000 becomes 375. One pixel over is enough: 601 x 300 at level
    // 2 is scaled to 600 x 299.5, which ends as 300.
    const Case kCases[] = {
        {1, 3000, 2000, 1600, 1067}, {0, 640, 480, 640, 480}, {7, 1000, 2000, 375, 750}, {2, 601, 300, 600, 300}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.quality);
        setUploadQuality(c.quality);
        const auto scaled = ZQCImageUpload::imageDataForScaledAndRotatedImage(noisePicture(c.width, c.height));
        EXPECT_EQ(scaled.width, c.expectedWidth);
        EXPECT_EQ(scaled.height, c.expectedHeight);
        ASSERT_GT(scaled.data.size(), 2u);
        EXPECT_EQ(scaled.data[0], 0xFF);
        EXPECT_EQ(scaled.data[1], 0xD8);
    }
}

// Two pictures to a post: every chunk in order, then the tags of both.
TEST_F(ZQCImageUploadTest, PostUploadSendsEveryChunkAndJoinsTheTags) {
    source_->pictures = {noisePicture(900, 600, 1), noisePicture(100, 80, 2)};
    const auto first = ZQCImageUpload::imageDataForScaledAndRotatedImage(source_->pictures[0]);
    // Division rounded up: 51200 bytes give 102399 / 51200 = 1 chunk, and 51201 give 102400 /
    // 51200 = 2.
    const size_t chunks = (first.data.size() + 51199) / 51200;
    ASSERT_GE(chunks, 3u);
    ASSERT_TRUE(upload_->upload());
    ASSERT_TRUE(runUntil([&] { return source_->ended(); }));
    ASSERT_EQ(source_->successes.size(), 1u) << *source_->failures.at(0);

    const auto md5 = upload_->imageMd5Queue();
    ASSERT_EQ(md5.size(), 2u);
    // Holds only because encoding is repeatable: the bytes made here and those the uploader made
    // for itself must be identical.
    EXPECT_EQ(media_->picture(md5[0]), std::string(first.data.begin(), first.data.end()));
    // A tag takes the first 16 characters of the MD5 and the picture's size, which scaling left
    // unchanged for both pictures.
    EXPECT_EQ(source_->successes[0].tags,
              "#(pic," + md5[0].substr(0, 16) + ",900,600)#(pic," + md5[1].substr(0, 16) + ",100,80)");
    std::vector<std::string> expected;
    for (size_t i = 1; i <= chunks; ++i)
        expected.push_back(std::to_string(i));
    // Numbering restarts for the second picture, which fits in one chunk; with three chunks in the
    // first, the server sees 1, 2, 3, 1.
    expected.push_back("1");
    EXPECT_EQ(chunkNumbersSent(), expected);
    EXPECT_EQ(source_->progress.back(), "1/1");
    EXPECT_FALSE(upload_->isUploading());
}

// The service already holds the first two chunks: its answer to chunk 1
// names chunk 3, and the upload goes on there.
TEST_F(ZQCImageUploadTest, UploadResumesWhereTheServiceStoppedReceiving) {
    source_->pictures = {noisePicture(900, 600)};
    const auto scaled = ZQCImageUpload::imageDataForScaledAndRotatedImage(source_->pictures[0]);
    const auto md5 = base::md5HexUpper(scaled.data);
    const auto plan = ZQCImageUpload::sliceImage(scaled.data, scaled.width, scaled.height, md5);
    ASSERT_GE(plan.size(), 3u);
    for (int i = 0; i < 2; ++i)
        media_->addPictureChunk(md5, i + 1, std::string(plan[i].imageData.begin(), plan[i].imageData.end()));

    ASSERT_TRUE(upload_->uploadToGroup("group-7"));
    ASSERT_TRUE(runUntil([&] { return source_->ended(); }));
    ASSERT_EQ(source_->successes.size(), 1u);
    const auto sent = chunkNumbersSent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "1");
    EXPECT_EQ(sent[1], "3");
    // The chunks the server already held count as done, so the first report starts at 2 and not at
    // 1.
    EXPECT_EQ(source_->progress.front(), "2/" + std::to_string(plan.size()));
    const auto& model = source_->successes[0].model;
    ASSERT_TRUE(model);
    EXPECT_EQ(model->picID, md5.substr(0, 16));
    EXPECT_EQ(model->bigPicWidth, "900");
    EXPECT_EQ(model->smlPicWidth, "225");
    EXPECT_TRUE(model->bigPicURL);

    // The same picture again is answered at once, past its last chunk.
    *source_ = PictureSource{};
    source_->pictures = {noisePicture(900, 600)};
    server_.clearRecords();
    upload_->uploadToGroup("group-7");
    ASSERT_TRUE(runUntil([&] { return source_->ended(); }));
    EXPECT_EQ(source_->successes.size(), 1u);
    EXPECT_EQ(chunkNumbersSent(), std::vector<std::string>{"1"});
}

// Answers scripted for the chunk path: where each one sends the upload.
TEST_F(ZQCImageUploadTest, ScriptedAnswersDirectTheNextChunk) {
    auto answer = [](std::string json) {
        return peer::ScriptedReply::reply(peer::Response::json(std::move(json)));
    };
    const auto count = ZQCImageUpload::sliceImage(
                           ZQCImageUpload::imageDataForScaledAndRotatedImage(noisePicture(900, 600)).data, 0, 0, "")
                           .size();
    ASSERT_GE(count, 3u);
    const std::string last = std::to_string(count);
    struct Case {
        const char* name;
        std::vector<std::string> answers;
        std::vector<std::string> sent;
        bool succeeds;
        int64_t errorCode;
    };
    // A number ahead of the chunk just sent and within the picture moves the upload there, even on
    // a gap refusal. One that does not advance, or lies past the last chunk, ends the picture: a
    // success when picId is there for the tag. A gap refusal without a number, or another error
    // code, fails with the server's code. With three chunks, the fourth case sends 1, is told 3,
    // sends 3 and fails with 2230203.
    const Case kCases[] = {
        {"gap refusal names chunk 3",
         {R"({"error_code":"2230203","error_msg":"gap","chunkNo":3})"},
         {"1", "3"},
         true,
         0},
        {"answer names the chunk just sent", {R"({"error_code":"0","chunkNo":1,"picId":"p1"})"}, {"1"}, true, 0},
        {"answer names a chunk past the last", {R"({"error_code":"0","chunkNo":99,"picId":"p1"})"}, {"1"}, true, 0},
        {"gap refusal on the last chunk without a usable number",
         {R"({"error_code":"0","chunkNo":)" + last + "}", R"({"error_code":"2230203","error_msg":"gap"})"},
         {"1", last},
         false,
         2230203},
        {"other refusal stops", {R"({"error_code":"110003","error_msg":"签名错误"})"}, {"1"}, false, 110003},
        {"no picture id cannot make a tag", {R"({"error_code":"0","chunkNo":99})"}, {"1"}, false, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        *source_ = PictureSource{};
        source_->pictures = {noisePicture(900, 600)};
        server_.clearRecords();
        for (const auto& text : c.answers)
            server_.script(ZQCImageUploadModel::kPath, answer(text));
        upload_->upload();
        ASSERT_TRUE(runUntil([&] { return source_->ended(); }));
        const auto sent = chunkNumbersSent();
        // std::equal reads as many entries of sent as c.sent has, so sent must be at least that
        // long. Only this prefix is compared, because a successful case may go on to further
        // chunks.
        ASSERT_GE(sent.size(), c.sent.size());
        EXPECT_TRUE(std::equal(c.sent.begin(), c.sent.end(), sent.begin()));
        EXPECT_EQ(source_->successes.size(), c.succeeds ? 1u : 0u);
        if (!c.succeeds) {
            ASSERT_EQ(source_->failures.size(), 1u);
            ASSERT_TRUE(source_->failures[0]);
            EXPECT_EQ(source_->failures[0]->code(), c.errorCode);
            EXPECT_EQ(sent.size(), c.sent.size());
        }
    }
}

TEST_F(ZQCImageUploadTest, UploadsThatCannotStartReportFailure) {
    // No pictures: success at once with nothing.
    ASSERT_TRUE(upload_->upload());
    // Checked without pumping the loop: with no pictures the delegate is called before upload()
    // returns.
    ASSERT_EQ(source_->successes.size(), 1u);
    EXPECT_EQ(source_->successes[0].tags, "");

    // No picture from the delegate: a failure, not a wait for ever; the
    // picture after a failed one is never asked for.
    *source_ = PictureSource{};
    // The first picture is a single chunk, so the scripted chunkNo 2 lies past its end and
    // completes it. The uploader then asks for index 1, gets null and fails, leaving index 2
    // unasked.
    source_->pictures = {noisePicture(10, 10), nullptr, noisePicture(10, 10)};
    server_.script(ZQCImageUploadModel::kPath,
                   peer::ScriptedReply::reply(peer::Response::json(R"({"error_code":"0","chunkNo":2,"picId":"a"})")));
    upload_->upload();
    ASSERT_TRUE(runUntil([&] { return source_->ended(); }));
    ASSERT_EQ(source_->failures.size(), 1u);
    EXPECT_EQ(source_->failures[0]->domain(), ZQCUploadErrors::kClientDomain);
    EXPECT_EQ(source_->failures[0]->code(), 2);
    EXPECT_EQ(source_->failures[0]->userInfoValue("errmsg").stringOr(), "发送失败，请重新再试试");
    EXPECT_EQ(source_->asked, (std::vector<int32_t>{0, 1}));
}

TEST_F(ZQCImageUploadTest, CancelSilencesTheUpload) {
    source_->pictures = {noisePicture(900, 600)};
    auto gate = server_.stallUntilReleased(ZQCImageUploadModel::kPath, peer::Response::json(R"({"error_code":"0"})"));
    upload_->upload();
    // Waits until the request has reached the server, so the cancel hits an upload in flight. The
    // reply is released only after the cancel and so comes too late to count.
    ASSERT_TRUE(runUntil([&] { return server_.requestsTo(ZQCImageUploadModel::kPath).size() == 1; }));
    upload_->cancel();
    gate->release();
    // A check that nothing happens: false means the whole 300 ms passed with neither a result nor
    // progress.
    EXPECT_FALSE(zqtest::runUntil([&] { return source_->ended() || !source_->progress.empty(); }, false,
                                  std::chrono::milliseconds(300)));
    EXPECT_EQ(upload_->uploadedCount(), 0);
}

} // namespace
