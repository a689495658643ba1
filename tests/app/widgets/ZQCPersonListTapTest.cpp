/*
 * Covers a tap recogniser that carries a target and a context object without keeping the context
 * alive. A tap on the portrait runs the handler, which reads the person back from the recogniser.
 * The test then drops the person and the target one after the other and taps again after each.
 */
#include "app/items/ZQCUserItem.h"
#include "app/widgets/ZQCPersonListTap.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class ZQCPersonListTapTest : public zqtest::UiTest {
protected:
    ZQCPersonListTapTest() {
        portrait_ = ui::View::create(ui::Rect(10, 10, 36, 36));
        window_->addSubview(portrait_);
    }

    std::shared_ptr<ui::View> portrait_;
};

TEST_F(ZQCPersonListTapTest, TapHandsTheTargetThePersonWhileBothLive) {
    // The number is not read anywhere. The target matters only for how long it lives.
    auto target = std::make_shared<int>(0);
    auto person = std::make_shared<ZQCUserItem>();
    person->uID = "42";
    std::vector<std::optional<std::string>> tapped;
    auto tap = ZQCPersonListTap::initWithTarget(
        target,
        [&](ZQCPersonListTap& recognizer) {
            // The handler is given the recogniser's state, and only Ended is recorded, so one tap
            // adds one entry.
            if (recognizer.state() != ui::GestureRecognizerState::Ended)
                return;
            // Casting a null context gives a null pointer, so a tap after the person is gone is
            // recorded as nullopt.
            auto user = std::dynamic_pointer_cast<ZQCUserItem>(recognizer.context());
            tapped.push_back(user ? user->uID : std::nullopt);
        },
        person);
    portrait_->addGestureRecognizer(tap);

    touches_.tap(ui::Point{20, 20});
    EXPECT_EQ(tapped, (std::vector<std::optional<std::string>>{"42"}));

    // This was the last strong reference. The next tap still reaches the handler, since the target
    // lives, but finds no context.
    person.reset();
    EXPECT_FALSE(tap->context()) << "the person is not kept alive by the tap";
    touches_.tap(ui::Point{20, 20});
    EXPECT_EQ(tapped.size(), 2u);
    EXPECT_EQ(tapped.back(), std::nullopt);

    target.reset();
    touches_.tap(ui::Point{20, 20});
    EXPECT_EQ(tapped.size(), 2u) << "a gone target hears nothing";
}

} // namespace
