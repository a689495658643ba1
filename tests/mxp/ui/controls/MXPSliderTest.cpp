/*
 * Checks a slider made of an outer control, a platform slider inside it and a progress view lying
 * rearmost in that one, then the progress view alone. Touches are handled by the inner slider, so
 * listeners added to the outer control get the inner one as sender. The parts take their geometry
 * from the outer frame. The progress view works out its fill from its width, its indentation and
 * the clamped progress at the moment progress is set.
 */
#include "mxp/ui/controls/MXPProgressView.h"
#include "mxp/ui/controls/MXPSlider.h"

#include "platform/ui/image/ImageLibrary.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace {

using MXPSliderTest = zqtest::UiTest;

} // namespace

TEST_F(MXPSliderTest, BuildsTheSliderOverAProgressTrack) {
    struct Case {
        const char* name;
        Rect given, frame;
    };
    // An empty rectangle selects the default frame, position included; one with a size is taken as
    // it is.
    const Case kCases[] = {{"empty", Rect(), Rect(100, 80, 100, 30)},
                           {"given", Rect(0, 0, 200, 40), Rect(0, 0, 200, 40)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto slider = MXPSlider::create(c.given);
        EXPECT_EQ(slider->frame(), c.frame);
        EXPECT_EQ(slider->slider()->frame(), Rect(0, 0, c.frame.width(), c.frame.height()));
        EXPECT_EQ(slider->progressView()->superview(), slider->slider());
        // The first subview is the rearmost, so the thumb is drawn over the progress track.
        EXPECT_EQ(slider->slider()->subviews().front(), slider->progressView());
        // The track is 2 high, centred, and 2 short at each end: for 200 by 40 that is y 40 / 2 -
        // 1 = 19 and width 196.
        EXPECT_EQ(slider->progressView()->frame(), Rect(2, c.frame.height() / 2 - 1, c.frame.width() - 4, 2));
        // The inner slider's own maximum track is clear so that the progress view behind it shows;
        // the outer control still answers with the colour seen by the user.
        EXPECT_EQ(slider->slider()->maximumTrackTintColor(), ui::Color::clear());
        EXPECT_EQ(slider->maximumTrackTintColor(), ui::Color::lightGray());
    }
    // The parts follow the control's size.
    auto slider = MXPSlider::create();
    // No layout is requested before the checks, so the parts have to follow the frame directly;
    // 300 - 4 = 296.
    slider->setFrame(Rect(0, 0, 300, 30));
    EXPECT_EQ(slider->slider()->frame().width(), 300);
    EXPECT_EQ(slider->progressView()->frame().width(), 296);
}

TEST_F(MXPSliderTest, OneTargetAtATimeHearsTheInnerSlider) {
    auto slider = MXPSlider::create(Rect(100, 100, 228, 34));
    window_->addSubview(slider);
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    ui::Control* sender = nullptr;
    // Both targets are added for the same event, and the later one replaces the earlier, so the
    // first must hear nothing of the next drag.
    slider->addTarget(
        first, [&](ui::Control& s, const ui::Event&) { ++*first, sender = &s; }, ui::ControlEvent::ValueChanged);
    slider->addTarget(
        second, [&](ui::Control&, const ui::Event&) { ++*second; }, ui::ControlEvent::ValueChanged);
    // A drag of 100 gives 0.5, so the thumb travels 200 of the 228 points. That leaves 14 at each
    // end, which puts its centre at 100 + 14 = 114 for value 0.
    touches_.drag({114, 117}, {214, 117});
    EXPECT_EQ(*first, 0);
    EXPECT_GT(*second, 0);
    EXPECT_NEAR(slider->value(), 0.5, 1e-6);

    slider->addTarget(
        first, [&](ui::Control& s, const ui::Event&) { ++*first, sender = &s; }, ui::ControlEvent::ValueChanged);
    // The way back has to start at 214, where the last drag left the thumb.
    touches_.drag({214, 117}, {114, 117});
    EXPECT_GT(*first, 0);
    // A handler gets the platform slider and must not cast the sender to MXPSlider.
    EXPECT_EQ(sender, slider->slider().get());

    // Once the target is gone its action no longer runs.
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    slider->addTarget(
        owner, [&](ui::Control&, const ui::Event&) { ++calls; }, ui::ControlEvent::ValueChanged);
    // This drops the last strong reference held here. If the slider kept one of its own, the
    // action would still run.
    owner.reset();
    touches_.drag({114, 117}, {214, 117});
    EXPECT_EQ(calls, 0);
}

TEST_F(MXPSliderTest, ValuesAreSinglePrecisionAndPicturesGoWhereTheyShow) {
    auto slider = MXPSlider::create();
    slider->setMaximumValue(10);
    slider->setValue(0.1);
    // 0.1 has no exact float: the value read back is about 0.1000000015, so comparing it with the
    // double 0.1 would fail.
    EXPECT_EQ(slider->value(), static_cast<double>(0.1f));
    EXPECT_EQ(slider->maximumValue(), 10);

    slider->setThumbTintColor(ui::Color::rgba(1, 0, 0));
    EXPECT_NE(slider->thumbImage(), nullptr);
    EXPECT_EQ(slider->thumbTintColor(), ui::Color::rgba(1, 0, 0));

    auto track = ui::ImageLibrary::placeholder("track", {20, 10});
    slider->setMaximumTrackImage(track);
    EXPECT_EQ(slider->maximumTrackImage(), track);
    // The picture has to reach the inner slider as well, since that is the view that draws it.
    EXPECT_EQ(slider->slider()->maximumTrackImageForState(ui::ControlState::Normal), track);

    auto other = ui::ImageLibrary::placeholder("other", {20, 10});
    slider->setSliderImages(nullptr, other, other);
    auto stretched = slider->minimumTrackImage();
    ASSERT_NE(stretched, nullptr);
    // The caps take 4 + 5 of the picture's 10 rows and 3 + 4 of its 20 columns, leaving one row
    // and 13 columns to stretch.
    EXPECT_EQ(stretched->capInsets(), (ui::EdgeInsets{4, 3, 5, 4}));
    EXPECT_EQ(slider->slider()->maximumTrackImageForState(ui::ControlState::Normal)->capInsets(),
              (ui::EdgeInsets{4, 3, 5, 4}));
    // That path leaves the progress track alone.
    EXPECT_EQ(slider->maximumTrackImage(), track);
}

TEST_F(MXPSliderTest, ProgressViewFillsBetweenTheIndents) {
    struct Case {
        const char* name;
        double indentation, progress;
        double storedProgress;
        Rect layer;
    };
    // The fill is (60 - 2 * 3) * 0.5 = 27 wide and starts at the indent of 3. Progress is clamped
    // to 0 and 1 first, so 1.7 fills all 60 and -0.3 nothing.
    const Case kCases[] = {
        {"half with indents", 3, 0.5, 0.5, Rect(3, 0, 27, 8)},
        {"over one is one", 0, 1.7, 1, Rect(0, 0, 60, 8)},
        {"below zero is zero", 0, -0.3, 0, Rect(0, 0, 0, 8)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bar = MXPProgressView::create(Rect(0, 0, 60, 8));
        bar->setBackColor(ui::Color::lightGray());
        bar->setProgressColor(ui::Color::rgba(1, 0, 0));
        bar->setIndentation(c.indentation);
        bar->setProgress(c.progress);
        // The clamped value is the one stored, so progress() may differ from what was passed in.
        EXPECT_EQ(bar->progress(), c.storedProgress);
        EXPECT_EQ(bar->progressImageView()->frame(), c.layer);
        EXPECT_EQ(bar->backImageView()->frame(), Rect(0, 0, 60, 8));
        EXPECT_EQ(bar->subviews().front(), bar->backImageView());
    }
}

TEST_F(MXPSliderTest, ProgressLayersAreReplacedAndAnimated) {
    auto bar = MXPProgressView::create(Rect(0, 0, 60, 8));
    bar->setProgressColor(ui::Color::rgba(1, 0, 0));
    bar->setProgress(0.5);
    auto picture = ui::ImageLibrary::placeholder("bar", {4, 8});
    bar->setProgressImage(picture);
    // A new progress layer waits for the next progress.
    EXPECT_EQ(bar->progressImageView()->frame(), Rect(0, 0, 0, 8));
    EXPECT_EQ(bar->progressImageView()->image(), picture);
    EXPECT_EQ(bar->progressImageView()->backgroundColor(), ui::Color::rgba(1, 0, 0));
    // The old layer is taken out and not just covered, or there would be two subviews.
    EXPECT_EQ(bar->subviews().size(), 1u);

    bar->setBackColor(ui::Color::lightGray());
    bar->setBackImage(picture);
    // Colour and picture share one background layer, so together they add one subview and not two.
    EXPECT_EQ(bar->subviews().size(), 2u);
    EXPECT_EQ(bar->backImageView()->backgroundColor(), ui::Color::lightGray());
    EXPECT_EQ(bar->backImageView()->image(), picture);

    // The frame jumps to its end value at once, and the animation only covers the change on
    // screen; its key is gone when the duration has passed.
    bar->setProgress(1, true);
    EXPECT_EQ(bar->progressImageView()->frame(), Rect(0, 0, 60, 8));
    EXPECT_EQ(bar->progressImageView()->layer().animationKeys().empty(), false);
    time_.advance(MXPProgressView::kAnimationDuration);
    EXPECT_TRUE(bar->progressImageView()->layer().animationKeys().empty());
}
