/*
 * Checks the level view, the page change button and the lookup of level pictures. Binding a record
 * to the level view sets its name, its progress bar and its speed icon; the bar's share is the
 * current score over the score for the next level, held between 0 and 1. A level-up record plays
 * out over time, which the test moves forward itself.
 */
#include "app/cells/CellTestSupport.h"
#include "app/support/PictureMatch.h"

#include "app/forumheader/ZQCFrsLevelIcon.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsViewPageChangeButton.h"

#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/controls/MXPProgressView.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class FrsLevelViewTest : public zqtest::CellTest {};

TEST_F(FrsLevelViewTest, BarAndSpeedIcon) {
    struct Case {
        const char* name;
        base::Value accelerate;
        const char* icon;
    };
    const Case kCases[] = {
        {"text 1", base::Value(std::string("1")), "icon_speed_orange"},
        {"text 0", base::Value(std::string("0")), "icon_speed_gray"},
        {"missing", base::Value(), "icon_speed_gray"},
        {"other text", base::Value(std::string("yes")), "icon_speed_gray"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = ZQCFrsLevelView::create({0, 0, 100, 30});
        // The two scores differ in type on purpose of coverage: the current one is text, the next
        // one a number, and 150 over 200 must still give 0.75.
        auto record = base::Dictionary::create(
            {{"level_id", "4"}, {"level_name", "知名人士"}, {"cur_score", "150"}, {"levelup_score", 200}});
        // An empty value leaves the key out of the record, so this row tests absence and not an
        // empty text.
        if (c.accelerate)
            record->set("can_use_accelerate", c.accelerate);
        view->bindData(base::Value(record));
        EXPECT_EQ(view->levelName()->text(), "知名人士");
        EXPECT_DOUBLE_EQ(view->levelProgress()->progress(), 0.75);
        EXPECT_TRUE(zqtest::samePicture(view->speedIcon()->image(), ZQCSkinImage::imageForKey(c.icon)));
    }
    auto view = ZQCFrsLevelView::create({0, 0, 100, 30});
    view->bindData(base::Value(std::string("not a record")));
    EXPECT_FALSE(view->dataInfo());
    // With no score for the next level there is nothing to divide by, and the bar stays empty.
    view->bindData(base::Value(base::Dictionary::create({{"cur_score", "10"}})));
    EXPECT_EQ(view->levelProgress()->progress(), 0);
    // Scores out of the bar's range stop at its ends.
    struct Range {
        const char* current;
        const char* next;
        double share;
    };
    // Scores beyond a float's range are still shares; past a double's they
    // count as none.
    for (const auto& r :
         {Range{"-20", "100", 0}, Range{"300", "200", 1}, Range{"5", "-1", 0}, Range{"1e39", "4e39", 0.25},
          Range{"3e39", "1e39", 1}, Range{"1e400", "100", 0}, Range{"50", "1e400", 0}, Range{"1e400", "1e400", 0}}) {
        SCOPED_TRACE(std::string(r.current) + "/" + r.next);
        // 300 over 200 would be 1.5 and stops at 1, while a negative score on either side gives 0.
        // A float ends near 3.4e38, yet 1e39 over 4e39 must still be 0.25, so the division has to
        // be done in double. 1e400 does not fit a double either, and gives 0 even when both sides
        // are equal.
        EXPECT_EQ(ZQCFrsLevelView::progressOf(
                      *base::Dictionary::create({{"cur_score", r.current}, {"levelup_score", r.next}})),
                  r.share);
    }
}

// A record marked as updated first shows a full bar, whatever its scores say. After the reset
// delay the bar settles at the real share, 20 over 400, or 0.05.
TEST_F(FrsLevelViewTest, LevelUpFillsEmptiesAndFillsAgain) {
    auto view = ZQCFrsLevelView::create({0, 0, 100, 30});
    view->bindData(base::Value(
        base::Dictionary::create({{"isUpdated", "updated"}, {"cur_score", "20"}, {"levelup_score", "400"}})));
    EXPECT_EQ(view->levelProgress()->progress(), 1);
    time_.advance(ZQCFrsLevelView::kUpdatedResetDelay);
    EXPECT_NEAR(view->levelProgress()->progress(), 0.05, 1e-6);
}

TEST_F(FrsLevelViewTest, PageChangeButtonLoading) {
    auto button = ZQCFrsViewPageChangeButton::create({0, 0, 768, 40});
    button->startAnimation();
    const auto spinner = button->indicatorView();
    ASSERT_TRUE(spinner);
    // Starting twice must reuse the spinner, not stack a second one on the button.
    button->startAnimation();
    EXPECT_EQ(button->indicatorView(), spinner);
    EXPECT_EQ(button->currentTitle(), "正在加载... ");
    EXPECT_TRUE(spinner->isAnimating());
    // The spinner sits 10 points right of the middle of the 768 by 40 button, at 394 and 20.
    EXPECT_EQ(spinner->center(), (ui::Point{768 / 2 + 10, 20}));
    button->stopAnimation();
    EXPECT_FALSE(spinner->isAnimating());
    // Stopping ends the spinner only; the loading title remains until something else sets it.
    EXPECT_EQ(button->currentTitle(), "正在加载... ");
}

// Level pictures are named from the level as a whole number, never from the
// server's text; a skin key that could reach into folders names nothing.
TEST_F(FrsLevelViewTest, LevelPicturesAreNamedOnlyFromWholeNumbers) {
    struct Case {
        const char* name;
        // Optional, so that a missing level and an empty one are separate inputs; both give no
        // picture.
        std::optional<std::string> level;
        const char* picture;
    };
    const Case kCases[] = {
        {"a level", "5", "icon_grade_lv5"},
        {"leading zero", "07", "icon_grade_lv7"},
        {"a path", "5/../../x", nullptr},
        {"a sign", "-1", nullptr},
        {"spaces", " 5", nullptr},
        {"words", "lv5", nullptr},
        {"empty", "", nullptr},
        {"missing", std::nullopt, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto icon = ZQCFrsLevelIcon::gradeIcon(c.level);
        if (!c.picture) {
            EXPECT_FALSE(icon);
            continue;
        }
        EXPECT_TRUE(zqtest::samePicture(icon, ZQCSkinImage::imageForKey(c.picture)));
    }
    for (const char* key : {"icon_grade_lv5/../x", "..", "a\\b", "/icon_sign"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ZQCSkinImage::imageForKey(key));
    }
}

} // namespace
