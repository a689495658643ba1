/*
 * Tests a bar that collects picked people as a row of avatars beside a confirm button, and a
 * second bar for friends with a seat kept free at the end. Avatars stand 46 points apart from x
 * 10, and when the row outgrows the 233 points of the scroll view it slides so that the last seat
 * is visible. Adding, removing and tapping must keep the list, the seats, the offset and the count
 * on the button in step. Positions are read after the clock has moved on, once the animations are
 * over.
 */
#include "app/cells/ZQCFriendsSelectionBar.h"
#include "app/cells/ZQCPersonMutiAtSelectBar.h"

#include "app/items/ZQCUserItem.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCPeopleListItem.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"

#include "support/NotificationRecorder.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

namespace {

using Bar = ZQCPersonMutiAtSelectBar;

// Only the ID is filled in, and two calls with the same number give two separate objects.
std::shared_ptr<ZQCUserItem> person(int id) {
    auto user = std::make_shared<ZQCUserItem>();
    user->uID = std::to_string(id);
    return user;
}

class MutiAtSelectBarTest : public zqtest::UiTest {
protected:
    MutiAtSelectBarTest() { window_->addSubview(bar_); }

    // Picks `count` people the way the pickers do.
    void pick(int count) {
        // For each person the entry is made first, then the row is animated, and only then does
        // the entry join the list. The IDs go on from one call to the next, so nobody is picked
        // twice.
        for (int i = 0; i < count; ++i) {
            auto entry = bar_->addItemInContainer(person(next_++), ui::IndexPath(0, i));
            bar_->addScrollViewAnimationGo();
            bar_->addAtPersonInList(entry);
        }
        time_.advance(1);
    }

    // Reads the left edge of each avatar in the order of the list. These are positions within the
    // scrolled content, so sliding the row does not change them.
    std::vector<double> seats() const {
        std::vector<double> x;
        for (const auto& entry : bar_->personArray())
            x.push_back(entry->headerImageView()->frame().x());
        return x;
    }

    std::shared_ptr<Bar> bar_ = Bar::create({0, 700, 320, 51});
    int next_ = 1;
};

TEST_F(MutiAtSelectBarTest, PartsOfTheBar) {
    EXPECT_EQ(bar_->mutiAtBgView()->frame(), (ui::Rect{0, 0, 320, 51}));
    EXPECT_EQ(bar_->peopleListScrollView()->frame(), (ui::Rect{0, 0, 233, 51}));
    EXPECT_EQ(bar_->confirmButton()->frame(), (ui::Rect{242, 8, 68, 35}));
    // The count is in the title from the start, and at zero the button cannot be pressed.
    EXPECT_EQ(bar_->confirmButton()->currentTitle(), "完成 (0)");
    EXPECT_FALSE(bar_->confirmButton()->isEnabled());
    EXPECT_EQ(bar_->placeHolderHeaderView()->frame(), (ui::Rect{10, 7, 36, 36}));
    // The placeholder exists now, but only a shown one takes a seat.
    EXPECT_EQ(bar_->countOfItemShowInBar(), 5u);
    bar_->addPlaceHolderHeaderImageView();
    // Five avatars of 36 points fit, as the fifth ends at 10 + 4 × 46 + 36 = 230, within 233. A
    // placeholder on show takes one of those seats.
    EXPECT_EQ(bar_->countOfItemShowInBar(), 4u);
}

// The sliding row as a table: people picked, placeholder shown, then the
// last avatar's seat, the scroll offset and the content width.
TEST_F(MutiAtSelectBarTest, RowSlidesToTheLastSeat) {
    // With six people the last avatar is at 10 + 5 × 46 = 240, the content grows to 233 + 46 = 279
    // and the offset is 46. Five people still fit, so nothing moves. A placeholder takes the seat
    // after the last person: with five people it stands at 240 and the row slides as it would for
    // six.
    struct Case {
        int people;
        bool placeholder;
        double lastX;
        double offset;
        double contentWidth;
        double placeholderX;
    };
    const Case kCases[] = {
        {1, false, 10, 0, 233, 0},    {5, false, 194, 0, 233, 0},  {6, false, 240, 46, 279, 0},
        {8, false, 332, 138, 371, 0}, {4, true, 148, 0, 233, 194}, {5, true, 194, 46, 279, 240},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.people << (c.placeholder ? " with placeholder" : ""));
        // Each case starts with a new bar, as people left from the case before would shift every
        // seat.
        bar_->removeFromSuperview();
        bar_ = Bar::create({0, 700, 320, 51});
        window_->addSubview(bar_);
        if (c.placeholder)
            bar_->addPlaceHolderHeaderImageView();
        pick(c.people);
        const auto x = seats();
        ASSERT_EQ(x.size(), static_cast<size_t>(c.people));
        EXPECT_EQ(x.back(), c.lastX);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_EQ(x[i], 10 + 46 * static_cast<double>(i));
        EXPECT_EQ(bar_->personArray().back()->headerImageView()->frame().y(), 7);
        EXPECT_EQ(bar_->peopleListScrollView()->contentOffset().x, c.offset);
        EXPECT_EQ(bar_->peopleListScrollView()->contentSize().width, c.contentWidth);
        // Without a placeholder on show the table's value is just a filler, so it is not compared.
        if (c.placeholder) {
            EXPECT_EQ(bar_->placeHolderHeaderView()->frame().x(), c.placeholderX);
        }
        EXPECT_EQ(bar_->confirmButton()->currentTitle(), "完成 (" + std::to_string(c.people) + ")");
        EXPECT_TRUE(bar_->confirmButton()->isEnabled());
    }
}

TEST_F(MutiAtSelectBarTest, TappingAnAvatarRemovesItOnce) {
    // Six people make the row slide, so that the removal also has to bring it back.
    pick(6);
    zqtest::NotificationRecorder removed({Bar::kDeleteItemNotification});
    auto second = bar_->personArray()[1];
    // The conversion takes the scrolling into account: the second avatar is at 56 in the content,
    // and with an offset of 46 it appears at 10 in the window.
    const ui::Rect avatar = second->headerImageView()->convertRectToView(second->headerImageView()->bounds(), nullptr);
    touches_.tap(avatar.center());
    time_.advance(1);
    ASSERT_EQ(removed.posts().size(), 1u);
    // The notification carries the list entry, not the user. The reference taken earlier keeps the
    // entry alive for this check after it has left the list.
    EXPECT_EQ(removed.posts()[0].object().get(), second.get());
    EXPECT_FALSE(second->headerImageView()->superview());
    // The people behind the removed one each move up a seat. Five fit again, so the offset returns
    // to 0.
    EXPECT_EQ(seats(), (std::vector<double>{10, 56, 102, 148, 194}));
    EXPECT_EQ(bar_->peopleListScrollView()->contentOffset().x, 0);
    EXPECT_EQ(bar_->confirmButton()->currentTitle(), "完成 (5)");
}

TEST_F(MutiAtSelectBarTest, RemovingPeople) {
    pick(1);
    // An unknown person and a null both give back nothing and leave the list as it is.
    EXPECT_FALSE(bar_->delItemInContainer(person(99)));
    EXPECT_FALSE(bar_->delItemInContainer(nullptr));
    EXPECT_EQ(bar_->personArray().size(), 1u);
    // A new object with the same ID finds the entry, so people are matched by ID and not by
    // pointer.
    auto entry = bar_->delItemInContainer(person(1));
    ASSERT_TRUE(entry);
    // Removal takes two calls, as picking does: the first finds and returns the entry, the second
    // is given it. The list and the button are checked after both.
    bar_->deleteAtPersonInList(entry);
    time_.advance(1);
    EXPECT_TRUE(bar_->personArray().empty());
    EXPECT_EQ(bar_->confirmButton()->currentTitle(), "完成 (0)");
    EXPECT_FALSE(bar_->confirmButton()->isEnabled());
}

TEST_F(MutiAtSelectBarTest, ConfirmHandsOverThePickedPeople) {
    pick(2);
    std::vector<std::string> ids;
    // The block receives the entries in the order they were picked, and the user is reached
    // through each entry.
    bar_->setSelectConfirmBlock([&](const auto& people) {
        for (const auto& entry : people)
            ids.push_back(entry->userItem()->uID.value_or(""));
    });
    bar_->confirmButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
}

// The group invitation's bar: its own background and button, and an empty
// seat that leaves room for four avatars.
TEST_F(MutiAtSelectBarTest, FriendsBarKeepsASeatForTheNextFriend) {
    auto friends = ZQCFriendsSelectionBar::create({0, 700, 320, 46});
    window_->addSubview(friends);
    EXPECT_EQ(friends->confirmButton()->frame(), (ui::Rect{242, 7, 68, 32}));
    EXPECT_FALSE(friends->confirmButton()->isEnabled());
    EXPECT_EQ(friends->mutiAtBgView()->alpha(), 0.85);
    EXPECT_EQ(friends->mutiAtBgView()->frame(), (ui::Rect{0, 0, 320, 46}));
    // Four from the start: unlike the other bar, this one has its placeholder in the row without
    // being asked.
    EXPECT_EQ(friends->countOfItemShowInBar(), 4u);
    EXPECT_EQ(friends->placeHolderHeaderView()->superview(), friends->peopleListScrollView());

    std::vector<std::shared_ptr<ZQCUserItem>> users;
    for (int i = 1; i <= 5; ++i) {
        users.push_back(person(i));
        // One call adds the friend here, but starting the slide is still left to the caller.
        friends->addFriendItem(users.back());
        friends->addScrollViewAnimationGo();
    }
    time_.advance(1);
    EXPECT_TRUE(friends->personArray().front()->roundStyleHeadView());
    // The free seat follows the fifth friend at 10 + 5 × 46 = 240 and ends at 276, past the 233 on
    // view, so the row slides by one step of 46.
    EXPECT_EQ(friends->placeHolderHeaderView()->frame().x(), 240);
    EXPECT_EQ(friends->peopleListScrollView()->contentOffset().x, 46);
    EXPECT_EQ(friends->confirmButton()->currentTitle(), "完成 (5)");
    EXPECT_TRUE(friends->confirmButton()->isEnabled());

    friends->deleteFriendItem(users[0]);
    // Nobody has this ID, so the call must change nothing: the four left are accounted for by the
    // first removal alone.
    friends->deleteFriendItem(person(42));
    time_.advance(1);
    EXPECT_EQ(friends->personArray().size(), 4u);
    // The free seat moves back with the row to 10 + 4 × 46 = 194. All fits again and the offset is
    // 0, with the former second friend now in the first seat.
    EXPECT_EQ(friends->placeHolderHeaderView()->frame().x(), 194);
    EXPECT_EQ(friends->peopleListScrollView()->contentOffset().x, 0);
    EXPECT_EQ(friends->personArray().front()->headerImageView()->frame().x(), 10);
}

} // namespace
