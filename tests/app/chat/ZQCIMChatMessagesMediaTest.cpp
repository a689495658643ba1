// The chat base screen's voice recording and picture uploads, through
// touches on the hold-to-talk button and the picture button, against the
// peer's uploads, on virtual time.
#include "ChatMediaFixture.h"

#include "app/items/ZQCIMMsgItem.h"
#include "app/photos/ZQCImagePickerController.h"
#include "app/support/TestPictures.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/lists/TableView.h"

#include "peer/ForumApi.h"
#include "peer/Server.h"

#include <gtest/gtest.h>

namespace {

using chatmediatest::ChatMediaFixture;

// Voice tests write the finger's movements as a list of steps, let play() carry them out on the
// virtual clock, and call settle() before they look at what the delegate received.
class ZQCIMChatVoiceTest : public ChatMediaFixture {
protected:
    // Down and Up begin and end the touch, Off and On slide it away from the button and back, and
    // Wait moves the clock.
    enum class Act { Down, Wait, Off, On, Up };
    struct Step {
        Act act;
        // Read by Wait alone.
        double seconds = 0;
    };

    // All steps share one finger, so Off, On and Up need a Down before them. The button's centre
    // is measured once at the start, and later changes to the overlay do not move the points.
    void play(const std::vector<Step>& steps) {
        const ui::Point on = talkButtonCentre();
        // 300 points above the centre: with the button at y 540 the finger goes to y 240, well
        // outside it.
        const ui::Point off{on.x, on.y - 300};
        std::shared_ptr<ui::Touch> finger;
        for (const auto& step : steps) {
            switch (step.act) {
            case Act::Down:
                finger = touches_.touchDown(on);
                // Ends play() only; the test that called it goes on with its own checks.
                ASSERT_TRUE(finger);
                break;
            case Act::Wait:
                time_.advance(step.seconds);
                break;
            case Act::Off:
                touches_.touchMove(finger, off);
                break;
            case Act::On:
                touches_.touchMove(finger, on);
                break;
            case Act::Up:
                touches_.touchUp(finger);
                break;
            }
        }
    }
    // The recorder has handed over or dropped the clip under way.
    void settle() {
        // Three stages: the recording ends, 0.6 s pass for the work that follows a release, and
        // then the recorder lets go of its AMR file. Checking the delegate earlier could miss a
        // clip that is still on its way.
        ASSERT_TRUE(zqtest::runUntil([] { return !ZQCAudioRecorder::sharedInstance()->isRecording(); }));
        time_.advance(0.6);
        ASSERT_TRUE(zqtest::runUntil([&] { return !ZQCAudioRecorder::sharedInstance()->amrFileUrl(); }));
    }
};

// Hold, slide, release: what the meter says on release and whether a clip
// reaches the conversation screen.
TEST_F(ZQCIMChatVoiceTest, TheHoldToTalkButtonAsATable) {
    using A = Act;
    struct Case {
        const char* name;
        // Without a value the delegate offers no folder to record into.
        std::optional<std::string> nameSpace;
        std::vector<Step> steps;
        const char* meterOnRelease;
        bool meterShownOnRelease;
        bool sends;
    };
    // The hint and the sending are separate outcomes. A 0.05 s tap never starts recording and gets
    // the hint, while a 0.5 s hold does start, so its clip is dropped with the meter simply
    // hidden. Sliding off at 0.03 s calls off the pending start for good: returning and holding
    // for 0.6 s still counts as too short. An unusable folder ends in the same hint even after 1.5
    // s.
    const std::vector<Case> kCases = {
        {"a tap shorter than the start delay",
         "2001",
         {{A::Down}, {A::Wait, 0.05}, {A::Up}},
         "说话时间太短",
         true,
         false},
        {"off and back on before the start",
         "2001",
         {{A::Down}, {A::Wait, 0.03}, {A::Off}, {A::Wait, 0.03}, {A::On}, {A::Wait, 0.6}, {A::Up}},
         "说话时间太短",
         true,
         false},
        {"held two seconds", "2001", {{A::Down}, {A::Wait, 2.1}, {A::Up}}, "手指上滑,取消发送", false, true},
        {"held, then released off the button",
         "2001",
         {{A::Down}, {A::Wait, 1.5}, {A::Off}, {A::Wait, 0.2}, {A::Up}},
         "手指上滑,取消发送",
         false,
         false},
        {"held under a second", "2001", {{A::Down}, {A::Wait, 0.5}, {A::Up}}, "手指上滑,取消发送", false, false},
        {"no folder for recordings", std::nullopt, {{A::Down}, {A::Wait, 1.5}, {A::Up}}, "说话时间太短", true, false},
        {"a folder that is no decimal id",
         "../2001",
         {{A::Down}, {A::Wait, 1.5}, {A::Up}},
         "说话时间太短",
         true,
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all rows, so devices and received clips are cleared before each.
        resetDevices();
        delegate_->recordings.clear();
        delegate_->nameSpace = c.nameSpace;
        enterVoiceMode();
        // 32,000 samples are four seconds at 8 kHz, more than the longest hold of 2.1 s, so no row
        // runs out of sound.
        media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(8000 * 4));
        play(c.steps);
        // These checks come before settle() because they describe the moment of release; the hint,
        // for one, hides itself later.
        EXPECT_EQ(meterText(), c.meterOnRelease);
        EXPECT_EQ(!screen_->meterView()->isHidden(), c.meterShownOnRelease);
        EXPECT_EQ(talkTitle(), "按住说话");
        EXPECT_TRUE(screen_->tableView()->isScrollEnabled()) << "released: the table scrolls again";
        settle();
        EXPECT_EQ(delegate_->recordings.size(), c.sends ? 1u : 0u);
        // Whatever was not handed on leaves no files behind.
        if (!c.sends && c.nameSpace == std::optional<std::string>("2001") && screen_->uuid()) {
            EXPECT_FALSE(ZQCVoiceFiles::checkIfAMRFileExists(screen_->uuid(), c.nameSpace));
        }
        // With the 0.6 s from settle() at least 2.2 s have passed since the release.
        time_.advance(1.6);
        EXPECT_TRUE(screen_->meterView()->isHidden()) << "the too-short hint goes after 1.5 s";
        EXPECT_TRUE(screen_->recoderButton()->isEnabled());
    }
}

TEST_F(ZQCIMChatVoiceTest, WhileHeldTheMeterFollowsTheFingerAndTheRestIsLocked) {
    enterVoiceMode();
    media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(8000 * 4));
    const ui::Point on = talkButtonCentre();
    auto finger = touches_.touchDown(on);
    ASSERT_TRUE(finger);
    // The meter appears with the touch itself, before the clock has moved; recording is only
    // expected after the wait below.
    EXPECT_FALSE(screen_->meterView()->isHidden());
    EXPECT_EQ(talkTitle(), "松开结束");
    time_.advance(1.0);
    EXPECT_TRUE(ZQCAudioRecorder::sharedInstance()->isRecording());
    // While a clip is being recorded, nothing else may scroll the list, start a picture or open a
    // photo.
    EXPECT_FALSE(screen_->tableView()->isScrollEnabled());
    EXPECT_FALSE(screen_->picButton()->isEnabled());
    EXPECT_FALSE(screen_->photoClickEnabled());
    EXPECT_FALSE(screen_->meterView()->waveKey().empty()) << "a tone shows level bars";

    touches_.touchMove(finger, {on.x, on.y - 300});
    EXPECT_EQ(meterText(), "松开手指,取消发送");
    EXPECT_FALSE(screen_->meterView()->deleBackgroundView()->isHidden());
    // Off the button the title reads as if nothing were held, although the recording goes on;
    // sliding back restores both texts.
    EXPECT_EQ(talkTitle(), "按住说话");
    touches_.touchMove(finger, on);
    EXPECT_EQ(meterText(), "手指上滑,取消发送");
    EXPECT_EQ(talkTitle(), "松开结束");
    touches_.touchUp(finger);
    EXPECT_TRUE(screen_->picButton()->isEnabled());
    settle();
    ASSERT_EQ(delegate_->recordings.size(), 1u);
    // A reference into the delegate's list, good only as long as no further clip arrives.
    const auto& clip = delegate_->recordings[0];
    // The file is the recording's name with ".amr"; its length counts the
    // half second after the release.
    EXPECT_EQ(clip.fileName, clip.uuid + ".amr");
    // One second held plus the half second after it makes 1.5 s, less the short delay before
    // recording starts; 1.3 to 1.5 s is accepted.
    EXPECT_NEAR(clip.time, 1.4, 0.1);
    EXPECT_EQ(clip.info->lookup("amrFile").stringOr(),
              ZQCVoiceFiles::amrFileUrlByName(clip.uuid, std::string("2001"))->string());
    // The new message plays from the cache at once.
    const base::Value played = ZQCVoicePlayer::sharedInstance()->cache().objectForKey(clip.fileName);
    EXPECT_TRUE(played.data());
}

// A voice message as it stands before its upload: the content is a JSON array with one element,
// and voice_md5 still holds the local file name, such as "x.amr" for the uuid "x".
std::shared_ptr<ZQCIMMsgItem> voiceItem(const std::string& recordId, const std::string& uuid) {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->recordId = recordId;
    item->msgId = recordId;
    item->mediaType = ZQCIMMsgItem::kMediaVoice;
    item->content = base::Json::write(base::Value(base::Array::create({base::Value(base::Dictionary::create(
        {{"type", "10"}, {"during_time", "1.5"}, {"voice_md5", uuid + ".amr"}, {"uuuid", uuid}}))})));
    return item;
}

// The clip goes up under its message's record id; the played copy moves to
// the server's name.
TEST_F(ZQCIMChatVoiceTest, AClipIsUploadedUnderItsRecordId) {
    enterVoiceMode();
    media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(8000 * 4));
    play({{Act::Down}, {Act::Wait, 1.5}, {Act::Up}});
    settle();
    ASSERT_EQ(delegate_->recordings.size(), 1u);
    // A copy, so the clip's details stay valid whatever happens to the delegate's list during the
    // upload.
    const auto clip = delegate_->recordings[0];
    // MD5 carries the local file name here; the real one is known only from the server's answer.
    auto info = base::Dictionary::create({{"MD5", clip.fileName}, {"recordId", "200001"}, {"during", "1.5"}});
    screen_->handleAudioRecorderAfterCreateMsgItem(voiceItem("200001", clip.uuid), clip.time, info);
    // The uploader is registered under the record id before the call returns, which lets a later
    // answer find its message.
    ASSERT_EQ(screen_->voiceUploaderArr().count("200001"), 1u);
    ASSERT_TRUE(zqtest::runUntil([&] { return !delegate_->uploadedVoices.empty(); }));
    const std::string answer = delegate_->uploadedVoices[0];
    // The answer is "md5@recordId": "abc@200001" splits into "abc" and the id. Without an "@" the
    // whole answer would be taken as the md5, and the comparison below would fail.
    const std::string md5 = answer.substr(0, answer.find('@'));
    EXPECT_EQ(answer, md5 + "@200001");
    const auto bytes = base::FileManager::readFile(*ZQCVoiceFiles::amrFileUrlByName(clip.uuid, std::string("2001")));
    ASSERT_TRUE(bytes.ok());
    // The server must hold the file byte for byte, which also shows that the parts were joined in
    // the right order.
    EXPECT_EQ(media_->voice(md5), std::string(bytes.value().begin(), bytes.value().end()));
    auto& cache = ZQCVoicePlayer::sharedInstance()->cache();
    const base::Value moved = cache.objectForKey(md5);
    EXPECT_TRUE(moved.data());
    // The entry is moved, not copied: the local name finds nothing any more.
    EXPECT_FALSE(cache.objectForKey(clip.fileName).hasValue());
    EXPECT_TRUE(screen_->voiceUploaderArr().empty());
}

// A resend finds the clip in its folder, re-encoding it from the recording
// when the AMR file is gone; a refused upload says the server's text.
TEST_F(ZQCIMChatVoiceTest, AResendReencodesAMissingClipAndARefusalIsShown) {
    enterVoiceMode();
    media::AudioInput::sharedInstance()->feed(zqtest::toneSamples(8000 * 4));
    play({{Act::Down}, {Act::Wait, 1.5}, {Act::Up}});
    settle();
    ASSERT_EQ(delegate_->recordings.size(), 1u);
    const auto clip = delegate_->recordings[0];
    // The address is worked out while the file exists but is used after its removal; it depends
    // only on the clip's name and folder.
    const auto amr = ZQCVoiceFiles::amrFileUrlByName(clip.uuid, std::string("2001"));
    // Only the AMR file goes. The recording it was made from stays, and the resend needs it.
    ZQCVoiceFiles::removeAmrFileByName(clip.uuid, std::string("2001"));
    ASSERT_FALSE(ZQCVoiceFiles::checkIfAMRFileExists(clip.uuid, std::string("2001")));

    // The refusal is set on the finishing request, so it comes at the end of the upload and not at
    // its first step.
    server_.script(peer::MediaUploads::kVoiceFinishPath,
                   peer::ScriptedReply::reply(peer::ForumApi::errorReply("2230102", "语音分片不完整")));
    auto info = base::Dictionary::create({{"MD5", clip.fileName}, {"recordId", "200002"}, {"during", "1.5"}});
    screen_->sendVoiceItem(voiceItem("200002", clip.uuid), info, amr->string(), 1.5);
    ASSERT_TRUE(zqtest::runUntil([&] { return !delegate_->failedVoices.empty(); }));
    // The file is back although the upload was refused, so it was encoded again before sending and
    // a further resend will find it.
    EXPECT_TRUE(ZQCVoiceFiles::checkIfAMRFileExists(clip.uuid, std::string("2001")));
    EXPECT_EQ(delegate_->failedVoices, std::vector<std::string>{"200002"});
    EXPECT_EQ(ZQCProgressHUD::current().text, "语音分片不完整");
    EXPECT_TRUE(screen_->voiceUploaderArr().empty());
    // A path outside the chat's folder names nothing to send.
    screen_->sendVoiceItem(voiceItem("200003", "x"), info, "/etc/passwd.amr", 1.5);
    // No wait is needed: an accepted clip would have been registered during the call itself.
    EXPECT_TRUE(screen_->voiceUploaderArr().empty());
}

class ZQCIMChatPictureTest : public ChatMediaFixture {
protected:
    // Just the ids and the media type; the pictures are passed to the screen separately.
    std::shared_ptr<ZQCIMMsgItem> pictureItem(const std::string& recordId) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->recordId = recordId;
        item->msgId = recordId;
        item->mediaType = ZQCIMMsgItem::kMediaPicture;
        return item;
    }
    // The two sizes differ clearly, so a test can tell from its size which picture it has been
    // given.
    std::shared_ptr<const ui::Image> big_ = zqtest::twoTonePicture(0xff3366ccu, 0xffcc6633u, 600, 400);
    std::shared_ptr<const ui::Image> small_ = zqtest::twoTonePicture(0xff3366ccu, 0xffcc6633u, 100, 66);
};

// Chunks report progress by record id; the server's addresses then hold both
// pictures in the cache, so the message shows them without a download.
TEST_F(ZQCIMChatPictureTest, AnUploadReportsItsProgressAndCachesBothPictures) {
    screen_->handleSendImgAfterCreateMsgItem(pictureItem("300001"), big_, small_);
    ASSERT_EQ(screen_->imageUploaderArr().count("300001"), 1u);
    // While the upload runs, the thumbnail can be fetched under the record id with "smallPic"
    // added, so the bubble has something to show before any server address exists.
    EXPECT_TRUE(screen_->sendImage("300001smallPic"));
    ASSERT_TRUE(zqtest::runUntil([&] { return !delegate_->uploadedPictures.empty(); }));
    ASSERT_FALSE(delegate_->progress.empty());
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // prefix "300001:".
    EXPECT_EQ(delegate_->progress.front().rfind("300001:", 0), 0u);
    const auto& [recordId, model] = delegate_->uploadedPictures[0];
    EXPECT_EQ(recordId, "300001");
    // Both addresses are needed as cache keys below, so the test stops here if either is missing.
    ASSERT_TRUE(model && model->bigPicURL && model->smlPicURL);
    auto& cache = *ZQCWebImageCache::sharedInstance();
    auto bigCached = cache.imageFromKey(*model->bigPicURL);
    auto smallCached = cache.imageFromKey(*model->smlPicURL);
    ASSERT_TRUE(bigCached && bigCached->image());
    ASSERT_TRUE(smallCached && smallCached->image());
    // The size shows that the small address holds the thumbnail and not the big picture.
    EXPECT_EQ(smallCached->image()->size(), small_->size());
    EXPECT_TRUE(screen_->imageUploaderArr().empty());
    // Once the upload is over, the screen lets go of both pictures and the cache takes their
    // place.
    EXPECT_FALSE(screen_->sendImage("300001"));
    EXPECT_FALSE(screen_->sendImage("300001smallPic"));
}

TEST_F(ZQCIMChatPictureTest, ARefusedUploadShowsTheServersTextAndTellsTheRecordId) {
    server_.script(peer::MediaUploads::kPicturePath,
                   peer::ScriptedReply::reply(peer::ForumApi::errorReply("2230101", "图片格式不支持")));
    screen_->handleSendImgAfterCreateMsgItem(pictureItem("300002"), big_, small_);
    ASSERT_TRUE(zqtest::runUntil([&] { return !delegate_->failedPictures.empty(); }));
    EXPECT_EQ(delegate_->failedPictures, std::vector<std::string>{"300002"});
    EXPECT_EQ(ZQCProgressHUD::current().text, "图片格式不支持");
    // A refused upload ends in exactly one report, and its uploader is removed just as after a
    // success.
    EXPECT_TRUE(delegate_->uploadedPictures.empty());
    EXPECT_TRUE(screen_->imageUploaderArr().empty());
}

TEST_F(ZQCIMChatPictureTest, LeavingAbandonsTheUploadsUnderWay) {
    screen_->handleSendImgAfterCreateMsgItem(pictureItem("300003"), big_, small_);
    ASSERT_EQ(screen_->imageUploaderArr().size(), 1u);
    screen_->popButtonClick(nullptr);
    // The uploads are given up within the call, without waiting for the server.
    EXPECT_EQ(screen_->abandoned, std::vector<std::string>{"300003"});
    EXPECT_TRUE(screen_->imageUploaderArr().empty());
    // Nothing reaches the screen of an abandoned upload.
    time_.advance(1);
    // The condition is never true, so this just runs the loop for 300 ms of real time and ignores
    // the result. A late answer from the server would arrive in that time.
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    EXPECT_TRUE(delegate_->uploadedPictures.empty());
    EXPECT_TRUE(delegate_->failedPictures.empty());
}

// The picker's picture becomes a big one for the screen and a thumbnail in
// the bubble's bounds; a second press while the picker closes does nothing.
TEST_F(ZQCIMChatPictureTest, APickedPictureGetsItsThumbnailSize) {
    std::shared_ptr<const ui::Image> offered;
    ZQCImagePickerController::setPicturePicker([&](const std::shared_ptr<ui::ViewController>&,
                                                   ZQCImagePickerController::Source, bool,
                                                   ZQCImagePickerController::Chosen chosen) { chosen(offered); });
    struct Case {
        int width;
        int height;
        ui::Size thumbnail;
    };
    // The longer side becomes 100 and the shorter one follows, but not below 60: 400x300 gives
    // 100x75, while 800x200 would give 100x25 and is raised to 100x60.
    const Case kCases[] = {{800, 200, {100, 60}}, {200, 800, {60, 100}}, {300, 300, {100, 100}}, {400, 300, {100, 75}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        delegate_->picked.clear();
        offered = zqtest::twoTonePicture(0xff00aa00u, 0xff0000aau, c.width, c.height);
        screen_->chooseImageToSend(screen_->picButton());
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0]->title(), "选择图片");
        sheets[0]->tapButton(0);
        time_.advance(0.3);
        ASSERT_EQ(delegate_->picked.size(), 1u);
        // The second of the pair is the thumbnail, the first the big picture.
        EXPECT_EQ(delegate_->picked[0].second->size(), c.thumbnail);
        // The picker is closing for half a second: the button does nothing.
        screen_->chooseImageToSend(screen_->picButton());
        EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
        // With the 0.3 s above this makes 0.6 s, past the half second of closing, so the next
        // row's press opens a sheet again.
        time_.advance(0.3);
    }
    ZQCImagePickerController::setPicturePicker(nullptr);
}

} // namespace
