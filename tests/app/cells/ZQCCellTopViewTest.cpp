/*
 * Binds author items to the line at the top of a cell and reads back frames, images, texts and
 * hidden flags. The fixture resets the shared settings around each test and supplies fresh items,
 * medal lists and a 320 by 44 line. Positions run from left to right, from portrait through
 * decoration, name, badges and sex icon to medals, so one changed width moves what follows.
 * Several tests bind one view more than once, because a reused line must not show badges of the
 * author before.
 */
#include "app/cells/ZQCCellTopView.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCLevelIconView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ui::Rect;

struct AuthorTaps : ZQCCellTopViewDelegate {
    void clickUserPortrait(ZQCImageView&) override { log.push_back("portrait"); }
    void clickUserName() override { log.push_back("name"); }
    void clickMedal() override { log.push_back("medal"); }
    std::vector<std::string> log;
};

class CellTopViewTest : public zqtest::CellTest {
protected:
    // The settings object is shared by the whole process, hence the reset on both sides of a test.
    // The portrait host is set for every test; one of them takes it away, along with the profile,
    // to get the placeholder.
    CellTopViewTest() {
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost = "http://img.example.com/portrait/";
    }
    ~CellTopViewTest() override { ZQCSyncSettings::resetForTesting(); }

    static std::shared_ptr<ZQCPBTopViewItem> author(std::string name = "作者") {
        auto item = std::make_shared<ZQCPBTopViewItem>();
        item->nameShow = std::move(name);
        item->profile = "abc123";
        item->time = "3分钟前";
        return item;
    }
    static std::shared_ptr<base::Array> medals(int count) {
        auto list = base::Array::create();
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<ZQCIconInfo>();
            info->icon = "http://img.example.com/m" + std::to_string(i) + ".png";
            list->add(info);
        }
        return list;
    }
    static std::shared_ptr<ZQCCellTopView> line() { return ZQCCellTopView::create({0, 0, 320, 44}, true); }
};

TEST_F(CellTopViewTest, NameAndTimeFollowPortraitAndDecorations) {
    auto plain = line();
    plain->bindData(author(), 35);
    // The name is placed from this frame: with a 35 point portrait it starts at 15 + 35 + 6 = 56.
    EXPECT_EQ(plain->portraitImageView()->frame(), Rect(15, 15, 35, 35));
    EXPECT_EQ(plain->portraitImageView()->currentURL(), std::nullopt);
    // Fixed metrics: two 14 pt characters on a 15 pt label line.
    EXPECT_EQ(plain->nameLable()->frame(), Rect(56, 13, 28, 15));
    EXPECT_EQ(plain->nameBtn()->frame(), Rect(0, 0, 28, 15));
    EXPECT_EQ(plain->nameLable()->textColor(), ZQCResColor::contColorForKey("F"));
    EXPECT_EQ(plain->timeLable()->frame().origin, ui::Point(56, 13 + 15 + 6 + 3));

    auto decorated = line();
    auto item = author();
    item->zshowIcon = base::Array::create({"http://img.example.com/z.png"});
    decorated->bindData(item, 30);
    // The decoration takes 18 points in front of the name, which moves from 51 to 69. The time
    // does not move with it and starts under the decoration's left edge.
    EXPECT_EQ(decorated->nameLable()->frame().x(), 15 + 30 + 6 + 18);
    EXPECT_EQ(decorated->zshowIcon()->frame().maxX(), decorated->nameLable()->frame().x());
    EXPECT_EQ(decorated->nameLable()->textColor(), ZQCResColor::contColorForKey("H"));
    EXPECT_EQ(decorated->timeLable()->frame().x(), decorated->zshowIcon()->frame().x());
    // With a 30 point portrait the time sits at 13 + 15 + 6 = 34, and with a 35 point one it sits
    // 3 lower, at 37.
    EXPECT_EQ(decorated->timeLable()->frame().y(), 13 + 15 + 6);

    // Bound again, the line keeps its place: the time does not creep down.
    decorated->bindData(author(), 35);
    decorated->bindData(author(), 35);
    EXPECT_EQ(decorated->timeLable()->frame().y(), 13 + 15 + 6 + 3);
    EXPECT_EQ(decorated->nameLable()->frame().x(), 56);
}

TEST_F(CellTopViewTest, HiddenPortraitsMoveTheNameLeft) {
    ZQCSyncSettings::getInstance()->noticeConfig->titleShow = 1;
    auto hidden = ZQCCellTopView::create({0, 0, 320, 44});
    EXPECT_FALSE(hidden->isShowProfileImage());
    hidden->bindData(author(), 35);
    EXPECT_TRUE(hidden->portraitImageView()->isHidden());
    // The hidden portrait still anchors the name: its right edge is drawn in to 5, and the usual
    // gap of 6 then gives 11.
    EXPECT_EQ(hidden->portraitImageView()->frame().maxX(), 5);
    EXPECT_EQ(hidden->nameLable()->frame().x(), 11);
}

TEST_F(CellTopViewTest, ReusedLineNeverKeepsTheEarlierAuthor) {
    auto view = line();
    auto first = author("甲");
    first->isManager = "1";
    first->managerType = "manager";
    first->iUserGender = "1";
    view->bindData(first, 35);
    ASSERT_FALSE(view->forumManagerImageView()->isHidden());
    ASSERT_FALSE(view->userSexImageView()->isHidden());

    // No portrait host: the portrait shows its placeholder, and the rest of
    // the line is the new author's.
    ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost.reset();
    auto second = author("乙乙");
    second->profile.reset();
    second->time = "刚刚";
    view->bindData(second, 35);
    EXPECT_EQ(view->nameLable()->text(), "乙乙");
    EXPECT_EQ(view->timeLable()->text(), "刚刚");
    EXPECT_TRUE(view->forumManagerImageView()->isHidden());
    EXPECT_TRUE(view->userSexImageView()->isHidden());
    EXPECT_EQ(view->portraitImageView()->image(), view->portraitImageView()->getPlaceHolder());

    // A null item is ignored rather than clearing the line, so the last bound item stays.
    view->bindData(nullptr, 35);
    EXPECT_EQ(view->topItem(), second);
}

TEST_F(CellTopViewTest, ManagerLevelAndSexBadges) {
    auto manager = author();
    manager->isManager = "1";
    manager->managerType = "assist";
    manager->iUserLevel = "7";
    manager->iUserGender = "2";
    auto view = line();
    view->bindData(manager, 35);
    // Badges are placed from the name's right edge, whatever its width: 2 points to the first
    // badge, then 5 from that badge to the sex icon.
    const double nameRight = view->nameLable()->frame().maxX();
    EXPECT_FALSE(view->forumManagerImageView()->isHidden());
    EXPECT_EQ(view->forumManagerImageView()->image(), ZQCSkinImage::imageForKey("forum_manager_associate"));
    EXPECT_EQ(view->forumManagerImageView()->frame().x(), nameRight + 2);
    // The manager badge takes the level badge's place, so level 7 is set but not shown.
    EXPECT_TRUE(view->levelIconView()->isHidden());
    EXPECT_EQ(view->userSexImageView()->image(), ZQCSkinImage::imageForKey("icon_people_woman"));
    EXPECT_EQ(view->userSexImageView()->frame().x(), view->forumManagerImageView()->frame().maxX() + 5);

    auto levelZero = author();
    // Level "0" keeps the level view visible and in its place but gives it no picture, so the two
    // are checked separately.
    levelZero->iUserLevel = "0";
    levelZero->iUserGender = "2";
    auto girlMedal = std::make_shared<ZQCMedalItem>();
    // A medal with this icon name counts as the girl medal and hides the sex icon, which gender
    // "2" showed in the bind above.
    girlMedal->iconName = "meizhi_level";
    levelZero->userMedals = base::Array::create({girlMedal});
    view->bindData(levelZero, 35);
    EXPECT_FALSE(view->levelIconView()->isHidden());
    EXPECT_FALSE(view->levelIconView()->levelImage()->image());
    EXPECT_EQ(view->levelIconView()->frame().x(), view->nameLable()->frame().maxX() + 2);
    EXPECT_TRUE(ZQCCellTopView::authorHasGirlMedalWithItem(*levelZero));
    EXPECT_TRUE(view->userSexImageView()->isHidden());
    EXPECT_TRUE(view->forumManagerImageView()->isHidden());
}

TEST_F(CellTopViewTest, MedalRowPlacementAndRoom) {
    struct Case {
        const char* name;
        std::optional<std::string> gender, level, floor;
        bool floorOwner;
        double xFromName;  // from the name's right edge; NAN: from the sex icon
        double takenOff;
    };
    // The name ends at 56 + 28 = 84. The first case starts the row there and leaves 320 - 84 - 15
    // - 50 = 171 points of room. The level badge moves the start to 109, and on the first floor
    // nothing more is taken off, which leaves 320 - 109 - 15 = 196.
    const Case kCases[] = {
        {"no sex icon, no level, forum list", std::nullopt, std::nullopt, std::nullopt, false, 0, 50},
        {"level badge, first floor", std::nullopt, "3", "1", false, 25, 0},
        {"sex icon, floor owner elsewhere", "1", "3", "2", true, NAN, 78},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = author();
        item->iUserGender = c.gender;
        item->iUserLevel = c.level;
        item->iFloorNum = c.floor;
        item->isFloorOwner = c.floorOwner;
        item->userMedals = medals(2);
        auto view = line();
        view->bindData(item, 35);
        const auto& row = *view->medalBanner();
        EXPECT_FALSE(row.isHidden());
        // NAN selects the other way of finding x, 16 points from the sex icon's left edge. It
        // needs isnan, because NAN compares unequal even to itself.
        const float x = std::isnan(c.xFromName) ? static_cast<float>(view->userSexImageView()->frame().x() + 16)
                                                : static_cast<float>(view->nameLable()->frame().maxX() + c.xFromName);
        EXPECT_FLOAT_EQ(static_cast<float>(row.frame().x()), x);
        EXPECT_EQ(row.frame().y(), view->levelIconView()->frame().y());
        EXPECT_FLOAT_EQ(row.maxWidth(), 320 - x - 15 - static_cast<float>(c.takenOff));
    }

    auto without = author();
    auto view = line();
    view->bindData(without, 35);
    EXPECT_TRUE(view->medalBanner()->isHidden());
}

TEST_F(CellTopViewTest, TapsGoToTheDelegate) {
    auto view = line();
    auto taps = std::make_shared<AuthorTaps>();
    view->setDelegate(taps);
    auto item = author();
    item->userMedals = medals(1);
    view->bindData(item, 35);
    // The line now sits 100 points down, so 100 is added to each y taken from a frame inside it.
    // The portrait spans y 115 to 150, which the first tap at 130 hits.
    view->setFrame({0, 100, 320, 44});
    show(view);
    touches_.tap({30, 130});
    const auto name = view->nameLable()->frame();
    touches_.tap({name.midX(), 100 + name.midY()});
    const auto medal = view->medalBanner()->frame();
    touches_.tap({medal.x() + 10, 100 + medal.midY()});
    time_.runUntilIdle();
    EXPECT_EQ(taps->log, (std::vector<std::string>{"portrait", "name", "medal"}));
    EXPECT_EQ(ZQCCellTopView::cellTopViewHeight(item.get()), 44);
}

} // namespace
