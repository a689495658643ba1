/*
 * Drives the reply box through its input bar and panel and checks what goes with a reply besides
 * plain text: friend mentions, emoticon pages, a hug picture, a video and the bubble tip. Screens
 * and kits outside the box are replaced by recorders, and a test plays the other side's answer by
 * calling the box's delegate methods. Timed steps run on the fixture's clock through
 * time_.advance, while animated ones are waited for with runUntil. Singletons and user defaults
 * outlive a test, so the fixtures undo what they put there.
 */
#include "ReplyBoxTestSupport.h"

#include "app/items/ZQCPbReplyItem.h"
#include "app/items/ZQCPictureItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/ScreenCommandRecorder.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCPeopleListItem.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The friend picker's command, answered by a stand-in that keeps what it was
// opened with.
class PickerTask {
public:
    // The handler captures this, so the object must stay where it is while the task is registered.
    PickerTask() {
        task_ = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCPersonMultiAtMessageDataConfig::kOpenCommand, [this](const std::shared_ptr<MXPRequestMessage>& message) {
                // Opening only records the configuration and answers at once with an empty value.
                // The user's choice comes later, when a test calls the delegate kept in that
                // configuration.
                opened.push_back(message->dataConfig.objectAs<ZQCPersonMultiAtMessageDataConfig>());
                return std::static_pointer_cast<MXPResponsedMessage>(
                    std::make_shared<MXPCustomResponsedMessage>(message, base::Value()));
            });
        EXPECT_TRUE(MXPMessageManager::sharedInstance()->registerTaskConfig(task_));
    }
    // Takes away the handler that points into this object; a later "@" would otherwise call into a
    // destroyed picker.
    ~PickerTask() { MXPMessageManager::sharedInstance()->unregisterTaskConfig(task_); }

    // In order of opening, so back() is the picker asked for last. The delegate inside is weak and
    // has to be locked before use.
    std::vector<std::shared_ptr<ZQCPersonMultiAtMessageDataConfig>> opened;

private:
    std::shared_ptr<MXPCustomMessageTaskConfig> task_;
};

// A video kit that keeps the events reported to it.
class ReportingKit final : public ZQCXiaoYingKit {
public:
    // Says at once that the start failed, and the login below never calls its callback, so no user
    // is ever logged in at this kit.
    void start(const std::string&, std::function<void(bool)> done) override { done(false); }
    void loginXiaoYingUser(int32_t, const std::string&, const std::string&, const std::string&,
                           const std::optional<std::string>&, int32_t, std::function<void(int32_t)>) override {}
    void setShareDelegate(std::weak_ptr<XiaoYingShareDelegate>) override {}
    void loadCamera(const std::shared_ptr<ui::ViewController>&, int32_t) override {}
    void requestVideoSourceURLFromPageURL(const std::string&, std::weak_ptr<XiaoYingSourceURLDelegate>) override {}
    // Keeps the event name with a copy of its data, in the order reported, for a test to compare
    // afterwards.
    void reportEvent(const std::string& event, const std::map<std::string, std::string>& data) override {
        events.emplace_back(event, data);
    }

    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

// Only the shown name is filled in; the mention tests compare by that name.
std::shared_ptr<ZQCUserItem> person(const std::string& name) {
    auto user = std::make_shared<ZQCUserItem>();
    user->uNameShow = name;
    return user;
}

class ZQCPbReplyViewAttachmentsTest : public replytest::ReplyBoxOverPeer {
protected:
    // Types "@" at the end of `before`, as the input does: the bar asks for
    // the picker.
    void typeAt(const std::string& before) {
        type(before);
        auto& text = *box_->inputBar()->growingTextView();
        // The bar's range counts UTF-16 units, not the bytes of the std::string, so the insertion
        // point has to be measured that way for text such as Chinese.
        const auto end = base::utf16Length(before);
        // The bar is asked before the "@" stands in the text, as a real text view does. The "@" is
        // written only if the bar lets it through.
        if (box_->inputBar()->shouldChangeText(text, {end, 0}, "@"))
            text.setText(before + "@");
    }

    std::string text() const { return box_->inputBar()->contentString(); }
};

TEST_F(ZQCPbReplyViewAttachmentsTest, TheFriendPickerOpensWithTheTextOnlyWhenItHoldsAMention) {
    PickerTask picker;
    openForThread("");
    typeAt("hi ");
    typeAt("@Ann hi ");
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(picker.opened.size(), 2u);
    EXPECT_EQ(picker.opened[0]->title, "选择联系人");
    // "hi " holds no mention, so the picker gets no text at all rather than an empty one.
    EXPECT_EQ(picker.opened[0]->strContent, std::nullopt);
    EXPECT_EQ(picker.opened[0]->listType, 2);
    // The text handed over ends before the "@" just typed; it is the earlier "@Ann" that makes it
    // a text with a mention.
    EXPECT_EQ(picker.opened[1]->strContent, "@Ann hi ");
    // The owner is told once for each picker that opens that its page is being left.
    EXPECT_EQ(owner_->leaves, 2);
    ASSERT_TRUE(picker.opened[0]->delegate.lock());
}

// The text is "@Bob @Bobby hi @" when the picker answers. "@Bob" goes and leaves its space behind,
// "@Bobby" stays although it begins with the same letters, and the "@" just typed becomes "@Cy ".
// Bobby, chosen but already mentioned, is not written twice. That gives " @Bobby hi @Cy ".
TEST_F(ZQCPbReplyViewAttachmentsTest, ThePickersChoiceWritesWholeMentionsAndTakesOutTheUnchosen) {
    PickerTask picker;
    openForThread("");
    typeAt("@Bob @Bobby hi ");
    ASSERT_EQ(picker.opened.size(), 1u);
    auto answer = picker.opened[0]->delegate.lock();
    ASSERT_TRUE(answer);
    // Chosen: a picked row and a plain name; Bob, listed and left out, goes.
    auto row = ZQCPeopleListItem::initWithUserItem(person("Cy"), {0, 0});
    // The first list is who was chosen, the second who was on offer. A mention is taken out only
    // for somebody in the second and not in the first, which here is Bob.
    answer->selectedPersons(std::vector<ZQCChosenPerson>{row, std::string("Bobby")},
                            {person("Bob"), person("Bobby"), person("Cy")});
    EXPECT_EQ(text(), " @Bobby hi @Cy ");
    // The choice has already been saved as the draft of this target, without the box being closed.
    EXPECT_EQ(box_->getCachedContentByUid(std::string("42"), std::string("0"), std::string("0")), text());
    EXPECT_TRUE(box_->inputBar()->isActived());
}

TEST_F(ZQCPbReplyViewAttachmentsTest, ACancelOrAnEmptyChoiceRestoresTheTextAndKeepsTheTypedAt) {
    PickerTask picker;
    openForThread("");
    // No list and an empty list must both be read as nobody chosen.
    const std::vector<std::optional<std::vector<ZQCChosenPerson>>> noOne = {std::nullopt,
                                                                            std::vector<ZQCChosenPerson>{}};
    for (const auto& chosen : noOne) {
        typeAt("hi ");
        // Ann is on offer and not chosen, yet nothing is taken out or added: without a choice the
        // text is left as typed.
        picker.opened.back()->delegate.lock()->selectedPersons(chosen, {person("Ann")});
        EXPECT_EQ(text(), "hi @");
    }
    typeAt("hi ");
    picker.opened.back()->delegate.lock()->cancelSelectedPersons();
    EXPECT_EQ(text(), "hi @");
    EXPECT_EQ(picker.opened.size(), 3u);
}

// No PickerTask is registered here, so the open command finds nobody to answer it. The box must
// neither push a page nor lose the character.
TEST_F(ZQCPbReplyViewAttachmentsTest, WithoutAFriendPickerTheAtOpensNothingAndTheTextStays) {
    openForThread("");
    typeAt("hi ");
    EXPECT_EQ(text(), "hi @");
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(ZQCPbReplyViewAttachmentsTest, TheEmoticonPanelsShopAndARecommendedPackOpenOverTheOwnersPage) {
    zqtest::ScreenCommandRecorder shop(ZQCEmoticonShopMessageDataConfig::kOpenCommand);
    zqtest::ScreenCommandRecorder detail(ZQCEmojiDetailMessageDataConfig::kOpenCommand);
    // A reference, so that settings created here land in the singleton the panel reads. They may
    // be absent when no earlier code has synchronised.
    auto& sync = ZQCSyncSettings::getInstance()->syncData;
    if (!sync)
        sync = std::make_shared<SyncData>();
    // The settings are shared by the whole process, so the old list is put back at the end.
    const auto kept = sync->recmdFace;
    // Has to be in place before the panel is opened below, which then offers a tab for package 12.
    sync->recmdFace = base::Array::create({base::Value(base::Dictionary::create({{"pid", "12"}, {"recmd_url", ""}}))});
    box_->setIsPBViewReplay(true);
    openForThread("");
    ui::TouchInjector touches;
    // Taps the middle of the view through the injector instead of calling a handler, so a view
    // that is hidden, covered or misplaced would fail the test.
    const auto tapCentre = [&](const ui::View& view) {
        const auto frame = view.convertRectToView(view.bounds(), nullptr);
        touches.tap({frame.midX(), frame.midY()});
    };
    tapCentre(*box_->inputBar()->emoticonButton());
    const auto& panel = box_->emoticonPanel();
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->isHidden());
    // The shop is the strip's first tile, a picture and no button.
    std::shared_ptr<ui::View> shopTile;
    for (const auto& tile : panel->emoticonPackages()->subviews())
        if (!shopTile && tile->frame().x() == 0 && !std::dynamic_pointer_cast<ui::Button>(tile))
            shopTile = tile;
    ASSERT_TRUE(shopTile);
    tapCentre(*shopTile);
    auto opened = shop.last<ZQCEmoticonShopMessageDataConfig>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->source, 1);
    // The box passes on the navigation controller of its owner's page, so the shop opens over that
    // page.
    EXPECT_EQ(opened->navigationController.lock(), navigation_);
    auto pack = panel->recommendedTabForPackage(12);
    ASSERT_TRUE(pack);
    tapCentre(*pack);
    auto package = detail.last<ZQCEmojiDetailMessageDataConfig>();
    ASSERT_TRUE(package);
    EXPECT_EQ(package->emojiID, "12");
    EXPECT_EQ(package->navigationController.lock(), navigation_);
    sync->recmdFace = kept;
}

TEST_F(ZQCPbReplyViewAttachmentsTest, TheHugPictureKitsResultAttachesOnlyAnImageWithText) {
    openForThread("");
    const auto image = picture(0xff0000ff);
    struct Case {
        std::shared_ptr<const ui::Image> image;
        std::string content;
        bool attached;
    };
    // The order matters: an attached picture stays in the panel, so the accepted pair comes last.
    // Placed first, it would make the two refused ones look attached.
    const std::vector<Case> cases = {{image, "", false}, {nullptr, "抱抱", false}, {image, "抱抱", true}};
    for (const auto& c : cases) {
        // An empty page plays the kit's screen. The box has to pop it whether or not the result is
        // usable, which brings the stack back to one controller.
        navigation_->pushViewController(ui::ViewController::create(), false);
        box_->postKitControllerDidReturn(c.image, c.content);
        ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 1; })) << c.content;
        // The panel and its picture view may not exist while nothing has been attached, so each is
        // checked before the next is used.
        const bool attached = box_->inputPanel() && box_->inputPanel()->roravaImageView() &&
                              box_->inputPanel()->roravaImageView()->roravaImage();
        EXPECT_EQ(attached, c.attached) << c.content;
    }
    EXPECT_EQ(box_->inputPanel()->roravaImageView()->roravaImage(), image);
    EXPECT_EQ(box_->inputPanel()->roravaImageView()->roravaString(), "抱抱");
    // The picture is enough to make the reply sendable; no text has been typed.
    EXPECT_TRUE(box_->isReadyToSend());

    navigation_->pushViewController(ui::ViewController::create(), false);
    // A cancel closes the kit's page and must leave the picture attached before.
    box_->postKitControllerDidCancel();
    ASSERT_TRUE(runUntil([&] { return navigation_->viewControllers().size() == 1; }));
    EXPECT_EQ(box_->inputPanel()->roravaImageView()->roravaString(), "抱抱");
}

// Puts the reporting kit behind the shared video manager. The kit goes in after the base fixture
// is up and comes out before it goes down, so the next test does not meet it.
class ZQCPbReplyViewVideoReportTest : public ZQCPbReplyViewAttachmentsTest {
protected:
    void SetUp() override {
        ZQCPbReplyViewAttachmentsTest::SetUp();
        ZQCXiaoYingManager::sharedInstance()->setKit(kit_);
    }
    void TearDown() override {
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        ZQCPbReplyViewAttachmentsTest::TearDown();
    }

    void attachVideo(std::optional<std::string> page) {
        // Pressed first because it brings up the input panel, which the lines below use without a
        // check.
        box_->zqcPostInputBarMoreBtnPressed();
        XiaoYingVideoShareInfo info;
        info.videoPageURL = std::move(page);
        box_->inputPanel()->setXiaoYingInfo(info);
        auto still = std::make_shared<ZQCPictureItem>();
        still->pid = "still-1";
        box_->inputPanel()->setXiaoYingPictureItem(still);
    }

    std::shared_ptr<ReportingKit> kit_ = std::make_shared<ReportingKit>();
};

TEST_F(ZQCPbReplyViewVideoReportTest, AReplyWithAVideoIsReportedToTheKitOnceItIsPosted) {
    openForThread("看视频");
    attachVideo(std::string("https://video.example.com/p/1"));
    sendAndWait();
    ASSERT_EQ(postedFloors().size(), 1u);
    // The thread and post ids come from the answer to the post, so the report can be made only
    // after the post has succeeded.
    const auto& item = box_->pbReplayModel()->pbReplyItem();
    ASSERT_TRUE(item && item->pid && item->tid);
    ASSERT_EQ(kit_->events.size(), 1u);
    EXPECT_EQ(kit_->events[0].first, "XYZequaShare");
    const std::map<std::string, std::string> expected = {
        {"TID", *item->tid},
        {"PID", *item->pid},
        {"FID", std::to_string(peer::SampleForum::kForumId)},
        {"BarName", peer::SampleForum::kForumName},
        {"H5", "https://video.example.com/p/1"},
    };
    // No user id at the kit: the user never logged into it.
    EXPECT_EQ(kit_->events[0].second, expected);
    // A posted video is cleared from the panel, so the next reply does not carry it again.
    EXPECT_FALSE(box_->inputPanel()->xiaoYingInfo());
}

TEST_F(ZQCPbReplyViewVideoReportTest, NothingIsReportedWithoutAVideoOrWhenThePostFails) {
    openForThread("只有字");
    sendAndWait();
    ASSERT_EQ(postedFloors().size(), 1u);

    // Refused: the video stays for another try and nothing is reported.
    attachVideo(std::nullopt);
    // The post is aimed at another thread to have it refused.
    box_->setThreadId(std::string("1"));
    type("再来");
    sendAndWait();
    // Covers both sends, the one without a video and the refused one, since the kit's list is
    // never emptied in between.
    EXPECT_TRUE(kit_->events.empty());
    EXPECT_TRUE(box_->inputPanel()->xiaoYingInfo());
}

// The tip depends on two stored values: the bubble's end time and, for each user, the day a tip
// was last shown. TearDown removes both; a day left behind would keep the tip from showing in the
// next test.
class ZQCPbReplyViewBubbleTipTest : public ZQCPbReplyViewAttachmentsTest {
protected:
    void SetUp() override {
        ZQCPbReplyViewAttachmentsTest::SetUp();
        // A bubble that ends within the minute: a tip today (or tomorrow, near midnight).
        const auto end = static_cast<long long>(base::Date::now().unixSeconds()) + 60;
        (void)base::UserDefaults::standard().setObject(ZQCBubbleTipView::kExpireDateKey,
                                                       base::Value(std::to_string(end)));
    }
    void TearDown() override {
        auto& defaults = base::UserDefaults::standard();
        defaults.removeObject(ZQCBubbleTipView::kExpireDateKey);
        defaults.removeObject(std::string(ZQCBubbleTipView::kTipDateKeyPrefix) + uid());
        ZQCPbReplyViewAttachmentsTest::TearDown();
    }

    // Calls the delegate method directly, so editing can begin again without the bar losing focus
    // first.
    void beginEditing() { box_->zqcPostInputBarDidBeginEditing(*box_->inputBar()); }
};

TEST_F(ZQCPbReplyViewBubbleTipTest, TwoSecondsIntoEditingTheTipRisesOverTheBoxOnceADay) {
    openForThread("");
    beginEditing();
    EXPECT_FALSE(box_->bubbleTipView());
    time_.advance(1.9);
    EXPECT_FALSE(box_->bubbleTipView());
    // Begins again at 1.9 seconds, before the first delay is over. By 4.0 seconds both delays have
    // passed, yet the count below must find a single tip.
    beginEditing();
    time_.advance(2.1);
    const auto tip = box_->bubbleTipView();
    ASSERT_TRUE(tip);
    // The tip belongs to the owner's page, not to the box, whose 59 points of height could not
    // hold it.
    EXPECT_EQ(tip->superview(), page_->view());
    ASSERT_TRUE(tip->tipViewTriangle());
    // Not the thread page: 260 + 20 above the window's bottom.
    EXPECT_DOUBLE_EQ(tip->tipViewTriangle()->frame().maxY(), ZQCScreenHeight() - 280);
    // The bubble rests on the triangle: its lower edge is the triangle's upper edge.
    EXPECT_DOUBLE_EQ(tip->tipViewBubble()->frame().maxY(), tip->tipViewTriangle()->frame().y());
    EXPECT_DOUBLE_EQ(tip->tipViewBubble()->frame().x(), 7);
    ASSERT_TRUE(runUntil([&] { return tip->alpha() == 1; }));
    EXPECT_EQ(box_->bubbleEndTime(), base::UserDefaults::standard().string(ZQCBubbleTipView::kExpireDateKey));
    size_t tips = 0;
    for (const auto& view : page_->view()->subviews())
        tips += std::dynamic_pointer_cast<ZQCBubbleTipView>(view) ? 1 : 0;
    EXPECT_EQ(tips, 1u);

    // Typing fades it.
    type("a");
    box_->zqcPostInputBarTextViewDidChange(*box_->inputBar());
    ASSERT_TRUE(runUntil([&] { return tip->alpha() == 0; }));

    // A second box the same day makes its tip but shows none.
    auto second = ZQCPbReplyView::create({0, 0, 768, 59});
    second->setFatherViewController(page_);
    page_->view()->addSubview(second);
    second->initInputBarWithStyleOptions(0);
    second->zqcPostInputBarDidBeginEditing(*second->inputBar());
    time_.advance(2.1);
    ASSERT_TRUE(second->bubbleTipView());
    EXPECT_FALSE(second->bubbleTipView()->superview());
}

TEST_F(ZQCPbReplyViewBubbleTipTest, NoEndTimeOrAnEndedBubbleShowsNoTip) {
    // A negative number, zero and something that is no number. A new box is made for each, since a
    // box keeps the tip view it has made.
    for (const std::string end : {"-1", "0", "x"}) {
        (void)base::UserDefaults::standard().setObject(ZQCBubbleTipView::kExpireDateKey, base::Value(end));
        auto box = ZQCPbReplyView::create({0, 0, 768, 59});
        box->setFatherViewController(page_);
        page_->view()->addSubview(box);
        box->initInputBarWithStyleOptions(0);
        box->zqcPostInputBarDidBeginEditing(*box->inputBar());
        time_.advance(2.1);
        ASSERT_TRUE(box->bubbleTipView()) << end;
        EXPECT_FALSE(box->bubbleTipView()->superview()) << end;
        EXPECT_FALSE(box->bubbleTipView()->willPreviewBubble()) << end;
    }
    // None of the three values may pass for a bubble that ended long ago, which would raise the
    // alert checked below.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    // Ended a second ago: back to no bubble, with the alert instead of a tip.
    const auto ended = static_cast<long long>(base::Date::now().unixSeconds()) - 1;
    (void)base::UserDefaults::standard().setObject(ZQCBubbleTipView::kExpireDateKey,
                                                   base::Value(std::to_string(ended)));
    openForThread("");
    beginEditing();
    time_.advance(2.1);
    ASSERT_TRUE(box_->bubbleTipView());
    EXPECT_FALSE(box_->bubbleTipView()->superview());
    // Here the box differs from the loop above: an end time that is real but past sets the flag,
    // while no end time leaves it false.
    EXPECT_TRUE(box_->bubbleTipView()->willPreviewBubble());
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->title(), ZQCBubbleTipView::kExpiredTitle);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->message(), ZQCBubbleTipView::kExpiredMessage);
}

} // namespace
