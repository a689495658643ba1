#include "support/UiTestFixture.h"

#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

using ui::Point;
using ui::Rect;
using ui::View;

namespace {

class Responders : public zqtest::UiTest {};

// A view that can take keyboard focus and may refuse to give it up.
class Field : public View {
public:
    static std::shared_ptr<Field> create() { return std::shared_ptr<Field>(new Field(Rect(0, 0, 100, 30))); }

    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return willResign; }

    bool willResign = true;

protected:
    using View::View;
};

// Stands in for the screen that owns a view.
class Owner : public ui::Responder {
public:
    static std::shared_ptr<Owner> create() { return std::shared_ptr<Owner>(new Owner); }
    void touchesBegan(const ui::Touches&, const ui::Event&) override { ++began; }

    int began = 0;
};

TEST_F(Responders, UnhandledTouchesClimbTheChain) {
    auto parent = zqtest::TouchLogView::create(Rect(0, 0, 300, 300));
    auto plain = View::create(Rect(10, 10, 100, 100));
    window_->addSubview(parent);
    parent->addSubview(plain);

    touches_.tap(Point{50, 50});
    EXPECT_EQ(parent->log, (std::vector<std::string>{"began", "ended"}));

    // The owning screen comes before the superview.
    auto owner = Owner::create();
    plain->setOwningResponder(owner);
    touches_.tap(Point{50, 50});
    EXPECT_EQ(owner->began, 1);
    EXPECT_EQ(parent->log.size(), 2u);
}

TEST_F(Responders, FocusStaysInOneViewPerWindow) {
    auto form = View::create(Rect(0, 0, 300, 300));
    auto first = Field::create();
    auto second = Field::create();
    window_->addSubview(form);
    form->addSubview(first);
    form->addSubview(second);

    // Views outside a window, and views that cannot, take no focus.
    EXPECT_FALSE(Field::create()->becomeFirstResponder());
    EXPECT_FALSE(form->becomeFirstResponder());

    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_EQ(window_->firstResponder(), second);

    // A view that will not resign keeps the focus unless forced.
    second->willResign = false;
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_FALSE(second->isFirstResponder());

    // Leaving the window takes the focus along.
    second->willResign = true;
    ASSERT_TRUE(first->becomeFirstResponder());
    form->removeFromSuperview();
    EXPECT_EQ(window_->firstResponder(), nullptr);
}

TEST(Screen, WindowsFollowTheDeviceProfile) {
    ui::Screen::resetForTesting();
    EXPECT_EQ(ui::Screen::main().bounds(), Rect(0, 0, 768, 1024));
    EXPECT_EQ(ui::Screen::main().scale(), 2);
    EXPECT_EQ(ui::Screen::main().idiom(), ui::UserInterfaceIdiom::Pad);
    EXPECT_EQ(ui::Screen::main().hairline(), 0.5);

    ui::DeviceProfile phone{"phone", {320, 480}, 1, ui::UserInterfaceIdiom::Phone};
    ui::Screen::setMainProfile(phone);
    EXPECT_EQ(ui::Window::create()->frame(), Rect(0, 0, 320, 480));
    EXPECT_EQ(ui::Screen::main().idiom(), ui::UserInterfaceIdiom::Phone);

    // A profile without a usable scale gets one.
    ui::Screen::setMainProfile(ui::DeviceProfile{"broken", {320, 480}, 0, ui::UserInterfaceIdiom::Phone});
    EXPECT_EQ(ui::Screen::main().scale(), 1);
    ui::Screen::resetForTesting();
    ui::WindowList::resetForTesting();
}

} // namespace
