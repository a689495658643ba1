/*
 * Checks how the segmented control divides its width, moves its selection, dresses its segments
 * and places badges. The selected segment is the disabled button, so a selection shows both in
 * buttonIndex and in which button is not enabled. Taps and setButtonIndex both move it,
 * re-enabling and repainting the old segment. Colours and images are bare fields read later, so
 * the tests fill them before the step that uses them: setItems, a new selection or resetColor.
 */
#include "mxp/ui/controls/MXPSegmentedControl.h"

#include "platform/ui/image/ImageLibrary.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::Rect;

namespace {

// Writes both callbacks into one list, so the tests can compare their order as well as their
// arguments.
struct ClickRecorder : MXPSegmentedControlDelegate {
    void segmentedControlButtonClickedAtIndex(MXPSegmentedControl&, int64_t index) override {
        calls.push_back("index " + std::to_string(index));
    }
    void segmentedControlButtonClickedAtIndexButtonClicked(MXPSegmentedControl&, int64_t index,
                                                           ui::Button& button) override {
        // A button without a title logs as empty text, which keeps the line comparable.
        calls.push_back("button " + std::to_string(index) + " " + button.titleForState(0).value_or(""));
    }
    std::vector<std::string> calls;
};

using MXPSegmentedControlTest = zqtest::UiTest;

} // namespace

TEST_F(MXPSegmentedControlTest, SegmentsShareTheWidthInSinglePrecision) {
    struct Case {
        const char* name;
        size_t items;
        double width;
    };
    // 300 / 3 is exact, but 300 / 7 is not: the float quotient widened to double differs from the
    // double quotient. The expected width is therefore divided in float first and cast afterwards.
    const Case kCases[] = {
        {"three of 300", 3, 100},
        {"seven of 300", 7, static_cast<double>(300.0f / 7.0f)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto control = MXPSegmentedControl::create(std::vector<std::string>(c.items, "段"), Rect(0, 0, 300, 40));
        ASSERT_EQ(control->buttons().size(), c.items);
        for (size_t i = 0; i < c.items; ++i) {
            // Positions are the index times the widened width, so segment 6 of seven starts at 6 *
            // width and not at a separately rounded value.
            EXPECT_EQ(control->buttons()[i]->frame(), Rect(i * c.width, 0, c.width, 40));
            EXPECT_EQ(control->buttons()[i]->tag(), static_cast<long>(i));
            EXPECT_TRUE(control->buttons()[i]->titleLabel()->font().isBold());
        }
    }
    EXPECT_NEAR(300.0f / 7.0f, 42.857143, 1e-6);

    // A new frame re-lays the segments.
    auto control = MXPSegmentedControl::create({"a", "b"}, Rect(0, 0, 300, 40));
    control->setFrame(Rect(0, 0, 200, 30));
    control->layoutIfNeeded();
    // Two segments now share 200, so the second starts at 100, and the height follows the new 30.
    EXPECT_EQ(control->buttons()[1]->frame(), Rect(100, 0, 100, 30));
}

TEST_F(MXPSegmentedControlTest, TapsSelectASegmentAndTellTheDelegate) {
    auto recorder = std::make_shared<ClickRecorder>();
    auto control = MXPSegmentedControl::create(Rect(0, 100, 300, 40));
    // The delegate and the selected colour must be in place before setItems, because setting the
    // items selects segment 0 and reports it at once; a delegate set afterwards would miss these
    // two calls.
    control->setDelegate(recorder);
    control->selectedBackGroundColor = ui::Color::rgba(1, 0, 0);
    control->setItems(std::vector<std::string>{"一", "二", "三"});
    window_->addSubview(control);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 0", "button 0 一"}));
    EXPECT_EQ(control->buttonIndex(), 0);
    // Disabling is what marks the selection and keeps a second tap from reporting it again.
    EXPECT_FALSE(control->buttons()[0]->isEnabled());

    // Without a default colour the old segment keeps its fill.
    recorder->calls.clear();
    // Each segment is 100 wide, so x 250 falls in the third, and y 120 is halfway down the
    // control's 100 to 140.
    touches_.tap({250, 120});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"index 2", "button 2 三"}));
    EXPECT_EQ(control->buttonIndex(), 2);
    EXPECT_TRUE(control->buttons()[0]->isEnabled());
    EXPECT_EQ(control->buttons()[0]->backgroundColor(), ui::Color::rgba(1, 0, 0));
    EXPECT_FALSE(control->buttons()[2]->isEnabled());
    EXPECT_EQ(control->buttons()[2]->backgroundColor(), ui::Color::rgba(1, 0, 0));

    // The default colour is used when a segment loses the selection: segment 2 turns green as the
    // selection moves on to 1.
    control->defaultBackGroundColor = ui::Color::rgba(0, 1, 0);
    control->setButtonIndex(1);
    EXPECT_EQ(control->buttons()[2]->backgroundColor(), ui::Color::rgba(0, 1, 0));
    EXPECT_TRUE(control->buttons()[2]->isEnabled());

    // The selected segment takes no taps; an index without a button selects none.
    recorder->calls.clear();
    touches_.tap({150, 120});
    EXPECT_TRUE(recorder->calls.empty());
    // The index is stored as given, here 5 with three buttons, so a caller must check
    // buttonIndex() against the number of buttons before using it as a position.
    control->setButtonIndex(5);
    EXPECT_EQ(control->buttonIndex(), 5);
    for (const auto& button : control->buttons())
        EXPECT_TRUE(button->isEnabled());

    // The same items again change nothing; none leaves the buttons.
    auto buttons = control->buttons();
    // The copied list holds the button pointers, so equality shows that the same buttons are kept
    // and not merely equal ones. The selection stays at 5 too and does not fall back to 0.
    control->setItems(std::vector<std::string>{"一", "二", "三"});
    EXPECT_EQ(control->buttons(), buttons);
    EXPECT_EQ(control->buttonIndex(), 5);
    control->setItems(std::nullopt);
    EXPECT_EQ(control->buttons(), buttons);
    EXPECT_EQ(buttons[0]->superview(), control);
}

TEST_F(MXPSegmentedControlTest, ResetColorStylesEndsAndMiddles) {
    auto& library = ui::ImageLibrary::shared();
    struct Case {
        const char* name;
        size_t count;
        int middles;
    };
    // Middles are the segments that are neither first nor last: 4 - 2 = 2, and none for one or two
    // segments.
    const Case kCases[] = {{"one", 1, 0}, {"two", 2, 0}, {"four", 4, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto control = MXPSegmentedControl::create(std::vector<std::string>(c.count, "x"), Rect(0, 0, 320, 30));
        control->leftBackgroundImage = ui::ImageLibrary::placeholder("left", {10, 10});
        control->leftBackgroundImageHighlight = ui::ImageLibrary::placeholder("left_h", {10, 10});
        control->rightBackgroundImage = ui::ImageLibrary::placeholder("right", {10, 10});
        control->centerBackgroundImage = library.imageOrPlaceholder("center", {10, 10});
        control->textColor = ui::Color::rgba(0, 0, 1);
        control->textColorHighlight = ui::Color::rgba(1, 1, 0);
        // The buttons exist since create, before the images and colours were assigned, so this
        // call is what carries the fields over to them.
        control->resetColor();
        const auto& buttons = control->buttons();
        EXPECT_EQ(buttons[0]->backgroundImageForState(ui::ControlState::Normal), control->leftBackgroundImage);
        // The highlight look is expected under Disabled because the selected segment is the
        // disabled one.
        EXPECT_EQ(buttons[0]->backgroundImageForState(ui::ControlState::Disabled),
                  control->leftBackgroundImageHighlight);
        // A lone segment is both first and last. It must keep the left image, as checked above, so
        // the right image is expected from two segments on.
        if (c.count >= 2) {
            EXPECT_EQ(buttons.back()->backgroundImageForState(ui::ControlState::Normal), control->rightBackgroundImage);
        }
        int middles = 0;
        for (const auto& button : buttons) {
            // The 1 point border marks a middle, so the count also shows that neither end was
            // given one.
            if (button->layer().borderWidth() == 1) {
                ++middles;
                EXPECT_EQ(button->layer().borderColor(), ui::Color::rgb255(122, 124, 128));
                EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), control->centerBackgroundImage);
            }
            EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0, 0, 1));
            EXPECT_EQ(button->titleColorForState(ui::ControlState::Disabled), ui::Color::rgba(1, 1, 0));
        }
        EXPECT_EQ(middles, c.middles);
        // Segment 0 is selected: its title shows the highlight colour.
        EXPECT_EQ(buttons[0]->currentTitleColor(), ui::Color::rgba(1, 1, 0));
    }
}

TEST_F(MXPSegmentedControlTest, BadgesSitAtTheSegmentsTopRight) {
    auto control = MXPSegmentedControl::create({"a", "b", "c"}, Rect(0, 0, 300, 40));
    auto badge = ui::View::create(Rect(0, 10, 20, 12));
    control->setBadgeView(badge, 1);
    // Segment 1 spans 100 to 200. The badge keeps its size but not its origin: 200 - 20 - 5 = 175
    // across, and its y of 10 becomes 0.
    EXPECT_EQ(badge->frame(), Rect(175, 0, 20, 12));
    // Being the last subview, the badge is drawn over the segments.
    EXPECT_EQ(control->subviews().back(), badge);
    // Badges are kept under the segment's index written as text, so a lookup needs "1" and not 1.
    EXPECT_EQ(control->badgeViews().at("1"), badge);

    auto replacement = ui::View::create(Rect(0, 0, 10, 10));
    // A segment holds one badge: a new one takes the old off its superview, and null removes
    // without a successor.
    control->setBadgeView(replacement, 1);
    EXPECT_EQ(badge->superview(), nullptr);
    control->setBadgeView(nullptr, 1);
    EXPECT_EQ(replacement->superview(), nullptr);
}
