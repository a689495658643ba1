/*
 * Checks how a button picks its content for a state, where it puts image and title, how large it
 * wants to be and when it reports taps. A fixed-width text engine makes each title's size
 * predictable, so frames can be compared exactly. Most tests start from the same small button,
 * change one thing and read the result back. State changes take effect at once in the title and
 * image, while frames follow only after a layout.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/TextEngineScope.h"

#include <gtest/gtest.h>

using ui::Button;
using ui::ButtonType;
using ui::ControlState;
using ui::ControlStates;
using ui::EdgeInsets;
using ui::Rect;
using ui::Size;

namespace {

// Only the size matters to layout. Tests compare the returned pointers, so two pictures of the
// same size still count as different images.
std::shared_ptr<const ui::Image> picture(int width, int height) {
    return ui::Image::create(*ui::Bitmap::create(width, height));
}

class ButtonTest : public zqtest::UiTest {
protected:
    // A 100 × 40 button with a 20 × 20 image and the title "Hello" (25 × 10).
    std::shared_ptr<Button> makeButton() {
        auto button = Button::create(ButtonType::Custom, Rect(0, 0, 100, 40));
        // At size 10 the engine makes each character 5 wide and 10 high, so "Hello" measures 25 ×
        // 10. The widths in the tests below follow from this.
        button->titleLabel()->setFont(ui::Font::systemFont(10));
        button->setTitle("Hello");
        button->setImage(image_);
        return button;
    }

    // Puts the button in `states` the way the user or the code would.
    static void enter(Button& button, ControlStates states) {
        // Sets all three flags on each call, so nothing is left over from the state before. Normal
        // clears highlight and selection and enables the button.
        button.setHighlighted(states & ControlState::Highlighted);
        button.setSelected(states & ControlState::Selected);
        button.setEnabled(!(states & ControlState::Disabled));
    }

    // Puts the fixed-width engine in place for the life of the fixture, before a test creates its
    // first button.
    zqtest::TextEngineScope scope_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<const ui::Image> image_ = picture(20, 20);
};

// A lookup needs an exact match of the combined state, otherwise it goes straight to the normal
// value. Selected and pressed together therefore shows "Hello", though each alone has its own
// title.
TEST_F(ButtonTest, StateWithoutItsOwnContentShowsTheNormalOne) {
    auto button = makeButton();
    auto pressedImage = picture(4, 4);
    // The selected state gets a title but no image, so its case shows that title and image fall
    // back separately.
    button->setTitle("selected", ControlState::Selected);
    button->setTitle("pressed", ControlState::Highlighted);
    button->setImage(pressedImage, ControlState::Highlighted);
    struct Case {
        const char* name;
        ControlStates state;
        const char* title;
        bool pressedImage;
    };
    const Case kCases[] = {
        {"normal", ControlState::Normal, "Hello", false},
        {"highlighted", ControlState::Highlighted, "pressed", true},
        {"selected", ControlState::Selected, "selected", false},
        {"selected and pressed: not the selected title", ControlState::Selected | ControlState::Highlighted, "Hello",
         false},
        {"disabled", ControlState::Disabled, "Hello", false},
        {"disabled and selected", ControlState::Disabled | ControlState::Selected, "Hello", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        enter(*button, c.state);
        EXPECT_EQ(button->state(), c.state);
        EXPECT_EQ(button->currentTitle(), c.title);
        // The label and image view must agree with the current values without a layout in between.
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->currentImage(), c.pressedImage ? pressedImage : image_);
        EXPECT_EQ(button->imageView()->image(), button->currentImage());
    }

    // Once the combination has its own title, that one wins over the fallback.
    button->setTitle("both", ControlState::Selected | ControlState::Highlighted);
    enter(*button, ControlState::Selected | ControlState::Highlighted);
    EXPECT_EQ(button->currentTitle(), "both");
    // Removing a state's own value falls back again.
    button->setTitle(std::nullopt, ControlState::Selected | ControlState::Highlighted);
    EXPECT_EQ(button->currentTitle(), "Hello");
}

TEST_F(ButtonTest, TitleColourDefaultsByTypeAndAttributedTitleWins) {
    auto custom = Button::create(ButtonType::Custom);
    auto system = Button::create(ButtonType::System);
    EXPECT_EQ(custom->currentTitleColor(), ui::Color::opaqueWhite());
    auto tint = system->currentTitleColor();
    system->setHighlighted(true);
    // A system button fades its title while pressed, so only the alpha is compared with the
    // resting tint.
    EXPECT_LT(system->currentTitleColor().alpha, tint.alpha);
    system->setHighlighted(false);
    system->setTitleColor(ui::Color::black());
    EXPECT_EQ(system->currentTitleColor(), ui::Color::black());
    EXPECT_EQ(system->titleLabel()->textColor(), ui::Color::black());

    system->setTitle("plain");
    // The attributed title takes over the label but does not overwrite the plain one, which
    // currentTitle still returns.
    system->setAttributedTitle(ui::AttributedString("rich"));
    EXPECT_EQ(system->titleLabel()->text(), "rich");
    EXPECT_EQ(system->currentTitle(), "plain");
}

TEST_F(ButtonTest, LaysOutImageAndTitleWithInsetsAndAlignment) {
    using H = ui::ContentHorizontalAlignment;
    using V = ui::ContentVerticalAlignment;
    // The insets are in the order top, left, bottom, right. Each row gives the frames expected
    // after one layout of a fresh button.
    struct Case {
        const char* name;
        EdgeInsets content, title, image;
        H horizontal;
        V vertical;
        Rect imageFrame, titleFrame;
    };
    // Image 20 and title 25 wide make a group of 45 in a width of 100.
    const Case kCases[] = {
        {"centred", {}, {}, {}, H::Center, V::Center, {27.5, 10, 20, 20}, {47.5, 15, 25, 10}},
        {"content inset", {4, 10, 4, 0}, {}, {}, H::Center, V::Center, {32.5, 10, 20, 20}, {52.5, 15, 25, 10}},
        {"title before image",
         {},
         {0, -20, 0, 20},
         {0, 25, 0, -25},
         H::Center,
         V::Center,
         {52.5, 10, 20, 20},
         {27.5, 15, 25, 10}},
        {"left", {}, {}, {}, H::Left, V::Center, {0, 10, 20, 20}, {20, 15, 25, 10}},
        {"right", {}, {}, {}, H::Right, V::Center, {55, 10, 20, 20}, {75, 15, 25, 10}},
        {"top", {}, {}, {}, H::Center, V::Top, {27.5, 0, 20, 20}, {47.5, 0, 25, 10}},
        {"bottom", {0, 0, 5, 0}, {}, {}, H::Center, V::Bottom, {27.5, 15, 20, 20}, {47.5, 25, 25, 10}},
    };
    // Centred, the group starts at (100 - 45) / 2 = 27.5 and the title follows at 47.5. A left
    // content inset of 10 leaves 90, so the start becomes 10 + 22.5 = 32.5. Opposite left and
    // right insets shift a part without resizing it: the title moves back 20 to 27.5 and the image
    // forward 25 to 52.5, which swaps them. With a bottom inset of 5, the image starts at 40 - 5 -
    // 20 = 15.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto button = makeButton();
        button->setContentEdgeInsets(c.content);
        button->setTitleEdgeInsets(c.title);
        button->setImageEdgeInsets(c.image);
        button->setContentHorizontalAlignment(c.horizontal);
        button->setContentVerticalAlignment(c.vertical);
        button->layoutIfNeeded();
        EXPECT_EQ(button->imageView()->frame(), c.imageFrame);
        EXPECT_EQ(button->titleLabel()->frame(), c.titleFrame);
    }
}

TEST_F(ButtonTest, TitleChangeLaysOutAgainAndLongTitlesAreCut) {
    auto button = makeButton();
    button->layoutIfNeeded();
    button->setTitle("Hi");
    // Setting a title only marks the layout as stale; the label's frame is right again after the
    // next layout.
    EXPECT_TRUE(button->needsLayout());
    button->layoutIfNeeded();
    // "Hi" is 10 wide, so the group of 30 starts at (100 - 30) / 2 = 35 and the title at 35 + 20 =
    // 55.
    EXPECT_EQ(button->titleLabel()->frame(), Rect(55, 15, 10, 10)); // group of 30 from 35
    // 30 characters do not fit beside the image: the title takes what is left.
    button->setTitle(std::string(30, 'x'));
    button->layoutIfNeeded();
    // The full title would need 30 × 5 = 150. The image keeps its 20, moves to the left edge, and
    // leaves 80.
    EXPECT_EQ(button->titleLabel()->frame(), Rect(20, 15, 80, 10));
}

TEST_F(ButtonTest, SizeThatFitsAddsContentInsetsAndRespectsTheBackground) {
    auto button = makeButton();
    // The empty size passed in does not limit the answer. Widths add up, 20 + 25 = 45, while the
    // height is that of the taller part, 20.
    EXPECT_EQ(button->sizeThatFits({}), (Size{45, 20}));
    button->setContentEdgeInsets({4, 10, 4, 10});
    button->setTitleEdgeInsets({0, 50, 0, 0}); // moves the title, does not grow the button
    // The content insets add 10 + 10 to the width and 4 + 4 to the height: 65 × 28.
    EXPECT_EQ(button->sizeThatFits({}), (Size{65, 28}));
    button->setBackgroundImage(picture(30, 44));
    // The background sets a minimum for each dimension on its own: its 30 is less than 65 and
    // changes nothing, its 44 is more than 28 and wins.
    EXPECT_EQ(button->sizeThatFits({}), (Size{65, 44}));
    button->sizeToFit();
    EXPECT_EQ(button->frame().size, (Size{65, 44}));
}

// The adjusted look stands in for a missing image, so it needs a pressed or disabled state, no
// image for that state and, when pressed, the matching switch turned on.
TEST_F(ButtonTest, AdjustsTheNormalImageOnlyWhenTheStateHasNone) {
    auto button = makeButton();
    EXPECT_FALSE(button->showsAdjustedImage());
    button->setHighlighted(true);
    EXPECT_TRUE(button->showsAdjustedImage());
    button->setAdjustsImageWhenHighlighted(false);
    EXPECT_FALSE(button->showsAdjustedImage());
    button->setAdjustsImageWhenHighlighted(true);
    button->setImage(picture(2, 2), ControlState::Highlighted);
    EXPECT_FALSE(button->showsAdjustedImage());
    button->setHighlighted(false);
    // The image added above belongs to the highlighted state alone, so the disabled state still
    // borrows the normal image and adjusts it.
    button->setEnabled(false);
    EXPECT_TRUE(button->showsAdjustedImage());
}

TEST_F(ButtonTest, TapSendsTouchUpInsideOnceUnlessDisabled) {
    auto button = makeButton();
    button->setTitle("down", ControlState::Highlighted);
    button->setFrame(Rect(100, 100, 100, 40));
    window_->addSubview(button);
    int taps = 0;
    // Counts calls, so a tap that is reported twice fails as surely as one that is lost.
    button->addTarget([&](ui::Control&, const ui::Event&) { ++taps; }, ui::ControlEvent::TouchUpInside);

    // (150, 120) is the centre of the button's frame. Holding the touch there highlights the
    // button, which the "down" title makes visible before the finger lifts.
    auto touch = touches_.touchDown({150, 120});
    EXPECT_EQ(button->titleLabel()->text(), "down");
    touches_.touchUp(touch);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(button->titleLabel()->text(), "Hello");

    button->setEnabled(false);
    touches_.tap({150, 120});
    EXPECT_EQ(taps, 1);
    // The subviews never take the touch from the button.
    button->setEnabled(true);
    // The same point lies over the image and title group, so a subview that took touches would
    // keep the count at 1.
    touches_.tap({150, 120});
    EXPECT_EQ(taps, 2);
}

} // namespace
