// The photo wall's slots and heights, and how accepted changes move them.
#include "app/groups/ZQCGroupDetailPhotoWall.h"

#include "app/uifoundation/ScreenTestSupport.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/WidgetTestPictures.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace photowalltest {

std::vector<std::string> smallPictures(int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i)
        urls.push_back("http://pic.example.com/150/g" + std::to_string(i) + ".jpg");
    return urls;
}

// Makes walls directly, without a page, and records each height they announce. Listening starts
// when the fixture is built, so a test sees the announcements of its whole run in order.
class PhotoWallTest : public zqtest::ScreenTest {
protected:
    // The frame starts with height 0; the wall works out its own height from the photos and the
    // role when they are shown.
    std::shared_ptr<ZQCGroupDetailPhotoWall> wall(int photos, bool manager) {
        auto made = ZQCGroupDetailPhotoWall::create({0, 0, double(getZQCWindowWidth()), 0});
        made->showPhotos(smallPictures(photos), manager);
        return made;
    }
    std::vector<double> heightsPosted() const { return heights_; }

    std::vector<double> heights_;
    // The callback appends to heights_, so that member is declared first: it exists before the
    // observer is added and is destroyed after the token.
    std::shared_ptr<base::ObserverToken> token_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCGroupDetailPhotoWall::kUpdatePhotoWallNotification, nullptr,
        [this](const base::Notification& note) { heights_.push_back(note.userInfo()->get("height").doubleValue()); });
};

TEST_F(PhotoWallTest, SlotsAndHeightsByPhotosAndRole) {
    struct Case {
        int photos;
        bool manager;
        double height;
        bool addTile;
        const char* hint; // null: no hint line
    };
    // One row gives 107, a second row adds 81 and a manager's hint line adds 20. Four photos with
    // the add tile need five slots, so 107 + 81 + 20 = 208, while a visitor's four stay at 107.
    // Eight photos fill the wall and leave no place for the add tile.
    const Case kCases[] = {
        {0, true, 127, true, "点击+号添加照片"}, {4, true, 208, true, "长按可编辑图片"},
        {4, false, 107, false, nullptr},         {8, true, 208, false, "长按可编辑图片"},
        {3, false, 107, false, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.photos) + (c.manager ? " manager" : " visitor"));
        auto shown = wall(c.photos, c.manager);
        EXPECT_EQ(shown->cellHeight(), c.height);
        EXPECT_EQ(shown->viewWithTag(ZQCGroupDetailPhotoWall::kAddTileTag) != nullptr, c.addTile);
        auto hint = std::dynamic_pointer_cast<ui::Label>(shown->viewWithTag(ZQCGroupDetailPhotoWall::kHintTag));
        EXPECT_EQ(hint != nullptr, c.hint != nullptr);
        if (hint) {
            EXPECT_EQ(hint->text(), c.hint);
        }
        // Slot 4 starts the second row.
        if (c.photos + (c.manager ? 1 : 0) > 4) {
            EXPECT_EQ(shown->rects()[4].minY(), 89);
            EXPECT_EQ(shown->rects()[4].minX(), shown->rects()[0].minX());
        }
    }
}

// Three photos and the add tile fill one row. The addition, kind 1 at slot 3, pushes the add tile
// to slot 4 and so into a second row; the deletion, kind 2 at slot 1, brings it back to slot 3.
TEST_F(PhotoWallTest, AnAdditionPastFourSlotsGrowsAtOnceAndADeletionShrinksOnceTheTilesMoved) {
    auto shown = wall(3, true);
    auto picture = zqtest::bandedPicture(150, 150, 0x4FA3E0);
    shown->changePhoto(picture, 1, 3);
    EXPECT_EQ(heightsPosted(), (std::vector<double>{211}));
    ASSERT_TRUE(shown->viewWithTag(103));
    EXPECT_EQ(shown->rects().size(), 5u);
    // The tiles move in an animation on virtual time, so frames are compared after the clock has
    // gone on.
    time_.advance(1);
    EXPECT_EQ(shown->viewWithTag(ZQCGroupDetailPhotoWall::kAddTileTag)->frame(), shown->rects()[4]);

    shown->changePhoto(nullptr, 2, 1);
    // Still one height: the shrinking is announced after the move, as the room of the second row
    // is needed until the tiles have left it.
    EXPECT_EQ(heightsPosted().size(), 1u);
    time_.advance(1);
    EXPECT_EQ(heightsPosted(), (std::vector<double>{211, 130}));
    // The later tiles moved up one slot each, the add tile behind them.
    EXPECT_EQ(shown->viewWithTag(101)->frame(), shown->rects()[1]);
    EXPECT_EQ(shown->viewWithTag(102)->frame(), shown->rects()[2]);
    EXPECT_FALSE(shown->viewWithTag(103));
    EXPECT_EQ(shown->viewWithTag(ZQCGroupDetailPhotoWall::kAddTileTag)->frame(), shown->rects()[3]);
}

TEST_F(PhotoWallTest, TheEighthPictureHidesTheAddTileAndTheHeadSwapTradesPlaces) {
    auto shown = wall(7, true);
    shown->changePhoto(zqtest::bandedPicture(150, 150, 0x4FA3E0), 1, 7);
    time_.advance(1);
    // When a change fills the wall the tile stays in place and is hidden, whereas a wall first
    // shown with eight photos has none at all.
    EXPECT_TRUE(shown->viewWithTag(ZQCGroupDetailPhotoWall::kAddTileTag)->isHidden());

    // The views are held by pointer before the swap because the tags change hands with the places:
    // afterwards tag 100 finds the view that used to be 103.
    const auto head = shown->viewWithTag(100);
    const auto third = shown->viewWithTag(103);
    shown->updateGroupTitleImage(3);
    time_.advance(1);
    EXPECT_EQ(shown->viewWithTag(100), third);
    EXPECT_EQ(shown->viewWithTag(103), head);
    EXPECT_EQ(third->frame(), shown->rects()[0]);
    EXPECT_EQ(head->frame(), shown->rects()[3]);
}

} // namespace photowalltest
