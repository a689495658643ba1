/*
 * Drives the voice buttons through player notifications and samples their animations at chosen
 * moments of a virtual clock. No real playback is needed: report() posts a player status, the
 * button with that identifier reacts, and time_.advance() moves its animations on. Status 3 starts
 * playing, 5 finishes and 6 fails. The tests follow the wave's fade and the button's pulse, the
 * picture that drifts off a chat bubble at the end, and the layout across skin changes.
 */
#include "app/richtext/ZQCRichTextVoiceButtons.h"

#include "app/media/ZQCVoicePlayer.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Layer.h"

#include "app/support/PictureMatch.h"

#include "support/AnimationTestSupport.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

// Must be 32 hex digits, because the buttons take no other clip name.
constexpr const char* kAnimatedClip = "fedcba9876543210fedcba9876543210";

// The voice buttons' animations on the virtual clock.
class VoiceAnimationTest : public zqtest::UiTest {
protected:
    // The player's state is shared, so it is reset before and after each test to keep one test's
    // clip from reaching the next.
    VoiceAnimationTest() { ZQCVoicePlayer::resetForTesting(); }
    ~VoiceAnimationTest() override { ZQCVoicePlayer::resetForTesting(); }

    static void report(const std::string& identifier, int status) {
        base::NotificationCenter::defaultCenter().post(
            ZQCVoicePlayer::kNotification, std::shared_ptr<void>(),
            zqtest::dict({{"VoiceURL", kAnimatedClip}, {"identifier", identifier}, {"Status", status}}));
    }

    // The image views over the button that show `name` (the end-of-play
    // flourish).
    static std::vector<std::shared_ptr<ui::ImageView>> overlays(const ui::View& button, const char* name) {
        std::vector<std::shared_ptr<ui::ImageView>> found;
        const auto image = ZQCSkinImage::imageForKey(name);
        for (const auto& view : button.subviews()) {
            auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
            // A wave view could show the same picture, so views that are animating or hold
            // animation frames are left out of the count.
            if (picture && zqtest::samePicture(picture->image(), image) && !picture->isAnimating() &&
                picture->animationImages().empty())
                found.push_back(picture);
        }
        return found;
    }

    // Reads the value as animated at the current virtual time, not the one the view settles at.
    // std::get throws if the property is not a double.
    static double shownNumber(const ui::View& view, const char* keyPath) {
        return std::get<double>(zqtest::shown(view, keyPath));
    }
};

TEST_F(VoiceAnimationTest, PlayingFadesTheWaveAndPulsesTheButton) {
    auto button = ZQCVoiceView::initWithLargeStyle(true);
    window_->addSubview(button);
    button->setIdentifier("p1");
    button->bindTime("5000", kAnimatedClip);
    report("p1", 3);
    const auto& wave = button->waveImageView();
    EXPECT_TRUE(wave.isAnimating());
    EXPECT_EQ(wave.animationDuration(), 1.6);
    ASSERT_TRUE(wave.layer().animationForKey(ZQCVoiceButtonBase::kFadeAnimationKey));
    ASSERT_TRUE(button->layer().animationForKey(ZQCVoiceButtonBase::kPoppleAnimationKey));

    // Sampled in the middle and at the end of passes: the fade starts from
    // 0.1 and eases in; the pulse reaches 1.08 and comes back, pass after pass.
    struct Sample {
        double at;
        double opacityLow, opacityHigh;
        double scaleX;
    };
    // One pass lasts 1.3 s, so the scale peaks at 0.65 and is back to 1 at 1.3. At 10 * 1.3, the
    // border between two passes, the range takes in the fade's whole span from 0.1 to 1.
    const Sample kSamples[] = {
        {0.65, 0.1, 0.55, 1.08}, {1.3, 0.4, 1.0, 1.0}, {1.3 + 0.65, 0.1, 0.55, 1.08}, {10 * 1.3, 0.1, 1.0, 1.0}};
    double elapsed = 0;
    for (const auto& s : kSamples) {
        SCOPED_TRACE(s.at);
        // Sample times are absolute but the clock moves by differences: 0.65 three times, then 13
        // - 1.95 = 11.05.
        time_.advance(s.at - elapsed);
        elapsed = s.at;
        const double opacity = shownNumber(wave, "opacity");
        EXPECT_GE(opacity, s.opacityLow);
        EXPECT_LE(opacity, s.opacityHigh);
        EXPECT_NEAR(shownNumber(*button, "transform.scale.x"), s.scaleX, 1e-6);
    }

    // Finishing stops everything and leaves no flourish on a post button.
    const size_t before = button->subviews().size();
    report("p1", 5);
    EXPECT_FALSE(wave.isAnimating());
    EXPECT_TRUE(wave.layer().animationKeys().empty());
    EXPECT_TRUE(button->layer().animationKeys().empty());
    EXPECT_EQ(shownNumber(*button, "transform.scale.x"), 1);
    EXPECT_EQ(button->subviews().size(), before);
}

TEST_F(VoiceAnimationTest, FinishedChatClipDriftsAwayFromTheWave) {
    struct Case {
        int32_t style;
        const char* frame;
        double direction;
    };
    // The direction is the sign of the drift along x: style 0 moves right, styles 1 and 7 move
    // left.
    const Case kCases[] = {
        {0, "icon_chat_voice_three", 1}, {1, "icon_chat_reply_three", -1}, {7, "icon_chat_reply_three", -1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        auto bubble = ZQCIMVoiceView::initWithDuration(5, c.style);
        window_->addSubview(bubble);
        bubble->setIdentifier("m1");
        bubble->bindTime("5", kAnimatedClip);
        report("m1", 3);
        report("m1", 5);
        const auto flourish = overlays(*bubble, c.frame);
        ASSERT_EQ(flourish.size(), 1u);
        // The model position already holds the end of the drift, so going back 12 pt gives its
        // start. At 0.125 s the picture must be between the two and still visible.
        const double startX = std::get<ui::Point>(zqtest::model(*flourish[0], "position")).x - 12 * c.direction;
        time_.advance(0.125);
        const double moved = std::get<ui::Point>(zqtest::shown(*flourish[0], "position")).x - startX;
        EXPECT_GT(moved * c.direction, 0);
        EXPECT_LT(moved * c.direction, 12);
        EXPECT_GT(shownNumber(*flourish[0], "opacity"), 0);
        time_.advance(0.2);
        // By 0.325 s the drift is over. The vector still owns the view, so its missing superview
        // can be checked.
        EXPECT_FALSE(flourish[0]->superview());
        EXPECT_TRUE(bubble->layer().animationKeys().empty());
    }

    // A failed clip returns to idle without the flourish.
    auto failed = ZQCIMVoiceView::initWithDuration(5, 0);
    window_->addSubview(failed);
    failed->setIdentifier("m2");
    failed->bindTime("5", kAnimatedClip);
    report("m2", 3);
    report("m2", 6);
    EXPECT_TRUE(overlays(*failed, "icon_chat_voice_three").empty());
    EXPECT_TRUE(failed->waveImageView().layer().animationKeys().empty());
}

TEST_F(VoiceAnimationTest, SpinnerScaleAndReskinKeepTheLayout) {
    auto large = ZQCVoiceView::initWithLargeStyle(true);
    auto small = ZQCVoiceView::initWithLargeStyle(false);
    auto bubble = ZQCIMVoiceView::initWithDuration(5, 1);
    EXPECT_EQ(large->indicatorView().transform(), ui::AffineTransform::scale(0.9, 0.9));
    EXPECT_EQ(small->indicatorView().transform(), ui::AffineTransform::scale(0.7, 0.7));
    EXPECT_EQ(bubble->indicatorView().transform(), ui::AffineTransform::scale(0.9, 0.9));
    EXPECT_EQ(bubble->indicatorView().center(), bubble->waveImageView().center());

    small->bindTime("5000", kAnimatedClip);
    const ui::Rect label = small->timeLabel().frame();
    const ui::Rect wave = small->waveImageView().frame();
    // Five seconds make the button 60 + 4 * 8 = 92 wide; the 48 pt label ends 12 pt before that
    // edge, at x = 32.
    EXPECT_EQ(label.x(), 92 - 12 - 48);
    // Switching twice matters, because a shift made relative to the current frame would add up.
    for (int i = 0; i < 2; ++i)
        base::NotificationCenter::defaultCenter().post(ZQCResColor::kResSwitchNotification);
    EXPECT_EQ(small->timeLabel().frame(), label);
    EXPECT_EQ(small->waveImageView().frame(), wave);
    EXPECT_TRUE(zqtest::samePicture(small->waveImageView().image(), ZQCSkinImage::imageForKey("icon_sounds_floor3_n")));
    EXPECT_EQ(small->timeLabel().font().pointSize(), 12);
    EXPECT_EQ(small->timeLabel().textColor(), ZQCResColor::contColorForKey("B"));
}

} // namespace
