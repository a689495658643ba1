#include "mxp/ui/FMExtensionAnimation.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/FMExtensionLayer.h"
#include "mxp/ui/FMExtensionSearch.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ui::Point;
using ui::Rect;
using ui::Size;
using ui::View;

namespace {

// A view of a type of its own that can take the input focus.
class Field : public View {
public:
    static std::shared_ptr<Field> create(long tag) {
        auto field = std::shared_ptr<Field>(new Field(Rect{}));
        field->setTag(tag);
        return field;
    }
    bool canBecomeFirstResponder() const override { return true; }

protected:
    using View::View;
};

std::shared_ptr<View> viewWithTag(long tag) {
    auto view = View::create();
    view->setTag(tag);
    return view;
}

// root(5) > [a(1) > [a1 Field(5), a2(2)], b Field(2)]
struct Tree {
    std::shared_ptr<View> root = viewWithTag(5);
    std::shared_ptr<View> a = viewWithTag(1);
    std::shared_ptr<Field> a1 = Field::create(5);
    std::shared_ptr<View> a2 = viewWithTag(2);
    std::shared_ptr<Field> b = Field::create(2);

    Tree() {
        root->addSubview(a);
        a->addSubview(a1);
        a->addSubview(a2);
        root->addSubview(b);
    }
};

TEST(FMExtensionGeometry, EdgesAndCentre) {
    auto view = View::create({10, 20, 100, 40});
    EXPECT_EQ(FMExtension::left(*view), 10);
    EXPECT_EQ(FMExtension::top(*view), 20);
    EXPECT_EQ(FMExtension::right(*view), 110);
    EXPECT_EQ(FMExtension::bottom(*view), 60);
    EXPECT_EQ(FMExtension::x(*view), 60);
    EXPECT_EQ(FMExtension::y(*view), 40);
    EXPECT_EQ(FMExtension::size(*view), (Size{100, 40}));
    EXPECT_EQ(FMExtension::origin(*view), (Point{10, 20}));
}

TEST(FMExtensionGeometry, SettersChangeOneValueAndKeepTheRest) {
    struct Case {
        const char* name;
        std::function<void(View&)> change;
        Rect expected;
    };
    const Case kCases[] = {
        {"right moves the view", [](View& v) { FMExtension::setRight(v, 100); }, {70, 20, 30, 40}},
        {"bottom moves the view", [](View& v) { FMExtension::setBottom(v, 100); }, {10, 60, 30, 40}},
        {"left", [](View& v) { FMExtension::setLeft(v, 0); }, {0, 20, 30, 40}},
        {"top", [](View& v) { FMExtension::setTop(v, 0); }, {10, 0, 30, 40}},
        {"width keeps the origin", [](View& v) { FMExtension::setWidth(v, 50); }, {10, 20, 50, 40}},
        {"height keeps the origin", [](View& v) { FMExtension::setHeight(v, 50); }, {10, 20, 30, 50}},
        {"origin",
         [](View& v) {
             FMExtension::setOrigin(v, {1, 2});
         },
         {1, 2, 30, 40}},
        {"size",
         [](View& v) {
             FMExtension::setSize(v, {5, 6});
         },
         {10, 20, 5, 6}},
        {"x moves the centre", [](View& v) { FMExtension::setX(v, 0); }, {-15, 20, 30, 40}},
        {"y moves the centre", [](View& v) { FMExtension::setY(v, 0); }, {10, -20, 30, 40}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = View::create({10, 20, 30, 40});
        c.change(*view);
        EXPECT_EQ(view->frame(), c.expected);
    }
}

TEST(FMExtensionGeometry, BoundsSettersKeepTheBoundsOrigin) {
    auto view = View::create({0, 0, 30, 40});
    view->setBounds({5, 6, 30, 40});
    FMExtension::setBoundsWidth(*view, 50);
    EXPECT_EQ(view->bounds(), (Rect{5, 6, 50, 40}));
    FMExtension::setBoundsHeight(*view, 60);
    EXPECT_EQ(view->bounds(), (Rect{5, 6, 50, 60}));
    FMExtension::setBoundsSize(*view, {8, 10});
    EXPECT_EQ(FMExtension::boundsSize(*view), (Size{8, 10}));
    EXPECT_EQ(FMExtension::boundsWidth(*view), 8);
    EXPECT_EQ(FMExtension::boundsHeight(*view), 10);
    EXPECT_EQ(FMExtension::contentBounds(*view), (Rect{0, 0, 8, 10}));
    EXPECT_EQ(FMExtension::contentCenter(*view), (Point{4, 5}));
}

TEST(FMExtensionSearch, FindsInPreOrderWithTheRootFirst) {
    Tree tree;
    EXPECT_EQ(FMExtension::viewsWithTag(tree.root, 5), (std::vector<std::shared_ptr<View>>{tree.root, tree.a1}));
    EXPECT_EQ(FMExtension::viewsWithTag(tree.root, 2), (std::vector<std::shared_ptr<View>>{tree.a2, tree.b}));
    EXPECT_TRUE(FMExtension::viewsWithTag(tree.root, 9).empty());

    auto all = FMExtension::viewsMatchingPredicate(tree.root, [](const auto&) { return true; });
    EXPECT_EQ(all, (std::vector<std::shared_ptr<View>>{tree.root, tree.a, tree.a1, tree.a2, tree.b}));
    EXPECT_EQ(FMExtension::viewMatchingPredicate(tree.root, [](const auto& v) { return v->tag() == 2; }), tree.a2);
    EXPECT_EQ(FMExtension::viewMatchingPredicate(tree.root, [](const auto&) { return false; }), nullptr);
}

TEST(FMExtensionSearch, FindsByType) {
    Tree tree;
    EXPECT_EQ(FMExtension::viewOfType<Field>(tree.root), tree.a1);
    EXPECT_EQ(FMExtension::viewsOfType<Field>(tree.root), (std::vector<std::shared_ptr<Field>>{tree.a1, tree.b}));
    EXPECT_EQ(FMExtension::viewWithTag<Field>(tree.root, 2), tree.b);
    EXPECT_EQ(FMExtension::viewsWithTag<Field>(tree.root, 5), (std::vector<std::shared_ptr<Field>>{tree.a1}));
    EXPECT_EQ(FMExtension::viewWithTag<Field>(tree.root, 1), nullptr);
    EXPECT_EQ(FMExtension::viewsOfType<View>(tree.root).size(), 5u);
}

TEST(FMExtensionSearch, FindsTheFirstResponder) {
    ui::Screen::resetForTesting();
    ui::WindowList::resetForTesting();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    Tree tree;
    window->addSubview(tree.root);
    EXPECT_EQ(FMExtension::firstResponder(tree.root), nullptr);
    ASSERT_TRUE(tree.b->becomeFirstResponder());
    EXPECT_EQ(FMExtension::firstResponder(tree.root), tree.b);
    EXPECT_EQ(FMExtension::firstResponder(tree.a), nullptr);
    ui::WindowList::resetForTesting();
}

TEST(FMExtensionLayer, CornersClipAndShadowsDoNot) {
    auto view = View::create({0, 0, 10, 10});
    FMExtension::setCornerRadius(*view, 4, 1, ui::Color::gray());
    EXPECT_TRUE(view->clipsToBounds());
    EXPECT_EQ(view->layer().cornerRadius(), 4);
    EXPECT_EQ(view->layer().borderWidth(), 1);
    EXPECT_EQ(view->layer().borderColor(), ui::Color::gray());

    FMExtension::setShadowOffset(*view, {0, 2}, 3, 0.5);
    EXPECT_FALSE(view->clipsToBounds());
    EXPECT_EQ(view->layer().shadowOffset(), (Size{0, 2}));
    EXPECT_EQ(view->layer().shadowRadius(), 3);
    EXPECT_EQ(view->layer().shadowOpacity(), 0.5);
}

TEST(FMExtensionAnimation, CurveOptions) {
    struct Case {
        int curve;
        uint32_t options;
    };
    for (const auto& c : {Case{0, 0}, Case{1, 0x10000}, Case{2, 0x20000}, Case{3, 0x30000}, Case{4, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.curve);
        EXPECT_EQ(FMExtension::animationOptionsForCurve(c.curve), c.options);
    }
}

class FlyOut : public ::testing::Test {
protected:
    FlyOut() {
        for (const char* name :
             {FMExtension::kAnimationDidStartNotification, FMExtension::kAnimationDidStopNotification}) {
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) {
                    auto finished = n.objectAs<base::Number>();
                    heard_.push_back(n.name() + (finished ? (finished->int64Value() ? " finished" : " cut") : ""));
                }));
        }
    }

    zqtest::VirtualTime time_;
    std::vector<std::shared_ptr<base::ObserverToken>> tokens_;
    std::vector<std::string> heard_;
};

struct Recorder : FMExtension::FlyOutDelegate {
    std::vector<std::string> calls;
    void animationDidStart() override { calls.push_back("start"); }
    void animationDidStop(bool finished) override { calls.push_back(finished ? "stop finished" : "stop cut"); }
};

TEST_F(FlyOut, WithoutADelegateTheStartAndStopArePosted) {
    auto parent = View::create({0, 0, 100, 100});
    auto view = View::create({0, 0, 10, 10});
    parent->addSubview(view);
    FMExtension::flyOut(*view, 0.3);
    EXPECT_EQ(heard_, (std::vector<std::string>{"kAnimationDidStartNotification"}));
    EXPECT_EQ(view->alpha(), 0);
    time_.advance(0.29);
    EXPECT_EQ(heard_.size(), 1u);
    time_.advance(0.01);
    EXPECT_EQ(heard_,
              (std::vector<std::string>{"kAnimationDidStartNotification", "kAnimationDidStopNotification finished"}));
    // The listener removes it, not the fade.
    EXPECT_EQ(view->superview(), parent);
}

TEST_F(FlyOut, ADelegateHearsInsteadOfTheNotifications) {
    auto view = View::create({0, 0, 10, 10});
    auto delegate = std::make_shared<Recorder>();
    FMExtension::flyOut(*view, 0.3, delegate);
    time_.advance(0.3);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"start", "stop finished"}));
    EXPECT_TRUE(heard_.empty());
}

TEST_F(FlyOut, ADelegateGoneByTheEndHearsNothingAndNothingIsPosted) {
    auto view = View::create({0, 0, 10, 10});
    auto delegate = std::make_shared<Recorder>();
    FMExtension::flyOut(*view, 0.3, delegate);
    delegate.reset();
    time_.advance(0.3);
    EXPECT_TRUE(heard_.empty());
}

TEST(FMExtensionAnimation, TimedChangesSetTheViewsValues) {
    auto view = View::create({0, 0, 10, 10});
    FMExtension::setFrame(*view, {1, 2, 3, 4}, 0.25f);
    EXPECT_EQ(view->frame(), (Rect{1, 2, 3, 4}));
    FMExtension::setAlpha(*view, 0.5f, 0.25f);
    EXPECT_EQ(view->alpha(), 0.5);
}

} // namespace
