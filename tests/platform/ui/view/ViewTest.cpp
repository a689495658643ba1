/*
 * Exercises the view tree without drawing: resizing by autoresizing masks, layout passes, frames
 * under transforms, coordinate conversion, hierarchy hooks and subview order. Tests that need a
 * window and a run loop use the fixture; the others work on loose views. Where order matters,
 * views write each hook and layout pass into one shared journal, which a test clears after its
 * setup and then compares as a whole, so an extra or missing call fails as surely as a misplaced
 * one.
 */
#include "support/UiTestFixture.h"

#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

using ui::Autoresizing;
using ui::Point;
using ui::Rect;
using ui::View;

namespace {

// Rotation and scaling go through floating point, so the sides are compared with a small tolerance
// instead of exactly.
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << actual;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << actual;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << actual;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << actual;
}

// Writes its hooks and layout passes into a shared journal.
class JournalView : public View {
public:
    // The constructor is private, which rules out std::make_shared, so the pointer is made by
    // hand. The journal is kept by reference and must outlive the view.
    static std::shared_ptr<JournalView> create(std::string name, std::vector<std::string>& journal) {
        return std::shared_ptr<JournalView>(new JournalView(std::move(name), journal));
    }

    void layoutSubviews() override { note("layout"); }
    void willMoveToSuperview(const std::shared_ptr<View>& next) override {
        // A null argument marks a removal, and the entry says so, which lets one journal tell
        // arrival from departure.
        note(next ? "willMoveToSuperview" : "willMoveToSuperview(null)");
    }
    // The did hooks take no argument and ask the view itself, so their entries also prove that the
    // new superview or window was already in place when the hook ran.
    void didMoveToSuperview() override { note(superview() ? "didMoveToSuperview" : "didMoveToSuperview(null)"); }
    void willMoveToWindow(const std::shared_ptr<ui::Window>& next) override {
        note(next ? "willMoveToWindow" : "willMoveToWindow(null)");
    }
    void didMoveToWindow() override { note(window() ? "didMoveToWindow" : "didMoveToWindow(null)"); }
    void didAddSubview(const std::shared_ptr<View>&) override { note("didAddSubview"); }
    void willRemoveSubview(const std::shared_ptr<View>&) override { note("willRemoveSubview"); }

private:
    JournalView(std::string name, std::vector<std::string>& journal)
        : View(Rect(0, 0, 10, 10)), name_(std::move(name)), journal_(journal) {}
    void note(const std::string& what) { journal_.push_back(name_ + "." + what); }

    std::string name_;
    // Shared by the views of a test. Tests declare the vector before the views, so it is destroyed
    // after them.
    std::vector<std::string>& journal_;
};

class ViewInWindow : public zqtest::UiTest {};

// Lists the tags in the order of the subviews, from the back to the front.
std::vector<long> tagsOf(const View& view) {
    std::vector<long> tags;
    for (const auto& subview : view.subviews())
        tags.push_back(subview->tag());
    return tags;
}

TEST(ViewAutoresizing, MasksShareTheGrowthOfTheSuperview) {
    // The subview starts at (25, 25, 50, 50) in a 100 × 100 superview, which
    // grows to 250 × 400: 150 more across, 300 more down.
    struct Case {
        const char* name;
        ui::AutoresizingMask mask;
        Rect expected;
    };
    // Growth is shared among the flexible parts in proportion to their old sizes. Across, the
    // parts are 25, 50 and 25. Width with right margin splits 150 as 50 to 25, so the width gains
    // 100 and becomes 150. With all three flexible the shares are 37.5, 75 and 37.5, giving x 62.5
    // and width 125. Down, top margin with height splits 300 into 100 and 200, giving y 125 and
    // height 250.
    const Case kCases[] = {
        {"fixed", Autoresizing::None, Rect(25, 25, 50, 50)},
        {"flexible width", Autoresizing::FlexibleWidth, Rect(25, 25, 200, 50)},
        {"flexible left margin", Autoresizing::FlexibleLeftMargin, Rect(175, 25, 50, 50)},
        {"flexible right margin", Autoresizing::FlexibleRightMargin, Rect(25, 25, 50, 50)},
        {"centred across", Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin, Rect(100, 25, 50, 50)},
        {"width and right margin", Autoresizing::FlexibleWidth | Autoresizing::FlexibleRightMargin,
         Rect(25, 25, 150, 50)},
        {"all across",
         Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleWidth | Autoresizing::FlexibleRightMargin,
         Rect(62.5, 25, 125, 50)},
        {"fills", Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight, Rect(25, 25, 200, 350)},
        {"pinned to the bottom right", Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin,
         Rect(175, 325, 50, 50)},
        {"height and top margin", Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleHeight,
         Rect(25, 125, 50, 250)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto parent = View::create(Rect(0, 0, 100, 100));
        auto child = View::create(Rect(25, 25, 50, 50));
        child->setAutoresizingMask(c.mask);
        // The child has to be in the tree before the parent's frame changes, since it is that
        // change of size which resizes it.
        parent->addSubview(child);
        parent->setFrame(Rect(0, 0, 250, 400));
        expectRectNear(child->frame(), c.expected);
    }
}

TEST(ViewAutoresizing, CascadesAndCanBeSwitchedOff) {
    auto parent = View::create(Rect(0, 0, 100, 100));
    auto child = View::create(Rect(0, 0, 100, 100));
    auto grandchild = View::create(Rect(10, 10, 80, 80));
    child->setAutoresizingMask(Autoresizing::FlexibleWidth);
    grandchild->setAutoresizingMask(Autoresizing::FlexibleWidth);
    parent->addSubview(child);
    child->addSubview(grandchild);

    parent->setBounds(Rect(0, 0, 200, 100));
    // The parent's extra 100 goes to the child's width, 100 to 200, and from there to the
    // grandchild's, 80 to 180. Both margins of 10 stay fixed.
    EXPECT_EQ(grandchild->frame(), Rect(10, 10, 180, 80));

    // Moving the superview without resizing it changes nothing.
    parent->setCenter(Point{500, 500});
    EXPECT_EQ(grandchild->frame(), Rect(10, 10, 180, 80));

    // The switch concerns the view's own subviews only. The child still follows its parent to 300,
    // but the grandchild stays at 180.
    child->setAutoresizesSubviews(false);
    parent->setBounds(Rect(0, 0, 300, 100));
    EXPECT_EQ(child->frame(), Rect(0, 0, 300, 100));
    EXPECT_EQ(grandchild->frame(), Rect(10, 10, 180, 80));
}

TEST(ViewLayout, RunsTopDownOnlyWhereMarked) {
    std::vector<std::string> journal;
    auto parent = JournalView::create("parent", journal);
    auto child = JournalView::create("child", journal);
    auto sibling = JournalView::create("sibling", journal);
    parent->addSubview(child);
    parent->addSubview(sibling);
    // Works off the layout owed from building the tree, so that the journal starts empty with no
    // view marked.
    parent->layoutIfNeeded();
    journal.clear();

    // The child is marked first to show that the order of marking does not decide the order of
    // layout. The sibling stays unmarked and must not appear.
    child->setNeedsLayout();
    parent->setNeedsLayout();
    // Asked of the child, the marked parent goes first.
    child->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.layout", "child.layout"}));

    journal.clear();
    // The earlier pass cleared the marks, so a second one finds nothing to do.
    parent->layoutIfNeeded();
    EXPECT_TRUE(journal.empty());

    // Only a change of size asks for layout.
    child->setFrame(Rect(5, 5, 10, 10));
    parent->layoutIfNeeded();
    EXPECT_TRUE(journal.empty());
    // The width goes from 10 to 20, which marks the child alone. The parent's pass still goes down
    // to it without laying out the parent itself.
    child->setFrame(Rect(5, 5, 20, 10));
    parent->layoutIfNeeded();
    EXPECT_EQ(journal, (std::vector<std::string>{"child.layout"}));
}

TEST_F(ViewInWindow, WindowLaysOutOnceOnTheNextTurn) {
    std::vector<std::string> journal;
    auto view = JournalView::create("view", journal);
    window_->addSubview(view);
    // Lets the layout caused by adding the view run first, so it is not counted below.
    time_.runUntilIdle();
    journal.clear();

    view->setNeedsLayout();
    view->setNeedsLayout();
    view->setFrame(Rect(0, 0, 300, 300));
    // Two marks and a change of size have been made, yet layout waits for the loop. The next turn
    // then settles all three with a single pass.
    EXPECT_TRUE(journal.empty());
    time_.runUntilIdle();
    EXPECT_EQ(journal, (std::vector<std::string>{"view.layout"}));
}

TEST(ViewGeometry, TransformDerivesTheFrame) {
    struct Case {
        const char* name;
        ui::AffineTransform transform;
        Rect frame;
    };
    // Bounds 100 × 50 centred on (100, 100).
    const Case kCases[] = {
        {"identity", ui::AffineTransform::identity(), Rect(50, 75, 100, 50)},
        {"scale", ui::AffineTransform::scale(2, 2), Rect(0, 50, 200, 100)},
        {"quarter turn", ui::AffineTransform::rotation(std::numbers::pi / 2), Rect(75, 50, 50, 100)},
        {"translation", ui::AffineTransform::translation(10, -5), Rect(60, 70, 100, 50)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = View::create(Rect(50, 75, 100, 50));
        view->setTransform(c.transform);
        // The frame is the box around the transformed bounds, taken about the centre. A quarter
        // turn makes 100 × 50 into 50 × 100 around (100, 100), so the origin becomes (75, 50).
        // Bounds and centre themselves are untouched by the transform, even by the translation.
        expectRectNear(view->frame(), c.frame);
        EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));
        EXPECT_EQ(view->center(), (Point{100, 100}));
    }

    // Under a pure scale a new frame is undone into the bounds.
    auto scaled = View::create(Rect(0, 0, 100, 50));
    scaled->setTransform(ui::AffineTransform::scale(2, 2));
    scaled->setFrame(Rect(0, 0, 400, 200));
    // The frame's 400 × 200 divided by the scale of 2 gives the bounds, and its midpoint gives the
    // centre.
    EXPECT_EQ(scaled->bounds().size, (ui::Size{200, 100}));
    EXPECT_EQ(scaled->center(), (Point{200, 100}));
}

TEST_F(ViewInWindow, ConvertsBetweenNestedAndScrolledViews) {
    auto outer = View::create(Rect(100, 200, 400, 400));
    auto inner = View::create(Rect(50, 50, 100, 100));
    window_->addSubview(outer);
    outer->addSubview(inner);
    // Scrolled down by 30.
    outer->setBounds(Rect(0, 30, 400, 400));

    // A null view stands for the window. The inner origin is (50, 50) in the outer view; less the
    // scroll of 30 and plus the outer origin (100, 200) this gives (150, 220).
    EXPECT_EQ(inner->convertPointToView(Point{0, 0}, nullptr), (Point{150, 220}));
    EXPECT_EQ(inner->convertPointToView(Point{0, 0}, outer.get()), (Point{50, 50}));
    EXPECT_EQ(outer->convertPointFromView(Point{150, 220}, nullptr), (Point{50, 50}));
    // The corner (10, 10) takes the same path, 10 further each way; the size is unchanged as no
    // scale is set yet.
    EXPECT_EQ(inner->convertRectToView(Rect(10, 10, 20, 20), window_.get()), Rect(160, 230, 20, 20));

    // Doubled around its centre (300, 400 in the window).
    outer->setTransform(ui::AffineTransform::scale(2, 2));
    Point corner = inner->convertPointToView(Point{0, 0}, nullptr);
    // The outer centre is (200, 230) in its own coordinates, because the visible part runs from 30
    // to 430 down. The inner corner at (50, 50) lies 150 left and 180 above it. Doubled, that puts
    // it at (0, 40) in the window.
    EXPECT_NEAR(corner.x, 300 + 2 * (50 - 200), 1e-9);
    EXPECT_NEAR(corner.y, 400 + 2 * (50 - 230), 1e-9);
    // Converting back has to undo the scale as well as the offsets.
    Point back = inner->convertPointFromView(corner, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // A view in another window meets this one on the screen.
    auto other = ui::Window::create(Rect(0, 500, 768, 524));
    auto there = View::create(Rect(10, 10, 10, 10));
    other->addSubview(there);
    EXPECT_EQ(there->convertPointToView(Point{0, 0}, window_.get()), (Point{10, 510}));
}

TEST_F(ViewInWindow, HierarchyHooksRunInOrderAndKeepTheViewAlive) {
    std::vector<std::string> journal;
    auto parent = JournalView::create("parent", journal);
    window_->addSubview(parent);
    auto child = JournalView::create("child", journal);
    auto grandchild = JournalView::create("grandchild", journal);
    child->addSubview(grandchild);
    // Adding the parent and the grandchild has already logged hooks of its own.
    journal.clear();

    parent->addSubview(child);
    // The superview hooks go only to the view that moves, while the window hooks reach its whole
    // subtree, each will before any did. The new superview is told last, when the move is
    // complete.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.willMoveToSuperview", "child.willMoveToWindow",
                                                 "grandchild.willMoveToWindow", "child.didMoveToWindow",
                                                 "grandchild.didMoveToWindow", "child.didMoveToSuperview",
                                                 "parent.didAddSubview"}));
    // The grandchild was attached before its parent had a window and gets the window along with
    // it.
    EXPECT_EQ(grandchild->window(), window_);

    journal.clear();
    std::weak_ptr<View> weakChild = child;
    // Leaves the superview's list as the only owner of the child, so the removal below drops the
    // last strong reference.
    child.reset();
    // Called through the superview's own list, which lets go of the view
    // during the call.
    parent->subviews().front()->removeFromSuperview();
    // On removal the superview is told first, while it still holds the view; the rest mirrors the
    // arrival.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.willRemoveSubview", "child.willMoveToSuperview(null)",
                                                 "child.willMoveToWindow(null)", "grandchild.willMoveToWindow(null)",
                                                 "child.didMoveToWindow(null)", "grandchild.didMoveToWindow(null)",
                                                 "child.didMoveToSuperview(null)"}));
    // The superview held the last reference; it lasted through the hooks.
    EXPECT_TRUE(weakChild.expired());
}

TEST(ViewHierarchy, SubviewOrder) {
    auto parent = View::create();
    std::vector<std::shared_ptr<View>> views;
    for (long tag = 1; tag <= 4; ++tag) {
        views.push_back(View::create());
        views.back()->setTag(tag);
    }
    parent->addSubview(views[0]);
    parent->addSubview(views[1]);
    // Index 0 is the back, and later entries lie in front of it.
    parent->insertSubview(views[2], 0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{3, 1, 2}));
    parent->insertSubviewAbove(views[3], views[2]);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{3, 4, 1, 2}));
    // View 2 is already a subview, so it is moved rather than listed twice: it leaves the end and
    // lands just behind view 3.
    parent->insertSubviewBelow(views[1], views[2]);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{2, 3, 4, 1}));
    parent->bringSubviewToFront(views[1]);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{3, 4, 1, 2}));
    parent->sendSubviewToBack(views[0]);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{1, 3, 4, 2}));
    // Exchanges by index, so the first and last of the four trade places and the middle two stay.
    parent->exchangeSubviews(0, 3);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{2, 3, 4, 1}));
    // Adding a view its superview already holds brings it to the front.
    parent->addSubview(views[2]);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{2, 4, 1, 3}));

    // Moving to another superview takes the view out of the first.
    auto other = View::create();
    other->addSubview(views[3]);
    EXPECT_EQ(tagsOf(*parent), (std::vector<long>{2, 1, 3}));
    EXPECT_EQ(views[3]->superview(), other);

    // A view cannot hold its own ancestor.
    views[0]->addSubview(parent);
    // The attempt is ignored altogether: the parent gains no superview and the old relation still
    // holds in its one direction.
    EXPECT_EQ(parent->superview(), nullptr);
    EXPECT_TRUE(views[0]->subviews().empty());
    EXPECT_TRUE(views[0]->isDescendantOf(parent.get()));
    EXPECT_FALSE(parent->isDescendantOf(views[0].get()));
}

TEST(ViewHierarchy, TagsAndDescription) {
    auto root = View::create(Rect(0, 0, 10, 20));
    auto first = View::create();
    auto nested = View::create();
    auto second = View::create();
    nested->setTag(7);
    second->setTag(7);
    root->addSubview(first);
    first->addSubview(nested);
    root->addSubview(second);
    // Depth first: the nested view comes before the later sibling.
    EXPECT_EQ(root->viewWithTag(7), nested);
    // The search begins with the view itself. Root and first both still have tag 0 here, and root
    // is met first.
    EXPECT_EQ(root->viewWithTag(0), root);
    EXPECT_EQ(root->viewWithTag(8), nullptr);

    root->setHidden(true);
    root->setTag(3);
    std::string text = root->description();
    // Only pieces of the text are looked for, so the rest of the description may change freely.
    EXPECT_NE(text.find("ui::View"), std::string::npos) << text;
    EXPECT_NE(text.find("frame = {{0, 0}, {10, 20}}"), std::string::npos) << text;
    EXPECT_NE(text.find("tag = 3"), std::string::npos) << text;
    EXPECT_NE(text.find("hidden = YES"), std::string::npos) << text;
}

} // namespace
