/*
 * Exercises the reply box's tool panel: where its entries sit on each device and form, which marks
 * and send button states follow an attachment, and what an entry opens. Most tests run a real box
 * against a local peer server, a recording video kit and handlers on the message bus, so a tap
 * travels out of the panel and the checks read what arrives at the far end. The device profile,
 * the hug switch, the video manager, the picture picker and the bubble list are shared by the
 * whole process, so the fixture sets them up and puts them back around each test. Two tests build
 * bare panels instead, where the flags have to be set before setupUI lays the entries out.
 */
#include "EmoticonTestSupport.h"
#include "ReplyBoxTestSupport.h"

#include "app/composer/ZQCInputPanel.h"
#include "app/forumheader/ZQCSideViewController.h"
#include "app/items/ZQCPictureItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/support/TestVideoKit.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/photos/MHPostKitController.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/widgets/ZQCAudioRecordView.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "peer/ForumApi.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Stands in for a screen the bus opens: keeps what each message carried.
class BusRecorder {
public:
    // The handler captures this, so a recorder has to stay where it was built while it is
    // registered. A refused registration fails right here instead of turning up later as a
    // puzzling empty list.
    explicit BusRecorder(int64_t command) {
        task_ = std::make_shared<MXPCustomMessageTaskConfig>(
            command, [this](const std::shared_ptr<MXPRequestMessage>& message) {
                configs.push_back(message->dataConfig);
                // The reply carries an empty value, because these tests look at what was sent and
                // not at the answer.
                return std::static_pointer_cast<MXPResponsedMessage>(
                    std::make_shared<MXPCustomResponsedMessage>(message, base::Value()));
            });
        EXPECT_TRUE(MXPMessageManager::sharedInstance()->registerTaskConfig(task_));
    }
    // Without this the bus would keep a handler that writes into a destroyed recorder, and the
    // next message with that command would reach it.
    ~BusRecorder() { MXPMessageManager::sharedInstance()->unregisterTaskConfig(task_); }

    // Filled in order of arrival, one entry a message, so its size also tells how often the screen
    // was asked for.
    std::vector<base::Value> configs;

private:
    std::shared_ptr<MXPCustomMessageTaskConfig> task_;
};

// Looks at the button's direct subviews and takes the first label that has text. A button without
// one gives an empty string, which would then be its key in entries.
std::string caption(const ui::Button& button) {
    for (const auto& view : button.subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
            return label->text();
    return {};
}

// Every entry of a panel as caption → frame.
std::map<std::string, ui::Rect> entries(ZQCInputPanel& panel) {
    std::map<std::string, ui::Rect> found;
    // A null button is skipped, so an entry that isn't offered is simply absent from the map.
    // Captions are the keys: two buttons with the same caption would fall together into one entry.
    for (const auto& button : {panel.photoButton(), panel.audioButton(), panel.atButton(), panel.locationButton(),
                               panel.vipButton(), panel.tailButton(), panel.roravaButton(), panel.xiaoYingButton()})
        if (button)
            found[caption(*button)] = button->frame();
    return found;
}

// A mark can be off in three ways: never made, hidden, or taken out of its parent. This doesn't
// look further up, so a mark on a hidden panel still counts as shown.
bool shown(const std::shared_ptr<ui::ImageView>& dot) {
    return dot && !dot->isHidden() && dot->superview();
}

void setHugSwitch(bool open) {
    auto& settings = *ZQCSyncSettings::getInstance();
    // The settings may not hold any synced data yet, so one is made before the flag is written. An
    // existing one is kept and changes in this flag alone.
    if (!settings.syncData)
        settings.syncData = std::make_shared<SyncData>();
    settings.syncData->isOpenRorAva = open;
}

// Adds a phone profile, an open hug switch and a video manager with a recording kit to the reply
// box fixture, so that a panel opened by a test has all eight entries.
class ZQCInputPanelTest : public replytest::ReplyBoxOverPeer {
protected:
    void SetUp() override {
        // A phone, where every entry is offered.
        zqtest::useDevice(zqtest::phoneProfile("iPhone7,2", {375, 667}, 2));
        // Runs after the phone profile is chosen, so whatever the base set-up builds already sees
        // a phone.
        replytest::ReplyBoxOverPeer::SetUp();
        // The reset has to come before the write switch and the kit are set below, or it would
        // wipe them again.
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        // The kit's login takes the account's converted id.
        server_.route("/c/s/uidTransform", peer::ForumApi::requireSign(kSignSuffix, [](const peer::Request& r) {
                          // Echoes the id with a prefix, so uid 42 becomes oauth-42 and a request
                          // without a uid gets a bare "oauth-".
                          return peer::Response::json(R"({"error_code":"0","uid":"oauth-)" +
                                                      r.formValue("uid").value_or("") + R"("})");
                      }));
        ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(true);
        // The manager works with the fixture's own kit, so a test can count the cameras opened and
        // see who is listening.
        ZQCXiaoYingManager::sharedInstance()->setKit(kit_);
        setHugSwitch(true);
    }
    void TearDown() override {
        setHugSwitch(false);
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        // A picker set by a test captures that test's locals by reference. Left in place, it would
        // be called after they are gone.
        ZQCMultiImageView::setPicturePicker(nullptr);
        ZQCBubbleListView::sharedInstance()->setIsUsingBubble(false);
        // Leaves the process on the pad profile and not on whichever phone the last case picked.
        zqtest::useDevice(zqtest::padProfile());
        replytest::ReplyBoxOverPeer::TearDown();
    }

    // The thread page's box with its tool panel up.
    ZQCInputPanel& openPanel(bool usingTail = false) {
        // The three flags are set before the box opens and before the More press brings up the
        // panel, so the panel is laid out as a thread page with video. The returned reference
        // belongs to the box and is good as long as the box keeps that panel.
        box_->setIsPBViewReplay(true);
        box_->setIsUsingTail(usingTail);
        box_->setShowXiaoYing(true);
        openForThread("");
        box_->zqcPostInputBarMoreBtnPressed();
        return *box_->inputPanel();
    }

    std::shared_ptr<zqtest::RecordingVideoKit> kit_ = std::make_shared<zqtest::RecordingVideoKit>();
};

// Pins the exact frames of the 68 by 68 entries, which run left to right in rows of four. On the
// small phone the step is 75 across and 80 down: x goes 13, 88, 163, 238 and the second row starts
// at 16 + 80 = 96. Phone 6 steps 80 both ways from 33, 25, and the 6 Plus 81 both ways from 51,
// 21.
TEST_F(ZQCInputPanelTest, EntriesSitInTheGridOfTheDeviceAndTheForm) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        bool threadPage;
        bool hugSwitch;
        bool video;
        std::map<std::string, ui::Rect> expected;
    };
    const auto small = zqtest::phoneProfile("iPhone5,2", {320, 568}, 2);
    const auto six = zqtest::phoneProfile("iPhone7,2", {375, 667}, 2);
    const auto plus = zqtest::phoneProfile("iPhone7,1", {414, 736}, 3);
    // An entry that isn't offered leaves no hole. With the hug switch off, video moves up into the
    // third place of the second row, x 193 on phone 6. The short form keeps just voice and @: on
    // the small phone they take the first two places of the grid, while on the pad they span 310
    // to 458, with 390 - 378 = 12 between them.
    const Case kCases[] = {
        {"small phone, every entry",
         small,
         true,
         true,
         true,
         {{"图片", {13, 16, 68, 68}},
          {"语音", {88, 16, 68, 68}},
          {"@好友", {163, 16, 68, 68}},
          {"定位", {238, 16, 68, 68}},
          {"气泡", {13, 96, 68, 68}},
          {"小尾巴", {88, 96, 68, 68}},
          {"抱抱配图", {163, 96, 68, 68}},
          {"视频", {238, 96, 68, 68}}}},
        {"phone 6 without the hug switch: video beside the tail",
         six,
         true,
         false,
         true,
         {{"图片", {33, 25, 68, 68}},
          {"语音", {113, 25, 68, 68}},
          {"@好友", {193, 25, 68, 68}},
          {"定位", {273, 25, 68, 68}},
          {"气泡", {33, 105, 68, 68}},
          {"小尾巴", {113, 105, 68, 68}},
          {"视频", {193, 105, 68, 68}}}},
        {"6 Plus at standard zoom, by its constraints",
         plus,
         true,
         true,
         false,
         {{"图片", {51, 21, 68, 68}},
          {"语音", {132, 21, 68, 68}},
          {"@好友", {213, 21, 68, 68}},
          {"定位", {294, 21, 68, 68}},
          {"气泡", {51, 102, 68, 68}},
          {"小尾巴", {132, 102, 68, 68}},
          {"抱抱配图", {213, 102, 68, 68}}}},
        {"small phone, short form",
         small,
         false,
         true,
         true,
         {{"语音", {13, 16, 68, 68}}, {"@好友", {88, 16, 68, 68}}}},
        {"pad, short form: the pair centred 12 apart",
         zqtest::padProfile(),
         false,
         true,
         true,
         {{"语音", {310, 25, 68, 68}}, {"@好友", {390, 25, 68, 68}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Device and hug switch are global and the two flags belong to the panel; all four are in
        // place before setupUI, which does the layout. Setting them again in each round keeps one
        // case from leaking into the next.
        zqtest::useDevice(c.device);
        setHugSwitch(c.hugSwitch);
        // The panel is 320 wide in every case, yet the 6 Plus expects an entry ending at 294 + 68
        // = 362. The grid follows the device profile, not this frame.
        auto panel = ZQCInputPanel::create({0, 0, 320, ZQCInputPanel::kPanelHeight});
        panel->setIsFromPB(c.threadPage);
        panel->setShowXiaoYing(c.video);
        panel->setupUI();
        // Comparing whole maps also fails on an entry too many, not just on a missing or shifted
        // one.
        EXPECT_EQ(entries(*panel), c.expected);
    }
}

// Changes the device and then the form under a live panel and runs setupUI again after each
// change, so it also covers a second layout removing what the first one put there.
TEST_F(ZQCInputPanelTest, APadNeverOffersVideoAndTheShortFormHasNoBubbleOrTailMarks) {
    auto& panel = openPanel(true);
    // Without this starting point, the missing button on the pad would prove nothing about the
    // pad.
    ASSERT_TRUE(panel.xiaoYingButton()) << "the fixture's phone offers video";
    zqtest::useDevice(zqtest::padProfile());
    panel.setupUI();
    EXPECT_FALSE(panel.xiaoYingButton());
    // Still the thread form, so the new layout has to keep the tail mark on the input bar even
    // though the video entry went away.
    EXPECT_TRUE(shown(box_->inputBar()->dotImageForTail()));

    panel.setIsFromPB(false);
    panel.setupUI();
    // The mark objects still exist in the short form but hang in no view, which is why the
    // superview is checked and not the hidden flag.
    EXPECT_FALSE(panel.dotImageForTail()->superview());
    EXPECT_FALSE(box_->inputBar()->dotImageForTail()->superview());
    EXPECT_FALSE(box_->inputBar()->dotImageForBubble()->superview());
    EXPECT_FALSE(panel.photoCountIconView()) << "no photo entry, no badge";
}

// Tries one attachment at a time on the same panel. The expected value is the same for the button
// and for the box's own readiness, so the two can't drift apart.
TEST_F(ZQCInputPanelTest, TheSendButtonWakesForAnyAttachmentAndNotForBlanks) {
    auto& panel = openPanel();
    // A file that really exists. Its three bytes are no audio, and the case below still expects it
    // to count as a ready clip.
    const auto clip = home_.root() / "clip.amr";
    ASSERT_TRUE(base::FileManager::writeFileAtomically(clip, std::string("amr")).ok());
    struct Case {
        const char* name;
        std::function<void()> attach;
        bool active;
    };
    // The lambdas hold references and run later, in the loop. They go through the load calls,
    // which give a view to work on even in rounds where the plain getter is still null. The blank
    // text mixes spaces, a line break and a tab, and none of them counts as content.
    const Case kCases[] = {
        {"nothing", [] {}, false},
        {"spaces and line breaks", [&] { box_->inputBar()->setContent(" \n\t "); }, false},
        {"a word", [&] { box_->inputBar()->setContent("hi"); }, true},
        {"a photo", [&] { panel.loadMultiImageView()->addPhoto(picture(0xff0000ff)); }, true},
        {"a hug picture", [&] { panel.loadRoravaImageView()->setRoravaImage(picture(0xff00ff00)); }, true},
        {"a ready voice clip",
         [&] {
             // Two steps in this order: the file's address first, then the call that takes it up
             // as a finished recording. The case after this one makes the second call alone, and
             // that isn't enough to wake the button.
             panel.loadAudioRecordView()->setAmrFileUrl(clip);
             panel.audioRecordView()->existDraftAfterLoadDraft();
         },
         true},
        {"a voice file without its clip", [&] { panel.loadAudioRecordView()->existDraftAfterLoadDraft(); }, false},
        {"a video", [&] { panel.setXiaoYingInfo(XiaoYingVideoShareInfo{}); }, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Takes everything off before the next attachment. Otherwise the "hi" of the third case
        // would keep the button awake and the voice case without a clip would fail.
        box_->inputBar()->setContent("");
        // Null until some case has loaded the strip, so the first rounds have nothing to empty.
        // The same goes for the hug picture and the recorder below.
        if (panel.multiImageView())
            panel.multiImageView()->removePhotos();
        if (panel.roravaImageView())
            panel.roravaImageView()->removePhotos();
        if (panel.audioRecordView())
            panel.audioRecordView()->removeRecordInfo();
        // Only an empty optional means no video: the last case attaches an info with default
        // fields, and that already counts as one.
        panel.setXiaoYingInfo(std::nullopt);
        c.attach();
        // Asked for by hand, so the result depends on what is attached now and not on whether each
        // way of attaching refreshes the button itself.
        panel.setInputBarSendButtonState();
        EXPECT_EQ(box_->inputBar()->isActived(), c.active);
        EXPECT_EQ(box_->isReadyToSend(), c.active);
    }
}

// Each mark exists twice, on the panel and on the input bar, and a change made through the panel
// has to reach both. The steps build on one another, so their order matters: "voice gone" needs
// the voice that the step before it made ready.
TEST_F(ZQCInputPanelTest, MarksOnThePanelAndTheInputBarFollowVoiceVideoBubbleAndTail) {
    auto& panel = openPanel(true);
    auto& bar = *box_->inputBar();
    EXPECT_TRUE(shown(panel.dotImageForTail()));
    EXPECT_TRUE(shown(bar.dotImageForTail()));
    // Off at the start, so that the bubble step further down shows a real change.
    EXPECT_FALSE(shown(panel.dotImageForBubble()));

    struct Step {
        const char* name;
        std::function<void()> change;
        // Both pointers are read once, when the table is built. A step that laid the panel out
        // anew could leave them pointing at marks no longer in use.
        std::shared_ptr<ui::ImageView> ours;
        std::shared_ptr<ui::ImageView> theirs;
        bool visible;
    };
    // For a bubble the picture address decides: with an address the mark is on, and with an empty
    // one it goes off although the format "f" is still given. That step also hides the mark again,
    // so the last step has to bring it back through the bubble list.
    const Step kSteps[] = {
        {"voice ready", [&] { panel.recordedVoiceFileReady(true); }, panel.dotImageForAudio(), bar.dotImageForAudio(),
         true},
        {"voice gone", [&] { panel.recordedVoiceFileReady(false); }, panel.dotImageForAudio(), bar.dotImageForAudio(),
         false},
        {"video attached", [&] { panel.handleXiaoYingDot(true); }, panel.dotImageForXiaoYing(),
         bar.dotImageForXiaoYing(), true},
        {"a bubble set", [&] { panel.doPreviewBubble(std::string("http://img.example.com/b.png"), std::string("f")); },
         panel.dotImageForBubble(), bar.dotImageForBubble(), true},
        {"a bubble with no picture", [&] { panel.doPreviewBubble(std::string(), std::string("f")); },
         panel.dotImageForBubble(), bar.dotImageForBubble(), false},
        {"the list's bubble in use, once its list is loaded",
         [&] {
             // The flag has to be set before the post, since the panel looks at the list when the
             // notification arrives. The checks follow without any wait, so the mark must change
             // within the post itself.
             ZQCBubbleListView::sharedInstance()->setIsUsingBubble(true);
             base::NotificationCenter::defaultCenter().post(ZQCBubbleListView::kGetBubbleNotification);
         },
         panel.dotImageForBubble(), bar.dotImageForBubble(), true},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(shown(step.ours), step.visible);
        EXPECT_EQ(!step.theirs->isHidden(), step.visible);
    }
}

// Builds a stack of two forum containers with a thread page on top. The choice travels as one bus
// message per container, found through the navigation stack of the panel's father page.
TEST_F(ZQCInputPanelTest, ABubbleChoiceReachesEveryForumContainerBehindTheThreadPageOnly) {
    BusRecorder relay(ZQCInputPanel::kBubbleCommand);
    auto first = ZQCSideViewController::create();
    auto second = ZQCSideViewController::create();
    auto thread = ZQCPBViewController::create();
    auto stack = ui::NavigationController::create(first);
    stack->pushViewController(second, false);
    stack->pushViewController(thread, false);
    auto panel = ZQCInputPanel::create({0, 0, 320, ZQCInputPanel::kPanelHeight});
    panel->setIsFromPB(true);
    panel->setupUI();

    // First a father page that is neither container nor thread, to show that the choice then goes
    // to nobody. The list is still empty afterwards, so the later count of two belongs to the
    // second choice alone.
    panel->setFatherViewController(page_);
    panel->doPreviewBubble(std::string("http://img.example.com/b.png"), std::string("f"));
    EXPECT_TRUE(relay.configs.empty()) << "a plain page is no forum page";

    panel->setFatherViewController(thread);
    // An empty address and an absent format are treated differently: the address still travels, as
    // "", while the format has no key in the message at all.
    panel->doPreviewBubble(std::string(), std::nullopt);
    ASSERT_EQ(relay.configs.size(), 2u);
    std::vector<int64_t> tags;
    for (const auto& sent : relay.configs) {
        auto config = sent.objectAs<ZQCBaseMessageDataConfig>();
        // Stops the test before a message of another type, or one without data, is dereferenced
        // below.
        ASSERT_TRUE(config && config->dataInfo);
        EXPECT_EQ(config->dataInfo->get("bubbleEndtime"), base::Value("-1"));
        EXPECT_EQ(config->dataInfo->get("bubbleUrl"), base::Value(""));
        EXPECT_TRUE(config->dataInfo->get("bubbleFormat").isNothing()) << "a missing format is left out";
        // The receiver is named by its number, not by a pointer, so a container can compare it
        // with its own messageTag.
        tags.push_back(config->dataInfo->get("fatherViewController").int64Value());
    }
    // Comparing the lists in order also pins the sequence: from the bottom of the stack upwards,
    // without the thread page.
    EXPECT_EQ(tags, (std::vector<int64_t>{first->messageTag(), second->messageTag()}));
}

// Follows a video all the way: tap, camera, result from the kit, cover sent to the peer, picture
// id back, preview in the panel's place. Deleting it then has to undo every visible effect,
// because the next shape starts on the same panel.
TEST_F(ZQCInputPanelTest, AVideoIsAttachedOnceItsCoverIsAPostPictureAndDeletedWhole) {
    server_.route("/c/c/img/transferUrl2Pid", [](const peer::Request&) {
        return peer::Response::json(
            R"({"error_code": "0", "pics": [{"url": "http://img.example.com/cover.jpg", "pid": "7001"}]})");
    });
    auto& panel = openPanel();
    // The preview's type comes from comparing the sides: 640 by 360 is wide and gives 2, 360 by
    // 640 is tall and gives 1, equal sides give 0.
    const struct {
        int32_t width, height;
        int64_t type;
    } kShapes[] = {{640, 360, 2}, {360, 640, 1}, {480, 480, 0}};
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        ASSERT_TRUE(panel.xiaoYingButton());
        // The kit's counter runs on through all three rounds, so each round waits for it to grow
        // past the value noted here.
        const int opened = kit_->cameras;
        zqtest::tapControl(panel.xiaoYingButton());
        ASSERT_TRUE(runUntil([&] { return kit_->cameras > opened; }));
        // The kit holds its listener weakly, hence the lock. The cast picks the panel's delegate
        // base, whose address may differ from that of the panel itself.
        ASSERT_EQ(kit_->listener.lock().get(), static_cast<XiaoYingShareDelegate*>(&panel));
        XiaoYingVideoShareInfo info;
        info.videoThumbnailURL = "http://img.example.com/cover.jpg";
        info.videoWidth = shape.width;
        info.videoHeight = shape.height;
        info.videoDuration = 12;
        // A result of 0 means the recording worked. The panel answers by asking the peer for a
        // picture id for the cover, so the item appears only after that round trip.
        panel.videoShareResult(0, info);
        ASSERT_TRUE(runUntil([&] { return panel.xiaoYingPictureItem() != nullptr; }));
        EXPECT_EQ(panel.xiaoYingPictureItem()->pid, "7001");
        EXPECT_EQ(toast(), "录制视频成功");
        ASSERT_TRUE(panel.xiaoYingDisplayView());
        EXPECT_EQ(panel.xiaoYingDisplayView()->type(), shape.type);
        EXPECT_FALSE(panel.xiaoYingDisplayView()->isHidden());
        // The preview and the panel share one place, so showing one hides the other.
        EXPECT_TRUE(panel.isHidden());
        EXPECT_FALSE(box_->inputBar()->dotImageForXiaoYing()->isHidden());
        EXPECT_TRUE(box_->inputBar()->isActived());
        const auto cameras = kit_->cameras;
        zqtest::tapControl(panel.xiaoYingButton());
        EXPECT_EQ(kit_->cameras, cameras) << "an attached video shows its preview, no camera";

        // Calls the delegate method as the preview's delete button would. The info, the bar's mark
        // and the send button all go back, and the panel returns.
        panel.zqcXiaoYingDisplayViewDidClickDelete(*panel.xiaoYingDisplayView());
        EXPECT_FALSE(panel.xiaoYingInfo());
        EXPECT_TRUE(box_->inputBar()->dotImageForXiaoYing()->isHidden());
        EXPECT_FALSE(panel.isHidden());
        EXPECT_FALSE(box_->inputBar()->isActived());
    }
    const auto form = server_.requestsTo("/c/c/img/transferUrl2Pid");
    // Guards the front call on the next line, which has no meaning on an empty list.
    ASSERT_FALSE(form.empty());
    EXPECT_EQ(form.front().formValue("kw"), "vezod") << "a plain page names no forum";
}

// Takes the three ways to fail in turn: the recording itself, a good recording without a cover
// address, and a cover that the peer refuses. After the first and the last there must be no video
// info left.
TEST_F(ZQCInputPanelTest, AFailedRecordingAFailedCoverOrNoCoverLeavesNoVideo) {
    server_.route("/c/c/img/transferUrl2Pid",
                  [](const peer::Request&) { return peer::Response::json(R"({"error_code": "110001"})"); });
    auto& panel = openPanel();
    XiaoYingVideoShareInfo info;
    panel.videoShareResult(3, info);
    EXPECT_EQ(toast(), "录制视频失败");
    EXPECT_FALSE(panel.xiaoYingInfo());

    // The result is a success this time, but info has no thumbnail address. The panel gives up at
    // once, with the same words as for a failed upload.
    panel.videoShareResult(0, info);
    EXPECT_EQ(toast(), "上传视频失败，请重新再试") << "without a cover nothing can be sent";
    // Asks for visibility first, so the current display is read only when there is one. A plain
    // text toast may still be up; a spinner may not.
    EXPECT_FALSE(ZQCProgressHUD::isVisible() && ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Spinner);

    info.videoThumbnailURL = "http://img.example.com/cover.jpg";
    panel.videoShareResult(0, info);
    ASSERT_TRUE(runUntil([&] { return toast() == "上传视频失败，请重新再试"; }));
    EXPECT_FALSE(panel.xiaoYingInfo());
    EXPECT_FALSE(panel.xiaoYingPictureItem());
    EXPECT_FALSE(box_->inputBar()->isActived());
}

// Covers both sides of the daily limit on one panel: first a picture made in the kit and handed
// back, then the offer of membership once the day's count is used up.
TEST_F(ZQCInputPanelTest, HugPicturesOpenTheKitWhileAllowedAndOfferMembershipPastTheDailyThree) {
    BusRecorder store(ZQCMemberStoreMessageDataConfig::kOpenCommand);
    auto& panel = openPanel();
    ASSERT_TRUE(panel.roravaButton());
    zqtest::tapControl(panel.roravaButton());
    // Lets the push finish in virtual time before the top page is read.
    time_.advance(1);
    auto kit = std::dynamic_pointer_cast<MHPostKitController>(navigation_->topViewController());
    ASSERT_TRUE(kit);
    EXPECT_EQ(owner_->leaves, 1);
    // Plays the end of the kit's work, a picture with its words. The hug view has to take the
    // picture and show itself, and the kit's page has to leave the stack.
    kit->returnImage(picture(0xff00ff00), "抱抱你");
    time_.advance(1);
    EXPECT_EQ(navigation_->topViewController(), page_) << "the kit's page goes";
    EXPECT_TRUE(panel.roravaImageView()->roravaImage());
    EXPECT_FALSE(panel.roravaImageView()->isHidden());

    // Uses up the day's allowance without sending anything. The loop follows the constant, while
    // the title checked below spells out the 3.
    for (int i = 0; i < ZQCRoravaPicDisplayView::kFreeSendsPerDay; ++i)
        ZQCRoravaPicDisplayView::addRoravaSendCount();
    zqtest::tapControl(panel.roravaButton());
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "非会员每天只能使用3次抱抱配图");
    EXPECT_EQ(alerts[0]->message(), "开通Zequa会员使用无限制");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(alerts[0]->firstOtherButtonIndex()), "立即开通");
    // The button's index comes from the alert itself, so a cancel button placed before it does no
    // harm. The tap has to send one store message over the bus.
    alerts[0]->tapButton(alerts[0]->firstOtherButtonIndex());
    time_.advance(1);
    EXPECT_EQ(store.configs.size(), 1u);
}

// Walks through photos, voice and @ with taps at screen points, so an entry that is covered or out
// of place would miss its touch. The state carries on from part to part, and the More press
// between them brings the panel back.
TEST_F(ZQCInputPanelTest, APersonUsesTheEntriesThroughTouches) {
    BusRecorder picker(ZQCPersonMultiAtMessageDataConfig::kOpenCommand);
    int pickerOpened = 0;
    // Answers within the call with one picture, as if the person had chosen at once. The
    // navigation and the source are checked here because nothing else shows what the panel passed
    // on.
    ZQCMultiImageView::setPicturePicker([&](const std::shared_ptr<ui::NavigationController>& navigation,
                                            ZQCMultiImageView::PhotoSource source,
                                            std::function<void(std::shared_ptr<const ui::Image>)> picked) {
        ++pickerOpened;
        EXPECT_EQ(navigation, navigation_);
        EXPECT_EQ(source, ZQCMultiImageView::PhotoSource::Library);
        picked(picture(0xff2288ee));
    });
    ui::TouchInjector touches;
    // Turns the middle of a view into the coordinates the injector taps at.
    auto centre = [](const ui::View& view) {
        return view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
    };
    box_->setIsPBViewReplay(true);
    openForThread("");
    touches.tap(centre(*box_->inputBar()->moreButton()));
    time_.advance(0.5);
    auto& panel = *box_->inputPanel();
    ASSERT_FALSE(panel.isHidden());

    // Photos: the picker opens for an empty strip, and its picture counts.
    touches.tap(centre(*panel.photoButton()));
    time_.advance(0.5);
    EXPECT_EQ(pickerOpened, 1);
    ASSERT_TRUE(panel.multiImageView());
    EXPECT_EQ(panel.multiImageView()->numOfPhotos(), 1);
    EXPECT_FALSE(panel.multiImageView()->isHidden());
    EXPECT_EQ(panel.photoCountIconLabel()->text(), "1");
    EXPECT_FALSE(panel.photoCountIconView()->isHidden());
    EXPECT_TRUE(box_->inputBar()->isActived());

    // Back to the panel: photos with a strip that holds some only show it.
    box_->zqcPostInputBarMoreBtnPressed();
    touches.tap(centre(*panel.photoButton()));
    EXPECT_EQ(pickerOpened, 1);
    box_->zqcPostInputBarMoreBtnPressed();

    // Voice: the recorder takes the panel's place; a second press gives it back.
    touches.tap(centre(*panel.audioButton()));
    time_.advance(0.5);
    ASSERT_TRUE(panel.audioRecordView());
    EXPECT_FALSE(panel.audioRecordView()->isHidden());
    EXPECT_TRUE(panel.isHidden());
    // Called directly, because the panel and its voice button are hidden behind the recorder by
    // now.
    panel.showAudio();
    EXPECT_TRUE(panel.audioRecordView()->isHidden());
    EXPECT_FALSE(panel.isHidden());

    // @: the picker opens with its title and list type; nobody chosen
    // appends an "@".
    box_->inputBar()->setContent("hi");
    touches.tap(centre(*panel.atButton()));
    time_.advance(0.5);
    ASSERT_EQ(picker.configs.size(), 1u);
    auto opened = picker.configs[0].objectAs<ZQCPersonMultiAtMessageDataConfig>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->title, "选择联系人");
    EXPECT_EQ(opened->listType, 2);
    EXPECT_FALSE(opened->strContent) << "the text holds no @";
    // The leave for the @ picker is the first one counted: neither the photos nor the recorder
    // before it was reported to the owner as leaving.
    EXPECT_EQ(owner_->leaves, 1);
    // An empty choice still adds the sign, so "hi" becomes "hi@" and the person can type the name.
    panel.selectedPersons(std::vector<ZQCChosenPerson>{}, {});
    EXPECT_EQ(box_->inputBar()->contentString(), "hi@");
    // Looks for "@Bob" anywhere in the text, which leaves the spacing around the name open. On a
    // failure the whole text is printed.
    panel.selectedPersons(std::vector<ZQCChosenPerson>{std::string("Bob")}, {});
    EXPECT_NE(box_->inputBar()->contentString().find("@Bob"), std::string::npos) << box_->inputBar()->contentString();
}

TEST_F(ZQCInputPanelTest, TheVoiceEntryDoesNothingWhenThePageSaysNo) {
    struct RefusingOwner : replytest::RecordingReplyOwner {
        bool zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView&) override { return false; }
    };
    // Held in a local to the end of the test, so the owner lives on however the box keeps its
    // delegate. It is set before the panel opens.
    auto refusing = std::make_shared<RefusingOwner>();
    box_->setDelegate(refusing);
    auto& panel = openPanel();
    zqtest::tapControl(panel.audioButton());
    // Refusing means that no recorder is made at all, not one that is made and then hidden.
    EXPECT_FALSE(panel.audioRecordView());
    EXPECT_FALSE(panel.isHidden());
}

} // namespace
