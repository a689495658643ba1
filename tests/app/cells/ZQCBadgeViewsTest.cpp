/*
 * Binds records to the decoration row, the medal row, the level badge and the picture row, then
 * reads back frames, addresses and hidden flags. Much of it is about records a view can't use and
 * about binding the same view again, since old content must not linger except where a rule says
 * so. Most checks need no window; the tap test builds the application's controller tree and
 * watches the message bus. The fixture adds nothing to CellTest, whose resets keep cached pictures
 * and settings from passing between tests.
 */
#include "app/cells/ZQCLevelIconView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCMultipleImageView.h"
#include "app/cells/ZQCZShowIcon.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCIMUserShowInfo.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCMedalItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/application/TabBarController.h"
#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

class BadgeViewsTest : public zqtest::CellTest {};

std::shared_ptr<ZQCMedalItem> medalRecord(std::string url) {
    auto medal = std::make_shared<ZQCMedalItem>();
    medal->iconURL = std::move(url);
    return medal;
}

// The addresses run from medal0.png upwards, and a count of 0 gives an empty array, not null.
std::shared_ptr<base::Array> iconInfos(int count) {
    auto medals = base::Array::create();
    for (int i = 0; i < count; ++i) {
        auto info = std::make_shared<ZQCIconInfo>();
        info->icon = "http://img.example.com/medal" + std::to_string(i) + ".png";
        medals->add(info);
    }
    return medals;
}

// Left edges of the slots still shown, in slot order. The row hides slots it doesn't need and
// keeps them in its list, so the hidden flag has to be checked.
std::vector<double> visibleSlotXs(const ZQCMedalBannerView& row) {
    std::vector<double> xs;
    for (const auto& slot : row.multiViews())
        if (!slot->isHidden())
            xs.push_back(slot->frame().x());
    return xs;
}

TEST_F(BadgeViewsTest, DecorationRowSkipsOtherRecordsButCountsThemInItsWidth) {
    cachedPicture("http://img.example.com/a.png");
    auto row = ZQCZShowIcon::create({10, 0, 0, 16});
    auto show = std::make_shared<ZQCIMUserShowInfo>();
    show->icon = "http://img.example.com/c.png";
    auto records = base::Array::create({medalRecord("http://img.example.com/a.png"), 42,
                                        "http://img.example.com/b.png", show});
    // The number 42 gets no picture but still counts in the width: four records at 16 + 2 make 72,
    // while the three pictures close up at 0, 18 and 36.
    EXPECT_EQ(row->bindItem(records), 72);
    EXPECT_EQ(row->frame(), Rect(10, 0, 72, 16));
    ASSERT_EQ(row->subviews().size(), 3u);
    EXPECT_EQ(row->subviews()[0]->frame(), Rect(0, 0, 16, 16));
    EXPECT_EQ(row->subviews()[1]->frame(), Rect(18, 0, 16, 16));
    EXPECT_EQ(row->subviews()[2]->frame(), Rect(36, 0, 16, 16));
    auto first = std::dynamic_pointer_cast<ZQCImageView>(row->subviews()[0]);
    EXPECT_EQ(first->currentURL(), "http://img.example.com/a.png");
    // Compares pointers, so the row must hold the very array it was given.
    EXPECT_EQ(row->items(), records);

    // A reused row shows only the new records.
    EXPECT_EQ(row->bindItem(base::Array::create()), 0);
    EXPECT_TRUE(row->subviews().empty());
    // Null is treated like an empty array and leaves a row of no width.
    EXPECT_EQ(row->bindItem(nullptr), 0);
    EXPECT_EQ(row->frame().width(), 0);
}

TEST_F(BadgeViewsTest, TappedDecorationRowOpensTheMemberCentreOnTheMainStack) {
    // Registered before the tap. The recorder only notes the request and answers null, so the test
    // sees what was asked for without a member screen being opened.
    recordCommand(ZQCZShowIcon::kMemberCenterCommand);
    // The application's tree: a navigation controller around the tab bar,
    // with a screen of its own stack on top.
    auto tabBar = ui::TabBarController::create();
    auto mainNavigation = ui::NavigationController::create(tabBar);
    window_->setRootViewController(mainNavigation);
    time_.runUntilIdle();
    auto row = ZQCZShowIcon::create({20, 100, 0, 16});
    row->clickFrom("pb");
    row->bindItem(base::Array::create({"http://img.example.com/a.png"}));
    mainNavigation->view()->addSubview(row);
    window_->layoutIfNeeded();

    // The row starts at (20, 100) and its one picture is 16 by 16, so this point falls on it.
    touches_.tap({25, 108});
    time_.runUntilIdle();
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].cmd, 3000007);
    ASSERT_TRUE(sent_[0].config);
    // The request refers to the navigation controller weakly, so the test's own pointer keeps it
    // alive until here.
    EXPECT_EQ(sent_[0].config->navigationController.lock(), mainNavigation);
    EXPECT_EQ(row->source(), "pb");
}

TEST_F(BadgeViewsTest, LevelBadgeNamesAndKeepsOrEmptiesItsPicture) {
    EXPECT_EQ(ZQCLevelIconView::imageNameForLevel("7", 1), "icon_grade_lv7");
    EXPECT_EQ(ZQCLevelIconView::imageNameForLevel("18", 2), "icon_small_grade_lv18");

    struct Case {
        std::optional<std::string> level;
        int64_t type;
        // Kept means the old picture stays, Emptied that it is taken away, Shown that the level's
        // own picture replaces it.
        enum { Kept, Emptied, Shown } result;
    };
    // A level that is given but is no number from 1 to 18 clears the picture. A missing or empty
    // level, or a style other than 1 and 2, changes nothing: "19" in style 1 empties the badge,
    // "5" in style 3 leaves it.
    const Case kCases[] = {
        {"0", 1, Case::Emptied},   {"19", 1, Case::Emptied}, {"abc", 1, Case::Emptied},
        {"", 1, Case::Kept},       {std::nullopt, 1, Case::Kept}, {"5", 3, Case::Kept},
        {"18", 2, Case::Shown},    {"1", 1, Case::Shown},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.level.value_or("(none)") + " style " + std::to_string(c.type));
        auto badge = ZQCLevelIconView::create({0, 0, 30, 12});
        EXPECT_EQ(badge->levelImage()->frame(), Rect(0, 0, 30, 12));
        // Without a picture already in place, Kept and Emptied would look the same on a new badge.
        auto previous = ui::ImageLibrary::placeholder("previous", {30, 12});
        badge->levelImage()->setImage(previous);
        badge->setLevelId(c.level, c.type);
        switch (c.result) {
        case Case::Kept:
            EXPECT_EQ(badge->levelImage()->image(), previous);
            break;
        case Case::Emptied:
            EXPECT_FALSE(badge->levelImage()->image());
            break;
        case Case::Shown:
            EXPECT_NE(badge->levelImage()->image(), previous);
            EXPECT_EQ(badge->levelImage()->image(), ZQCLevelIconView::imageForLevel(c.level, c.type));
            break;
        }
    }
}

TEST_F(BadgeViewsTest, MedalRowShowsItsSlotsAndTrimsThemToTheMaximumWidth) {
    struct Case {
        const char* name;
        int64_t layout;
        int medals;
        std::optional<float> maxWidth;
        std::vector<double> xs;
        double width;
    };
    // Slots are 15 wide and start at 5, 25 and 45, so their right edges are 20, 40 and 60. A slot
    // stays if its edge is at or below the limit: 50 keeps two and gives width 40, exactly 40
    // keeps two as well, and 15 keeps none.
    const Case kCases[] = {
        {"five medals in three slots", 1, 5, std::nullopt, {5, 25, 45}, 60},
        {"trimmed to 50", 1, 5, 50.f, {5, 25}, 40},
        {"right edge exactly at the limit", 1, 3, 40.f, {5, 25}, 40},
        {"nothing fits", 1, 5, 15.f, {}, 0},
        {"fewer medals than slots", 2, 2, std::nullopt, {5, 25}, 40},
        {"unknown layout", 9, 4, std::nullopt, {}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto row = ZQCMedalBannerView::createWithMedalLayout(c.layout);
        // With no limit set, the row uses the screen's width. The limit is given before binding
        // because the slots are read straight after it.
        if (c.maxWidth)
            row->setMaxWidth(*c.maxWidth);
        row->bindMedals(iconInfos(c.medals));
        EXPECT_EQ(visibleSlotXs(*row), c.xs);
        EXPECT_EQ(row->frame().width(), c.width);
        EXPECT_EQ(row->frame().height(), c.layout == 9 ? 0 : 15);
        // The row itself stays shown even when every medal was trimmed.
        EXPECT_FALSE(row->isHidden());
        EXPECT_TRUE(row->isUserInteractionEnabled());
    }
}

TEST_F(BadgeViewsTest, MedalRowReboundWithFewerOrNoMedals) {
    auto row = ZQCMedalBannerView::createWithMedalLayout(2);
    EXPECT_EQ(row->multiViews().size(), 9u);
    // Before binding, the width is nine slots of 15 without gaps, which is 135. Binding replaces
    // it with 20 for each slot shown.
    EXPECT_EQ(row->frame(), Rect(0, 0, 135, 15));
    EXPECT_EQ(row->maxWidth(), ZQCScreenWidth());
    ASSERT_TRUE(row->multiViews()[1]->getPlaceHolder());
    // Compares the bitmaps, as the two image objects need not be the same one.
    EXPECT_EQ(row->multiViews()[1]->getPlaceHolder()->bitmap(), ZQCSkinImage::imageForKey("image_m_not")->bitmap());

    row->bindMedals(iconInfos(4));
    EXPECT_EQ(visibleSlotXs(*row).size(), 4u);
    // A record of another kind leaves its slot as it was.
    auto mixed = iconInfos(1);
    mixed->add("not a medal");
    row->bindMedals(mixed);
    // The second slot was shown by the four medals before, and the string in its place doesn't
    // hide it. So two slots remain and the width is 40, not 20.
    EXPECT_EQ(visibleSlotXs(*row), (std::vector<double>{5, 25}));
    EXPECT_EQ(row->frame().width(), 40);

    row->bindMedals(base::Array::create());
    // With no medals at all the whole row hides and stops taking touches, unlike a row whose
    // medals were all trimmed away, which stays shown.
    EXPECT_TRUE(row->isHidden());
    EXPECT_FALSE(row->isUserInteractionEnabled());
    row->bindMedals(nullptr);
    EXPECT_TRUE(row->isHidden());
}

TEST_F(BadgeViewsTest, PictureRowPlacesPicturesBySize) {
    cachedPicture("http://img.example.com/p0.jpg");
    auto pictures = base::Array::create({base::Dictionary::create({{"pic", "http://img.example.com/p0.jpg"}}),
                                         base::Dictionary::create({{"pic", 7}}), "not a dictionary"});
    auto large = ZQCMultipleImageView::create({55, 0, 304, 122});
    large->bindImageArray(pictures, 0);
    // A number as address and a record that is no dictionary still take up a place, so later
    // pictures don't move.
    ASSERT_EQ(large->subviews().size(), 3u);
    // Size 0 gives 93 by 139 every 96 points, even though the view is only 122 high. Size 1 gives
    // 82 by 122 every 85 points.
    EXPECT_EQ(large->subviews()[0]->frame(), Rect(0, 0, 93, 139));
    EXPECT_EQ(large->subviews()[2]->frame(), Rect(192, 0, 93, 139));
    EXPECT_EQ(std::dynamic_pointer_cast<ZQCImageView>(large->subviews()[0])->currentURL(),
              "http://img.example.com/p0.jpg");

    auto small = ZQCMultipleImageView::create({55, 0, 304, 122});
    small->bindImageArray(pictures, 1);
    ASSERT_EQ(small->subviews().size(), 3u);
    EXPECT_EQ(small->subviews()[1]->frame(), Rect(85, 0, 82, 122));

    auto other = ZQCMultipleImageView::create({55, 0, 304, 122});
    other->bindImageArray(pictures, 2);
    // A null array must leave no picture behind, whatever the binding before it placed.
    other->bindImageArray(nullptr, 0);
    EXPECT_TRUE(other->subviews().empty());
}

} // namespace
