/*
 * Checks the small views that sit inside list cells: the place line, the activity badge, the
 * experience views, and the like and reply counts. Tests bind data to a view, then read back its
 * texts, colours and frames. The fonts have fixed metrics, so expected widths can be worked out by
 * hand from the number of characters plus gaps and padding. Activity states are tested around the
 * virtual clock's current second, which makes their limits exact. Several tests bind the same view
 * again, to show what a new binding replaces and what it keeps.
 */
#include "app/cells/ZQCActivityInfoView.h"
#include "app/widgets/ZQCFrsExperienceNumberView.h"
#include "app/widgets/ZQCFrsExperienceProgressView.h"
#include "app/cells/ZQCFrsExperienceView.h"
#include "app/cells/ZQCFrsFavorView.h"
#include "app/cells/ZQCFrsReplyView.h"
#include "app/cells/ZQCLBSLocationView.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCActivityItem.h"
#include "app/themes/ZQCResColor.h"
#include "mxp/ui/controls/MXPProgressView.h"

#include "platform/base/Clock.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

class SmallCellViewsTest : public zqtest::CellTest {
protected:
    // Seconds since 1970 of the virtual clock.
    int64_t now() const { return static_cast<int64_t>(base::Clock::current().unixTime()); }
};

// The times are strings of Unix seconds, and the tests pass empty ones for an activity without
// times.
std::shared_ptr<ZQCActivityItem> activityRecord(std::string status, std::string begin, std::string end) {
    auto item = std::make_shared<ZQCActivityItem>();
    item->status = std::move(status);
    item->beginTime = std::move(begin);
    item->endTime = std::move(end);
    return item;
}

TEST_F(SmallCellViewsTest, PlaceLineByIconType) {
    for (int64_t type : {-1, 0, 1})
        EXPECT_EQ(ZQCLBSLocationView::calHeight(type), 15);

    auto line = ZQCLBSLocationView::create({0, 0, 200, 15});
    // The pin's right edge is measured rather than assumed, and the positions below are worked out
    // from it. Were it 0, those checks could not tell a pin from no pin.
    const double pinRight = line->locationIconView()->frame().maxX();
    ASSERT_GT(pinRight, 0);
    // Fixed metrics: 12 pt CJK characters.
    line->setLocationText("北京", 1);
    EXPECT_FALSE(line->locationIconView()->isHidden());
    // Two characters of 12 points make 24, and the button adds 5 more. It starts 5 points after
    // the pin.
    EXPECT_EQ(line->locationButton()->frame(), Rect(pinRight + 5, 0, 24 + 5, 15));
    EXPECT_EQ(line->locationButton()->titleColorForState(ui::ControlState::Normal),
              ZQCResColor::linkTipColorForKey("C"));
    EXPECT_EQ(line->calHeight(), 15);

    // Type -1 drops the pin, so the text moves to the left edge and takes the content colour
    // instead of the link colour.
    line->setLocationText(" | 北京", -1);
    EXPECT_TRUE(line->locationIconView()->isHidden());
    EXPECT_EQ(line->locationButton()->frame().x(), 0);
    EXPECT_EQ(line->locationButton()->titleColorForState(ui::ControlState::Normal), ZQCResColor::contColorForKey("D"));

    // A name wider than the room is cut to the room.
    line->setLocationText(std::string(60, 'a'), 0);
    // The room is what remains of the 200 points after the pin and its gap. A pin ending at 10,
    // for example, would leave 185.
    EXPECT_EQ(line->locationButton()->frame().width(), 200 - (pinRight + 5));
    EXPECT_EQ(line->locationButton()->titleLabel()->lineBreakMode(), ui::LineBreakMode::TruncateMiddle);
}

TEST_F(SmallCellViewsTest, PlaceTapRunsTheBlock) {
    auto line = ZQCLBSLocationView::create({0, 100, 200, 15});
    int taps = 0;
    line->setLocationViewBlock([&] { ++taps; });
    line->setLocationText("北京", 1);
    // The view has to be on screen before the tap, since the touch is aimed at a point and not at
    // the button object.
    show(line);
    // The line starts at y 100 and is 15 high, so 107 is close to its middle. The button's x can
    // be used as it is because the line starts at x 0.
    touches_.tap({line->locationButton()->frame().midX(), 107});
    time_.runUntilIdle();
    EXPECT_EQ(taps, 1);
}

TEST_F(SmallCellViewsTest, ActivityStateByTime) {
    const int64_t t = now();
    struct Case {
        const char* name;
        // Styles 0 and 1 are lotteries, 2 and 3 photo shows. The odd ones show a state worked out
        // from the record, the even ones just the kind.
        uint64_t style;
        std::shared_ptr<ZQCActivityItem> item;
        const char* text;
    };
    // The begin second already counts as running and the end second as over, so an activity runs
    // from its begin time up to, but not including, its end time. Status "0" closes it before the
    // times are looked at, while "1" and "2" both let the times decide. Styles 0 and 2 ignore the
    // record, so a closed lottery still shows its plain name and a null record is accepted.
    const Case kCases[] = {
        {"lottery not begun", 1, activityRecord("1", std::to_string(t + 10), std::to_string(t + 100)), "抽奖未开始"},
        {"lottery running", 1, activityRecord("2", std::to_string(t), std::to_string(t + 100)), "抽奖进行中"},
        {"exactly at the end", 1, activityRecord("1", std::to_string(t - 100), std::to_string(t)), "抽奖已结束"},
        {"photo show over", 3, activityRecord("1", std::to_string(t - 100), std::to_string(t - 1)), "晒图已结束"},
        {"closed whatever the times", 1, activityRecord("0", std::to_string(t + 10), std::to_string(t + 100)),
         "活动已关闭"},
        // Times past 2038 read as 64-bit numbers.
        {"far future", 3, activityRecord("1", "4102444800", "4102531200"), "晒图未开始"},
        {"plain lottery", 0, activityRecord("0", "", ""), "抽奖活动"},
        {"plain photo show", 2, nullptr, "晒图活动"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new badge for each row keeps one row's text and width from helping the next one pass.
        auto badge = ZQCActivityInfoView::create({12, 0, 47, 16});
        badge->layoutUIWithType(c.style, c.item);
        EXPECT_EQ(badge->activityInfoLabel()->text(), c.text);
        // Fixed metrics: 10 pt characters, 8 pt of padding.
        const double textWidth = 10.0 * static_cast<double>(base::utf16Length(c.text));
        // The badge resizes itself to its text: five characters give 50 + 8 = 58, whatever the 47
        // passed to `create`.
        EXPECT_EQ(badge->frame().width(), textWidth + 8);
        EXPECT_EQ(badge->activityInfoLabel()->frame().width(), textWidth);
        // Both parts sit lower in the state styles, the label by 4 points and the background by 3.
        const bool state = c.style == 1 || c.style == 3;
        EXPECT_EQ(badge->activityInfoLabel()->frame().y(), state ? 7 : 3);
        EXPECT_EQ(badge->bgImageView()->frame().y(), state ? 3 : 0);
        // The colour follows the kind of activity and not its state, so a finished lottery has the
        // same text colour as a running one.
        EXPECT_EQ(badge->activityInfoLabel()->textColor(),
                  c.style < 2 ? ZQCResColor::linkTipColorForKey("D")
                              : ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Other));
    }
}

TEST_F(SmallCellViewsTest, ReboundStateBadgeNeverShowsTheEarlierActivity) {
    const int64_t t = now();
    auto badge = ZQCActivityInfoView::create({15, 0, 47, 18});
    badge->layoutUIWithType(1, activityRecord("1", std::to_string(t - 10), std::to_string(t + 10)));
    EXPECT_EQ(badge->activityInfoLabel()->text(), "抽奖进行中");
    // An open activity without times names its kind.
    badge->layoutUIWithType(1, activityRecord("1", "", ""));
    EXPECT_EQ(badge->activityInfoLabel()->text(), "抽奖活动");
    // The text falls back to the plain name, but the label keeps the lower position of style 1,
    // because the layout follows the style and not the text.
    EXPECT_EQ(badge->activityInfoLabel()->frame().y(), 7);
}

TEST_F(SmallCellViewsTest, ActivityBadgeRepaintsAfterASkinSwitch) {
    auto badge = ZQCActivityInfoView::create({12, 0, 47, 16});
    badge->layoutUIWithType(2, nullptr);
    // The colour and image are spoiled by hand, so correct values afterwards can only come from
    // the repaint. The checks follow the switch directly, without running the clock, so the
    // repaint has to happen during the switch.
    badge->activityInfoLabel()->setTextColor(ui::Color::black());
    badge->bgImageView()->setImage(nullptr);
    ZQCResManager::sharedInstance()->switchToBundle("NightRes");
    EXPECT_EQ(badge->activityInfoLabel()->textColor(), ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Other));
    ASSERT_TRUE(badge->bgImageView()->image());
    EXPECT_TRUE(badge->bgImageView()->image()->isResizable());
    // Four characters of 10 points plus 8 of padding, so the repaint leaves the width as it was.
    EXPECT_EQ(badge->frame().width(), 48);
}

TEST_F(SmallCellViewsTest, ExperienceBubbleShowsTheNextLevelOnlyBelowIt) {
    // One image is narrower than the 78 points of text used below and the other is wider, to cover
    // both the stretched and the centred layout.
    auto narrow = ui::ImageLibrary::placeholder("bubble", {60, 50});
    auto wide = ui::ImageLibrary::placeholder("bubble", {200, 50});
    // Fixed metrics, 12 pt: "经验值: " is 3 × 12 + 2 × 3 = 42 pt.
    auto full = ZQCFrsExperienceView::createWithBgImage(wide, "120", "120");
    EXPECT_TRUE(full->totoalValueLabel()->isHidden());
    EXPECT_EQ(full->totoalValueLabel()->text(), "");
    EXPECT_EQ(full->frame(), Rect(0, 0, 200, 50));
    // Centred: 42 + 18 = 60 pt of text on 200 pt.
    EXPECT_EQ(zqtest::roundedRect(full->expLabel()->frame()), Rect(70, 14, 42, 12));
    EXPECT_EQ(zqtest::roundedRect(full->currentValueLabel()->frame()), Rect(112, 14, 18, 12));

    auto stretched = ZQCFrsExperienceView::createWithBgImage(narrow, "95", "200");
    EXPECT_FALSE(stretched->totoalValueLabel()->isHidden());
    EXPECT_EQ(stretched->totoalValueLabel()->text(), "/200");
    // The texts need 42 + 12 + 24 = 78 points, more than the image's 60, so the bubble grows to
    // fit them and the first label starts at 0.
    EXPECT_EQ(stretched->frame().width(), 42 + 12 + 24);
    EXPECT_TRUE(stretched->bgImageView()->image()->isResizable());
    EXPECT_EQ(stretched->bgImageView()->frame().width(), 78);
    EXPECT_EQ(stretched->expLabel()->frame().x(), 0);
}

TEST_F(SmallCellViewsTest, SignInToastLines) {
    auto progress = ZQCFrsExperienceProgressView::create();
    EXPECT_EQ(progress->upExperienceLabel()->text(), "0");
    progress->bindData(base::Dictionary::create(
        {{"score", "5"}, {"cur_score", "95"}, {"levelup_score_afterAddScore", "200"}}));
    time_.advance(1);
    // The score just earned is added to the current one: (95 + 5) / 200 = 0.5, where 95 / 200
    // alone would give 0.475.
    EXPECT_DOUBLE_EQ(progress->progressView()->progress(), 0.5);
    EXPECT_EQ(progress->upExperienceLabel()->text(), "+5");
    // "经验" 24 pt, "+5" 12 pt, the bar 60 pt, two gaps of 7.
    EXPECT_EQ(zqtest::roundedRect(progress->frame()), Rect(0, 0, 24 + 12 + 60 + 14, 12));
    // The bar starts at 24 + 7 = 31 and is centred in the 12-point height. The "+5" then starts at
    // 31 + 60 + 7 = 98.
    EXPECT_EQ(zqtest::roundedRect(progress->progressView()->frame()), Rect(31, 3, 60, 6));
    EXPECT_EQ(zqtest::roundedRect(progress->upExperienceLabel()->frame()), Rect(98, 0, 12, 12));

    // A next level of 0 fills the bar for any experience and not for none.
    progress->bindData(base::Dictionary::create({{"score", "0"}, {"cur_score", "3"}, {"levelup_score_afterAddScore", "0"}}));
    EXPECT_DOUBLE_EQ(progress->progressView()->progress(), 1);
    progress->bindData(base::Dictionary::create({{"score", "0"}, {"cur_score", "0"}, {"levelup_score_afterAddScore", "0"}}));
    EXPECT_DOUBLE_EQ(progress->progressView()->progress(), 0);
    auto kept = progress->dataInfo();
    // A value that is not a dictionary is ignored, and the data bound before it stays in place.
    progress->bindData(base::Value("not a dictionary"));
    EXPECT_EQ(progress->dataInfo(), kept);

    auto numbers = ZQCFrsExperienceNumberView::create();
    numbers->setCurrentValue(120, 120);
    EXPECT_TRUE(numbers->totoalValueLabel()->isHidden());
    // With the total hidden, the width is the caption's 42, the value's 18 and 7 more points.
    EXPECT_EQ(zqtest::roundedRect(numbers->frame()), Rect(0, 0, 42 + 18 + 7, 12));
    numbers->setCurrentValue(95, 200);
    EXPECT_FALSE(numbers->totoalValueLabel()->isHidden());
    // The total follows the value directly, at 42 + 12 = 54, and its slash is part of the 24
    // points.
    EXPECT_EQ(zqtest::roundedRect(numbers->totoalValueLabel()->frame()), Rect(54, 0, 24, 12));
}

TEST_F(SmallCellViewsTest, LikeCountTexts) {
    struct Case {
        int64_t count;
        const char* text;
    };
    // Below 10000 the number is written in full. From there it is divided by 10000 and rounded to
    // one decimal, not cut: 10600 is 1.06 and becomes "1.1w", and 99999 rounds up to "10.0w".
    const Case kCases[] = {{9999, "9999"}, {10000, "1.0w"}, {10600, "1.1w"}, {12345, "1.2w"}, {123456, "12.3w"},
                           {99999, "10.0w"}};
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCFrsFavorView::favorButtonTitle(c.count), c.text) << c.count;
}

TEST_F(SmallCellViewsTest, LikeViewHidesWithoutLikesOrNumbers) {
    // The view starts with a width of 0, so the widths checked below are ones it set itself.
    auto like = ZQCFrsFavorView::create({0, 10, 0, 16});
    like->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, 42}, {ZQCFrsFavorView::kFavoredKey, true}}));
    EXPECT_FALSE(like->isHidden());
    EXPECT_TRUE(like->favored());
    // Fixed metrics, font "E" 12 pt: "42" is 12 pt wide.
    EXPECT_EQ(like->favorBtnLabel()->frame().width(), 12);
    // The button is 21 points wider than its text: 21 + 12 = 33.
    EXPECT_EQ(like->favorButton()->frame().width(), 33);
    EXPECT_EQ(like->frame().width(), 33);

    like->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, 0}, {ZQCFrsFavorView::kFavoredKey, false}}));
    EXPECT_TRUE(like->isHidden());
    // Hiding also takes the width back to 0, so a layout that reads the frame leaves no gap.
    EXPECT_EQ(like->frame().width(), 0);

    like->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, 3}, {ZQCFrsFavorView::kFavoredKey, false}}));
    EXPECT_FALSE(like->isHidden());
    // A count given as a string hides the view, yet `favorerCount()` still reads 3. A hidden view
    // therefore does not mean a count of zero.
    like->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, "3"}, {ZQCFrsFavorView::kFavoredKey, false}}));
    EXPECT_TRUE(like->isHidden());
    EXPECT_EQ(like->favorerCount(), 3);
}

TEST_F(SmallCellViewsTest, ReplyViewSizesItsCountLikeTheLikeView) {
    auto reply = ZQCFrsReplyView::create({0, 10, 0, 16});
    // The reply count is looked up under the like view's key, so renaming that key affects both
    // views.
    reply->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, 12345}}));
    EXPECT_FALSE(reply->isHidden());
    EXPECT_EQ(reply->replyBtnLabel()->text(), "1.2w");
    // Fixed metrics, 12 pt: "1.2w" is 24 pt wide, after the 21-point icon column.
    EXPECT_EQ(reply->replyBtnLabel()->frame().width(), 24);
    EXPECT_EQ(reply->replyButton()->frame().width(), 45);
    EXPECT_EQ(reply->frame().width(), 45);

    reply->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, 0}}));
    EXPECT_TRUE(reply->isHidden());
    EXPECT_EQ(reply->frame().width(), 0);
    reply->bindData(base::Dictionary::create({{ZQCFrsFavorView::kFavorCountKey, "7"}}));
    EXPECT_TRUE(reply->isHidden());
    // The string "7" is not taken as a count, so the 0 from the binding before it remains.
    EXPECT_EQ(reply->replyCount(), 0);
}

} // namespace
