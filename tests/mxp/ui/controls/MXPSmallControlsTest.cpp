/*
 * Checks the small button, label, cell and text field classes without a window, by calling them
 * directly. The text field's insets must narrow the rectangle for showing, for editing and for
 * drawing alike, so the last tests draw the field into a bitmap and probe single pixels. These
 * probes rely on the test text metrics, where a Latin letter is a filled box half an em wide.
 */
#include "mxp/ui/controls/MXPButton.h"
#include "mxp/ui/controls/MXPLabel.h"
#include "mxp/ui/controls/MXPTableViewCell.h"
#include "mxp/ui/controls/MXPTextField.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/ImageLibrary.h"

#include <gtest/gtest.h>

#include <optional>

using ui::Rect;

TEST(MXPSmallControlsTest, ButtonTypesFollowOneNumbering) {
    struct Case {
        int32_t type;
        std::optional<ui::ButtonType> made;
    };
    // 6 gives a System button just as 1 does. Numbers outside 0 to 6 give no button at all, so a
    // caller must check for null.
    const Case kCases[] = {
        {0, ui::ButtonType::Custom},
        {1, ui::ButtonType::System},
        {2, ui::ButtonType::DetailDisclosure},
        {3, ui::ButtonType::InfoLight},
        {4, ui::ButtonType::InfoDark},
        {5, ui::ButtonType::ContactAdd},
        {6, ui::ButtonType::System},
        {7, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto button = MXPButton::buttonWithMXPType(c.type);
        // Null is right only where the table holds no type. Asserting this first means *c.made is
        // never read when empty.
        ASSERT_EQ(button != nullptr, c.made.has_value());
        if (button) {
            EXPECT_EQ(button->buttonType(), *c.made);
        }
    }
    EXPECT_EQ(MXPButton::buttonWith7Style()->buttonType(), ui::ButtonType::System);

    auto button = MXPButton::buttonWithMXPType(0);
    auto normal = ui::ImageLibrary::placeholder("n", {4, 4});
    auto pressed = ui::ImageLibrary::placeholder("p", {4, 4});
    // In both two-argument setters the first value is for the normal state and the second for the
    // highlighted one.
    button->setTitleColor(ui::Color::rgba(1, 0, 0), ui::Color::rgba(0, 1, 0));
    button->setBackgroundImage(normal, pressed);
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Highlighted), ui::Color::rgba(0, 1, 0));
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal), normal);
    EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Highlighted), pressed);
}

TEST(MXPSmallControlsTest, LabelsAreClearAndSizedToTheirText) {
    // Fixed metrics: CJK 1 em, others half an em; one line of 14 points is
    // 15 high once rounded up.
    auto label = MXPLabel::create("ab中", ui::Font::systemFont(14), ui::Color::rgba(1, 0, 0));
    // At 14 points "a" and "b" take 7 each and the CJK character 14, which makes 28.
    EXPECT_EQ(label->frame(), Rect(0, 0, 28, 15));
    EXPECT_EQ(label->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(label->textColor(), ui::Color::rgba(1, 0, 0));

    auto plain = MXPLabel::create(Rect(5, 5, 10, 10));
    EXPECT_EQ(plain->backgroundColor(), ui::Color::clear());
    // Setting text together with a font resizes the label, four letters of 5 making 20, and also
    // moves it from 5, 5 to the origin, so a label has to be positioned afterwards.
    plain->setText("abcd", ui::Font::systemFont(10));
    EXPECT_EQ(plain->frame(), Rect(0, 0, 20, 10));

    auto aligned = MXPLabel::labelWithAlignmentType(ui::TextAlignment::Center);
    EXPECT_EQ(aligned->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(aligned->backgroundColor(), ui::Color::clear());

    auto cell = MXPTableViewCell::create(ui::TableViewCellStyle::Default, "cell");
    EXPECT_EQ(cell->reuseIdentifier(), "cell");
}

TEST(MXPSmallControlsTest, TextInsetsShrinkTheTextRectangle) {
    auto field = MXPTextField::create(Rect(0, 0, 200, 30));
    // Without insets, showing and editing both use the field's plain text rectangle.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), field->textRect());
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), field->textRect());
    // The second and fourth values are the horizontal ones: 200 - 10 - 10 = 180, starting at x 10.
    field->setTextInsets({0, 10, 0, 10});
    EXPECT_EQ(field->textRectForBounds(field->bounds()), Rect(10, 0, 180, 30));
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), Rect(10, 0, 180, 30));
}

TEST(MXPSmallControlsTest, PlaceholderDrawsInItsOwnColour) {
    auto field = MXPTextField::create(Rect(0, 0, 100, 20));
    field->setPlaceholder("ab");
    field->setTextInsets({0, 10, 0, 0});
    // Each call draws on a new canvas, so nothing of an earlier picture remains and an untouched
    // pixel has alpha 0.
    auto render = [&] {
        auto canvas = ui::BitmapContext::create(field->bounds().size);
        ui::DrawingContext context(*canvas);
        field->draw(context, field->bounds());
        return canvas->bitmap();
    };
    // Without a colour or font of ours the platform draws it in its light
    // grey, centred in the field's height (12 points high from y 4).
    auto plain = render();
    // The left inset of 10 puts x 12 inside the first letter, and y 10 lies within the text's 4 to
    // 16; y 2 is above it and must stay empty.
    EXPECT_NEAR(plain.pixel(12, 10).red, 0.7, 0.01);
    EXPECT_EQ(plain.pixel(12, 10).alpha, 1);
    EXPECT_EQ(plain.pixel(12, 2).alpha, 0);

    field->setPlaceholderTextColor(ui::Color::rgba(1, 0, 0));
    // At 20 points the text fills the field's whole height, so the probes can move up to y 5.
    field->setPlaceholderFont(ui::Font::systemFont(20));
    auto drawn = render();
    // "ab" at 20 points: two 10-point boxes from x 10.
    EXPECT_EQ(drawn.pixel(12, 5), ui::Color::rgba(1, 0, 0));
    // The boxes cover x 10 to 30: 12 and 28 fall in the first and second letter, 5 and 32 lie just
    // outside.
    EXPECT_EQ(drawn.pixel(28, 5), ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(drawn.pixel(5, 5).alpha, 0);
    EXPECT_EQ(drawn.pixel(32, 5).alpha, 0);

    // With text the placeholder goes (the text itself starts at x 10).
    field->setText("x");
    // One letter starting at x 10 is too short to reach 28, so anything drawn there would be the
    // placeholder's second letter.
    EXPECT_EQ(render().pixel(28, 5).alpha, 0);
}

TEST(MXPSmallControlsTest, TextDrawsInsideTheInsets) {
    auto field = MXPTextField::create(Rect(0, 0, 100, 20));
    field->setText("ab");
    field->setTextColor(ui::Color::rgba(1, 0, 0));
    field->setFont(ui::Font::systemFont(20));
    field->setTextInsets({0, 10, 0, 0});
    auto canvas = ui::BitmapContext::create(field->bounds().size);
    ui::DrawingContext context(*canvas);
    // The probes below are those of the placeholder test, so typed text must start at the same
    // inset and use the field's own font and colour.
    field->draw(context, field->bounds());
    const auto drawn = canvas->bitmap();
    // "ab" at 20 points: two 10-point boxes from x 10, nothing left of it.
    EXPECT_EQ(drawn.pixel(12, 5), ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(drawn.pixel(28, 5), ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(drawn.pixel(5, 5).alpha, 0);
    EXPECT_EQ(drawn.pixel(32, 5).alpha, 0);
}
