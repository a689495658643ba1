/*
 * Checks ZQCVoicePlayer by the sequence of status posts it makes while a clip is loaded, decoded,
 * played and stopped. StatusLog turns the posts into short strings, and the tests compare those
 * along with the audio session, the cache and the toasts. Local clips run on a virtual clock, so
 * second-by-second progress is exact; downloads run against the peer server and wait for a
 * condition instead. Player, audio session and voice settings are shared objects, so
 * ScopedVoiceState resets them around each fixture test.
 */
#include "MediaTestSupport.h"

#include "app/imtransport/ZQCIMSettings.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/network/ZQCReachabilityService.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/ManualDispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/AudioSession.h"
#include "platform/net/Reachability.h"

#include "support/TestFiles.h"
#include "support/VirtualTime.h"
#include "support/VoiceSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An AMR clip of a tone `seconds` long (whole 20 ms frames).
base::Data toneClip(const std::filesystem::path& folder, double seconds) {
    // Both working files have fixed names, so a later call in the same folder overwrites them;
    // callers keep the returned bytes.
    const auto caf = folder / "tone.caf";
    const auto amr = folder / "tone.amr";
    // The tone has 8000 samples a second, so 2.0 s gives 16000 samples, or 100 frames of 160
    // samples at 20 ms each.
    zqtest::writeFile(caf, zqtest::cafFile(zqtest::toneSamples(static_cast<size_t>(seconds * 8000))));
    EXPECT_TRUE(media::getAmrFileWithSrc(caf.c_str(), amr.c_str()));
    return base::FileManager::readFile(amr).value();
}

// The player's posts: status and remaining time when the post names a clip,
// "-" for an empty one.
class StatusLog {
public:
    StatusLog() {
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCVoicePlayer::kNotification, nullptr, [this](const base::Notification& note) {
                const auto info = note.userInfo();
                // A post without a clip is kept as "-" instead of being skipped, so the expected
                // lists also show when the player reported having nothing.
                if (!info || info->empty()) {
                    entries.push_back("-");
                    return;
                }
                // An entry reads identifier:status/remaining, so "view-1:3/3" is playing with 3 s
                // left. The tests below show 1 for loading, 2 for data ready, 3 for playing, 4 for
                // the progress posts, 5 for stopped and 6 for failed.
                entries.push_back(info->get("identifier").stringOr() + ":" +
                                  std::to_string(info->get("Status").int64Value()) + "/" +
                                  std::to_string(info->get("remainingTime").int64Value()));
            });
    }
    std::vector<std::string> entries;

private:
    // The observer writes into this object, so its token is kept here and goes away with it.
    std::shared_ptr<base::ObserverToken> token_;
};

// Resets what the player and the audio device keep, on both ends.
class ScopedVoiceState {
public:
    ScopedVoiceState() { reset(); }
    // A failed ASSERT leaves a test early; resetting in the destructor still cleans up then.
    ~ScopedVoiceState() { reset(); }
    static void reset() {
        ZQCVoicePlayer::resetForTesting();
        media::AudioSession::resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
    }
};

// The order of the members matters. They are built from top to bottom and destroyed in reverse, so
// the clock and the app's home exist before the player is first reset and still exist when it is
// reset again. The log comes last: it starts after the first reset and is gone before the final
// one, so neither adds entries to it.
class ZQCVoicePlayerClockTest : public testing::Test {
protected:
    std::string writeClip(const char* name, double seconds) {
        const auto path = folder_.path() / name;
        // The clip is written under its own name because toneClip reuses its working files; two
        // clips of one test can then exist side by side.
        zqtest::writeFile(path, toneClip(folder_.path(), seconds));
        return path.string();
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
    ScopedVoiceState voice_;
    mediatest::ScopedToasts toasts_;
    zqtest::TempFolder folder_{"voice-player"};
    StatusLog log_;
};

// A clip of 3.9 s: loading, decoding, playing with 3 s left, a post a second
// with 2, 1 and 0, and stopped at its end.
TEST_F(ZQCVoicePlayerClockTest, StatusSequenceOfALocalClipOnTheClock) {
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("a.amr", 3.9), "view-1");
    // Runs the load and the decode to the start of playback; the clock is moved by the advance
    // calls below.
    time_.runUntilIdle();
    EXPECT_EQ(media::AudioSession::sharedInstance()->category(), media::AudioSession::Category::Playback);
    EXPECT_TRUE(media::AudioSession::sharedInstance()->isActive());
    // Remaining time is cut to whole seconds: 3.9 s shows as 3 at the start, then 2.9, 1.9 and 0.9
    // show as 2, 1 and 0.
    for (int second = 0; second < 3; ++second)
        time_.advance(1.0);
    // Brings the total to 3.95 s, just past the clip's end at 3.9 s but short of a fourth full
    // second, so the stop follows "4/0" directly.
    time_.advance(0.95);
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"-", "view-1:1/0", "view-1:2/0", "view-1:3/3", "view-1:4/2",
                                                      "view-1:4/1", "view-1:4/0", "view-1:5/0"}));
    EXPECT_EQ(ZQCVoicePlayer::sharedInstance()->playerStatus(), ZQCVoicePlayer::kStopped);
    // Stopping also clears the current path and releases the audio session, which was active
    // during playback.
    EXPECT_FALSE(ZQCVoicePlayer::sharedInstance()->voicePath());
    EXPECT_FALSE(media::AudioSession::sharedInstance()->isActive());
}

TEST_F(ZQCVoicePlayerClockTest, ASecondClipStopsTheFirstAndACachedClipNeedsNoDownload) {
    const auto clip = toneClip(folder_.path(), 2.0);
    // Any 32 hex digits will do as the key: the clip is found under the name it was stored with,
    // not by hashing its bytes.
    const std::string md5(32, 'a');
    ZQCVoicePlayer::sharedInstance()->cache().setObj(base::Value(clip), md5);
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("first.amr", 5.0), "first");
    time_.runUntilIdle();
    time_.advance(1.0);
    // Drops the first clip's start, so the list begins with the stop that the second request
    // causes.
    log_.entries.clear();
    ZQCVoicePlayer::playerWithRemoteFilePath(md5, "second");
    time_.runUntilIdle();
    // The first clip is stopped after 1 of its 5 s, and its stop post still carries the 4 s left.
    // The second then goes through the same states as a local clip.
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"first:5/4", "second:1/0", "second:2/0", "second:3/2"}));
    EXPECT_EQ(ZQCVoicePlayer::voiceStatusWithFilePath(md5), ZQCVoicePlayer::kPlaying);
    // A path other than the current one has status 0, whatever the player is doing.
    EXPECT_EQ(ZQCVoicePlayer::voiceStatusWithFilePath(std::string("other")), 0);
}

// A request replaced while its clip decodes: the old decode is dropped and
// leaves no file; the new clip is what plays.
TEST_F(ZQCVoicePlayerClockTest, AStaleDecodeIsDropped) {
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("old.amr", 1.0), "old");
    base::ManualDispatch::shared().drainAll(); // the old clip is read ...
    base::RunLoop::main().runOnce(0);          // ... and handed to its decode
    // Makes sure that the replacement below really falls between reading the old clip and
    // finishing its decode; otherwise the test would pass without covering that case.
    ASSERT_EQ(ZQCVoicePlayer::sharedInstance()->playerStatus(), ZQCVoicePlayer::kDataReady);
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("new.amr", 2.0), "new");
    time_.runUntilIdle();
    // The old clip never reaches 3, so its stop shows 0 s left. Nothing of it may appear after
    // "new:1/0".
    EXPECT_EQ(log_.entries,
              (std::vector<std::string>{"-", "old:1/0", "old:2/0", "old:5/0", "new:1/0", "new:2/0", "new:3/2"}));
    const auto caches = home_.home().caches();
    // A decode in progress writes to a name containing ".decoding", so such a file left here would
    // belong to the dropped decode.
    for (const auto& entry : std::filesystem::directory_iterator(caches))
        EXPECT_EQ(entry.path().string().find(".decoding"), std::string::npos) << entry.path();
    const auto decoded = base::FileManager::readFile(ZQCVoicePlayer::sharedInstance()->desURL()).value();
    // The size tells the clips apart: 2 s are 100 frames of 160 two-byte samples, 320 bytes each,
    // while the old 1 s clip would have left 50 frames.
    EXPECT_EQ(decoded.size(), media::kCafHeaderSize + 100 * 320);
}

TEST_F(ZQCVoicePlayerClockTest, UnreadableOrUndecodableClipsFail) {
    ZQCVoicePlayer::playerWithLocalFilePath((folder_.path() / "missing.amr").string(), "gone");
    time_.runUntilIdle();
    // Status 6 with no time left: the file could not be read, so decoding was never reached.
    EXPECT_EQ(log_.entries.back(), "gone:6/0");

    zqtest::writeFile(folder_.path() / "bad.amr", std::string_view("not a clip at all"));
    ZQCVoicePlayer::playerWithLocalFilePath((folder_.path() / "bad.amr").string(), "bad");
    time_.runUntilIdle();
    EXPECT_EQ(log_.entries.back(), "bad:6/0");
    EXPECT_EQ(ZQCVoicePlayer::sharedInstance()->playerStatus(), ZQCVoicePlayer::kFailed);
    EXPECT_FALSE(ZQCVoicePlayer::sharedInstance()->voicePath());
    // One toast for two failures: the unreadable file adds none, and the message about converting
    // comes from the clip that could not be decoded.
    EXPECT_EQ(toasts_.shown(), std::vector<std::string>{"attention:我不是故意的，音频转码失败了"});
}

TEST_F(ZQCVoicePlayerClockTest, AnInterruptionStopsPlayback) {
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("i.amr", 3.0), "i");
    time_.runUntilIdle();
    time_.advance(1.0);
    media::AudioSession::sharedInstance()->beginInterruption();
    // One second into a 3 s clip, so the stop reports 2 s left.
    EXPECT_EQ(log_.entries.back(), "i:5/2");
    media::AudioSession::sharedInstance()->endInterruption(true);
    // Three more seconds would carry a resumed clip to its end and add posts. The unchanged last
    // entry shows that the end of the interruption does not restart playback.
    time_.advance(3.0);
    EXPECT_EQ(log_.entries.back(), "i:5/2");
}

TEST_F(ZQCVoicePlayerClockTest, ProximityMovesPlaybackToTheEarPieceUnlessEarPieceModeIsOn) {
    auto& session = *media::AudioSession::sharedInstance();
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("p.amr", 3.0), "p");
    time_.runUntilIdle();
    EXPECT_EQ(session.category(), media::AudioSession::Category::Playback);
    // The category follows the sensor while the clip plays: PlayAndRecord when held to the ear,
    // Playback again when taken away.
    session.setNearEar(true);
    EXPECT_EQ(session.category(), media::AudioSession::Category::PlayAndRecord);
    session.setNearEar(false);
    EXPECT_EQ(session.category(), media::AudioSession::Category::Playback);

    // Set before the second clip starts, because that start is where the test expects the category
    // to be PlayAndRecord already.
    ZQCIMSettings::sharedInstance()->setEarPhone(true);
    ZQCVoicePlayer::playerWithLocalFilePath(writeClip("q.amr", 3.0), "q");
    time_.runUntilIdle();
    EXPECT_EQ(session.category(), media::AudioSession::Category::PlayAndRecord);
    // The same sensor change that restored Playback above must have no effect in this mode.
    session.setNearEar(false);
    EXPECT_EQ(session.category(), media::AudioSession::Category::PlayAndRecord);
}

TEST(ZQCVoicePlayerAddress, OnlyAVoiceMD5NamesAClip) {
    // The common parameters read the device's settings.
    zqtest::AppTestHome home;
    ZQCServerConfig::setCurrent(
        base::Value(base::Dictionary::create({{ZQCServerConfig::kForumServerKey, "https://api.example.com"}})));
    const auto address = ZQCVoicePlayer::downloadAddress("0123456789abcdefABCDEF0123456789");
    ASSERT_TRUE(address);
    // Compares the start alone, since the common parameters may follow the voice's name.
    EXPECT_TRUE(address->starts_with("https://api.example.com/c/p/voice?voice_md5=0123456789abcdefABCDEF0123456789"));
    // Each name breaks the rule of exactly 32 hex digits in its own way: empty, 16 digits, 32
    // characters ending in "g", characters with a meaning in a query or a path, and 33 digits.
    for (const char* bad : {"", "0123456789abcdef", "0123456789abcdef0123456789abcdeg", "a&b=c", "../../etc/passwd",
                            "0123456789abcdef0123456789abcdef0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ZQCVoicePlayer::downloadAddress(bad));
    }
    ZQCServerConfig::setCurrent(base::Value());
    EXPECT_FALSE(ZQCVoicePlayer::isInitialized());
    // Building an address and stopping must both work without creating the shared player, so it is
    // still not initialized afterwards.
    ZQCVoicePlayer::stop();
    EXPECT_FALSE(ZQCVoicePlayer::isInitialized());
}

// Here the clip's bytes come over HTTP from the peer, so the tests wait with runUntil rather than
// step a virtual clock. As in the clock fixture, the log is declared after the voice state so that
// it does not record the resets.
class ZQCVoicePlayerDownloadTest : public mediatest::MediaPeerFixture {
protected:
    ScopedVoiceState voice_;
    mediatest::ScopedToasts toasts_;
    zqtest::TempFolder folder_{"voice-download"};
    StatusLog log_;
};

TEST_F(ZQCVoicePlayerDownloadTest, DownloadsCachesAndPlaysAClip) {
    const auto clip = toneClip(folder_.path(), 1.0);
    // The peer files the clip under the MD5 of its bytes, and the player asks for it by that same
    // name.
    const std::string md5 = base::md5Hex(clip);
    media_->addVoice(md5, std::string(clip.begin(), clip.end()));
    ZQCVoicePlayer::playerWithRemoteFilePath(md5, "chat");
    ASSERT_TRUE(runUntil([&] { return ZQCVoicePlayer::sharedInstance()->playerStatus() == ZQCVoicePlayer::kPlaying; }));
    EXPECT_EQ(log_.entries, (std::vector<std::string>{"-", "chat:1/0", "chat:2/0", "chat:3/1"}));
    // The cache holds the clip as it was downloaded, in AMR, not the decoded audio.
    EXPECT_EQ(ZQCVoicePlayer::sharedInstance()->cache().objectForKey(md5), base::Value(clip));
    const auto requests = server_.requestsTo(peer::MediaUploads::kVoicePath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("voice_md5"), md5);
    ZQCVoicePlayer::stop();
    // Stopped before a full second has passed, so the 1 s left at the start is still what the stop
    // reports.
    EXPECT_EQ(log_.entries.back(), "chat:5/1");
}

// Only a whole clip with status 200 is kept and decoded; anything else fails
// at once with "文件不存在" and leaves nothing in the cache.
TEST_F(ZQCVoicePlayerDownloadTest, ErrorAnswersFailAndAreNotCached) {
    // A case without a scripted reply leaves the answer to the peer, which holds no clip under the
    // name used below.
    struct Case {
        const char* name;
        std::optional<peer::Response> scripted;
    };
    const Case kCases[] = {
        {"not found", std::nullopt},
        {"an error page with 200", peer::Response::text("<html>busy</html>")},
        {"a clip with 500", peer::Response::binary("#!AMR\n\x3C", "audio/amr")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The name is the same in each round, so a bad answer kept in the cache by one round would
        // spoil the next.
        const std::string md5(32, 'b');
        if (c.scripted) {
            auto response = *c.scripted;
            // The status is chosen by looking for "500" in the case's name, so renaming that case
            // would change what it tests.
            if (std::string(c.name).find("500") != std::string::npos)
                response.status = 500;
            server_.script(peer::MediaUploads::kVoicePath, peer::ScriptedReply::reply(response));
        }
        ZQCVoicePlayer::playerWithRemoteFilePath(md5, "v");
        ASSERT_TRUE(
            runUntil([&] { return ZQCVoicePlayer::sharedInstance()->playerStatus() == ZQCVoicePlayer::kFailed; }));
        EXPECT_EQ(log_.entries.back(), "v:6/0");
        EXPECT_FALSE(ZQCVoicePlayer::sharedInstance()->cache().objectForKey(md5).hasValue());
        ASSERT_FALSE(toasts_.shown().empty());
        EXPECT_EQ(toasts_.shown().back(), "error:文件不存在");
    }
}

TEST_F(ZQCVoicePlayerDownloadTest, BadNamesAndNoNetworkSendNothing) {
    // A name that is not an MD5 gives no address, so the request ends in failure and nothing
    // reaches the server.
    ZQCVoicePlayer::playerWithRemoteFilePath(std::string("a&b=c"), "v");
    ASSERT_TRUE(runUntil([&] { return ZQCVoicePlayer::sharedInstance()->playerStatus() == ZQCVoicePlayer::kFailed; }));

    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // The reachability service learns of the change through the run loop; without this turn it
    // would still report the old status.
    base::RunLoop::main().runUntilIdle();
    ASSERT_EQ(ZQCReachabilityService::sharedInstance()->netStatus(), 0);
    log_.entries.clear();
    ZQCVoicePlayer::playerWithRemoteFilePath(std::string(32, 'c'), "v");
    // The class-level call looks at the network first and gives up with a toast, before any status
    // is posted. The call on the instance further down does not stop there, which is how the test
    // gets past this check.
    EXPECT_TRUE(log_.entries.empty());
    ASSERT_FALSE(toasts_.shown().empty());
    EXPECT_EQ(toasts_.shown().back(), "error:你的网络有些问题，请重新再试试!");

    // A request already under way when the network went finds no clip in the
    // cache: it fails instead of showing "loading" for ever.
    ZQCVoicePlayer::sharedInstance()->playWithRemoteFilePath(std::string(32, 'd'), "w");
    ASSERT_TRUE(runUntil([&] { return ZQCVoicePlayer::sharedInstance()->playerStatus() == ZQCVoicePlayer::kFailed; }));
    EXPECT_EQ(log_.entries.back(), "w:6/0");
    // Covers the whole test: neither the bad name nor the two requests without a network asked the
    // peer for a clip.
    EXPECT_TRUE(server_.requestsTo(peer::MediaUploads::kVoicePath).empty());
}

struct DownloadReceiver : ZQCVoiceDownloaderDelegate {
    // Keeps each delivery, so comparing with a list of one clip also rules out a second call.
    void didFinishDownLoaderWithVoiceData(const base::Data& data) override { received.push_back(data); }
    std::vector<base::Data> received;
};

TEST_F(ZQCVoicePlayerDownloadTest, DownloadOnlyHandsTheBytesOverAndStops) {
    const auto clip = toneClip(folder_.path(), 0.5);
    const std::string md5 = base::md5Hex(clip);
    media_->addVoice(md5, std::string(clip.begin(), clip.end()));
    auto receiver = std::make_shared<DownloadReceiver>();
    ZQCVoicePlayer::downloadVoiceDataWithURL(md5, receiver);
    ASSERT_TRUE(runUntil([&] { return !receiver->received.empty(); }));
    EXPECT_EQ(receiver->received, std::vector<base::Data>{clip});
    // Handing over the bytes ends the request: the player goes to stopped instead of decoding and
    // playing the clip.
    EXPECT_EQ(ZQCVoicePlayer::sharedInstance()->playerStatus(), ZQCVoicePlayer::kStopped);
    // The cache writes on its own queue.
    EXPECT_TRUE(
        runUntil([&] { return ZQCVoicePlayer::sharedInstance()->cache().objectForKey(md5) == base::Value(clip); }));
}

} // namespace
