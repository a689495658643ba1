// The real GStreamer pipelines with no device: voice clips into a sink that
// keeps what reached it, recordings from a test tone, and the sample video
// decoded into pictures and counted sound.
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/CafFile.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/PipelineAudioRecorder.h"
#include "platform/media/VideoPlayer.h"

#include "platform/base/FileManager.h"

#include "peer/SampleMedia.h"
#include "support/MainLoopWait.h"
#include "support/TestFiles.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

class PipelinesTest : public testing::Test {
protected:
    void SetUp() override {
        media::MediaDevices::resetForTesting();
        media::MediaDevices::sharedInstance()->setMode(media::MediaDevices::Mode::TestPipeline);
    }
    void TearDown() override { media::MediaDevices::resetForTesting(); }

    zqtest::TempFolder folder_{"pipelines"};
};

TEST_F(PipelinesTest, VoiceClipReachesTheSinkWhole) {
    const auto tone = zqtest::toneSamples(12000);
    ASSERT_TRUE(base::FileManager::writeFileAtomically(folder_.path() / "clip.caf", zqtest::cafFile(tone)).ok());
    auto player = media::AudioPlayer::create(folder_.path() / "clip.caf").value();
    EXPECT_DOUBLE_EQ(player->duration(), 1.5);
    std::vector<bool> finishes;
    player->setFinishHandler([&](bool ok) { finishes.push_back(ok); });
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(zqtest::runUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_FALSE(player->isPlaying());
    // Every sample arrived, in order: 1.5 s at 8,000 Hz.
    const auto played = player->playedSamples();
    ASSERT_EQ(played.size(), tone.size());
    EXPECT_EQ(played, tone);

    // Played again from a second in, only the rest arrives.
    finishes.clear();
    player->setCurrentTime(1.0);
    ASSERT_TRUE(player->play());
    ASSERT_TRUE(zqtest::runUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(player->playedSamples().size(), tone.size() + 4000);
}

TEST_F(PipelinesTest, RecordingHearsTheTestToneUntilItsLimit) {
    auto recorder = media::AudioRecorder::create(folder_.path() / "r.caf");
    std::vector<bool> finishes;
    recorder->setFinishHandler([&](bool ok) { finishes.push_back(ok); });
    recorder->setMeteringEnabled(true);
    ASSERT_TRUE(recorder->prepareToRecord());
    ASSERT_TRUE(recorder->recordForDuration(0.4));
    EXPECT_TRUE(recorder->isRecording());
    ASSERT_TRUE(zqtest::runUntil([&] { return !finishes.empty(); }));
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_DOUBLE_EQ(recorder->currentTime(), 0.4);
    recorder->updateMeters();
    // The tone is a third of full scale.
    EXPECT_GT(recorder->peakPowerForChannel(0), -12);
    EXPECT_LT(recorder->peakPowerForChannel(0), -6);

    const auto bytes = base::FileManager::readFile(folder_.path() / "r.caf").value();
    ASSERT_EQ(bytes.size(), media::kCafHeaderSize + 3200 * 2);
    const auto samples = zqtest::cafSamples(bytes);
    // A 440 Hz sine crosses zero 880 times a second.
    size_t crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    EXPECT_NEAR(static_cast<double>(crossings), 0.4 * 2 * media::PipelineAudioRecorder::kTestToneFrequency, 4);
}

TEST_F(PipelinesTest, SampleVideoDecodesEveryPictureAndItsSound) {
    const auto video = peer::SampleMedia::video(160, 90, 2, 7);
    ASSERT_FALSE(video.empty());
    const auto path = folder_.path() / "clip.ogv";
    zqtest::writeFile(path, video);
    auto player = media::VideoPlayer::create("file://" + path.string());
    std::vector<media::VideoFrame> shown;
    std::optional<media::VideoPlayer::FinishReason> finish;
    player->setFrameHandler([&](const media::VideoFrame& frame) { shown.push_back(frame); });
    player->setFinishHandler([&](media::VideoPlayer::FinishReason reason) { finish = reason; });
    player->play();
    ASSERT_TRUE(zqtest::runUntil([&] { return finish.has_value(); }));
    EXPECT_EQ(finish, media::VideoPlayer::FinishReason::Ended);

    const auto counts = player->counts();
    EXPECT_EQ(counts.frames, 2u * peer::SampleMedia::kVideoRate);
    EXPECT_EQ(counts.width, 160);
    EXPECT_EQ(counts.height, 90);
    EXPECT_NEAR(counts.lastFrameTime, 2.0 - 1.0 / peer::SampleMedia::kVideoRate, 0.01);
    // Two seconds of sound, give or take the encoder's last block.
    ASSERT_GT(counts.soundRate, 0);
    EXPECT_NEAR(static_cast<double>(counts.soundFrames) / counts.soundRate, 2.0, 0.05);
    EXPECT_NEAR(player->duration(), 2.0, 0.05);

    // The main loop was handed pictures of the video's size; the first
    // one is the landscape's sky, not black.
    ASSERT_FALSE(shown.empty());
    const auto& first = shown.front();
    EXPECT_EQ(first.width, 160);
    EXPECT_EQ(first.height, 90);
    ASSERT_EQ(first.pixels->size(), 160u * 90 * 4);
    const auto sky = peer::SampleMedia::landscape(160, 90, 7);
    // Theora keeps colours close: the top-left pixel, blue, green, red.
    EXPECT_NEAR((*first.pixels)[2], sky[0], 12);
    EXPECT_NEAR((*first.pixels)[1], sky[1], 12);
    EXPECT_NEAR((*first.pixels)[0], sky[2], 12);
    ASSERT_TRUE(player->currentFrame());

    // Rewound, it shows its first picture again and can end again.
    shown.clear();
    finish.reset();
    player->rewind();
    EXPECT_FALSE(player->isPlaying());
    ASSERT_TRUE(zqtest::runUntil([&] { return !shown.empty(); }));
    EXPECT_NEAR(shown.back().time, 0, 0.001);
    player->play();
    ASSERT_TRUE(zqtest::runUntil([&] { return finish.has_value(); }));
    EXPECT_EQ(finish, media::VideoPlayer::FinishReason::Ended);
}

TEST_F(PipelinesTest, VideoThatCannotBeReadFails) {
    zqtest::writeFile(folder_.path() / "bad.ogv", std::string_view("not a video"));
    for (const auto& uri :
         {"file://" + (folder_.path() / "bad.ogv").string(), "file://" + (folder_.path() / "missing.ogv").string()}) {
        SCOPED_TRACE(uri);
        auto player = media::VideoPlayer::create(uri);
        std::optional<media::VideoPlayer::FinishReason> finish;
        player->setFinishHandler([&](media::VideoPlayer::FinishReason reason) { finish = reason; });
        player->play();
        ASSERT_TRUE(zqtest::runUntil([&] { return finish.has_value(); }));
        EXPECT_EQ(finish, media::VideoPlayer::FinishReason::Failed);
        EXPECT_EQ(player->counts().frames, 0u);
    }
}

} // namespace
