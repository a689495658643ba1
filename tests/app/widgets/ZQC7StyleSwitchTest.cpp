/*
 * Taps a switch control that wraps another switch and checks that its handler receives the wrapped
 * switch as sender, carrying the tag and identifier set on the outer control.
 */
#include "app/widgets/ZQC7StyleSwitch.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace {

class ZQC7StyleSwitchTest : public zqtest::ScreenTest {};

TEST_F(ZQC7StyleSwitchTest, ValueChangesComeFromTheWrappedSwitchWithTheControlsMarks) {
    auto control = ZQC7StyleSwitch::create({0, 0, 51, 31});
    control->setFrame({100, 200, 51, 31});
    control->setSwitchTag(7);
    control->setIdentifier(42);
    window_->addSubview(control);
    std::vector<std::pair<long, int32_t>> changes;
    // The handler is registered with this object as its target, so it is held until the test ends.
    auto owner = std::make_shared<int>(0);
    control->addSwitchTarget(owner, [&](ui::Control& sender, const ui::Event&) {
        // A cast to a reference throws when the type does not match, so any other sender fails the
        // test.
        auto& wrapped = dynamic_cast<ZQCSwitch&>(sender);
        changes.emplace_back(wrapped.tag(), wrapped.identifier());
    }, ui::ControlEvent::ValueChanged);
    EXPECT_FALSE(control->isOn());
    ui::TouchInjector().tap({125, 215});
    time_.advance(1);
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(changes, (std::vector<std::pair<long, int32_t>>{{7, 42}}));
    EXPECT_EQ(control->tag(), 7);
    control->setOn(false);
    EXPECT_FALSE(control->iOS7Switch()->isOn());
}

} // namespace
