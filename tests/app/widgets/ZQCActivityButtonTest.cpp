/*
 * Starts and stops a button's pulse on virtual time, checking that it takes its 0.85 scale at once
 * and is still animated ten seconds later.
 */
#include "app/widgets/ZQCActivityButton.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/view/Layer.h"

#include <gtest/gtest.h>

namespace {

class ZQCActivityButtonTest : public zqtest::ScreenTest {};

TEST_F(ZQCActivityButtonTest, PulsesUntilStopped) {
    auto button = ZQCActivityButton::create({20, 20, 60, 30});
    window_->addSubview(button);
    EXPECT_FALSE(button->isAnimating());
    button->startAnimating();
    EXPECT_TRUE(button->isAnimating());
    EXPECT_EQ(button->transform(), ui::AffineTransform::scale(0.85, 0.85));
    time_.advance(10);
    EXPECT_TRUE(button->layer().animationForKey(ZQCActivityButton::kJumpAnimationKey)) << "it repeats for ever";
    button->stopAnimating();
    EXPECT_FALSE(button->isAnimating());
    // Stopping must also undo the transform, or the button would stay at 85 percent of its size.
    EXPECT_TRUE(button->transform().isIdentity());
}

} // namespace
