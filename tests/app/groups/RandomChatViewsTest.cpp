// The random chat's views: the room banner, countdown and warning, the
// waiting room's tip bar, topic view and seats, and the topic chooser.
#include "app/groups/ZQCChatRoomWaitBottomTipView.h"
#include "app/groups/ZQCChatRoomWaitTopicView.h"
#include "app/groups/ZQCIMChatChooseTopicView.h"
#include "app/groups/ZQCIMRoomBanner.h"
#include "app/groups/ZQCIMRoomCountdownView.h"
#include "app/groups/ZQCIMRoomWarningView.h"
#include "app/groups/ZQCWaitRoomProtraitController.h"
#include "app/groups/ZQCWaitRoomProtraitItem.h"

#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/TestLogin.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace randomchatviewstest {

// Builds the member list in the order given, which the tests rely on: places in it become portrait
// tags, tap indexes and seat order. A portrait of `nullopt` stays unset, so a member without a
// picture differs from one with an odd key.
std::shared_ptr<base::Array> members(const std::vector<std::pair<std::string, std::optional<std::string>>>& list) {
    auto array = base::Array::create();
    for (const auto& [id, portrait] : list) {
        auto user = std::make_shared<ZQCIMMsgUserItem>();
        user->userId = id;
        user->userName = "影友" + id;
        user->portrait = portrait;
        array->add(base::Value(user));
    }
    return array;
}

// Shared base of the view tests. `window_` and `time_` come from `ScreenTest`; time is virtual, so
// timers and animations move only when a test advances it.
class RandomChatViewsTest : public zqtest::ScreenTest {
protected:
    // The settings are a singleton and may already hold a `SyncData` from an earlier test, so one
    // is made only when absent and just the photo host is overwritten. This runs before the test
    // body creates its views.
    RandomChatViewsTest() {
        auto& sync = ZQCSyncSettings::getInstance()->syncData;
        if (!sync)
            sync = std::make_shared<SyncData>();
        sync->userBigPhotoHost = "http://portrait.example.com/big/";
    }
    // Adds a fresh view covering the whole window, so what a test puts in it can be reached by hit
    // testing and taps. The window keeps the view, so callers may drop the returned pointer. Every
    // call adds another layer on top.
    std::shared_ptr<ui::View> host() {
        auto view = ui::View::create(window_->bounds());
        window_->addSubview(view);
        return view;
    }
    // Taps the middle of the view. The point is taken from its bounds and converted with a null
    // target, which means window coordinates, as the injector expects. The half second afterwards
    // lets the gesture and what it starts finish before the caller checks.
    void tapView(const ui::View& view) {
        touches_.tap(view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr));
        time_.advance(0.5);
    }

    // The logged-in user is 30001. The seat test puts the same id in its member list to get a seat
    // that counts as the user's own.
    zqtest::TestLogin login_{"30001"};
    ui::TouchInjector touches_;
};

TEST(ZQCIMRoomCountdownView, TimeTexts) {
    // Below a minute only seconds are shown, without padding. From 60 on, minutes come first and
    // seconds take two digits: 125 is 2 × 60 + 5 and gives "2分05秒".
    const std::pair<int32_t, const char*> kCases[] = {{59, "59秒"},     {0, "0秒"},        {60, "1分00秒"},
                                                      {125, "2分05秒"}, {600, "10分00秒"}, {611, "10分11秒"}};
    for (const auto& [seconds, text] : kCases)
        EXPECT_EQ(ZQCIMRoomCountdownView::convertTime(seconds), text) << seconds;
}

TEST_F(RandomChatViewsTest, TheCountdownTurnsOrangeInTheLastMinuteAndStopsWhereTold) {
    auto banner = ZQCIMRoomBanner::create({0, 0, 320, 68});
    host()->addSubview(banner);
    auto& bar = *banner->countdownView();
    // A total of 61 puts the colour change within two ticks: 60 seconds left still shows the
    // normal image, 59 the emergent one.
    banner->bindUserData(members({}), 61);
    time_.advance(1);
    EXPECT_EQ(bar.remainingTime(), 60);
    EXPECT_EQ(bar.progressImage(), bar.normalImage());
    EXPECT_EQ(bar.countdownLabel()->text(), "聊天剩余时间：1分00秒");
    time_.advance(1);
    EXPECT_EQ(bar.progressImage(), bar.emergentImage());
    // The bar spans the window's width.
    EXPECT_DOUBLE_EQ(bar.progressView()->frame().width(), bar.frame().width() * 59 / 61);
    // A second binding keeps the total and the count.
    banner->bindUserData(members({}), 900);
    // 900 is ignored because a countdown is already running. Were it taken, every repeated room
    // update would restart the clock.
    EXPECT_EQ(bar.totalTime(), 61);
    // With `false` the count freezes where it is: three more seconds pass and 59 stays on the
    // label. With `true`, further down, the label goes to zero and the bar to no width.
    banner->finishToZero(false);
    time_.advance(3);
    EXPECT_EQ(bar.remainingTime(), 59);
    EXPECT_EQ(bar.countdownLabel()->text(), "聊天剩余时间：59秒");
    EXPECT_FALSE(bar.isCounting());
    banner->finishToZero(true);
    EXPECT_EQ(bar.countdownLabel()->text(), "聊天剩余时间：0秒");
    EXPECT_EQ(bar.progressView()->frame().width(), 0);
}

// Starting without a bound total must neither divide by zero nor count below it. The first tick
// ends the count and leaves the label untouched, hence the empty text.
TEST_F(RandomChatViewsTest, ACountdownWithoutATotalStopsAtItsFirstTick) {
    auto bar = ZQCIMRoomCountdownView::create({0, 0, 320, 16});
    host()->addSubview(bar);
    bar->startCounting();
    time_.advance(1);
    EXPECT_FALSE(bar->isCounting());
    EXPECT_EQ(bar->countdownLabel()->text(), "");
}

TEST_F(RandomChatViewsTest, TheBannerSeatsPortraitsAndSlides) {
    struct Tapped : ZQCIMRoomBannerDelegate {
        std::vector<long> indexes;
        void profileTappedWithIndex(long index) override { indexes.push_back(index); }
    };
    auto delegate = std::make_shared<Tapped>();
    auto banner = ZQCIMRoomBanner::create({0, 64, 320, 68});
    banner->setDelegate(delegate);
    host()->addSubview(banner);
    // Even with nobody to show, the scrolling content is as wide as the banner.
    banner->bindUserData(members({}), 900);
    EXPECT_EQ(banner->profileBanner()->contentSize().width, 320);
    // No view for a member without a portrait, nor for a key that is no
    // plain path segment.
    banner->bindUserData(members({{"1", "a1"}, {"2", std::nullopt}, {"3", "c3"}, {"4", "../x"}}), 900);
    const auto& shown = banner->profileBanner()->subviews();
    ASSERT_EQ(shown.size(), 2u);
    // A tag is 1000 plus the member's place in the bound list, not among the views shown. Member
    // "3" is the second view but stands at place 2, so it has tag 1002 and its tap reports 2.
    EXPECT_EQ(shown[0]->tag(), 1000);
    EXPECT_EQ(shown[1]->tag(), 1002);
    EXPECT_EQ(shown[1]->frame().x(), 98);
    // The portrait itself must receive the touch; a view lying over it would swallow the tap made
    // next.
    const auto hit = window_->hitTest(shown[1]->convertPointToView({20, 20}, nullptr), nullptr);
    EXPECT_EQ(hit, shown[1]);
    // A portrait's tap names the member's place in the list bound.
    tapView(*shown[1]);
    EXPECT_EQ(delegate->indexes, (std::vector<long>{2}));

    // Showing a banner that is already shown starts no animation.
    banner->show();
    EXPECT_FALSE(banner->animating());
    banner->hide();
    EXPECT_TRUE(banner->animating());
    // Asked while the hiding is still under way, this call is dropped rather than queued, so the
    // banner ends up hidden after 0.3 s.
    banner->show();
    time_.advance(0.3);
    EXPECT_TRUE(banner->bannerHidden());
    // Hiding moves the banner up by 52, from 64 to 12. With a height of 68 its lower edge then
    // lies at 80, so a strip of 16 remains below the old top.
    EXPECT_EQ(banner->frame().y(), 12);
    banner->show();
    time_.advance(0.3);
    EXPECT_FALSE(banner->bannerHidden());
    EXPECT_EQ(banner->frame().y(), 64);
}

TEST_F(RandomChatViewsTest, TheWarningBubbleCountsAndGoes) {
    auto page = host();
    auto bubble = ZQCIMRoomWarningView::create();
    // The bubble starts at 30 by itself. It is given each later value through
    // `updateCountingdown`.
    EXPECT_EQ(bubble->countdownLabel()->text(), "30\"");
    bubble->updateCountingdown(27);
    EXPECT_EQ(bubble->countdownLabel()->text(), "27\"");
    bubble->showInView(page);
    EXPECT_EQ(bubble->center().x, page->bounds().width() / 2);
    EXPECT_EQ(bubble->center().y, page->bounds().height() / 2 - 100);
    bubble->dismiss();
    // The bubble leaves its parent only once the dismissal has run, so time must pass before the
    // check.
    time_.advance(0.2);
    EXPECT_FALSE(bubble->superview());
}

TEST(ZQCChatRoomWaitBottomTipView, TipTexts) {
    struct Case {
        int32_t type;
        int64_t missing;
        int64_t wait;
        const char* text;
    };
    // `tipText` gets no user name, which is why the texts for types 2 and 5 begin with a space.
    // For type 6, waits up to 60 are given in seconds and longer ones in whole minutes, rounded
    // down: 150 / 60 gives 2.
    const Case kCases[] = {
        {1, 3, 0, "成功加入,等待3位小伙伴立即开聊！"},
        {2, 2, 0, " 加入,再等待2位小伙伴就可以开聊!"},
        {3, 0, 0, "等得花儿都谢了..."},
        {4, 0, 0, "小伙伴们都到齐啦！正在进入房间..."},
        {5, 0, 0, " 离开了队伍..."},
        {6, 0, 60, "大约还需要等待60秒~请不要离开此界面"},
        {6, 0, 61, "大约还需要等待1分钟~请不要离开此界面"},
        {6, 0, 150, "大约还需要等待2分钟~请不要离开此界面"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCChatRoomWaitBottomTipView::tipText(c.type, c.missing, c.wait), c.text) << c.type << " " << c.wait;
}

TEST_F(RandomChatViewsTest, AnEstimateWithoutAWaitShowsAHintAndTheTimeOutOffersTwoAnswers) {
    struct Answers : ZQCChatRoomWaitBottomTipViewDelegate {
        std::vector<std::string> calls;
        void continueWaitInChatRoom() override { calls.push_back("wait"); }
        void immediatelyExitChatRoom() override { calls.push_back("exit"); }
    };
    auto answers = std::make_shared<Answers>();
    auto bar = ZQCChatRoomWaitBottomTipView::create({0, 400, 320, 62});
    bar->setTipViewDelegate(answers);
    host()->addSubview(bar);
    auto room = std::make_shared<ZQCEnterChatRoomIDL>();
    // Six places and one user in the list leave 6 - 1 = 5 missing, the number the type 1 tip shows
    // below.
    room->maxUserNum = "6";
    room->userList = members({{"1", "a"}});
    room->averageWaitTime = "0";
    bar->setupTipViewWithType(6, room, std::nullopt, std::nullopt);
    // An average wait of "0" gives no estimate to print, so the requested type 6 is shown as type
    // 7. Its text is one of two hints, and the test accepts either.
    EXPECT_EQ(bar->shownType(), 7);
    const std::string hint = bar->tipLable()->text();
    EXPECT_TRUE(hint == ZQCChatRoomWaitBottomTipView::kHintDate || hint == ZQCChatRoomWaitBottomTipView::kHintSilence)
        << hint;
    bar->setupTipViewWithType(1, room, std::nullopt, std::nullopt);
    EXPECT_EQ(bar->tipLable()->text(), "成功加入,等待5位小伙伴立即开聊！");
    EXPECT_EQ(bar->tipLable()->frame().x(), 68);

    // The time-out tip needs no room. Its two buttons take the place of the usual tip view, which
    // is why that one must be gone.
    bar->setupTipViewWithType(3, nullptr, std::nullopt, std::nullopt);
    ASSERT_TRUE(bar->tipWaitButton() && bar->tipChangeButton());
    EXPECT_FALSE(bar->tipView());
    tapView(*bar->tipWaitButton());
    tapView(*bar->tipChangeButton());
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"wait", "exit"}));
    // The next tip takes the buttons away.
    bar->setupTipViewWithType(5, room, std::string("影友7"), std::string("p7"));
    EXPECT_FALSE(bar->tipWaitButton());
    EXPECT_TRUE(bar->tipView());
}

TEST(ZQCChatRoomWaitTopicView, TheCardShowsFifteenWholeCharactersOnThreeLines) {
    struct Case {
        const char* title;
        std::vector<std::string> lines;
    };
    // The lines hold at most 7, 6 and 2 characters, 15 together, so the last five of the
    // twenty-character title are dropped. An empty title gives no lines at all, not one empty
    // line.
    const Case kCases[] = {
        {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸", {"一二三四五六七", "八九十甲乙丙", "丁戊"}},
        {"一二三四五六七八", {"一二三四五六七", "八"}},
        {"夜拍", {"夜拍"}},
        // Characters outside the basic plane and joined sequences count as one.
        {"📷📷📷📷📷📷📷👨‍👩‍👧夜", {"📷📷📷📷📷📷📷", "👨‍👩‍👧夜"}},
        {"", {}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCChatRoomWaitTopicView::topicLines(c.title), c.lines) << c.title;
    // The flag matters only while there is no topic: `true` gives 1, `false` gives 2. An empty
    // string counts as no topic, and a real one gives 3.
    EXPECT_EQ(ZQCChatRoomWaitTopicView::getTopicTypeWithTopic(std::nullopt, true), 1);
    EXPECT_EQ(ZQCChatRoomWaitTopicView::getTopicTypeWithTopic(std::string(), false), 2);
    EXPECT_EQ(ZQCChatRoomWaitTopicView::getTopicTypeWithTopic(std::string("夜拍"), false), 3);
}

TEST_F(RandomChatViewsTest, TheTopicViewShowsOneStateAtATime) {
    auto view = ZQCChatRoomWaitTopicView::create({0, 0, 250, 250});
    host()->addSubview(view);
    view->setupWaitTopicViewWithTopic(std::nullopt, std::nullopt, false);
    ASSERT_TRUE(view->waitView());
    // The start is read from the view, not fixed, since only the movement matters: 10 to the right
    // after one second, and back at the start after three.
    const double start = view->bluePoint()->frame().x();
    time_.advance(1);
    EXPECT_EQ(view->bluePoint()->frame().x(), start + 10);
    time_.advance(2);
    EXPECT_EQ(view->bluePoint()->frame().x(), start);
    // Same missing topic, other flag: the waiting animation must give way to the button for
    // setting one. The blue timer has to stop with it, or it would go on moving a hidden point.
    view->setupWaitTopicViewWithTopic(std::nullopt, std::nullopt, true);
    EXPECT_TRUE(view->waitView()->isHidden());
    EXPECT_FALSE(view->setTopicBtn()->isHidden());
    EXPECT_FALSE(view->hasBlueTimer());
    EXPECT_TRUE(view->hasHaloTimer());
    view->setupWaitTopicViewWithTopic(std::string("器材闲聊"), std::string("你的第一台相机"), true);
    EXPECT_TRUE(view->setTopicBtn()->isHidden());
    ASSERT_TRUE(view->topicImaeView());
    // Checked after the topic is set, so that no halo timer is left whatever states the view went
    // through.
    view->stopTimer();
    EXPECT_FALSE(view->hasHaloTimer());
}

TEST_F(RandomChatViewsTest, SevenSeatsStandEvery51DegreesFromTheTop) {
    ZQCWaitRoomProtraitController seats;
    auto page = host();
    seats.layoutAllWaitPortraitWithCircleCenter({200, 200}, 125, 7, page);
    ASSERT_EQ(seats.waitPortraitArr().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        // The index is made signed first, because seat 0 needs 0 - 90 = -90 and an unsigned value
        // would wrap. As y grows downwards, -90 degrees is the top. Seven steps of 51 make 357, so
        // the gap between the last seat and the first is 54 degrees.
        const float radians = static_cast<float>(51 * static_cast<long>(i) - 90) / 180.0f * std::numbers::pi_v<float>;
        const auto& seat = *seats.waitPortraitArr()[i];
        EXPECT_NEAR(seat.protraitCenter.x, 200 + 125 * std::cos(radians), 1e-3) << i;
        EXPECT_NEAR(seat.protraitCenter.y, 200 + 125 * std::sin(radians), 1e-3) << i;
        // Checks one seat the other way round, from position back to angle: 51 - 90 = -39.
        if (i == 1) {
            EXPECT_NEAR(std::atan2(seat.protraitCenter.y - 200, seat.protraitCenter.x - 200) * 180 / std::numbers::pi,
                        -39, 1e-3);
        }
        EXPECT_EQ(seat.displayIndex, static_cast<int64_t>(i));
    }
    // The top seat lies one radius above the centre: 200 - 125 = 75.
    EXPECT_NEAR(seats.waitPortraitArr()[0]->protraitCenter.y, 75, 1e-4);
    // A new layout replaces the seats.
    seats.layoutAllWaitPortraitWithCircleCenter({200, 200}, 125, 0, page);
    EXPECT_TRUE(seats.waitPortraitArr().empty());
}

TEST_F(RandomChatViewsTest, TheEarliestEntrantOwnsTheTopicAndExtraUsersGetNoSeat) {
    ZQCWaitRoomProtraitController seats;
    seats.layoutAllWaitPortraitWithCircleCenter({200, 200}, 125, 3, host());
    // List order is order of entry. 40020 came first, so the logged-in 30001 does not own the
    // topic, and with three seats the fourth user, 40022, is left without one.
    seats.disPlayHaveEnterPeopleWithArr(members({{"40020", "a"}, {"30001", "me"}, {"40021", "b"}, {"40022", "c"}}));
    EXPECT_FALSE(seats.selfIsChatRoomGroupOwner());
    const auto& seat = seats.waitPortraitArr();
    EXPECT_EQ(seat[1]->userID, "30001");
    // The user's own portrait is 70 wide, the others 60.
    EXPECT_EQ(seat[1]->portraitImageView->frame().width(), 70);
    EXPECT_EQ(seat[0]->portraitImageView->frame().width(), 60);
    EXPECT_EQ(seat[2]->userID, "40021");
    seats.exitWaitChatRoomWithUserID(std::string("40020"));
    EXPECT_FALSE(seat[0]->isHavePeople);
    // With 40020 gone, 30001 is the earliest still present and ownership passes on.
    EXPECT_TRUE(seats.selfIsChatRoomGroupOwner());
    // The freed seat goes to the next entrant, who comes after everyone.
    seats.enterOnePeopleWithPortrait(std::string("d"), false, std::string("40023"));
    EXPECT_EQ(seat[0]->userID, "40023");
    // Ownership follows entry, not seat number: 40023 now sits in seat 0, yet 30001 remains the
    // owner.
    EXPECT_TRUE(seats.selfIsChatRoomGroupOwner());
}

class TopicChooserTest : public RandomChatViewsTest {
protected:
    struct Chosen : ZQCIMChatChooseTopicViewDelegate {
        std::vector<std::string> topics;
        // Joins title and content into one string, so a single comparison checks that both belong
        // to the same topic.
        void topicChoosenByUser(const std::string& title, const std::string& content) override {
            topics.push_back(title + "/" + content);
        }
    };
    // Opens a chooser on a new host with the first `topics` titles; `topics` must not exceed the
    // five in the array. Zero gives an empty list, which leads straight to the editor. The half
    // second lets the opening finish before positions and focus are checked.
    std::shared_ptr<ZQCIMChatChooseTopicView> open(size_t topics) {
        auto list = base::Array::create();
        const char* titles[] = {"今天拍了什么", "器材闲聊", "夜景", "人像", "街拍"};
        for (size_t i = 0; i < topics; ++i) {
            auto topic = std::make_shared<ZQCChatroomTopicItem>();
            topic->title = titles[i];
            topic->content = std::string("说说") + titles[i];
            list->add(base::Value(topic));
        }
        auto chooser = ZQCIMChatChooseTopicView::addChooseViewToSuperView(host(), list, chosen_);
        time_.advance(0.5);
        return chooser;
    }
    // Goes in as typed input, so the field can refuse it, and then lets queued work run before
    // text and counter are read.
    void type(ZQCIMChatChooseTopicView& chooser, const std::string& text) {
        chooser.textField()->insertText(text);
        time_.runUntilIdle();
    }
    std::shared_ptr<Chosen> chosen_ = std::make_shared<Chosen>();
};

TEST_F(TopicChooserTest, WithoutTopicsTheEditorOpensWithTheKeyboard) {
    auto chooser = open(0);
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->tableView());
    EXPECT_EQ(chooser->customTopicView()->alpha(), 1);
    EXPECT_TRUE(chooser->textField()->isFirstResponder());
    // An empty topic is refused; the editor stays.
    tapView(*chooser->confirmButton());
    EXPECT_TRUE(chooser->superview());
    EXPECT_TRUE(chosen_->topics.empty());
}

TEST_F(TopicChooserTest, TheWidthLimitIsFifteenUnits) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;
        std::string text;
        const char* counter;
    };
    // Each piece is typed on its own, and a refused piece changes nothing. A full-width character
    // counts one unit and a half-width one a half: 30 letters make 15, and one more would make
    // 15.5.
    const Case kCases[] = {
        {"the 16th full-width character is refused",
         {"一二三四五六七八九十", "甲乙丙丁戊", "己"},
         "一二三四五六七八九十甲乙丙丁戊",
         "15/15字"},
        {"30 half-width characters fit",
         {"abcdefghijabcdefghijabcdefghij"},
         "abcdefghijabcdefghijabcdefghij",
         "15/15字"},
        {"one more half-width is refused",
         {"abcdefghijabcdefghijabcdefghij", "k"},
         "abcdefghijabcdefghijabcdefghij",
         "15/15字"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto chooser = open(0);
        for (const auto& text : c.typed)
            type(*chooser, text);
        EXPECT_EQ(chooser->textField()->text(), c.text);
        EXPECT_EQ(chooser->countLabel()->text(), c.counter);
        // Takes this chooser away before the next case opens its own.
        chooser->removeFromSuperview();
    }
}

TEST_F(TopicChooserTest, AWideTextIsCutBackBetweenWholeCharacters) {
    const std::pair<std::string, std::string> kCases[] = {
        // Twenty characters keep fifteen, not thirty code units' worth.
        {"一二三四五六七八九十甲乙丙丁戊己庚辛壬癸", "一二三四五六七八九十甲乙丙丁戊"},
        // A picture character is two units wide and is never split.
        {"一二三四五六七八九十甲乙丙丁📷", "一二三四五六七八九十甲乙丙丁"},
    };
    for (const auto& [composed, kept] : kCases) {
        auto chooser = open(0);
        // Setting the text directly skips the check made on typing, as input that arrives already
        // composed would. The change notification is therefore posted by hand, and its handler
        // does the cutting. Fourteen characters plus the picture make 16 units; the picture goes
        // as a whole and 14 remain.
        chooser->textField()->setText(composed);
        base::NotificationCenter::defaultCenter().post(ui::TextField::kTextDidChangeNotification, chooser->textField());
        EXPECT_EQ(chooser->textField()->text(), kept);
        chooser->removeFromSuperview();
    }
}

TEST_F(TopicChooserTest, TheListOffersFourTopicsAndClosesOnAChoice) {
    auto chooser = open(2);
    auto& table = *chooser->tableView();
    // Once opened, the list rests on the chooser's bottom edge.
    EXPECT_EQ(table.frame().y(), chooser->frame().height() - ZQCIMChatChooseTopicView::kListHeight);
    // "自由话题" and the empty rows choose nothing.
    for (long row : {0L, 3L, 4L})
        chooser->didSelectRow(table, ui::IndexPath::forRow(row, 0));
    // Rows 1 to 4 are the topic places; row 5 lies beyond them and cannot be selected at all.
    EXPECT_FALSE(chooser->willSelectRow(table, ui::IndexPath::forRow(5, 0)));
    time_.advance(1);
    EXPECT_TRUE(chooser->superview());
    EXPECT_TRUE(chosen_->topics.empty());
    // Row 0 is the free topic, so row 2 stands for the second entry of the list.
    chooser->didSelectRow(table, ui::IndexPath::forRow(2, 0));
    time_.advance(1);
    EXPECT_EQ(chosen_->topics, (std::vector<std::string>{"器材闲聊/说说器材闲聊"}));
    EXPECT_FALSE(chooser->superview());
}

TEST_F(TopicChooserTest, TouchingTheDimAreaClosesWithoutAChoice) {
    auto chooser = open(0);
    // A point in the window's top left corner, clear of the editor.
    touches_.tap({5, 5});
    time_.advance(1);
    EXPECT_FALSE(chooser->superview());
    EXPECT_TRUE(chosen_->topics.empty());
}

} // namespace randomchatviewstest
