#include "mxp/ui/FMExtensionAnimation.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using FMExtension::ViewTransition;
using ui::Rect;
using ui::View;

namespace {

// A shown window on virtual time, and a log of completions with the time
// since the fixture began.
class FMExtensionAnimationTest : public ::testing::Test {
protected:
    FMExtensionAnimationTest() {
        ui::Screen::resetForTesting();
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        start_ = time_.uptime();
    }
    ~FMExtensionAnimationTest() override { ui::WindowList::resetForTesting(); }

    ui::ViewAnimation::Completion log() {
        return [this](bool finished) {
            ended_.push_back({finished, time_.uptime() - start_});
        };
    }

    std::shared_ptr<View> addView(const Rect& frame) {
        auto view = View::create(frame);
        window_->addSubview(view);
        return view;
    }

    static double shownNumber(const View& view, const char* keyPath) {
        return std::get<double>(view.layer().presentation().value(keyPath).value());
    }

    struct Ended {
        bool finished;
        double at;
    };

    zqtest::VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    double start_ = 0;
    std::vector<Ended> ended_;
};

TEST_F(FMExtensionAnimationTest, FrameAndAlphaChangeAtOnceAndShowTheWayOverTheDuration) {
    struct Case {
        const char* name;
        std::function<void(View&, ui::ViewAnimation::Completion)> change;
        std::function<double(const View&)> read;
        double model;
        const char* keyPath;
        double from, halfway, to;
    };
    const Case kCases[] = {
        {"frame moves the centre",
         [](View& v, auto done) {
             FMExtension::setFrame(v, {100, 0, 100, 100}, 2, std::move(done));
         },
         [](const View& v) { return v.frame().x(); }, 100, "position.x", 50, 100, 150},
        {"frame resizes the bounds",
         [](View& v, auto done) {
             FMExtension::setFrame(v, {0, 0, 100, 300}, 2, std::move(done));
         },
         [](const View& v) { return v.frame().height(); }, 300, "position.y", 50, 100, 150},
        {"alpha", [](View& v, auto done) { FMExtension::setAlpha(v, 0.25f, 2, std::move(done)); },
         [](const View& v) { return v.alpha(); }, 0.25, "opacity", 1, 0.625, 0.25},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ended_.clear();
        start_ = time_.uptime();
        auto view = addView({0, 0, 100, 100});
        c.change(*view, log());
        EXPECT_EQ(c.read(*view), c.model) << "the model changes at once";
        EXPECT_DOUBLE_EQ(shownNumber(*view, c.keyPath), c.from);
        // Ease in and out is symmetric: half the time, half the way.
        time_.advance(1);
        EXPECT_NEAR(shownNumber(*view, c.keyPath), c.halfway, 1e-9);
        EXPECT_TRUE(ended_.empty());
        time_.advance(1);
        ASSERT_EQ(ended_.size(), 1u);
        EXPECT_TRUE(ended_[0].finished);
        EXPECT_DOUBLE_EQ(ended_[0].at, 2);
        EXPECT_DOUBLE_EQ(shownNumber(*view, c.keyPath), c.to);
        view->removeFromSuperview();
    }
}

TEST_F(FMExtensionAnimationTest, ANewerChangeOfTheSameValueCutsTheFirstShort) {
    auto view = addView({0, 0, 100, 100});
    FMExtension::setAlpha(*view, 0, 1, log());
    time_.advance(0.5);
    FMExtension::setAlpha(*view, 1, 1, log());
    time_.runUntilIdle();
    ASSERT_EQ(ended_.size(), 1u);
    EXPECT_FALSE(ended_[0].finished);
    EXPECT_DOUBLE_EQ(ended_[0].at, 0.5);
    time_.advance(1);
    ASSERT_EQ(ended_.size(), 2u);
    EXPECT_TRUE(ended_[1].finished);
    EXPECT_DOUBLE_EQ(ended_[1].at, 1.5);
}

TEST_F(FMExtensionAnimationTest, FlyOutFadesWhileTakingTouchesAndTellsWhenCutShort) {
    std::vector<std::string> heard;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        FMExtension::kAnimationDidStopNotification, nullptr, [&](const base::Notification& n) {
            auto finished = n.objectAs<base::Number>();
            heard.push_back(finished && finished->int64Value() ? "finished" : "cut");
        });
    auto view = addView({0, 0, 100, 100});
    FMExtension::flyOut(*view, 1);
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_FALSE(view->layer().refusesTouchesWhileAnimating());
    time_.advance(0.5);
    EXPECT_NEAR(shownNumber(*view, "opacity"), 0.5, 1e-9);
    // Someone brings the view back before the fade ends.
    FMExtension::setAlpha(*view, 1, 0.2f);
    time_.runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string>{"cut"});
    time_.advance(1);
    EXPECT_EQ(heard, std::vector<std::string>{"cut"});
}

TEST_F(FMExtensionAnimationTest, TransitionsPlayOverTheParentWhileSubviewsComeAndGo) {
    struct Case {
        const char* name;
        ViewTransition transition;
        const char* type; // nothing plays when null
    };
    const Case kCases[] = {
        {"flip from left", ViewTransition::FlipFromLeft, "flipFromLeft"},
        {"flip from right", ViewTransition::FlipFromRight, "flipFromRight"},
        {"curl up", ViewTransition::CurlUp, "curlUp"},
        {"curl down", ViewTransition::CurlDown, "curlDown"},
        {"none", ViewTransition::None, nullptr},
    };
    for (bool adding : {true, false}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(adding ? "adding, " : "removing, ") + c.name);
            ended_.clear();
            start_ = time_.uptime();
            auto parent = addView({0, 0, 100, 100});
            auto child = View::create({10, 10, 20, 20});
            if (adding) {
                FMExtension::addSubviewWithTransition(*parent, child, c.transition, 2, log());
                EXPECT_EQ(child->superview(), parent);
            } else {
                parent->addSubview(child);
                FMExtension::removeWithTransition(*child, c.transition, 2, log());
                EXPECT_EQ(child->superview(), nullptr);
            }
            auto shown = parent->layer().presentation().transition;
            if (!c.type) {
                EXPECT_FALSE(shown);
                time_.runUntilIdle();
                ASSERT_EQ(ended_.size(), 1u);
                EXPECT_TRUE(ended_[0].finished);
                continue;
            }
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->type, c.type);
            time_.advance(1);
            EXPECT_NEAR(parent->layer().presentation().transition->progress, 0.5, 1e-9);
            EXPECT_TRUE(ended_.empty());
            time_.advance(1);
            ASSERT_EQ(ended_.size(), 1u);
            EXPECT_TRUE(ended_[0].finished);
            EXPECT_DOUBLE_EQ(ended_[0].at, 2);
            EXPECT_FALSE(parent->layer().presentation().transition);
            parent->removeFromSuperview();
        }
    }
}

TEST_F(FMExtensionAnimationTest, RemovingAViewWithoutAParentPlaysNothing) {
    auto orphan = View::create({0, 0, 10, 10});
    FMExtension::removeWithTransition(*orphan, ViewTransition::CurlUp, 1, log());
    EXPECT_TRUE(ended_.empty()) << "never inside the call";
    time_.runUntilIdle();
    ASSERT_EQ(ended_.size(), 1u);
    EXPECT_TRUE(ended_[0].finished);
}

} // namespace
