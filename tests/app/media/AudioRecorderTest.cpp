/*
 * Tests voice recording from the first sample to the finished AMR file, and the rules for where
 * such files may lie. A virtual clock drives most recordings: `beginRecord` starts one, running
 * the clock until idle lets the start take effect, and advancing it gives the clip its length.
 * Encoding ends in real time, so the tests then run the main loop until `RecordingOutcome`, the
 * delegate, has a result. The recorder, audio input, session and devices are shared instances,
 * which the fixture resets around each test.
 */
#include "MediaTestSupport.h"

#include "app/media/ZQCAudioRecorder.h"
#include "app/media/ZQCVoiceFiles.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AmrCodec.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/AudioInput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/PipelineAudioRecorder.h"
#include "platform/ui/controls/AlertView.h"

#include "support/MainLoopWait.h"
#include "support/TestFiles.h"
#include "support/VirtualTime.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct RecordingOutcome : ZQCAudioRecorderDelegate {
    void didFinishRecording(ZQCAudioRecorder&, bool finished, double time,
                            const std::optional<std::filesystem::path>& amr) override {
        results.push_back(finished);
        recordTime = time;
        amrFile = amr;
    }
    void voicePeakDetection(ZQCAudioRecorder&, float level) override { levels.push_back(level); }
    void recordTimeTooShort(ZQCAudioRecorder&, double time) override { tooShort = time; }

    std::vector<bool> results;
    // Negative until a result arrives, so it can't be mistaken for a clip of zero length.
    double recordTime = -1;
    std::optional<std::filesystem::path> amrFile;
    std::vector<float> levels;
    // Stays empty unless the clip was refused for its length, which sets that case apart from
    // other failures that also report `false`.
    std::optional<double> tooShort;
};

class ZQCAudioRecorderTest : public testing::Test {
protected:
    // The constructor body runs after the members are built and the destructor body before they
    // are destroyed, so both resets happen with the virtual clock and the test's home folder in
    // place. The recorder is reset first, ahead of the audio services it works with.
    ZQCAudioRecorderTest() { reset(); }
    ~ZQCAudioRecorderTest() override { reset(); }
    static void reset() {
        ZQCAudioRecorder::resetForTesting();
        media::AudioInput::resetForTesting();
        media::AudioSession::resetForTesting();
        media::MediaDevices::resetForTesting();
    }

    // Records for `seconds` of the clock, stops, and waits for the encoder.
    void recordFor(double seconds, double shortest = -1) {
        // A `shortest` of -1 leaves the recorder's own minimum in force. By the tests here, 0.8
        // seconds falls below it and 1.5 seconds does not.
        recorder().beginRecord("clip", "PBReply", shortest, outcome_);
        // `beginRecord` doesn't promise a running recording on return; the pending start has to be
        // worked off before the clock is moved on.
        time_.runUntilIdle();
        ASSERT_TRUE(recorder().isRecording());
        time_.advance(seconds);
        recorder().stopRecording();
        ASSERT_TRUE(zqtest::runUntil([&] { return !outcome_->results.empty(); }, true));
    }
    static ZQCAudioRecorder& recorder() { return *ZQCAudioRecorder::sharedInstance(); }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    std::shared_ptr<RecordingOutcome> outcome_ = std::make_shared<RecordingOutcome>();
};

// The clip is encoded while it records; once it ends the AMR file holds every
// frame and carries the sound that went in.
TEST_F(ZQCAudioRecorderTest, RecordsAndEncodesAClip) {
    // At 8000 samples a second, 16000 samples last exactly the 2.0 seconds recorded below, so the
    // decoded clip must have the same count.
    const auto tone = zqtest::toneSamples(16000);
    media::AudioInput::sharedInstance()->feed(tone);
    recordFor(2.0);
    ASSERT_EQ(outcome_->results, std::vector<bool>{true});
    EXPECT_NEAR(outcome_->recordTime, 2.0, 0.02);
    ASSERT_TRUE(outcome_->amrFile);
    EXPECT_EQ(*outcome_->amrFile, ZQCVoiceFiles::amrFileUrlByName("clip", "PBReply"));
    const auto amr = base::FileManager::readFile(*outcome_->amrFile).value();
    EXPECT_TRUE(media::hasAmrMagic(amr));
    const auto decoded = home_.root() / "decoded.caf";
    ASSERT_TRUE(media::decodeAmrDataToCaf(amr, decoded.c_str()));
    const auto samples = zqtest::cafSamples(base::FileManager::readFile(decoded).value());
    EXPECT_EQ(samples.size(), 16000u);
    // AMR loses detail, so the decoded samples can't equal the input; a high correlation shows
    // that it is still the same sound.
    EXPECT_GT(zqtest::bestCorrelation(tone, samples), 0.8);
    ASSERT_FALSE(outcome_->levels.empty());
    // Levels are fractions of the 16-bit maximum, so a peak of 12000 reads as about 0.366.
    EXPECT_NEAR(outcome_->levels.front(), 12000.0 / 32767.0, 0.01);
    // The recorder has to give up the audio session once a clip is done.
    EXPECT_FALSE(media::AudioSession::sharedInstance()->isActive());
    EXPECT_FALSE(recorder().isRecording());
}

TEST_F(ZQCAudioRecorderTest, ClipsShorterThanTheMinimumAreRefused) {
    struct Case {
        double seconds;
        double shortest;
        bool accepted;
    };
    // Two seconds are refused with an explicit minimum of 3 and accepted with the default, so an
    // explicit value must take precedence over the recorder's own.
    const Case kCases[] = {{0.8, -1, false}, {2.0, 3.0, false}, {2.0, -1, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.seconds);
        *outcome_ = RecordingOutcome{};
        recordFor(c.seconds, c.shortest);
        // The encoder's late answer changes nothing for a refused clip.
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(150));
        // A refused clip still reports exactly one result, `false`, and no second one when the
        // encoder finishes.
        EXPECT_EQ(outcome_->results, std::vector<bool>{c.accepted});
        if (!c.accepted) {
            ASSERT_TRUE(outcome_->tooShort);
            EXPECT_NEAR(*outcome_->tooShort, c.seconds, 0.02);
            // The files stay for the caller to delete.
            EXPECT_TRUE(ZQCVoiceFiles::checkIfAudioFileExists("clip", "PBReply"));
        }
    }
}

TEST_F(ZQCAudioRecorderTest, TheLongestClipEndsByItself) {
    recorder().beginRecord("long", "PBReply", outcome_);
    time_.runUntilIdle();
    // Goes one second past the limit without calling `stopRecording`. The reported time must be
    // the limit itself, and the tolerance of 0.02 tells that from a clip that ran on for the extra
    // second.
    time_.advance(ZQCAudioRecorder::kLongestRecordTime + 1);
    ASSERT_TRUE(zqtest::runUntil([&] { return !outcome_->results.empty(); }, true));
    EXPECT_EQ(outcome_->results, std::vector<bool>{true});
    EXPECT_NEAR(outcome_->recordTime, ZQCAudioRecorder::kLongestRecordTime, 0.02);
}

TEST_F(ZQCAudioRecorderTest, GoingToTheBackgroundEndsTheClipAsAStop) {
    recorder().beginRecord("bg", "PBReply", outcome_);
    time_.runUntilIdle();
    time_.advance(1.5);
    // Posting the notification is all that happens here; the clip ends with a normal result, and
    // the status returns to `kNormal` instead of `kInterrupted`.
    base::NotificationCenter::defaultCenter().post(ZQCAudioRecorder::kAppWillEnterBackgroundNotification);
    ASSERT_TRUE(zqtest::runUntil([&] { return !outcome_->results.empty(); }, true));
    EXPECT_EQ(outcome_->results, std::vector<bool>{true});
    EXPECT_EQ(recorder().status(), ZQCAudioRecorder::kNormal);
}

// An interruption keeps what was recorded: 5 s become a clip, and the status
// tells callers what happened; stopping afterwards changes nothing.
TEST_F(ZQCAudioRecorderTest, AnInterruptionKeepsTheClipSoFar) {
    recorder().beginRecord("cut", "PBReply", outcome_);
    time_.runUntilIdle();
    time_.advance(5.0);
    media::AudioSession::sharedInstance()->beginInterruption();
    // Read straight after the interruption, without running the loop, so the status must change
    // within the call itself.
    EXPECT_EQ(recorder().status(), ZQCAudioRecorder::kInterrupted);
    recorder().stopRecording();
    ASSERT_TRUE(zqtest::runUntil([&] { return !outcome_->results.empty(); }, true));
    EXPECT_EQ(outcome_->results, std::vector<bool>{true});
    EXPECT_NEAR(outcome_->recordTime, 5.0, 0.02);
    // Neither the late stop nor the arrival of the result may clear the status, because callers
    // use it to learn why the clip ended.
    EXPECT_EQ(recorder().status(), ZQCAudioRecorder::kInterrupted);
}

TEST_F(ZQCAudioRecorderTest, RefusedStartsReportOrStaySilent) {
    // A phone call: nothing at all.
    media::AudioSession::sharedInstance()->setCallActive(true);
    recorder().beginRecord("call", "PBReply", outcome_);
    time_.runUntilIdle();
    // A call suppresses even the `false` result that the cases below receive, so a caller can't
    // count on an answer to every `beginRecord`.
    EXPECT_TRUE(outcome_->results.empty());
    EXPECT_FALSE(recorder().isRecording());
    media::AudioSession::sharedInstance()->setCallActive(false);

    struct Case {
        const char* name;
        const char* file;
        const char* nameSpace;
        bool denyMicrophone;
    };
    const Case kCases[] = {
        {"microphone refused", "clip", "PBReply", true},
        {"name leaving its folder", "../clip", "PBReply", false},
        {"namespace leaving the root", "clip", "..", false},
        {"empty namespace", "clip", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh session forgets the microphone answer given in the previous case, so each case
        // is asked anew.
        media::AudioSession::resetForTesting();
        media::AudioSession::sharedInstance()->setAnswerWhenAsked(!c.denyMicrophone);
        *outcome_ = RecordingOutcome{};
        recorder().beginRecord(c.file, c.nameSpace, outcome_);
        time_.runUntilIdle();
        EXPECT_EQ(outcome_->results, std::vector<bool>{false});
        EXPECT_FALSE(recorder().isRecording());
        const auto alerts = ui::AlertView::visibleAlerts();
        // The user is told only about the refused microphone; a bad name or namespace is reported
        // to the delegate alone.
        EXPECT_EQ(alerts.size(), c.denyMicrophone ? 1u : 0u);
        for (const auto& alert : alerts) {
            EXPECT_EQ(alert->title(), "无法录音");
            // Closes the alert so that the next case counts from zero.
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
    // With the namespace `..`, the name `clip` would resolve to a file beside the root folder,
    // which is where this looks.
    EXPECT_FALSE(std::filesystem::exists(ZQCVoiceFiles::voiceCacheRootDirectory().parent_path() / "clip.caf"));
}

// Ends the test program when a test does not finish in time: a main thread
// that waits for itself cannot fail any other way.
class Watchdog {
public:
    Watchdog(std::chrono::seconds patience, const char* what)
        : thread_([this, patience, what] {
              std::unique_lock lock(mutex_);
              // The predicate covers both spurious wake-ups and a test that finishes before the
              // thread begins to wait. The result is false only if `done_` is still unset when the
              // time runs out.
              if (!released_.wait_for(lock, patience, [this] { return done_; })) {
                  std::fprintf(stderr, "hung: %s\n", what);
                  // Ends the process without running destructors or exit handlers, which could
                  // themselves wait for the stuck main thread.
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            // The flag is set under the lock so that the thread can't miss it between its check
            // and its wait. The lock has to be released before `join`, because the thread needs it
            // to wake up.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        released_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool done_ = false;
    // Declared last because members are built in this order: the thread uses the mutex, the
    // condition and the flag as soon as it starts.
    std::thread thread_;
};

// A new clip started at once after a stop, under the same names, records and
// encodes on its own: the previous clip's encoder is never waited for on the
// main thread, and it neither reads the new flag nor writes over the new
// AMR file.
TEST_F(ZQCAudioRecorderTest, StartingAgainRightAfterAStopRecordsTheNewClip) {
    // Comes first in the test and is therefore destroyed last, so it watches over everything in
    // between. It counts real seconds, whatever the virtual clock does.
    Watchdog watchdog(std::chrono::seconds(30), "a recording started right after a stop");
    const auto tone = zqtest::toneSamples(12000);
    media::AudioInput::sharedInstance()->feed(tone);
    auto first = std::make_shared<RecordingOutcome>();
    recorder().beginRecord("voice_record", "PBReply", first);
    time_.runUntilIdle();
    time_.advance(1.5);
    recorder().stopRecording();
    // Nothing runs the main loop between the stop and this start, so the first clip's result can't
    // have been delivered yet, and both clips use the same file names.
    recorder().beginRecord("voice_record", "PBReply", outcome_);
    time_.runUntilIdle();
    ASSERT_TRUE(recorder().isRecording());
    // Each clip gets its own 12000 samples, 1.5 seconds at 8000 a second, to match the time the
    // clock is advanced.
    media::AudioInput::sharedInstance()->feed(tone);
    time_.advance(1.5);
    recorder().stopRecording();
    ASSERT_TRUE(zqtest::runUntil([&] { return !outcome_->results.empty(); }, true));
    EXPECT_EQ(outcome_->results, std::vector<bool>{true});
    EXPECT_NEAR(outcome_->recordTime, 1.5, 0.02);
    // The first clip went when the second began; it reports nothing late.
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    EXPECT_TRUE(first->results.empty());
    EXPECT_EQ(outcome_->results.size(), 1u);

    // The AMR file is exactly what the second recording makes.
    ASSERT_TRUE(outcome_->amrFile);
    const auto caf = ZQCVoiceFiles::voiceFileUrlByName("voice_record", "PBReply").value();
    const auto made = home_.root() / "made.amr";
    // Encodes the finished CAF file once more on its own. Equal bytes then show that no frames of
    // the first clip found their way into the recorder's AMR file.
    ASSERT_EQ(media::getAmrFileWithSrc(caf.c_str(), made.c_str()), 1);
    EXPECT_EQ(base::FileManager::readFile(*outcome_->amrFile).value(), base::FileManager::readFile(made).value());
    // Samples left over from the first clip would push the count beyond 12000, up to 24000 if both
    // were kept whole.
    EXPECT_EQ(zqtest::cafSamples(base::FileManager::readFile(caf).value()).size(), 12000u);
}

// Through the real pipeline, from its test tone: the recording comes back as
// the AMR file its samples make.
TEST_F(ZQCAudioRecorderTest, ARecordingFromTheTestToneComesBackAsItsAmrFile) {
    media::MediaDevices::sharedInstance()->setMode(media::MediaDevices::Mode::TestPipeline);
    // The minimum is lowered to 0.3 seconds to keep the test short, as the pipeline's tone can't
    // be hurried by the virtual clock. The wait below asks for 4800 two-byte samples, which are
    // 0.6 seconds and so well above that minimum.
    recorder().beginRecord("tone", "PBReply", 0.3, outcome_);
    time_.runUntilIdle();
    ASSERT_TRUE(recorder().isRecording());
    const auto caf = ZQCVoiceFiles::voiceFileUrlByName("tone", "PBReply").value();
    // The tone arrives in real time.
    ASSERT_TRUE(
        zqtest::runUntil([&] { return std::filesystem::file_size(caf) >= media::kCafHeaderSize + 2 * 4800; }, true));
    recorder().stopRecording();
    ASSERT_TRUE(zqtest::runUntil([&] { return !outcome_->results.empty(); }, true));
    EXPECT_EQ(outcome_->results, std::vector<bool>{true});

    const auto samples = zqtest::cafSamples(base::FileManager::readFile(caf).value());
    ASSERT_GE(samples.size(), 4800u);
    // The time has to follow from the samples in the file, not from a clock: 4800 samples give 0.6
    // seconds exactly.
    EXPECT_DOUBLE_EQ(outcome_->recordTime, samples.size() / 8000.0);
    size_t crossings = 0;
    // Counts sign changes between neighbouring samples. A tone crosses zero twice per period, so
    // 400 Hz, for example, would give 480 crossings in 0.6 seconds, or 800 a second. This shows
    // the pitch survived without comparing samples.
    for (size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    EXPECT_NEAR(crossings / outcome_->recordTime, 2 * media::PipelineAudioRecorder::kTestToneFrequency, 10);

    ASSERT_TRUE(outcome_->amrFile);
    const auto made = home_.root() / "made.amr";
    ASSERT_EQ(media::getAmrFileWithSrc(caf.c_str(), made.c_str()), 1);
    const auto amr = base::FileManager::readFile(*outcome_->amrFile).value();
    // The bound is 646 bytes, the six-byte AMR header and 20 frames of 32 bytes. At least 4800
    // samples were recorded, which make 30 frames of 160, so an almost empty file fails while a
    // slightly short one passes.
    EXPECT_GT(amr.size(), 6u + 32 * 20);
    EXPECT_EQ(amr, base::FileManager::readFile(made).value());
}

TEST(ZQCVoiceFiles, NamesAreSingleComponentsThatStayUnderTheRoot) {
    zqtest::AppTestHome home;
    const auto root = ZQCVoiceFiles::voiceCacheRootDirectory();
    EXPECT_EQ(ZQCVoiceFiles::voiceFileUrlByName("a", "PBReply"), root / "PBReply" / "a.caf");
    // An extension that is already there isn't doubled: `a` and `a.amr` name the same AMR file.
    EXPECT_EQ(ZQCVoiceFiles::amrFileUrlByName("a.amr", "PBReply"), root / "PBReply" / "a.amr");
    EXPECT_EQ(ZQCVoiceFiles::voiceFileUrlByName("a.caf", "ZQCSendThreadViewControllerID=42"),
              root / "ZQCSendThreadViewControllerID=42" / "a.caf");
    struct Case {
        std::optional<std::string> name;
        std::optional<std::string> nameSpace;
    };
    // A name or namespace that is missing, empty, a dot entry or made of several path parts is
    // refused. The one with a null character is given its length of 3, because the literal alone
    // would end at `n`.
    const Case kCases[] = {{std::nullopt, "ns"}, {"a", std::nullopt}, {"", "ns"},       {"a", ""},
                           {"../a", "ns"},       {"a", ".."},         {"a", "x/../.."}, {"a", std::string("n\0s", 3)},
                           {".", "ns"},          {"a", "."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name.value_or("(none)") + " in " + c.nameSpace.value_or("(none)"));
        EXPECT_FALSE(ZQCVoiceFiles::voiceFileUrlByName(c.name, c.nameSpace));
        EXPECT_FALSE(ZQCVoiceFiles::amrFileUrlByName(c.name, c.nameSpace));
    }

    // A namespace folder that is a link out of the root is neither used nor
    // emptied.
    zqtest::TempFolder outside("voice-outside");
    zqtest::writeFile(outside.path() / "keep.caf", std::string_view("keep"));
    // The root folder has to exist before a link can be placed inside it.
    ASSERT_TRUE(ZQCVoiceFiles::createRecordCacheRootDirectory());
    std::filesystem::create_directory_symlink(outside.path(), root / "linked");
    // By its text this path lies under the root; only following the link shows that it leads
    // outside.
    EXPECT_FALSE(ZQCVoiceFiles::voiceFileUrlByName("keep", "linked"));
    ZQCVoiceFiles::removeRecordFileByNameSpace("linked");
    // Going by the path alone, `..` would remove the root's parent and a missing namespace could
    // stand for the root itself, so both must do nothing.
    ZQCVoiceFiles::removeRecordFileByNameSpace("..");
    ZQCVoiceFiles::removeRecordFileByNameSpace(std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(outside.path() / "keep.caf"));
    EXPECT_TRUE(std::filesystem::exists(root));

    ASSERT_TRUE(ZQCVoiceFiles::createVoiceCacheDirectoryByNameSpace("PBReply"));
    zqtest::writeFile(root / "PBReply" / "a.caf", std::string_view("x"));
    EXPECT_TRUE(ZQCVoiceFiles::checkIfAudioFileExists("a", "PBReply"));
    // Removes the clip by name and leaves the namespace folder, which
    // `removeRecordFileByNameSpace` deletes as a whole below.
    ZQCVoiceFiles::removeRecordFilesByName("a", "PBReply");
    EXPECT_FALSE(ZQCVoiceFiles::checkIfAudioFileExists("a", "PBReply"));
    // A missing path is accepted and ignored, so callers can pass on an empty lookup result
    // unchecked.
    ZQCVoiceFiles::removeFileAtUrl(std::nullopt);
    ZQCVoiceFiles::removeRecordFileByNameSpace("PBReply");
    EXPECT_FALSE(std::filesystem::exists(root / "PBReply"));
}

} // namespace
