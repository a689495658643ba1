/*
 * Binds server values to the forum toast views and checks the texts, visibility and frames that
 * result. Each test creates a view, calls bindData and, where frames of rows matter, forces a
 * layout before reading them. The fixture installs a fixed text engine, so label widths do not
 * depend on installed fonts. Many expected positions are computed from the neighbouring labels'
 * own frames, which ties the checks to the spacing rules and not to particular text widths.
 */
#include "app/widgets/ZQCFrsExperienceNumberView.h"
#include "app/widgets/ZQCFrsExperienceProgressView.h"
#include "app/widgets/ZQCFrsToastValues.h"
#include "app/widgets/ZQCFrsLikeToastView.h"
#include "app/widgets/ZQCFrsToastView.h"
#include "app/widgets/ZQCFrsUpToastView.h"
#include "app/widgets/ZQCSendThreadToastView.h"
#include "mxp/ui/controls/MXPProgressView.h"
#include "platform/ui/TextEngineScope.h"
#include "support/TestValues.h"

#include "app/support/AppTestHome.h"
#include "app/themes/ZQCSkinImage.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zqtest::dict;

// Members are destroyed in reverse order, so the text engine scope ends before the home it was set
// up after.
class ForumToastViewsTest : public ::testing::Test {
protected:
    zqtest::AppTestHome home_;
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
};

TEST_F(ForumToastViewsTest, SignInOfAForumNotLikedShowsOnlyTheRankLineCentred) {
    auto view = ZQCFrsToastView::create({0, 0, 140, 100});
    view->bindData(
        dict({{"range", "12"}, {"is_like", "0"}, {"score", "8"}, {"cur_score", "95"}, {"levelup_score", "100"}}));
    view->layoutIfNeeded();
    // The score would be enough, since 95 + 8 = 103 passes 100; it is is_like being "0" that keeps
    // the level-up flag off and the experience views hidden.
    EXPECT_FALSE(view->isUp()) << "experience counts only in a liked forum";
    EXPECT_TRUE(view->experienceProgressView()->isHidden());
    EXPECT_TRUE(view->experienceNumberView()->isHidden());
    auto first = view->level1Label()->frame();
    auto rank = view->levelLabel()->frame();
    auto last = view->level2Label()->frame();
    EXPECT_EQ(view->levelLabel()->text(), "12");
    EXPECT_EQ(rank.x(), first.maxX()) << "the three labels follow without gaps";
    EXPECT_EQ(last.x(), rank.maxX());
    // The three labels are centred as one row: half of what the 140 point width leaves over is the
    // left margin.
    EXPECT_DOUBLE_EQ(first.x(), (140 - (last.maxX() - first.x())) / 2);
    EXPECT_DOUBLE_EQ(first.midY(), 50);
    EXPECT_EQ(rank.y(), first.y());
    EXPECT_EQ(last.y(), first.y());
}

TEST_F(ForumToastViewsTest, SignInOfALikedForumStacksTheExperienceUnderTheRank) {
    auto view = ZQCFrsToastView::create({0, 0, 140, 100});
    view->bindData(dict({{"range", "3"},
                         {"is_like", "1"},
                         {"score", "8"},
                         {"cur_score", "95"},
                         {"levelup_score", "100"},
                         {"levelup_score_afterAddScore", "200"}}));
    view->layoutIfNeeded();
    EXPECT_TRUE(view->isUp()) << "8 + 95 reaches 100";
    auto bar = view->experienceProgressView();
    auto numbers = view->experienceNumberView();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(view->level1Label()->frame().y(), ZQCFrsToastView::kLikedRowTop);
    EXPECT_EQ(bar->frame().y(), view->level1Label()->frame().maxY() + 12);
    EXPECT_DOUBLE_EQ(bar->frame().midX(), 70);
    EXPECT_EQ(numbers->frame().y(), bar->frame().maxY() + 12);
    EXPECT_DOUBLE_EQ(numbers->frame().midX(), 70);
    // The bar measures against the target that applies after the score is added, 200, and not the
    // old mark of 100: (95 + 8) / 200 = 0.515.
    EXPECT_DOUBLE_EQ(bar->progressView()->progress(), 103.0 / 200);
    EXPECT_EQ(bar->upExperienceLabel()->text(), "+8");
    // The width is the sum of the prefix, a 60 point bar, the "+8" label and 14 points of spacing.
    EXPECT_EQ(bar->frame().width(), bar->experiencePrefixLabel()->frame().width() + 60 + bar->upExperienceLabel()->frame().width() + 14);
    EXPECT_EQ(numbers->currentValueLabel()->text(), "103");
    EXPECT_EQ(numbers->totoalValueLabel()->text(), "/200");

    // Content that is not a dictionary leaves the view as it was.
    view->bindData(base::Value("3"));
    EXPECT_TRUE(view->isUp());
    EXPECT_EQ(view->levelLabel()->text(), "3");
}

TEST_F(ForumToastViewsTest, ExperienceNumbersAndBarAtTheirLimits) {
    auto numbers = ZQCFrsExperienceNumberView::create();
    // 210 is past the target of 200, so the total is hidden and the view's width must leave it out
    // too.
    numbers->setCurrentValue(210, 200);
    EXPECT_TRUE(numbers->totoalValueLabel()->isHidden()) << "past the mark only the experience shows";
    EXPECT_EQ(numbers->frame().width(),
              numbers->expLabel()->frame().width() + numbers->currentValueLabel()->frame().width() + 7);

    auto bar = ZQCFrsExperienceProgressView::create();
    bar->bindData(dict({{"score", "5"}, {"cur_score", "10"}, {"levelup_score_afterAddScore", "0"}}));
    EXPECT_EQ(bar->progressView()->progress(), 1) << "no target divides nothing: the bar is full";
    // 510 / 20 would be 25.5; the progress is held at 1.
    bar->bindData(dict({{"score", "500"}, {"cur_score", "10"}, {"levelup_score_afterAddScore", "20"}}));
    EXPECT_EQ(bar->progressView()->progress(), 1);
}

TEST_F(ForumToastViewsTest, LevelBadgesExistForLevelsZeroToSeventeen) {
    struct Case {
        base::Value level;
        const char* key;
    };
    // Badge numbers run one ahead of levels, so level 0 takes grade1 and 17 takes grade18.
    // Integers work like numeric strings, text that is no number counts as level 0, and levels
    // below 0 or above 17 get no picture.
    const Case cases[] = {
        {"0", "icon_tips_grade1"}, {"17", "icon_tips_grade18"}, {int64_t{5}, "icon_tips_grade6"}, {"18", nullptr},
        {"-1", nullptr},           {"lv", "icon_tips_grade1"},
    };
    for (const auto& c : cases) {
        auto view = ZQCFrsUpToastView::create({0, 0, 140, 100});
        view->bindData(dict({{"level", c.level}}));
        auto shown = view->levelImageView()->image();
        if (!c.key) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        SCOPED_TRACE(c.key);
        auto badge = ZQCSkinImage::imageForKey(c.key);
        EXPECT_EQ(shown, badge);
        EXPECT_EQ(view->levelImageView()->frame().size, badge->size());
        EXPECT_EQ(view->levelImageView()->center(), (ui::Point{70, 50}));
    }
}

TEST_F(ForumToastViewsTest, LikeToastShowsTheTitleEarned) {
    auto view = ZQCFrsLikeToastView::create();
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 146, 101));
    view->bindData("铁杆吧友");
    EXPECT_EQ(view->titleLabel()->text(), "铁杆吧友");
    EXPECT_EQ(view->hintLabel()->text(), "获得头衔：");
}

TEST_F(ForumToastViewsTest, ThreadSentLinesFromTheServersAnswer) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> info;
        const char* headline;
        bool experience;
        const char* value;
    };
    // The experience line needs both pre_msg and color_msg as strings; otherwise it is hidden
    // whole. The headline falls back to its default when msg is absent, empty or not a string,
    // independently of that line. The value 123456 is cut to "99999+".
    const Case cases[] = {
        {"nothing sent", dict({}), "发贴成功！", false, nullptr},
        {"no pre_msg", dict({{"msg", ""}, {"color_msg", "5"}}), "发贴成功！", false, nullptr},
        {"not strings", dict({{"msg", int64_t{3}}, {"pre_msg", int64_t{1}}, {"color_msg", "5"}}), "发贴成功！", false,
         nullptr},
        {"experience", dict({{"msg", "回复成功"}, {"pre_msg", "经验"}, {"color_msg", "+5"}}), "回复成功", true, "+5"},
        {"large value", dict({{"pre_msg", "经验"}, {"color_msg", "123456"}}), "发贴成功！", true, "99999+"},
    };
    auto view = ZQCSendThreadToastView::create({0, 0, 140, 101});
    // One view bound in turn: each layout stands on its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->bindData(c.info);
        view->layoutIfNeeded();
        EXPECT_EQ(view->level1Label()->text(), c.headline);
        EXPECT_DOUBLE_EQ(view->level1Label()->center().x, 70);
        EXPECT_EQ(view->levelLabel()->isHidden(), !c.experience);
        EXPECT_EQ(view->level2Label()->isHidden(), !c.experience);
        if (!c.experience) {
            // Without the second line the picture sits 5 points lower, at 35 and not 30, and the
            // headline has a fixed top of 60.
            EXPECT_EQ(view->level1Label()->frame().y(), 60);
            EXPECT_EQ(view->imageView()->center().y, 35);
            continue;
        }
        EXPECT_EQ(view->imageView()->center().y, 30);
        EXPECT_EQ(view->level2Label()->text(), c.value);
        auto pre = view->levelLabel()->frame();
        auto value = view->level2Label()->frame();
        EXPECT_EQ(value.x(), pre.maxX() + 6);
        // The prefix and the value are centred as a pair with the 6 point gap counted in.
        EXPECT_DOUBLE_EQ(pre.x(), (140 - pre.width() - value.width() - 6) / 2);
        EXPECT_DOUBLE_EQ(pre.midY(), 80);
        EXPECT_DOUBLE_EQ(value.midY(), 80);
    }
}

TEST_F(ForumToastViewsTest, ThreadSentLineTooWideShrinksBothPartsAlike) {
    auto view = ZQCSendThreadToastView::create({0, 0, 140, 101});
    // Fixed metrics, bold 12: fifteen CJK characters are 180 points, "+5" 12.
    view->bindData(dict({{"pre_msg", "本次发贴获得的经验值加成奖励是"}, {"color_msg", "+5"}}));
    view->layoutIfNeeded();
    // The texts want 180 + 12 = 192 points but have 140, so each is scaled by 140 / 192, to 131.25
    // and 8.75.
    EXPECT_DOUBLE_EQ(view->levelLabel()->frame().width(), 180.0 * 140 / 192);
    EXPECT_DOUBLE_EQ(view->level2Label()->frame().width(), 12.0 * 140 / 192);
    // The scaled widths fill all 140 points and the 6 point gap comes on top: (140 - 146) / 2 =
    // -3, so the pair overhangs by 3 on each side.
    EXPECT_DOUBLE_EQ(view->levelLabel()->frame().x(), -3) << "the pair with its gap, centred";
}

} // namespace
