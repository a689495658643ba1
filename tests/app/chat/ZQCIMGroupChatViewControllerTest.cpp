// The group chat on its own, on the virtual clock: the right side of its
// bar and the group page, the prize egg's flow, where the prize card leads,
// the group's events and the notice of a sent game.
#include "app/chat/ChatScreenFixture.h"

#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/chat/ZQCIMGroupChatViewController.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/themes/ZQCSpringFestivalView.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Error.h"
#include "platform/base/Timer.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using chatscreentest::ChatScreenFixture;
// Tests the group chat screen without a peer: answers are built here and given straight to
// handleMessage, and time moves only when a test advances it. An egg test opens the screen with
// eggs allowed, taps, steps the clock tick by tick and feeds an answer in between, so it can look
// at each frame of the breaking. The remaining tests change shared settings, post notifications or
// fill the prize card by hand, then read the bar, the pushed page, the toast or the alert that
// follows.
constexpr const char* kPrizeGroup = chatscreentest::kGroup;
using GroupScreen = ZQCIMGroupChatViewController;

// Adds a recorder for the group page and the egg's clock helpers to the chat fixture.
class ZQCIMGroupChatViewControllerTest : public ChatScreenFixture {
protected:
    void SetUp() override {
        ChatScreenFixture::SetUp();
        // The handler stands in for the group page: it notes the request and returns no response,
        // so nothing is pushed. An entry reads id, name, detail type and source, as in "读书会 3/2"
        // after the group's id. A message with another kind of config leaves no entry.
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCGroupDetailMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                if (auto config = message->dataConfig.objectAs<ZQCGroupDetailMessageDataConfig>())
                    groupPages_.push_back(config->groupId.value_or("") + " " + config->groupName.value_or("") + " " +
                                          std::to_string(config->groupDetailType) + "/" +
                                          std::to_string(config->fromType));
                return nullptr;
            }));
    }

    std::shared_ptr<GroupScreen> openGroup(bool eggs, const std::string& id = kPrizeGroup) {
        // Set before opening, because the screen decides on its egg while it is being set up.
        ZQCIMSettings::sharedInstance()->setAllowEggs(eggs);
        return std::dynamic_pointer_cast<GroupScreen>(open(1, id, "读书会", -1));
    }
    static std::shared_ptr<ui::View> rightView(GroupScreen& screen) {
        auto item = screen.navigationItem()->rightBarButtonItem();
        return item ? item->customView() : nullptr;
    }
    // The clock just past a tick, so each later step of 0.3 s holds one.
    void tapEgg(GroupScreen& screen) {
        screen.eggClicked(nullptr);
        // With a tap at 0 the ticks fall due at 0.3, 0.6 and so on. Starting from 0.01, the steps
        // end at 0.31 and 0.61, clear of the due times, so rounding cannot push a tick into the
        // neighbouring step.
        time_.advance(0.01);
        time_.runUntilIdle();
    }
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // One tick per step, with the pending work run in between, so a test can look at the
            // egg after each frame.
            time_.advance(GroupScreen::kEggTick);
            time_.runUntilIdle();
        }
    }
    // Builds an answer shaped as the service's reply to the prize command. A msgInOneDay of "0"
    // means the user has not spoken in the group today; an empty tip leaves the wording to the
    // screen, and a null prize means nothing was won.
    static std::shared_ptr<ZQCMessageData> prizeAnswer(const std::string& msgInOneDay, const std::string& tip,
                                                       std::shared_ptr<ZQCPrizeItem> prize) {
        auto answer = std::make_shared<ZQCIMQueryPrizeIDL>();
        answer->msgInOneDay = msgInOneDay;
        answer->noSendMsgTip = tip;
        answer->prize = std::move(prize);
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = GroupScreen::kPrizeCommand;
        message->rspItem = answer;
        return message;
    }
    // The id holds a space and an ampersand on purpose: the claim address must carry it as
    // 32%20a%26b, or the ampersand would start a new parameter.
    static std::shared_ptr<ZQCPrizeItem> prize(const std::string& type, const std::string& subType,
                                               const std::string& link) {
        auto item = std::make_shared<ZQCPrizeItem>();
        item->type = type;
        item->subType = subType;
        item->link = link;
        item->name = "摄影吧纪念徽章";
        item->abstract = "恭喜你砸中彩蛋!你获得了%";
        item->prizeId = "32 a&b";
        item->opTime = "1419000000";
        return item;
    }
    static bool shaking(GroupScreen& screen) {
        // Only the idle shake has this key. The swing while the egg breaks runs under
        // kBreakShakeKey, so a breaking egg counts as not shaking here.
        return screen.eggImageView()->layer().animationForKey(GroupScreen::kIdleShakeKey) != nullptr;
    }
    static bool cardShown(const GroupScreen& screen) { return !screen.backgroundView()->isHidden(); }

    std::vector<std::string> groupPages_;
};

TEST_F(ZQCIMGroupChatViewControllerTest, TheRightSideComposesItsIconsBesideTheGroupsPage) {
    auto screen = openGroup(false);
    ASSERT_TRUE(screen);
    struct Case {
        const char* name;
        bool reminderOff;
        bool earpiece;
        std::optional<ui::Rect> container; // none: the button alone
        double buttonX;
    };
    // The icons are 18 points wide; 4 between the parts.
    const Case cases[] = {
        {"neither", false, false, std::nullopt, 0},
        {"reminder off", true, false, ui::Rect(0, 9, 18 + 60 + 4, 26), 22},
        {"earpiece", false, true, ui::Rect(0, 9, 18 + 60 + 4, 26), 22},
        // The earpiece's centre half a reminder icon and 4 points on: 18 + 9 + 4.
        {"both", true, true, ui::Rect(0, 9, 18 + 60 + 18 + 8, 26), 31 + 9 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting says whether reminders are on, hence the inversion.
        ZQCIMSettings::sharedInstance()->setGroupId(kPrizeGroup, !c.reminderOff);
        ZQCIMSettings::sharedInstance()->setEarPhone(c.earpiece);
        // Laying out again rebuilds the right side from the current settings on the same screen.
        screen->layoutView();
        auto right = rightView(*screen);
        ASSERT_TRUE(right && screen->moreButton());
        EXPECT_EQ(screen->moreButton()->currentTitle(), GroupScreen::kMoreTitle);
        EXPECT_EQ(screen->moreButton()->frame(), ui::Rect(c.buttonX, 0, 60, 26));
        // With no icon there is no container; the button itself is the item's custom view.
        if (!c.container) {
            EXPECT_EQ(right, screen->moreButton());
            continue;
        }
        // For both icons the earpiece's centre lies at 31 and its right edge at 40, so the button
        // starts at 44 and ends at 104, exactly the container's width.
        EXPECT_EQ(right->frame(), *c.container);
        EXPECT_EQ(screen->moreButton()->superview(), right);
        EXPECT_EQ(right->subviews().size(), c.reminderOff && c.earpiece ? 3u : 2u);
    }
    ZQCIMSettings::sharedInstance()->setEarPhone(false);
}

TEST_F(ZQCIMGroupChatViewControllerTest, TheHintDotGoesForGoodWhileTheGroupPageOpensEveryTime) {
    auto screen = openGroup(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->redPointImageView());
    // The dot sits inside the button, so it moves along when icons shift the button to the right.
    EXPECT_EQ(screen->redPointImageView()->superview(), screen->moreButton());
    EXPECT_EQ(screen->redPointImageView()->frame(), ui::Rect(44, 1, 11, 12));

    screen->moreButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(screen->redPointImageView());
    // The mark is kept in the user defaults, not in the screen, so it outlives this chat.
    EXPECT_EQ(base::UserDefaults::standard().string(GroupScreen::kActivitiesHintKey), "1");
    // A new layout builds the bar's right side again and must not bring the dot back.
    screen->layoutView();
    EXPECT_FALSE(screen->redPointImageView());
    screen->moreButtonClick();
    // Two entries for two calls: the first tap removes the dot, but opening the page does not
    // depend on it.
    EXPECT_EQ(groupPages_, (std::vector<std::string>{std::string(kPrizeGroup) + " 读书会 3/2", std::string(kPrizeGroup) + " 读书会 3/2"}));

    // Nor in another group's chat.
    popToRoot();
    // The hint key carries no group id, so having seen it once counts for all groups.
    auto other = openGroup(false, "810002");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->moreButton());
    EXPECT_FALSE(other->redPointImageView());
}

TEST_F(ZQCIMGroupChatViewControllerTest, WithoutTheEggSwitchNoEggShows) {
    auto screen = openGroup(false);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->eggImageView());
    // The card waits hidden all the same; a stray answer changes no egg.
    ASSERT_TRUE(screen->springFestivalView());
    EXPECT_TRUE(screen->backgroundView()->isHidden());
    // The handler is called directly, as there is no egg to tap. Without one it must start no
    // timer and raise no flag.
    screen->eggClicked(nullptr);
    // "0" is the answer that puts an egg back, so it exercises that path with no egg present.
    screen->handleMessage(prizeAnswer("0", "", nullptr));
    EXPECT_FALSE(screen->animatingTimer());
    EXPECT_FALSE(screen->eggClicked());
}

TEST_F(ZQCIMGroupChatViewControllerTest, ATapBreaksTheEggOverNineTicksAndOpensTheCard) {
    auto screen = openGroup(true);
    ASSERT_TRUE(screen && screen->eggImageView());
    auto& egg = *screen->eggImageView();
    EXPECT_EQ(egg.superview(), screen->view());
    EXPECT_EQ(egg.frame(), ui::Rect(225, 0, 100, 111));
    EXPECT_EQ(egg.tag(), 0);
    EXPECT_TRUE(egg.isUserInteractionEnabled());
    ASSERT_EQ(egg.subviews().size(), 1u);
    // The egg's one subview covers it completely, so a tap anywhere on the picture counts.
    EXPECT_EQ(egg.subviews()[0]->frame(), ui::Rect(0, 0, 100, 111));
    EXPECT_TRUE(shaking(*screen));
    EXPECT_EQ(screen->springFestivalView()->frame().origin.x, 30);

    tapEgg(*screen);
    // eggClicked() without an argument reads the flag; eggClicked(sender) is the tap's handler.
    EXPECT_TRUE(screen->eggClicked());
    EXPECT_TRUE(screen->animatingTimer());
    EXPECT_FALSE(egg.isUserInteractionEnabled());
    // A second tap while it breaks starts no second tick.
    auto timer = screen->animatingTimer();
    // This call goes past the disabled touch handling, so the handler itself has to refuse while
    // the egg is breaking. A second timer would make the frames run twice as fast.
    screen->eggClicked(nullptr);
    EXPECT_EQ(screen->animatingTimer(), timer);

    // The prize is known before the first tick, yet the card must wait for the ninth; an early
    // answer does not shorten the breaking.
    screen->handleMessage(prizeAnswer("1", "", prize("1", "1", "")));
    // The egg's tag is the frame reached. It goes from 1 to 8, one per tick, with the idle shake
    // gone and the breaking swing in its place.
    for (long frame = 1; frame <= 8; ++frame) {
        tick();
        SCOPED_TRACE(frame);
        EXPECT_EQ(egg.tag(), frame);
        EXPECT_FALSE(shaking(*screen));
        auto swing = egg.layer().animationForKey(GroupScreen::kBreakShakeKey);
        EXPECT_TRUE(swing);
        EXPECT_FALSE(cardShown(*screen));
    }
    // The ninth tick, 2.7 s after the tap, shows no further frame: it hides the egg, opens the
    // card and clears tag, timer and flag together, leaving the state ready for another egg.
    tick();
    EXPECT_TRUE(cardShown(*screen));
    EXPECT_TRUE(egg.isHidden());
    EXPECT_EQ(egg.tag(), 0);
    EXPECT_FALSE(screen->animatingTimer());
    EXPECT_FALSE(screen->eggClicked());
    EXPECT_EQ(screen->springFestivalView()->prizeResultLabel()->text(), "摄影吧纪念徽章");
    EXPECT_EQ(screen->springFestivalView()->gotoButton()->currentTitle(), "点击领取");
}

TEST_F(ZQCIMGroupChatViewControllerTest, NotSpokenTodayPutsTheWholeEggBackForAnotherTry) {
    auto screen = openGroup(true);
    ASSERT_TRUE(screen && screen->eggImageView());
    tapEgg(*screen);
    // Two frames in, so the reset to tag 0 below is a real change.
    tick(2);
    screen->handleMessage(prizeAnswer("0", "", nullptr));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Attention);
    EXPECT_EQ(ZQCProgressHUD::current().text, GroupScreen::kNotSpokenToday);
    EXPECT_EQ(screen->eggImageView()->tag(), 0);
    EXPECT_TRUE(screen->eggImageView()->isUserInteractionEnabled());
    EXPECT_TRUE(shaking(*screen));
    // The timer has to go along with the flag; left running, it would go on breaking an egg that
    // has just been made whole.
    EXPECT_FALSE(screen->animatingTimer());
    EXPECT_FALSE(screen->eggClicked());
    // Ten ticks are more than the nine a breaking takes, so a leftover timer would have opened the
    // card by now.
    tick(10);
    EXPECT_FALSE(cardShown(*screen));

    // The service's own tip when it gives one; a second tap starts over.
    tapEgg(*screen);
    tick();
    // The count starts again at 1 and does not go on from the 2 frames of the first try.
    EXPECT_EQ(screen->eggImageView()->tag(), 1);
    screen->handleMessage(prizeAnswer("0", "先去群里聊两句吧", nullptr));
    EXPECT_EQ(ZQCProgressHUD::current().text, "先去群里聊两句吧");
    EXPECT_EQ(screen->eggImageView()->tag(), 0);
}

TEST_F(ZQCIMGroupChatViewControllerTest, AFailedDrawShowsTheServicesReasonNotTheSilenceToast) {
    auto screen = openGroup(true);
    ASSERT_TRUE(screen && screen->eggImageView());
    tapEgg(*screen);
    tick(3);
    auto failed = prizeAnswer("0", "", nullptr);
    // A result object is present beside the error, so the screen has to look at the error and not
    // merely at whether a result came.
    failed->rspItem = std::make_shared<ZQCIMQueryPrizeIDL>();
    // The text shown to the user is taken from usermsg in the error's user info.
    failed->error = base::Error("ZQCIMError", 2230011, base::Dictionary::create({{"usermsg", "彩蛋活动已结束"}}));
    screen->handleMessage(failed);
    EXPECT_EQ(ZQCProgressHUD::current().text, "彩蛋活动已结束");
    // A failed answer is not kept, so no later step can mistake it for a draw.
    EXPECT_FALSE(screen->prizeIDL());
    EXPECT_EQ(screen->eggImageView()->tag(), 0);
    EXPECT_TRUE(shaking(*screen));
    // An answer without a result item changes nothing: the egg breaks on.
    tapEgg(*screen);
    tick();
    auto empty = prizeAnswer("0", "", nullptr);
    // Unlike the failure above, this message has neither a result nor an error; the breaking goes
    // on as if no answer had come yet.
    empty->rspItem = nullptr;
    screen->handleMessage(empty);
    EXPECT_TRUE(screen->eggClicked());
    // One tick has passed since the second tap, so these eight make the nine that open the card.
    tick(8);
    EXPECT_TRUE(cardShown(*screen));
    // Without a prize the card shows its greeting.
    EXPECT_TRUE(screen->springFestivalView()->hasCoupletLines());
    EXPECT_EQ(screen->springFestivalView()->springTopLine()->text(), ZQCSpringFestivalView::kFestivalTopLine);
}

// Covers the egg's timer across disappearing and appearing: it stops while another screen is on
// top, and the egg's tag carries the progress over.
TEST_F(ZQCIMGroupChatViewControllerTest, LeavingDuringTheBreakingGoesOnFromTheReachedFrame) {
    auto screen = openGroup(true);
    ASSERT_TRUE(screen && screen->eggImageView());
    tapEgg(*screen);
    tick(4);
    ASSERT_EQ(screen->eggImageView()->tag(), 4);
    navigation_->pushViewController(ui::ViewController::create(), false);
    settle();
    // Read after settling, since the clock may pass a tick before the screen has gone.
    const long reached = screen->eggImageView()->tag();
    EXPECT_FALSE(screen->animatingTimer());
    // The flag stays up although the timer is gone; together they tell a paused breaking from an
    // untouched egg.
    EXPECT_TRUE(screen->eggClicked());
    // Three seconds would hold ten ticks, enough to finish the breaking if it still ran.
    settle(3);
    EXPECT_EQ(screen->eggImageView()->tag(), reached);

    navigation_->popViewController(false);
    time_.runUntilIdle();
    ASSERT_TRUE(screen->animatingTimer());
    // The timer starts afresh on return, so the clock is again moved just past its start, as
    // tapEgg does.
    time_.advance(0.01);
    // With frame 4 reached, the loop expects 5 to 8 and the tick after it opens the card. Starting
    // over from 1 would fail at the first step.
    for (long frame = reached + 1; frame <= 8; ++frame) {
        tick();
        EXPECT_EQ(screen->eggImageView()->tag(), frame);
        EXPECT_FALSE(cardShown(*screen));
    }
    tick();
    EXPECT_TRUE(cardShown(*screen));
}

TEST_F(ZQCIMGroupChatViewControllerTest, ThePrizeCardLeadsWhereItsPrizeSays) {
    auto screen = openGroup(true);
    ASSERT_TRUE(screen);
    const std::string service = "https://" + ZQCWebConfig::webDomain() + "/prize/claim";
    // Used when a claim prize has no link of its own; the id is escaped and the time appended as
    // it came.
    const std::string claim = ZQCWebConfig::forumWebUrl() +
                              "mo/q/newyearlotterywinnerinfo?prize_id=32%20a%26b&op_time=1419000000";
    struct Case {
        const char* name;
        std::shared_ptr<ZQCPrizeItem> prize;
        std::string page;  // a web page pushed, or empty
        bool withSource;   // opened as the service's own page
        std::string pack;  // an emoticon pack's detail pushed, or empty
    };
    // Type and subType choose together. Type 1 opens a web page, the prize's link or the claim
    // page. Type 2 opens a pack only with subType 2, taking the link as the pack's id, or the
    // default pack when it is empty. The other combinations only close the card. The source screen
    // is passed for the https address on the service's domain and for the claim page; the same
    // domain over http does not get it.
    const Case cases[] = {
        {"a claim on the service", prize("1", "1", service), service, true, ""},
        {"a claim elsewhere", prize("1", "1", "https://www.example.com/prize/claim"),
         "https://www.example.com/prize/claim", false, ""},
        {"a claim on the service over http", prize("1", "1", "http://" + ZQCWebConfig::webDomain() + "/p"),
         "http://" + ZQCWebConfig::webDomain() + "/p", false, ""},
        {"the claim page", prize("1", "1", ""), claim, true, ""},
        {"a pack", prize("2", "2", "2001"), "", false, "2001"},
        {"the default pack", prize("2", "2", ""), "", false, GroupScreen::kDefaultEmoticonPack},
        {"a virtual item", prize("2", "1", "2001"), "", false, ""},
        {"a prize with nothing to do", prize("3", "", ""), "", false, ""},
        {"no prize", nullptr, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prize goes in before the card is shown, and a null one must be accepted too.
        screen->springFestivalView()->setPrizeItem(c.prize);
        screen->showPrize();
        screen->springFestivalView()->onGotoPrize();
        settle(0.5);
        // The card closes in every case, also when no page follows.
        EXPECT_FALSE(cardShown(*screen));
        auto top = navigation_->topViewController();
        auto web = std::dynamic_pointer_cast<ZQCWebViewController>(top);
        auto pack = std::dynamic_pointer_cast<ZQCEmojiDetailViewController>(top);
        // Web pages go through the client's URL check on the way.
        EXPECT_EQ(web ? web->url() : std::string(), c.page.empty() ? c.page : ZQCWebNavigation::checkUrl(c.page));
        if (web) {
            // The new page knows the chat as its origin only when it was opened as the service's
            // own.
            EXPECT_EQ(web->fromViewController() == screen, c.withSource);
        }
        EXPECT_EQ(pack ? pack->emojiID().value_or("") : std::string(), c.pack);
        // Some cases push nothing. The others go back to the chat, so the next case starts with it
        // on top.
        if (top != screen) {
            navigation_->popToViewController(screen, false);
            settle(0.5);
        }
    }
    // Closing a prize to claim says where the claim went.
    ZQCProgressHUD::resetForTesting();
    screen->springFestivalView()->setPrizeItem(prize("1", "1", ""));
    screen->showPrize();
    screen->springFestivalView()->onCancelPrize();
    EXPECT_EQ(ZQCProgressHUD::current().text, GroupScreen::kClaimByMessageToast);
    EXPECT_FALSE(cardShown(*screen));
    settle(0.5);
    // Once the slide is over the card rests just below the visible screen, ready to come up again.
    EXPECT_EQ(screen->springFestivalView()->frame().origin.y, ui::Screen::main().bounds().height());
}

TEST_F(ZQCIMGroupChatViewControllerTest, GroupEventsAnswerOnlyForThisGroup) {
    auto screen = openGroup(false);
    ASSERT_TRUE(screen);
    auto& center = base::NotificationCenter::defaultCenter();
    // Taken before any event, because the table's height is checked against it after the input
    // container returns.
    const double viewHeight = screen->view()->frame().height();
    // Each case posts its object under a name.
    using Post = std::function<void(const char* name)>;
    struct Case {
        const char* name;
        Post post;
        bool own;
    };
    // Only a string equal to this group's id is meant for the screen. The own case stands last
    // because its alert stays up, and the cases before it expect none.
    const Case cases[] = {
        {"another group", [&](const char* name) { center.post(name, std::make_shared<std::string>("810002")); },
         false},
        {"an empty id", [&](const char* name) { center.post(name, std::make_shared<std::string>("")); }, false},
        {"no string", [&](const char* name) { center.post(name, base::Dictionary::create({{"groupId", kPrizeGroup}})); },
         false},
        {"no object", [&](const char* name) { center.post(name); }, false},
        {"this group", [&](const char* name) { center.post(name, std::make_shared<std::string>(kPrizeGroup)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.post(GroupScreen::kGroupLeaveNotification);
        // Leaving takes the input container away for this group alone; for the other objects it
        // stays in view.
        EXPECT_EQ(screen->containerView()->isHidden(), c.own);
        if (c.own) {
            EXPECT_EQ(screen->tableView()->frame(), screen->view()->bounds());
        }
        // Joining undoes the leaving in the own case. In the others the container was never
        // hidden, so the same expectations hold either way.
        c.post(GroupScreen::kGroupJoinNotification);
        EXPECT_FALSE(screen->containerView()->isHidden());
        // The table gives back exactly the container's height, so the last message is not covered
        // by it.
        EXPECT_EQ(screen->tableView()->frame().height(), viewHeight - screen->containerView()->frame().height());
        c.post(GroupScreen::kGroupDeletedNotification);
        settle(0.5);
        EXPECT_EQ(ui::AlertView::visibleAlerts().size(), c.own ? 1u : 0u);
    }
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), GroupScreen::kDismissedTitle);
    // Its one button leaves the screen.
    alerts[0]->tapButton(0);
    settle();
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(ZQCIMGroupChatViewControllerTest, ARenameTakesTheNewNameAsTitle) {
    auto screen = openGroup(false);
    ASSERT_TRUE(screen);
    auto& center = base::NotificationCenter::defaultCenter();
    // The object is not a string, so the name has to stay as it was instead of becoming empty.
    center.post(GroupScreen::kGroupNameNotification, base::Dictionary::create());
    EXPECT_EQ(screen->chatObjName(), "读书会");
    center.post(GroupScreen::kGroupNameNotification, std::make_shared<std::string>("周末读书会"));
    EXPECT_EQ(screen->chatObjName(), "周末读书会");
    // The title is a label in the bar's title view, so the new name has to reach both chatObjName
    // and this label.
    auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "周末读书会");
    // Gone from the screen, it hears no more of the group.
    screen->popButtonClick(screen->view());
    settle();
    center.post(GroupScreen::kGroupNameNotification, std::make_shared<std::string>("再改"));
    EXPECT_EQ(screen->chatObjName(), "周末读书会");
}

TEST_F(ZQCIMGroupChatViewControllerTest, ASentGameOrSharedPageIsNoticedByTheWebPages) {
    auto screen = openGroup(false);
    ASSERT_TRUE(screen);
    std::vector<std::shared_ptr<ZQCMessageData>> noticed;
    // Keeps each noticed message itself, so the comparison at the end can tell which one was
    // announced.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        GroupScreen::kGameShareUpdateNotification, nullptr,
        [&](const base::Notification& n) { noticed.push_back(n.objectAs<ZQCMessageData>()); });
    // Two things must both hold: command 202001 and a game or shared page link in the content.
    // Plain words under 202001 fail on the content, and the game link under 205001 fails on the
    // command.
    const std::pair<int32_t, std::string> kCases[] = {
        {202001, "[\"zequa://game:detail:ZQCGameID=12\"]"},
        {202001, "[\"https://c.zequa.com/p/1?share=9105&fr=share\"]"},
        {202001, "[\"just words\"]"},
        {205001, "[\"zequa://game:detail:ZQCGameID=12\"]"},
    };
    std::vector<std::shared_ptr<ZQCMessageData>> games;
    for (const auto& [cmd, content] : kCases) {
        auto sent = std::make_shared<ZQCMessageData>();
        sent->messageType = cmd;
        sent->reqParm = base::Value(base::Dictionary::create({{"groupId", kPrizeGroup}, {"content", content}}));
        // Picks out the first two messages, the ones expected to be announced.
        if (games.size() < 2 && cmd == 202001 && content.find("words") == std::string::npos)
            games.push_back(sent);
        screen->handleMessage(sent);
    }
    // Shared pointers compare by address, so the notice has to carry the very message that was
    // handled, in the same order. Nothing is waited for, which means the notice is posted while
    // handleMessage runs.
    EXPECT_EQ(noticed, games);
}

} // namespace
