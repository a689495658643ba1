/*
 * Runs the recorder, player and audio session on a virtual clock, so audio time passes only when a
 * test advances it. Samples fed to the shared input end up in the recorder's CAF file, and the
 * player takes its samples from such a file. The sample counts rest on 8,000 samples a second at
 * two bytes each. Input, session and devices keep state shared across tests, so the fixture resets
 * them around each one.
 */
#include "platform/media/AudioInput.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/AudioSession.h"
#include "platform/media/CafFile.h"
#include "platform/media/MediaDevices.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include "support/TestFiles.h"
#include "support/VirtualTime.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

class AudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        media::AudioInput::resetForTesting();
        media::AudioSession::resetForTesting();
        media::MediaDevices::resetForTesting();
    }
    // Runs before the fixture's members are destroyed, so the resets happen while the virtual
    // clock and the folder still exist.
    void TearDown() override {
        media::AudioInput::resetForTesting();
        media::AudioSession::resetForTesting();
        media::MediaDevices::resetForTesting();
    }
    zqtest::VirtualTime time_;
    zqtest::TempFolder folder_{"audio-device"};
};

// The recorder takes what was fed as time passes and silence after it, into
// a CAF file that grows while it records; it ends by itself at its limit.
TEST_F(AudioDeviceTest, RecorderWritesFedSamplesByTheClock) {
    // 4,000 samples last 0.5 s, half of the one-second recording, which leaves the second half to
    // be filled with silence.
    const auto tone = zqtest::toneSamples(4000);
    media::AudioInput::sharedInstance()->feed(tone);
    auto recorder = media::AudioRecorder::create(folder_.path() / "r.caf");
    std::vector<bool> finishes;
    recorder->setFinishHandler([&](bool ok) { finishes.push_back(ok); });
    recorder->setMeteringEnabled(true);
    ASSERT_TRUE(recorder->prepareToRecord());
    ASSERT_TRUE(recorder->recordForDuration(1.0));

    time_.advance(0.25);
    // The meters are refreshed before the peak is read. The expected level is 20 · log10(0.366),
    // about -8.7 dB.
    recorder->updateMeters();
    EXPECT_NEAR(recorder->currentTime(), 0.25, 1e-9);
    // The tone peaks at 12,000 of 32,767.
    EXPECT_NEAR(recorder->peakPowerForChannel(0), 20 * std::log10(12000.0 / 32767.0), 0.05);
    // Read while recording is still running: 0.25 s is 2,000 samples, or 4,000 bytes after the
    // header.
    auto partial = base::FileManager::readFile(folder_.path() / "r.caf").value();
    EXPECT_EQ(partial.size(), media::kCafHeaderSize + 2000 * 2);

    // Moves the clock to 1.25 s, past the 1.0 s limit. The file must still stop at 8,000 samples,
    // and the handler must have run exactly once.
    time_.advance(1.0);
    EXPECT_FALSE(recorder->isRecording());
    ASSERT_EQ(finishes, std::vector<bool>{true});
    const auto samples = zqtest::cafSamples(base::FileManager::readFile(folder_.path() / "r.caf").value());
    ASSERT_EQ(samples.size(), 8000u);
    EXPECT_TRUE(std::equal(tone.begin(), tone.end(), samples.begin()));
    EXPECT_TRUE(std::all_of(samples.begin() + 4000, samples.end(), [](int16_t s) { return s == 0; }));
    // Nothing is checked afterwards: the call just has to return once the recording is over.
    recorder->updateMeters();
}

TEST_F(AudioDeviceTest, PlayerPlaysByTheClockAndReportsTheEnd) {
    const auto tone = zqtest::toneSamples(12000);
    ASSERT_TRUE(base::FileManager::writeFileAtomically(folder_.path() / "p.caf", zqtest::cafFile(tone)).ok());
    auto player = media::AudioPlayer::create(folder_.path() / "p.caf").value();
    // 12,000 samples at 8,000 a second make 1.5 s.
    EXPECT_DOUBLE_EQ(player->duration(), 1.5);
    int finishes = 0;
    player->setFinishHandler([&](bool) { ++finishes; });
    ASSERT_TRUE(player->play());
    time_.advance(0.5);
    EXPECT_EQ(player->playedSamples().size(), 4000u);
    // Lists scrolling do not hold playback up.
    base::RunLoop::main().enterTracking();
    // 0.5 s and 1.0 s add up to exactly the duration, so the end is due at this very instant, with
    // the run loop still tracking.
    time_.advance(1.0);
    base::RunLoop::main().exitTracking();
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(player->isPlaying());

    zqtest::writeFile(folder_.path() / "bad.caf", std::string_view("not audio"));
    // Unreadable audio and a missing file are both reported through the result, so value() may be
    // taken only after a successful create.
    EXPECT_FALSE(media::AudioPlayer::create(folder_.path() / "bad.caf").ok());
    EXPECT_FALSE(media::AudioPlayer::create(folder_.path() / "missing.caf").ok());
}

TEST_F(AudioDeviceTest, SessionRoutesAndScriptsPermissionAndProximity) {
    auto& session = *media::AudioSession::sharedInstance();
    session.setCategory(media::AudioSession::Category::Playback);
    EXPECT_EQ(session.route(), media::AudioSession::Route::Speaker);
    session.setCategory(media::AudioSession::Category::PlayAndRecord);
    EXPECT_EQ(session.route(), media::AudioSession::Route::Receiver);

    std::optional<bool> answer;
    session.setAnswerWhenAsked(false);
    session.requestRecordPermission([&](bool granted) { answer = granted; });
    // Tests that no answer has come yet, not that it is false: the callback must not run inside
    // the request. After the loop has run, the optional holds an actual false.
    EXPECT_FALSE(answer);
    time_.runUntilIdle();
    EXPECT_EQ(answer, false);
    EXPECT_EQ(session.recordPermission(), media::AudioSession::Permission::Denied);

    int changes = 0;
    auto token =
        base::NotificationCenter::defaultCenter().addObserver(media::AudioSession::kProximityStateDidChangeNotification,
                                                              nullptr, [&](const base::Notification&) { ++changes; });
    session.setNearEar(true); // not monitored: nothing
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(session.proximityState());
    // The ear is already near when monitoring starts, so enabling it must post a change at once.
    session.setProximityMonitoringEnabled(true);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(session.proximityState());
    session.setNearEar(false);
    EXPECT_EQ(changes, 2);
}

} // namespace
