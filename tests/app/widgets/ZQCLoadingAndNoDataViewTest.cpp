/*
 * Checks the loading indicator, the empty page with its hints and button, and small helpers for
 * animations, button styles and action sheets. The loading view runs two things side by side, a
 * picture animation and a repeating timer that rewrites the dots, and its two ways of stopping
 * treat them differently. Virtual time drives both, and injected taps reach the page's button,
 * which passes them to a delegate the page does not own.
 */
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCNoDataView.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "support/UiTestFixture.h"

#include "app/support/AppTestHome.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "platform/base/Timer.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LoadingAndNoDataTest : public zqtest::UiTest {
protected:
    // The window size is kept in global state, so it is cleared on both sides of a test; one
    // test's screen must not decide the next one's layout.
    LoadingAndNoDataTest() { resetZQCWindowSizeForTesting(); }
    ~LoadingAndNoDataTest() override { resetZQCWindowSizeForTesting(); }

    zqtest::AppTestHome home_;
};

TEST_F(LoadingAndNoDataTest, LoadingDotsCountUpEveryQuarterSecond) {
    auto loading = ZQCLoadingView::create({0, 0, 120, 100});
    EXPECT_TRUE(loading->isHidden());
    loading->startAnimation();
    EXPECT_FALSE(loading->isHidden());
    EXPECT_TRUE(loading->imageView()->isAnimating());
    EXPECT_EQ(loading->imageView()->animationImages().size(), 7u);
    // Starting writes one dot, and the first tick at 0.25 s writes one dot again. Later ticks give
    // two, three and then one, so the text repeats only at the beginning.
    const char* const dots[] = {"加载中.", "加载中.", "加载中..", "加载中...", "加载中."};
    for (int tick = 0; tick < 5; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(loading->infoLabel()->text(), dots[tick]);
        time_.advance(0.25);
    }
}

TEST_F(LoadingAndNoDataTest, RestartingKeepsOneTimerAndStoppingHidesTheView) {
    auto loading = ZQCLoadingView::create({0, 0, 120, 100});
    loading->startAnimation();
    // Two ticks have passed by 0.6 s, so the restart below has a count to set back.
    time_.advance(0.6);
    auto first = loading->timer();
    loading->startAnimation();
    EXPECT_FALSE(first->isValid()) << "the earlier dot timer is replaced, never doubled";
    EXPECT_EQ(loading->infoLabel()->text(), "加载中.");
    // A single timer ticks twice in 0.5 s, giving one dot and then two; a leftover second timer
    // would push the count further.
    time_.advance(0.5);
    EXPECT_EQ(loading->infoLabel()->text(), "加载中..") << "one tick per quarter second";

    loading->stopAnimation("", false);
    EXPECT_FALSE(loading->isAnimating());
    EXPECT_TRUE(loading->isHidden());
    EXPECT_FALSE(loading->timer());
    EXPECT_FALSE(loading->imageView()->isAnimating());
    loading->startAnimation();
    EXPECT_FALSE(loading->isHidden());
    EXPECT_EQ(loading->infoLabel()->text(), "加载中.");
}

TEST_F(LoadingAndNoDataTest, AStillStopKeepsTheDotsAndADroppedViewStopsTicking) {
    auto loading = ZQCLoadingView::create({0, 0, 120, 100});
    loading->startAnimation();
    // With true the picture freezes on a fixed frame and the view stays visible, but the timer is
    // left running. The message therefore lasts only until the next tick, and isAnimating() stays
    // true.
    loading->stopAnimation("加载失败", true);
    EXPECT_FALSE(loading->imageView()->isAnimating());
    EXPECT_EQ(loading->imageView()->image(), ZQCSkinImage::imageForKey("gif_loading4"));
    EXPECT_EQ(loading->infoLabel()->text(), "加载失败");
    EXPECT_TRUE(loading->isAnimating());
    EXPECT_FALSE(loading->isHidden());
    time_.advance(0.25);
    EXPECT_EQ(loading->infoLabel()->text(), "加载中.") << "the dots go on counting";

    // The test holds the timer itself, so it can still be asked after the view is gone. The timer
    // must not own the view, or the reset would not destroy it.
    auto timer = loading->timer();
    ASSERT_TRUE(timer && timer->isValid());
    loading.reset();
    EXPECT_FALSE(timer->isValid()) << "the owner letting go ends the timer with the view";
}

TEST_F(LoadingAndNoDataTest, NoDataPageLaidOutAcrossTheScreen) {
    auto page = ZQCNoDataView::create({0, 0, 768, 600});
    // 768 - 189 = 579, and whole-number division gives 289, not 289.5.
    EXPECT_EQ(page->hintImageView()->frame(), ui::Rect(289, 34, 189, 180)) << "579 halved as a whole number";
    EXPECT_EQ(page->hintLabel()->frame(), ui::Rect(0, 224, 768, 16));
    EXPECT_EQ(page->hintSubLabel()->frame(), ui::Rect(0, 246, 768, 16));
    // The side margins are equal: 27 + 714 + 27 = 768.
    EXPECT_EQ(page->hintButton()->frame(), ui::Rect(27, 278, 714, 43));
    EXPECT_EQ(page->hintImageView()->image(), ZQCSkinImage::imageForKey("pic_emotion05"));
    EXPECT_EQ(page->hintLabel()->text(), "载入中...");
    EXPECT_EQ(page->hintSubLabel()->text(), "");
    EXPECT_TRUE(page->hintButton()->isHidden());
}

TEST_F(LoadingAndNoDataTest, NoDataHintsAndButton) {
    auto page = ZQCNoDataView::create({0, 0, 768, 600});
    page->setHintText("");
    EXPECT_EQ(page->hintLabel()->text(), "载入中...") << "an empty hint changes nothing";
    EXPECT_EQ(page->hintSubLabel()->text(), "");

    page->setHintText("没有帖子\n也没有回复\n换个吧看看");
    EXPECT_EQ(page->hintLabel()->numberOfLines(), 3u);
    EXPECT_EQ(page->hintLabel()->frame().height(), 16) << "the label keeps its height";
    // Setting a real hint also fills the second line with a standard text, which the empty hint
    // above did not do.
    EXPECT_EQ(page->hintSubLabel()->text(), "马上去其他地方逛逛吧");

    struct Recorder : ZQCNoDataViewButtonDelegate {
        void clickNoDataViewButton() override { ++taps; }
        int taps = 0;
    };
    auto recorder = std::make_shared<Recorder>();
    page->setDelegate(recorder);
    // The page must be in the window for the injected tap to reach its button.
    window_->addSubview(page);
    page->setHintButtonText("重新加载");
    EXPECT_FALSE(page->hintButton()->isHidden());
    EXPECT_EQ(page->hintButton()->titleForState(ui::ControlState::Normal), "重新加载");
    touches_.tap(page->hintButton()->convertPointToView(page->hintButton()->bounds().center(), nullptr));
    EXPECT_EQ(recorder->taps, 1);
    page->setHintButtonText("");
    EXPECT_TRUE(page->hintButton()->isHidden());

    // The test drops the last owner, which works only because the page holds its delegate weakly.
    recorder.reset();
    page->clickNoDataViewButton(); // a delegate gone is not called
}

TEST_F(LoadingAndNoDataTest, SafeStartsNeverRestartWhatRuns) {
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    SafeAnimation::safeStartAnimating(*spinner);
    // The time moves the spinner off its first frame; without that a restart could not be told
    // from a running animation.
    time_.advance(0.25);
    ASSERT_EQ(spinner->currentFrame(), 3);
    SafeAnimation::safeStartAnimating(*spinner);
    EXPECT_EQ(spinner->currentFrame(), 3) << "a running spinner is not restarted";
    SafeAnimation::safeStopAnimating(*spinner);
    // A second stop on a spinner already at rest must be harmless.
    SafeAnimation::safeStopAnimating(*spinner);
    EXPECT_FALSE(spinner->isAnimating());

    auto frames = ui::ImageView::create({0, 0, 10, 10});
    std::vector<std::shared_ptr<const ui::Image>> images;
    for (const char* key : {"gif_loading1", "gif_loading2", "gif_loading3"})
        images.push_back(ZQCSkinImage::imageForKey(key));
    frames->setAnimationImages(images);
    frames->setAnimationDuration(0.3);
    SafeAnimation::safeStartAnimating(*frames);
    // Three pictures share 0.3 s, 0.1 s each, so at 0.15 s the second one shows and a restart
    // would bring back the first.
    time_.advance(0.15);
    auto shown = frames->currentImage();
    ASSERT_NE(shown, images[0]);
    SafeAnimation::safeStartAnimating(*frames);
    EXPECT_EQ(frames->currentImage(), shown);
    SafeAnimation::safeStopAnimating(*frames);
    EXPECT_FALSE(frames->isAnimating());
}

TEST_F(LoadingAndNoDataTest, ButtonStylesAndTheSafeActionSheet) {
    auto system = iOS7Style::buttonWith7Style();
    EXPECT_EQ(system->buttonType(), ui::ButtonType::System) << "the profile's system is 9";
    auto plain = ui::Button::create();
    iOS7Style::adjustButtonTo7Style(*plain);
    EXPECT_EQ(plain->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(plain->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0.09f, 0.53f, 0.98f, 1));
    auto navigation = iOS7Style::navigationButtonWith7Style();
    EXPECT_EQ(navigation->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(navigation->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0.89, 0.89, 0.89, 1));
    EXPECT_EQ(navigation->titleLabel()->font().pointSize(), 15);

    auto sheet = ui::ActionSheet::create("操作", {}, "取消", {}, {"复制"});
    auto detached = ui::View::create({0, 0, 100, 100});
    ZQCSafe::safeShowInView(*sheet, detached);
    ASSERT_EQ(ui::ActionSheet::visibleSheets().size(), 1u) << "a view outside any window falls back to the window";
    // The origin is the middle of the window's bottom edge: 768 / 2 = 384 and the full height of
    // 1024.
    EXPECT_EQ(sheet->sourceRect().origin, (ui::Point{384, 1024})) << "from the window's lower middle";
    // The list of visible sheets is static and outlives the test, so the sheet is closed here,
    // without animation.
    sheet->dismissWithClickedButtonIndex(0, false);
}

} // namespace
