// Inviting friends: ticking in the list and in the bar on the virtual clock,
// then the invitation itself against the peer.
#include "GroupMemberScreensFixture.h"

#include "app/cells/ZQCFriendsSelectionBar.h"
#include "app/groups/ZQCGroupInviteFriendsViewController.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCUserItem.h"
#include "app/search/ZQCSearchBar.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/ZQCPeopleListItem.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "peer/im/ImGroups.h"

#include "support/AnimationTestSupport.h"

#include "platform/ui/animation/Transition.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace {

using Invite = ZQCGroupInviteFriendsViewController;
using peer::ImGroups;
using zqtest::runUntil;

// Just the two fields these tests set; the rest stay as a new record has them.
std::shared_ptr<ZQCIMGroupDetail> groupRecord(const std::string& id) {
    auto group = std::make_shared<ZQCIMGroupDetail>();
    group->groupId = id;
    group->name = "风光交流群";
    return group;
}

// Two of the three names contain "林" and 阿青 does not, which the filter tests count on. An ASSERT
// here ends only this helper, so the calling test runs on after a failed insert.
void storeContacts(zqtest::IMStoreTestDB& store) {
    for (const auto& [uid, name, pinyin] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"11", "小林", "xiaolin"}, {"22", "阿青", "aqing"}, {"33", "林木", "linmu"}})
        ASSERT_TRUE(store.insert("zq_contacts_list", base::Dictionary::create({{"uid", uid},
                                                                               {"uname", name},
                                                                               {"upinyin", pinyin},
                                                                               {"ufirstletter", pinyin.substr(0, 1)},
                                                                               {"sex", "1"}})));
}

// The row of the contact `uid` in the list shown now.
long rowOf(Invite& screen, const std::string& uid) {
    // Rows are looked up afresh on each call, because filtering changes which contacts are listed
    // and where. A contact the filter hides gives -1, which the callers put straight into an index
    // path, so ask only for one that is listed.
    for (long row = 0; row < screen.numberOfRows(*screen.tableView(), 0); ++row)
        if (screen.userForIndexPath({0, row})->uID == uid)
            return row;
    return -1;
}

// Runs the screen on the virtual clock with a test store. The service is a singleton that outlives
// a test, so it is reset on both sides; the destructor's body runs before the members go, so the
// store still exists at the second reset.
class GroupInviteFriendsTest : public zqtest::ScreenTest {
protected:
    GroupInviteFriendsTest() { ZQCIMService::sharedInstance()->resetForTesting(); }
    ~GroupInviteFriendsTest() override { ZQCIMService::sharedInstance()->resetForTesting(); }

    std::shared_ptr<Invite> open() {
        // The contacts must be stored before the push for the list to find them.
        storeContacts(store_);
        auto screen = Invite::pushFriendsInviteVCWithGroupDetail(groupRecord("810002"), navigation_, false);
        time_.runUntilIdle();
        time_.advance(1);
        return screen;
    }
    void tick(Invite& screen, const std::string& uid) {
        // Calls the selection handler directly instead of touching the row. It toggles: a second
        // call for the same contact takes the tick away.
        screen.didSelectRow(*screen.tableView(), {0, rowOf(screen, uid)});
        time_.advance(1);
    }
    static std::string confirmTitle(Invite& screen) {
        return screen.friendsSelectionBar()->confirmButton()->currentTitle().value_or("");
    }

    zqtest::IMStoreTestDB store_;
    ui::TouchInjector touches_;
};

TEST_F(GroupInviteFriendsTest, TickingCountsInTheBarAndTheBarUnticks) {
    // Without a group record no screen is made.
    EXPECT_FALSE(Invite::pushFriendsInviteVCWithGroupDetail(nullptr, navigation_, false));
    auto screen = open();
    EXPECT_EQ(zqtest::barTitle(*screen), "邀请好友");
    ASSERT_EQ(screen->numberOfRows(*screen->tableView(), 0), 3);
    EXPECT_EQ(confirmTitle(*screen), "完成 (0)");
    EXPECT_FALSE(screen->friendsSelectionBar()->confirmButton()->isEnabled());
    for (const char* uid : {"11", "22", "33"})
        tick(*screen, uid);
    EXPECT_EQ(confirmTitle(*screen), "完成 (3)");
    EXPECT_TRUE(screen->friendsSelectionBar()->confirmButton()->isEnabled());

    // Tapping 22's avatar in the bar unticks 22 in the list, also while a
    // search shows only part of it.
    screen->searchBar()->setText("林");
    // The filter is called by hand here; typing through the search field has its own test below.
    screen->filterContentForSearchText("林");
    time_.runUntilIdle();
    // The ticks were made in the order 11, 22, 33, and entry 0 is the first of them, 11, which the
    // filter still lists as 小林.
    auto entry = screen->friendsSelectionBar()->personArray()[0];
    const auto avatar = entry->headerImageView()->convertRectToView(entry->headerImageView()->bounds(), nullptr);
    touches_.tap(avatar.center());
    time_.advance(1);
    EXPECT_EQ(confirmTitle(*screen), "完成 (2)");
    // The expected value is computed per contact: false for 11, true for the others.
    for (const auto& user : screen->contactsList())
        EXPECT_EQ(user->isMemberSelected, user->uID != "11") << *user->uID;

    // Unticking the rest in the list leaves the button off.
    screen->searchBar()->setText("");
    // The filter has to go first: 阿青 (22) does not match "林", so `rowOf` would give -1 for that
    // contact. With 11 already unticked by the bar, two ticks remain, and the count goes 2, 1, 0.
    screen->filterContentForSearchText("");
    time_.runUntilIdle();
    tick(*screen, "22");
    tick(*screen, "33");
    EXPECT_EQ(confirmTitle(*screen), "完成 (0)");
    EXPECT_FALSE(screen->friendsSelectionBar()->confirmButton()->isEnabled());
}

// The list is headed by the application's search bar, and what is typed
// into it filters the list.
TEST_F(GroupInviteFriendsTest, TheApplicationsSearchBarHeadsTheListAndFiltersIt) {
    auto screen = open();
    auto bar = std::dynamic_pointer_cast<ZQCSearchBar>(screen->searchBar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(screen->tableView()->tableHeaderView(), bar);
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, screen->view()->bounds().width(), 40));
    EXPECT_EQ(bar->placeholder(), "搜索人");
    EXPECT_EQ(bar->searchField()->textColor(), ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Content));
    ASSERT_EQ(screen->numberOfRows(*screen->tableView(), 0), 3);
    ASSERT_TRUE(bar->becomeFirstResponder());
    // Goes in by way of the field, as typing does, so the path from field to filter is tested too.
    // 小林 and 林木 stay, 阿青 drops out.
    ASSERT_TRUE(bar->searchField()->insertText("林"));
    time_.runUntilIdle();
    EXPECT_EQ(screen->numberOfRows(*screen->tableView(), 0), 2);
    // The keyboard is shared by the whole process and this fixture does not reset it, so the bar
    // gives it up here.
    bar->resignFirstResponder();
}

// Leaving the screen while the search keyboard is up: the keyboard's view
// rides out to the right with the screen.
class GroupInviteLeavingTest : public GroupInviteFriendsTest {
protected:
    // The shared keyboard is reset before the screen opens, so every test starts with it down. The
    // body runs after the base fixture is built, which `open()` needs for its store, navigation
    // and clock.
    GroupInviteLeavingTest() {
        ui::Keyboard::resetForTesting();
        screen_ = open();
    }
    // Runs while `screen_` is still alive, since members are destroyed after this body.
    ~GroupInviteLeavingTest() override { ui::Keyboard::resetForTesting(); }

    static const std::shared_ptr<ui::View>& keyboardView() { return ui::Keyboard::shared().containerView(); }
    // The left edge as drawn at the current moment of the virtual clock, whereas `frame()` already
    // holds the end value during an animation. The shown position is the view's centre, so half
    // the width is taken off: a centre at 480 with a width of 320 gives 320.
    static double keyboardShownX() {
        const auto& view = *keyboardView();
        return std::get<ui::Point>(zqtest::shown(view, "position")).x - view.bounds().width() / 2;
    }
    void typeInTheSearchBar() {
        ASSERT_TRUE(screen_->searchBar()->becomeFirstResponder());
        ASSERT_EQ(screen_->searchBar()->inputAccessoryView()->superview(), keyboardView());
        // Lets the keyboard finish rising, so that a frame read afterwards is its resting one.
        time_.advance(1);
    }

    std::shared_ptr<Invite> screen_;
};

TEST_F(GroupInviteLeavingTest, TheKeyboardSlidesOutWithAnAnimatedPopAndGoesDownAtTheEnd) {
    typeInTheSearchBar();
    const ui::Rect up = keyboardView()->frame();
    navigation_->popViewController(true);
    // The frame jumps to its final place, one width to the right, as soon as the pop starts; only
    // the shown position travels there.
    EXPECT_EQ(keyboardView()->frame(), up.offsetBy(up.width(), 0));
    time_.advance(ui::TransitionDuration::kNavigation / 2);
    EXPECT_NEAR(keyboardShownX(), up.width() / 2, 1) << "halfway with the screen";
    EXPECT_TRUE(screen_->searchBar()->isFirstResponder()) << "the bar keeps the keyboard while it moves";
    // The steps add up to exactly one transition: half, then half less 0.01, then the last 0.01.
    // This stops just short of the end, where the cleanup has not run yet.
    time_.advance(ui::TransitionDuration::kNavigation / 2 - 0.01);
    EXPECT_NEAR(keyboardShownX(), up.width(), 2) << "nearly out";

    time_.advance(0.01);
    EXPECT_FALSE(navigation_->isTransitioning());
    // The bar lets go of the keyboard only when the transition ends. Giving it up earlier would
    // take the keyboard down while it should still be moving with the screen.
    EXPECT_FALSE(screen_->searchBar()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(screen_->searchBar()->inputAccessoryView()->superview(), nullptr);
}

TEST_F(GroupInviteLeavingTest, AGivenUpSwipeKeepsTheKeyboardWhereItWas) {
    typeInTheSearchBar();
    const ui::Rect up = keyboardView()->frame();
    // Starts 5 from the left edge and ends at 100, far enough to begin the pop but not to complete
    // it.
    touches_.drag({5, 500}, {100, 500}, 10, 1.0);
    ASSERT_TRUE(navigation_->isTransitioning()) << "the swipe started a pop";
    // Time for the screen to slide back after the finger has lifted.
    time_.advance(ui::TransitionDuration::kNavigation);
    EXPECT_EQ(navigation_->topViewController(), screen_);
    EXPECT_TRUE(screen_->searchBar()->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(keyboardView()->frame(), up);
    // Compared besides the frame, because an animation left behind would show the keyboard
    // elsewhere while the frame looked right.
    EXPECT_EQ(keyboardShownX(), up.x());
}

TEST_F(GroupInviteLeavingTest, WithoutTheKeyboardNothingMoves) {
    const ui::Rect down = keyboardView()->frame();
    navigation_->popViewController(true);
    time_.advance(ui::TransitionDuration::kNavigation / 2);
    EXPECT_EQ(keyboardView()->frame(), down);
    // An equal frame alone would not rule out an animation that ends where it began, so the layer
    // must hold none.
    EXPECT_TRUE(keyboardView()->layer().animationKeys().empty());
    time_.advance(ui::TransitionDuration::kNavigation);
    // One and a half transitions have passed by now, so the pop is over and only the root screen
    // is left.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST(GroupInvitationContent, IsWrittenByTheJsonWriterFromADecimalId) {
    // The id goes in as a bare number, without quotes. Text that is not a decimal number gives no
    // content at all: the second id, pasted in as it stands, would have added a field of its own.
    // An empty id is refused as well.
    EXPECT_EQ(Invite::invitationContent("810002"), std::optional<std::string>(R"({"type":1,"groupId":810002})"));
    EXPECT_FALSE(Invite::invitationContent(R"(1,"fromUid":"30001")"));
    EXPECT_FALSE(Invite::invitationContent(""));
}

// Adds nothing to its base, but gives these tests their own suite name. They wait with `runUntil`
// for the peer's answers instead of advancing a virtual clock.
class GroupInviteFriendsPeerTest : public zqtest::GroupMemberScreensFixture {};

TEST_F(GroupInviteFriendsPeerTest, TheInvitationNamesThePickedFriendsInOrder) {
    storeContacts(store_);
    const std::string group = std::to_string(ImGroups::kOtherGroupId);
    // Gives the group a newest record id of 41, from which the request's "42" below follows.
    ASSERT_TRUE(store_.insertMessage(
        "group", group,
        base::Dictionary::create(
            {{"msgid", "41"}, {"recordId", "41"}, {"content", "{\"text\":\"早\"}"}, {"msgtype", "1"}})));
    auto screen = Invite::pushFriendsInviteVCWithGroupDetail(groupRecord(group), navigation_, false);
    ASSERT_TRUE(runUntil([&] { return screen->numberOfRows(*screen->tableView(), 0) == 3; }));
    // An order that is neither ascending nor descending, so "33,11,22" in the request can only
    // come from the order of the ticks.
    for (const char* uid : {"33", "11", "22"})
        screen->didSelectRow(*screen->tableView(), {0, rowOf(*screen, uid)});
    screen->friendsSelectionBar()->confirmButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Success closes the screen, so the wait is for the root to be alone with the transition over.
    ASSERT_TRUE(
        runUntil([&] { return navigation_->viewControllers().size() == 1 && !navigation_->isTransitioning(); }));
    EXPECT_EQ(hudText(), "邀请成功!");
    const auto sent = sentData(Invite::kInviteCommand);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->lookup("toUids").stringOr(""), "33,11,22");
    EXPECT_EQ(sent[0]->lookup("msgType").int64Value(), 5);
    EXPECT_EQ(sent[0]->lookup("content").stringOr(""), R"({"type":1,"groupId":810002})");
    // Reads the id whether it was sent as a string or as a number: `description()` is the fallback
    // for a value that is not a string.
    EXPECT_EQ(sent[0]->lookup("recordId").stringOr(sent[0]->lookup("recordId").description()), "42");
    // No private-chat row is stored: the aggregate id is "0".
    EXPECT_EQ(sent[0]->lookup("groupId").int64Value(), 0);
    // What the peer recorded, as a check that the request was also accepted and not merely sent.
    const auto invitations = im_->groups().invitations();
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0].fromUid, ImGroups::kOwnerUid);
    EXPECT_EQ(invitations[0].groupId, ImGroups::kOtherGroupId);
}

TEST_F(GroupInviteFriendsPeerTest, ARefusedInvitationKeepsThePicks) {
    // Lays out text with Pango for the picture taken below; declared first, so it is in force from
    // before the screen is made until the test ends.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    storeContacts(store_);
    // 810003 is a group the sample account only visits.
    auto screen = Invite::pushFriendsInviteVCWithGroupDetail(groupRecord("810003"), navigation_, false);
    ASSERT_TRUE(runUntil([&] { return screen->numberOfRows(*screen->tableView(), 0) == 3; }));
    screen->didSelectRow(*screen->tableView(), {0, rowOf(*screen, "11")});
    picture("group-invite-friends");
    screen->friendsSelectionBar()->confirmButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return hudText() == Invite::kFailedText; }))
        << sentData(Invite::kInviteCommand).size() << " " << hudText();
    // Unlike after a success, the screen stays on top and the pick stays in the bar, so the person
    // can try again.
    EXPECT_EQ(navigation_->topViewController(), screen);
    EXPECT_EQ(screen->friendsSelectionBar()->personArray().size(), 1u);
    // Without a record id in the store the request carries 1.
    EXPECT_EQ(sentData(Invite::kInviteCommand)[0]
                  ->lookup("recordId")
                  .stringOr(sentData(Invite::kInviteCommand)[0]->lookup("recordId").description()),
              "1");
}

} // namespace
