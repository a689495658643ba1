/*
 * Opens the thread composer over a scripted server and a recording video kit, and checks what
 * photos, a hug picture, a video and a voice clip do to its panels, its keyboard focus, its draft
 * and the posted thread. Most tests go the same way: openForum puts up a composer, attachAll or
 * recordVideo fills it, and leave or sendAndWait ends it. A second openForum then shows what was
 * kept, and restart in between forces that to come from storage. The video manager, the picture
 * picker and the device profile belong to the whole process, so the fixture puts them back after
 * each test.
 */
#include "../reply/EmoticonTestSupport.h"
#include "ComposerTestSupport.h"

#include "app/database/ZQCDBService.h"
#include "app/items/ZQCXiaoYingItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/photos/MHPostKitController.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPConfig.h"

#include "support/MainLoopWait.h"

#include "peer/ThreadCommands.h"

#include "platform/base/FileManager.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Composer = ZQCSendThreadViewController;

// Drafts are kept per forum id, so this has to differ from the sample forum's id; with equal ids
// the two drafts would be one and the separation could not be seen.
constexpr const char* kOtherForum = "4242";

// Adds three things to the base fixture: a phone-sized screen, an account service and a video kit
// whose camera openings and events can be counted. Tests reach the open page through composer_,
// which changes with each opening, so a pointer or reference taken from an earlier composer must
// not be carried over.
class ZQCSendThreadAttachmentsTest : public composertest::ComposerOverPeer {
protected:
    // The device profile comes before the base SetUp so that whatever is built there already finds
    // a phone. The manager is reset before the switch and the kit are set, because a reset after
    // them could undo both.
    void SetUp() override {
        // A phone: the video entry is offered there.
        zqtest::useDevice(zqtest::phoneProfile("iPhone7,2", {375, 667}, 2));
        composertest::ComposerOverPeer::SetUp();
        // Matches the 375 by 667 points of the device profile above, so the page is laid out in
        // the same size the profile reports.
        window_->setFrame({0, 0, 375, 667});
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        // The kit's login takes the account's id as the service converts it.
        accounts_ = peer::AccountCommands::install(server_, kSignSuffix);
        // The kit has to be in place before a composer uses its video entry, since recordVideo
        // waits for this very object to count a camera.
        ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(true);
        ZQCXiaoYingManager::sharedInstance()->setKit(kit_);
    }

    // Undoes the process-wide settings as well as the base fixture's own; the pad profile goes
    // back last, after the base has taken its page down on the phone it was built for.
    void TearDown() override {
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        // A test's picker captures that test's local counter by reference, so leaving it installed
        // would let a later test call into a dead stack frame.
        ZQCMultiImageView::setPicturePicker(nullptr);
        composertest::ComposerOverPeer::TearDown();
        zqtest::useDevice(zqtest::padProfile());
    }

    // Takes the standard parameters and changes only the forum id, so two openings differ in
    // nothing but the draft they belong to. For kOtherForum the id is the text "4242".
    std::shared_ptr<Composer> openForum(const std::string& fid) {
        auto config = forumParameters();
        config->fID = fid;
        return open(*config);
    }

    // A finger on one of the rich-media panel's entries.
    void tapEntry(const std::shared_ptr<ui::Button>& entry) {
        // ASSERT macros need a void function and, on failure, return from this helper only: the
        // calling test goes on with its next line.
        ASSERT_TRUE(entry);
        ASSERT_FALSE(composer_->richMediaPanel()->isHidden());
        // Touches the middle of the button, first in its own coordinates and then converted out of
        // them; an entry of 60 by 40 points is touched at 30, 20 of its bounds. Using a touch
        // rather than calling the handler also covers the button's wiring to the composer.
        touches_.tap(entry->convertPointToView({entry->bounds().width() / 2, entry->bounds().height() / 2}, nullptr));
        time_.advance(0.1);
    }

    // A new process: the draft list and the database read again.
    void restart() {
        // Drops what is held in memory and leaves the stored data alone. Call it after leave, when
        // the draft has been handed over and no composer is still working on the old list.
        ZQCForumDraftList::resetForTesting();
        ZQCDBService::resetForTesting();
    }

    // The kit's camera opened through the panel's video entry, and its
    // answer for a clip of that shape with a cover.
    void recordVideo(int32_t width, int32_t height, bool withCover = true) {
        // The kit counts cameras over the whole test, so the wait is for one more than before. On
        // a second recording the count already stands at 1, and waiting for "at least one" would
        // pass before the new camera opened.
        const int before = kit_->cameras;
        composer_->selectRichMedia();
        tapEntry(composer_->richMediaPanel()->xiaoYingButton());
        ASSERT_TRUE(runUntil([&] { return kit_->cameras > before; }));
        XiaoYingVideoShareInfo info;
        info.videoPageURL = "http://video.example.com/page/1";
        info.swfURL = "http://video.example.com/swf/1";
        // Without a cover the URL keeps its default; that is the case the composer refuses.
        if (withCover)
            info.videoThumbnailURL = "http://video.example.com/cover/1.jpg";
        info.videoWidth = width;
        info.videoHeight = height;
        info.videoDuration = 12;
        // The kit holds its listener weakly, so lock gives nothing once the listener is gone, and
        // the assertion stops the helper before the null pointer is used.
        auto listener = kit_->listener.lock();
        ASSERT_TRUE(listener);
        // Result 0 comes with a published clip. The cover is still to be fetched and given a forum
        // id when this returns, so callers wait for the item or its preview before they read them.
        listener->videoShareResult(0, info);
    }

    // Fills an open composer with one of each kind that keptIn reports: two photos, a hug picture
    // with its text, and a video. The tests that reopen the draft count on exactly these, for
    // example photos == 2.
    void attachAll() {
        ASSERT_TRUE(composer_->multiImageView()->addPhoto(picture(0xff2288ee)));
        ASSERT_TRUE(composer_->multiImageView()->addPhoto(picture(0xffee8822)));
        // Picture and text are set straight on the view, without the kit's screen, which has a
        // test of its own further down.
        composer_->roravaView()->setRoravaImage(picture(0xff22ee88));
        composer_->roravaView()->setRoravaString(std::string("抱抱"));
        // A clip wider than it is tall, which is why the restored preview is later expected to
        // have type 2.
        recordVideo(640, 360);
        ASSERT_TRUE(runUntil([&] { return composer_->xiaoYingDisplayView() != nullptr; }));
    }

    // A snapshot by value, so it can still be compared after the composer it was read from has
    // changed or closed.
    struct Kept {
        int32_t photos = 0;
        bool hug = false;
        bool video = false;
        std::string title;
    };
    // The braces fill Kept by position, so the order here must follow the order of its fields:
    // photos, hug, video, title. Two swapped booleans would compile without a word.
    static Kept keptIn(const Composer& composer) {
        return {composer.multiImageView()->numOfPhotos(), composer.roravaView()->roravaImage() != nullptr,
                composer.xiaoYingItem() != nullptr, composer.titleField()->text()};
    }

    std::shared_ptr<peer::AccountCommands> accounts_;
    ui::TouchInjector touches_;
    std::shared_ptr<zqtest::RecordingVideoKit> kit_ = std::make_shared<zqtest::RecordingVideoKit>();
};

// Two drafts are kept side by side, then the first is opened twice: once from the running process
// and once after restart. The title and each attachment are checked both times, because memory and
// storage can lose different parts.
TEST_F(ZQCSendThreadAttachmentsTest, EachForumKeepsItsOwnPicturesAndVideoAcrossARestart) {
    const std::string forum = std::to_string(peer::SampleForum::kForumId);
    openForum(forum);
    composer_->titleField()->setText("带图的草稿");
    attachAll();
    leave();

    // Another forum with a draft of its own gets none of them, and leaving it
    // empty takes none of them away.
    openForum(kOtherForum);
    // Only a title, so a picture or video found here on reopening could only have come from the
    // first forum's draft.
    composer_->titleField()->setText("别的吧");
    leave();
    openForum(kOtherForum);
    {
        const auto kept = keptIn(*composer_);
        EXPECT_EQ(kept.title, "别的吧");
        EXPECT_EQ(kept.photos, 0);
        EXPECT_FALSE(kept.hug);
        EXPECT_FALSE(kept.video);
    }
    composer_->titleField()->setText("");
    leave();

    // The order counts: once restart has dropped the memory, the "same run" case could no longer
    // be tested. Each round ends with leave, so the second round also proves that opening and
    // closing a restored draft does not lose its attachments.
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "in the same run");
        if (restarted)
            restart();
        openForum(forum);
        const auto kept = keptIn(*composer_);
        EXPECT_EQ(kept.title, "带图的草稿");
        EXPECT_EQ(kept.photos, 2);
        EXPECT_TRUE(kept.hug);
        // The hug picture's text lives in the draft list only, not in the store.
        EXPECT_EQ(composer_->roravaView()->roravaString(),
                  restarted ? std::nullopt : std::optional<std::string>("抱抱"));
        // An assertion and not an expectation, since the next line dereferences the item.
        ASSERT_TRUE(kept.video);
        EXPECT_EQ(composer_->xiaoYingItem()->videoPageURLString, "http://video.example.com/page/1");
        // The restored clip shows in its preview when the video entry is used.
        ASSERT_TRUE(composer_->xiaoYingDisplayView());
        EXPECT_EQ(composer_->xiaoYingDisplayView()->type(), 2);
        EXPECT_FALSE(composer_->richMediaPanel()->dotImageForXiaoYing()->isHidden());
        leave();
    }
}

// Each ending is followed by two openings, one from memory and one after restart, because a draft
// cleared in only one of the two places would still come back through the other.
TEST_F(ZQCSendThreadAttachmentsTest, ADraftNeverComesBackAfterItIsSentOrEmptied) {
    const std::string forum = std::to_string(peer::SampleForum::kForumId);
    // The lambdas reach composer_ through the fixture when they run, not when the table is built,
    // so they act on the composer opened inside the loop.
    const std::vector<std::pair<const char*, std::function<void()>>> kEnds = {
        {"sent",
         [&] {
             sendAndWait();
         }},
        {"emptied",
         [&] {
             composer_->titleField()->setText("");
             composer_->multiImageView()->removePhotos();
             // Emptying takes every part away by itself; a title, photo, hug picture or clip left
             // behind would be a draft worth keeping, and the checks below would then fail for the
             // wrong reason.
             composer_->roravaView()->removePhotos();
             composer_->zqcXiaoYingDisplayViewDidClickDelete(*composer_->xiaoYingDisplayView());
             leave();
         }},
    };
    for (const auto& [name, end] : kEnds) {
        SCOPED_TRACE(name);
        openForum(forum);
        composer_->titleField()->setText(std::string("草稿 ") + name);
        attachAll();
        leave();
        openForum(forum);
        // Makes sure the draft did come back before it is ended. Without this, a draft that was
        // never saved would pass the emptiness checks below.
        ASSERT_EQ(keptIn(*composer_).photos, 2);
        end();
        // Both endings lead back to page_. The next opening has to wait until the transition is
        // over and page_ is on top, or it would start from a navigation still in motion.
        time_.advance(2);
        ASSERT_TRUE(
            runUntil([&] { return !navigation_->isTransitioning() && navigation_->topViewController() == page_; }));
        time_.runUntilIdle();
        for (const bool restarted : {false, true}) {
            if (restarted)
                restart();
            openForum(forum);
            const auto kept = keptIn(*composer_);
            EXPECT_EQ(kept.title, "");
            EXPECT_EQ(kept.photos, 0);
            EXPECT_FALSE(kept.hug);
            EXPECT_FALSE(kept.video);
            leave();
        }
    }
}

// Three clips of different shape are attached and deleted in turn, then a fourth is sent by
// itself. The posted content and the event given to the kit are compared with that last clip.
TEST_F(ZQCSendThreadAttachmentsTest, AVideoIsAttachedWithItsForumCoverPostedInTheBodyAndReportedToTheKit) {
    openForum(std::to_string(peer::SampleForum::kForumId));
    // The preview's type follows from comparing the sides: 1280x720 is wider than tall and gives
    // 2, 720x1280 is taller and gives 1, and 480x480 has equal sides and gives 0.
    const struct {
        int32_t width, height;
        int64_t type;
    } kShapes[] = {{1280, 720, 2}, {720, 1280, 1}, {480, 480, 0}};
    // Runs along with the ids the server hands out, one for each cover. After the three shapes it
    // stands at kFirstCoverPid + 3, the id the fourth clip gets and the one looked for in the
    // posted tag.
    int64_t pid = peer::ThreadCommands::kFirstCoverPid;
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // The first round has no preview yet. In later rounds the old clip is deleted first, so
        // the item that appears next belongs to the new recording.
        if (composer_->xiaoYingDisplayView())
            composer_->zqcXiaoYingDisplayViewDidClickDelete(*composer_->xiaoYingDisplayView());
        recordVideo(shape.width, shape.height);
        ASSERT_TRUE(runUntil([&] {
            return composer_->xiaoYingItem() && composer_->xiaoYingItem()->videoThumbnailId == std::to_string(pid);
        }));
        EXPECT_EQ(toast(), Composer::kVideoRecordedText);
        EXPECT_EQ(composer_->xiaoYingItem()->videoThumbnailId, std::to_string(pid));
        // The cover's address is now the forum's own copy and no longer the cover/1.jpg address
        // the kit reported.
        EXPECT_EQ(composer_->xiaoYingItem()->videoThumbnailURLString,
                  peer::PictureHost::urlOf(server_, peer::ThreadCommands::coverName(pid)));
        EXPECT_EQ(composer_->xiaoYingDisplayView()->type(), shape.type);
        EXPECT_FALSE(composer_->xiaoYingDisplayView()->isHidden());
        EXPECT_TRUE(composer_->richMediaPanel()->isHidden()) << "one panel at a time";
        EXPECT_EQ(composer_->toolPanelType(), Composer::kToolPanelXiaoYing);
        ++pid;
    }

    // Deleted in its preview: gone, and the rich-media panel opens without
    // its video dot.
    composer_->zqcXiaoYingDisplayViewDidClickDelete(*composer_->xiaoYingDisplayView());
    EXPECT_FALSE(composer_->xiaoYingItem());
    EXPECT_FALSE(composer_->richMediaPanel()->isHidden());
    EXPECT_TRUE(composer_->richMediaPanel()->dotImageForXiaoYing()->isHidden());
    EXPECT_TRUE(composer_->xiaoYingDisplayView()->isHidden());

    // A video alone is content: it goes out as the body's tag.
    recordVideo(1280, 720);
    // Waits for the cover's id and not just for the item, because the id is part of the tag.
    ASSERT_TRUE(runUntil([&] { return composer_->xiaoYingItem() && composer_->xiaoYingItem()->videoThumbnailId; }));
    // Built before sending, while the composer still holds the item; the posted content is then
    // compared with it character for character.
    const auto tag = ZQCXiaoYingManager::contentWithItem(composer_->xiaoYingItem());
    ASSERT_TRUE(tag);
    sendAndWait();
    const auto threads = postedThreads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].content, *tag);
    // For a cover id of 9 the tag would hold "#(xiaoying,9,1280,720,": the id first, then width
    // and height.
    EXPECT_NE(tag->find("#(xiaoying," + std::to_string(pid) + ",1280,720,"), std::string::npos);
    // Four clips were recorded but only one was posted, so a single event shows that the report
    // belongs to sending and not to attaching.
    ASSERT_EQ(kit_->events.size(), 1u);
    EXPECT_EQ(kit_->events[0].first, "XYZequaShare");
    const auto& event = kit_->events[0].second;
    EXPECT_EQ(event.at("TID"), std::to_string(threads[0].id));
    EXPECT_EQ(event.at("PID"), std::to_string(threads[0].postId));
    EXPECT_EQ(event.at("FID"), std::to_string(peer::SampleForum::kForumId));
    EXPECT_EQ(event.at("BarName"), peer::SampleForum::kForumName);
    EXPECT_EQ(event.at("H5"), "http://video.example.com/page/1");
    // The key is there only when the manager has an id from the kit's login, so the expected count
    // is worked out from the manager's state at this moment.
    EXPECT_EQ(event.count("UID"), ZQCXiaoYingManager::sharedInstance()->oauthId() ? 1u : 0u);
}

// Two refusals: a published clip without a cover, and a result other than 0. Both are checked at
// once, without a wait, as the composer decides inside the callback.
TEST_F(ZQCSendThreadAttachmentsTest, AVideoWithoutACoverOrAPublishedResultIsNotAttached) {
    openForum(std::to_string(peer::SampleForum::kForumId));
    recordVideo(640, 360, false);
    EXPECT_FALSE(composer_->xiaoYingItem());
    EXPECT_EQ(toast(), Composer::kVideoFailedText);
    EXPECT_FALSE(composer_->xiaoYingDisplayView());

    // Calls the composer's own listener method, so the second answer arrives without another
    // camera being opened.
    composer_->videoShareResult(1, XiaoYingVideoShareInfo{});
    EXPECT_FALSE(composer_->xiaoYingItem());
    // The panel type still names the video although nothing was attached: it records which entry
    // was opened last, not what the draft contains.
    EXPECT_EQ(composer_->toolPanelType(), Composer::kToolPanelXiaoYing);
    // Nothing attached, nothing to send.
    composer_->NavigationRightButtHandler();
    EXPECT_EQ(alertMessages(), std::vector<std::string>{Composer::kNothingToSendText});
}

// Goes through the photo strip and the hug picture on one composer, so each step starts from the
// panel the step before left open.
TEST_F(ZQCSendThreadAttachmentsTest, PhotosAndTheHugPictureEachTakeThePanelsPlace) {
    int pickerOpened = 0;
    ZQCMultiImageView::setPicturePicker([&](const std::shared_ptr<ui::NavigationController>&,
                                            ZQCMultiImageView::PhotoSource,
                                            std::function<void(std::shared_ptr<const ui::Image>)> picked) {
        // The picker answers before it returns, so the photo is already in the strip when
        // selectPhoto comes back and no wait is needed.
        ++pickerOpened;
        picked(picture(0xff2288ee));
    });
    openForum(std::to_string(peer::SampleForum::kForumId));

    // An empty strip opens the picker at once; one with photos only shows.
    composer_->selectPhoto();
    EXPECT_EQ(pickerOpened, 1);
    EXPECT_EQ(composer_->multiImageView()->numOfPhotos(), 1);
    EXPECT_FALSE(composer_->multiImageView()->isHidden());
    EXPECT_EQ(composer_->toolPanelType(), Composer::kToolPanelPhoto);
    composer_->selectRichMedia();
    EXPECT_TRUE(composer_->multiImageView()->isHidden());
    composer_->selectPhoto();
    EXPECT_EQ(pickerOpened, 1);
    EXPECT_TRUE(composer_->richMediaPanel()->isHidden());

    // The hug picture: the kit's screen; a picture without its text is dropped.
    const auto kitScreen = [&] {
        // Gives null while a transition runs, so waiting on it ends only when the kit's screen has
        // fully arrived. Answering earlier would start the way back in the middle of the way in.
        return navigation_->isTransitioning()
                   ? nullptr
                   : std::dynamic_pointer_cast<MHPostKitController>(navigation_->topViewController());
    };
    composer_->selectRichMedia();
    tapEntry(composer_->richMediaPanel()->roravaButton());
    ASSERT_TRUE(runUntil([&] { return kitScreen() != nullptr; }));
    EXPECT_EQ(composer_->toolPanelType(), Composer::kToolPanelRorava);
    kitScreen()->returnImage(picture(0xff22ee88), "");
    ASSERT_TRUE(
        runUntil([&] { return !navigation_->isTransitioning() && navigation_->topViewController() == composer_; }));
    EXPECT_FALSE(composer_->roravaView()->roravaImage());

    composer_->selectRichMedia();
    tapEntry(composer_->richMediaPanel()->roravaButton());
    ASSERT_TRUE(runUntil([&] { return kitScreen() != nullptr; }));
    kitScreen()->returnImage(picture(0xff22ee88), "抱抱你");
    ASSERT_TRUE(
        runUntil([&] { return !navigation_->isTransitioning() && navigation_->topViewController() == composer_; }));
    ASSERT_TRUE(composer_->roravaView()->roravaImage());
    EXPECT_EQ(composer_->roravaView()->roravaString(), "抱抱你");
    EXPECT_FALSE(composer_->roravaView()->isHidden());
    EXPECT_FALSE(composer_->richMediaPanel()->roravaPhotoCountIconView()->isHidden());

    // Deleted in its view with the hug panel last opened: the rich-media
    // panel comes back without the badge.
    composer_->roravaView()->removePhotos();
    EXPECT_TRUE(composer_->roravaView()->isHidden());
    EXPECT_FALSE(composer_->richMediaPanel()->isHidden());
    EXPECT_TRUE(composer_->richMediaPanel()->roravaPhotoCountIconView()->isHidden());

    // A non-member's fourth hug picture of the day is refused.
    for (int i = 0; i < ZQCRoravaPicDisplayView::kFreeSendsPerDay; ++i)
        ZQCRoravaPicDisplayView::addRoravaSendCount();
    composer_->selectRichMedia();
    tapEntry(composer_->richMediaPanel()->roravaButton());
    time_.runUntilIdle();
    EXPECT_EQ(navigation_->topViewController(), composer_);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{Composer::kRoravaLimitMessage});
}

// Voice is switched off in the parameters before opening, since the panel is checked in the form
// it takes for that forum.
TEST_F(ZQCSendThreadAttachmentsTest, TheRichMediaPanelFollowsTheForumsVoiceRuleAndTheAttachments) {
    auto config = forumParameters();
    config->enabledSendVoiceThread = false;
    open(*config);
    composer_->selectRichMedia();
    const auto& panel = *composer_->richMediaPanel();
    EXPECT_FALSE(panel.isHidden());
    EXPECT_EQ(panel.frame().maxY(), composer_->view()->bounds().height());
    EXPECT_TRUE(panel.audioButton()->isHidden());
    ASSERT_TRUE(panel.roravaButton());
    EXPECT_EQ(panel.roravaButton()->frame().origin.x, 15);
    EXPECT_TRUE(panel.dotImageForXiaoYing()->isHidden());

    // Every opening hides the panel before it.
    const std::vector<std::pair<const char*, std::function<void()>>> kOpenings = {
        {"photos",
         [&] {
             composer_->selectPhoto();
         }},
        {"rich media",
         [&] {
             composer_->selectRichMedia();
         }},
    };
    // The rich-media panel is open from the checks above, so the first round has to hide it for
    // the photo strip, and the second has to do the reverse.
    for (const auto& [name, openIt] : kOpenings) {
        SCOPED_TRACE(name);
        openIt();
        int shown = 0;
        // The casts bring the four views to one type, as a braced list needs. Counting catches
        // both mistakes: 2 means the earlier panel stayed, 0 means the new one never showed.
        for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(composer_->richMediaPanel()),
                                                      std::static_pointer_cast<ui::View>(composer_->multiImageView()),
                                                      std::static_pointer_cast<ui::View>(composer_->voiceView()),
                                                      std::static_pointer_cast<ui::View>(composer_->roravaView())})
            shown += view->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, 1);
    }
}

// Follows one voice clip through locking, keeping, restoring and forgetting, with the recorder's
// states fed in through its callback instead of a real recording.
TEST_F(ZQCSendThreadAttachmentsTest, RecordingHoldsTheScreenStillAndARerecordForgetsTheKeptClip) {
    const std::string forum = std::to_string(peer::SampleForum::kForumId);
    openForum(forum);
    // Belongs to the composer opened first. After the forum is opened again the test goes back
    // through composer_, because this reference still means the old view.
    auto& voice = *composer_->voiceView();
    const auto file = home_.root() / "clip.amr";
    ASSERT_TRUE(base::FileManager::writeFileAtomically(file, base::Data{1, 2, 3}).ok());
    voice.setAmrFileUrl(file);
    voice.setVoiceDuration(12.5);
    voice.existDraftAfterLoadDraft();
    EXPECT_FALSE(composer_->richMediaPanel()->dotImageForAudio()->isHidden());

    const auto stateChanged = voice.stateChangedCallBack();
    ASSERT_TRUE(stateChanged);
    stateChanged(2);
    EXPECT_FALSE(composer_->sendButton()->isEnabled());
    EXPECT_FALSE(composer_->titleField()->isUserInteractionEnabled());
    EXPECT_FALSE(composer_->contentView()->isUserInteractionEnabled());
    EXPECT_FALSE(composer_->richMediaPanel()->audioButton()->isEnabled());
    EXPECT_FALSE(composer_->isSlideEnabled());
    // State 2 locked sending, both text inputs and the slide; state 1 has to give all of them
    // back, or the user would be stuck on the page.
    stateChanged(1);
    EXPECT_TRUE(composer_->sendButton()->isEnabled());
    EXPECT_TRUE(composer_->titleField()->isUserInteractionEnabled());
    EXPECT_TRUE(composer_->contentView()->isUserInteractionEnabled());
    EXPECT_TRUE(composer_->isSlideEnabled());

    // Kept with the draft, its length as the text "%f".
    leave();
    // The cache key ends in the forum id, so each forum keeps its own clip.
    const auto key = std::string("ZQCSendThreadViewControllerID=") + forum;
    const auto entry = MXPCache(ZQCAudioRecordView::kCacheNameSpace, kMXPCacheFileOnly).objectForKey(key);
    ASSERT_TRUE(entry.dictionary());
    EXPECT_EQ(entry.dictionary()->get("durationTime"), base::Value("12.500000"));

    openForum(forum);
    // 12.5 is kept exactly by a binary double, and so survives the trip through "12.500000" and
    // back well enough for an exact comparison.
    EXPECT_EQ(composer_->voiceView()->voiceDuration(), 12.5);
    composer_->voiceView()->stateChangedCallBack()(4);
    // State 4 has to remove the stored entry itself; clearing only the view would bring the old
    // clip back at the next opening.
    EXPECT_FALSE(MXPCache(ZQCAudioRecordView::kCacheNameSpace, kMXPCacheFileOnly).objectForKey(key).hasValue());
}

// First shows that restoring the keyboard works with no panel open, then that the same call does
// nothing behind each panel. Without the first half, a call that never did anything would pass the
// second.
TEST_F(ZQCSendThreadAttachmentsTest, TheFocusComesBackOnlyWhileNoPanelHasTheKeyboardsPlace) {
    openForum(std::to_string(peer::SampleForum::kForumId));
    time_.runUntilIdle();
    ASSERT_TRUE(
        zqtest::runUntil([&] { return composer_->titleField()->isFirstResponder(); }, false, std::chrono::seconds(2)))
        << composer_->voiceView()->frame().minY() << " " << composer_->view()->bounds().height();
    // The text view took the focus last: it gets it back.
    composer_->contentView()->becomeFirstResponder();
    // The focus moves between both fields before it is given up, so the composer has to remember
    // the latest holder and not merely the first one.
    composer_->titleField()->becomeFirstResponder();
    composer_->contentView()->becomeFirstResponder();
    composer_->contentView()->resignFirstResponder();
    composer_->restoreTheKeyboardState();
    time_.runUntilIdle();
    EXPECT_TRUE(composer_->contentView()->isFirstResponder());

    const std::vector<std::pair<const char*, std::function<void()>>> kPanels = {
        {"photos",
         [&] {
             composer_->selectPhoto();
         }},
        {"voice",
         [&] {
             composer_->selectRichMedia();
             tapEntry(composer_->richMediaPanel()->audioButton());
             EXPECT_FALSE(composer_->voiceView()->isHidden());
             EXPECT_TRUE(composer_->richMediaPanel()->audioButton()->isSelected());
         }},
        {"hug picture",
         [&] {
             composer_->roravaView()->setRoravaImage(picture(0xff22ee88));
             composer_->showRorAvaViewController();
         }},
    };
    for (const auto& [name, openPanel] : kPanels) {
        SCOPED_TRACE(name);
        openPanel();
        // Opening the panel must already have taken the focus away; otherwise the check after the
        // restore could not tell a kept focus from a restored one.
        ASSERT_FALSE(composer_->contentView()->isFirstResponder());
        composer_->restoreTheKeyboardState();
        time_.runUntilIdle();
        EXPECT_FALSE(composer_->contentView()->isFirstResponder());
        EXPECT_FALSE(composer_->titleField()->isFirstResponder());
    }
}

// The limit is read through canSendRorava and also in the stored record, so a change to the
// record's keys or value types shows up here.
TEST_F(ZQCSendThreadAttachmentsTest, TheDailyHugPictureLimitCountsEachUserAndEachDay) {
    for (int i = 0; i < ZQCRoravaPicDisplayView::kFreeSendsPerDay; ++i)
        ZQCRoravaPicDisplayView::addRoravaSendCount();
    EXPECT_FALSE(ZQCRoravaPicDisplayView::canSendRorava());
    const auto record = MXPConfig("RoravaUseCount").dictionaryForKey(uid());
    ASSERT_TRUE(record);
    // Three sends were counted, the same number as the free allowance, and the count is stored as
    // a 64-bit integer and not as text.
    EXPECT_EQ(record->get("ZqRoravaUseCount"), base::Value(int64_t{3}));
    // The day as year, month and day with their leading zeros.
    const base::Value day = record->get("ZqRoravaUseDate");
    ASSERT_TRUE(day.string());
    // With leading zeros 5 March 2024 is "20240305", eight characters; without them it would be
    // "202435" and the length would change with the date.
    EXPECT_EQ(day.string()->size(), 8u);

    // Another account has its own count; the next day starts again.
    logIn("ticket-composer-other");
    EXPECT_TRUE(ZQCRoravaPicDisplayView::canSendRorava());
    logIn(kTicket);
    // Coming back to the first account finds its count untouched, so changing accounts is no way
    // round the limit.
    EXPECT_FALSE(ZQCRoravaPicDisplayView::canSendRorava());
    time_.advance(86400);
    EXPECT_TRUE(ZQCRoravaPicDisplayView::canSendRorava());
    ZQCRoravaPicDisplayView::addRoravaSendCount();
    // The count is 1 and not 4: the first send of a new day replaces the old number instead of
    // adding to it.
    EXPECT_EQ(ZQCRoravaPicDisplayView::roravaSendCount(), 1);
}

} // namespace
