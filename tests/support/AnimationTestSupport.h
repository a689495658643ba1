/*
 * Helpers for tests that step animations with virtual time. A test passes CompletionLog::make() to
 * an animation, moves the clock, and then looks in `calls` for when the completion ran and with
 * which flag. In between it can read a view's value with shown() or model() and hold it against an
 * expected one with valuesNear().
 */
#pragma once

#include "support/UiTestFixture.h"

#include "platform/ui/animation/AnimationValue.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/View.h"
#include "platform/ui/animation/ViewAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace zqtest {

// Writes down each call of an animation completion: the flag and the
// virtual time since the recorder was made.
class CompletionLog {
public:
    // Times count from here: a log made at uptime 2.0 records a completion at 2.25 as 0.25.
    explicit CompletionLog(VirtualTime& time) : time_(time), start_(time.uptime()) {}

    // The completion keeps a pointer to this log, so the log must outlive any animation that may
    // still call it. Completions from several make() calls append to the same list in the order
    // they run.
    ui::ViewAnimation::Completion make() {
        return [this](bool finished) {
            calls.push_back({finished, time_.uptime() - start_});
        };
    }

    struct Call {
        bool finished;
        double at;
    };
    std::vector<Call> calls;

private:
    VirtualTime& time_;
    double start_;
};

// Whether two animation values match within `tolerance` in every number.
inline ::testing::AssertionResult valuesNear(const ui::AnimationValue& actual, const ui::AnimationValue& expected,
                                             double tolerance = 1e-9) {
    // Flattens a value into its numbers. The last branch takes whatever is left to be a colour, so
    // a new kind with other fields needs a branch of its own.
    auto numbers = [](const ui::AnimationValue& v) -> std::vector<double> {
        return std::visit(
            [](const auto& x) -> std::vector<double> {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, double>)
                    return {x};
                else if constexpr (std::is_same_v<T, ui::Point>)
                    return {x.x, x.y};
                else if constexpr (std::is_same_v<T, ui::Size>)
                    return {x.width, x.height};
                else if constexpr (std::is_same_v<T, ui::Rect>)
                    return {x.x(), x.y(), x.width(), x.height()};
                else if constexpr (std::is_same_v<T, ui::AffineTransform>)
                    return {x.a, x.b, x.c, x.d, x.tx, x.ty};
                else
                    return {x.red, x.green, x.blue, x.alpha};
            },
            v);
    };
    // Values of one kind flatten to equally long lists, so after this check the loop can index
    // both by the size of `a`.
    if (actual.index() != expected.index())
        return ::testing::AssertionFailure() << "values of different kinds";
    auto a = numbers(actual), e = numbers(expected);
    for (size_t i = 0; i < a.size(); ++i) {
        // Written as a negated <= so that a NaN on either side counts as a mismatch; a plain >
        // would let it pass.
        if (!(std::fabs(a[i] - e[i]) <= tolerance))
            return ::testing::AssertionFailure() << "component " << i << ": " << a[i] << " vs " << e[i];
    }
    return ::testing::AssertionSuccess();
}

// The value shown now at `keyPath` of `view`.
inline ui::AnimationValue shown(const ui::View& view, const char* keyPath) {
    return view.layer().presentation().value(keyPath).value();
}

// The model value at `keyPath` of `view`.
inline ui::AnimationValue model(const ui::View& view, const char* keyPath) {
    return ui::LayerPresentation::of(view).value(keyPath).value();
}

} // namespace zqtest
