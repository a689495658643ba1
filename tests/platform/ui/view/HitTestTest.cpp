/*
 * Checks which view a touch at a given window point ends up in. The fixture builds one small tree
 * of overlapping views under the shared window, a table of cases alters that tree in one way each,
 * and the window's hit test is compared by tag. Two further tests cover disabled controls and the
 * choice between two overlapping windows, the latter with taps injected through the touch path
 * rather than a direct query.
 */
#include "support/UiTestFixture.h"

#include "support/NotificationRecorder.h"

#include "platform/ui/controls/Control.h"

#include <gtest/gtest.h>

#include <functional>

using ui::Point;
using ui::Rect;
using ui::View;

namespace {

class HitTest : public zqtest::UiTest {
public:
    // A container (tag 1) at (100, 100, 200, 200) holding A (tag 2) at
    // (0, 0, 100, 100), B (tag 3) over A's corner at (50, 50, 100, 100), and
    // C (tag 4) at (150, 150, 100, 100), half outside the container.
    void build() {
        // Frames are in the superview's coordinates. In the window A covers 100 to 200 both ways,
        // B 150 to 250 and C 250 to 350, while the container ends at 300.
        container = View::create(Rect(100, 100, 200, 200));
        a = View::create(Rect(0, 0, 100, 100));
        b = View::create(Rect(50, 50, 100, 100));
        c = View::create(Rect(150, 150, 100, 100));
        container->setTag(1);
        a->setTag(2);
        b->setTag(3);
        c->setTag(4);
        window_->addSubview(container);
        container->addSubview(a);
        container->addSubview(b);
        container->addSubview(c);
    }

    std::shared_ptr<View> container, a, b, c;
};

TEST_F(HitTest, SkipsWhatCannotTakeTouches) {
    struct Case {
        const char* name;
        std::function<void(HitTest&)> change;
        Point point; // window coordinates
        long tag;    // 0: the window itself
    };
    // Take 100 off each coordinate to get the container's own. {175, 175} becomes (75, 75), inside
    // both A and B, and B wins as the later sibling. Halved, B covers only 75 to 125, so (60, 60)
    // falls to A. With the bounds scrolled by 50, {160, 120} becomes (60, 70), which is in B;
    // unscrolled it would be (60, 20), in A alone.
    const Case kCases[] = {
        {"the last sibling is on top", [](HitTest&) {}, {175, 175}, 3},
        {"only the first sibling", [](HitTest&) {}, {120, 120}, 2},
        {"the container's own area", [](HitTest&) {}, {290, 110}, 1},
        {"hidden", [](HitTest& t) { t.b->setHidden(true); }, {175, 175}, 2},
        {"alpha below 0.01", [](HitTest& t) { t.b->setAlpha(0.005); }, {175, 175}, 2},
        {"faint but visible", [](HitTest& t) { t.b->setAlpha(0.02); }, {175, 175}, 3},
        {"interaction off", [](HitTest& t) { t.b->setUserInteractionEnabled(false); }, {175, 175}, 2},
        {"interaction off above", [](HitTest& t) { t.container->setUserInteractionEnabled(false); }, {175, 175}, 0},
        {"hidden container hides its subviews", [](HitTest& t) { t.container->setHidden(true); }, {120, 120}, 0},
        {"overflow inside the superview", [](HitTest&) {}, {260, 260}, 4},
        {"overflow outside the superview", [](HitTest&) {}, {330, 330}, 0},
        {"clipping does not matter", [](HitTest& t) { t.container->setClipsToBounds(true); }, {260, 260}, 4},
        {"halved around its centre",
         [](HitTest& t) { t.b->setTransform(ui::AffineTransform::scale(0.5, 0.5)); },
         {160, 160},
         2},
        {"scrolled container", [](HitTest& t) { t.container->setBounds(Rect(0, 50, 200, 200)); }, {160, 120}, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        build();
        c.change(*this);
        auto hit = window_->hitTest(c.point, nullptr);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->tag(), c.tag) << hit->description();
        // The window is shared by all cases, so a tree left behind could answer for the next one,
        // for instance where the container is hidden.
        container->removeFromSuperview();
    }
}

TEST_F(HitTest, DisabledControlLetsTouchesThrough) {
    build();
    auto control = ui::Control::create(Rect(0, 0, 100, 100));
    control->setTag(9);
    a->addSubview(control);
    EXPECT_EQ(window_->hitTest(Point{120, 120}, nullptr), control);
    control->setEnabled(false);
    EXPECT_EQ(window_->hitTest(Point{120, 120}, nullptr), a);
}

TEST_F(HitTest, InjectedTouchesGoToTheFrontWindow) {
    auto view = zqtest::TouchLogView::create(Rect(0, 0, 768, 1024));
    window_->addSubview(view);
    auto tip = ui::Window::create(Rect(0, 0, 768, 100));
    tip->setWindowLevel(ui::Window::LevelStatusBar);
    auto tipView = zqtest::TouchLogView::create(Rect(0, 0, 768, 100));
    tip->addSubview(tipView);

    // Hidden windows take nothing.
    touches_.tap(Point{10, 10});
    // One tap logs two entries, began and ended.
    EXPECT_EQ(view->log.size(), 2u);

    // The recorder has to exist before the window becomes key, or the one post would be missed.
    zqtest::NotificationRecorder becameKey({ui::Window::kDidBecomeKeyNotification});
    tip->makeKeyAndVisible();
    EXPECT_TRUE(tip->isKeyWindow());
    EXPECT_FALSE(window_->isKeyWindow());
    // Told once, with the window; a window already key is not told again.
    tip->makeKeyWindow();
    ASSERT_EQ(becameKey.posts().size(), 1u);
    EXPECT_EQ(becameKey.posts()[0].objectAs<ui::Window>(), tip);
    touches_.tap(Point{10, 10});
    touches_.tap(Point{10, 500});
    EXPECT_EQ(tipView->log, (std::vector<std::string>{"began", "ended"}));
    // The tip is 100 high, so only the tap at y 500 reached this view: 2 entries before, 2 more
    // now.
    EXPECT_EQ(view->log.size(), 4u);
}

} // namespace
