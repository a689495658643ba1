#pragma once

#include "platform/ui/animation/AnimationValue.h"
#include "platform/ui/animation/TimingFunction.h"
#include "platform/ui/animation/ViewAnimation.h"

#include <memory>

namespace ui {

class AnimationCompletionGroup;
class View;

// The open view-animation blocks, innermost last, and the recording of the
// property changes made inside them. View and layer setters report each
// change through recordIfOpen(), which costs one test while no block is open.
class AnimationTransaction {
public:
    struct Settings {
        double duration = 0;
        double delay = 0;
        TimingFunction timing = TimingFunction::easeInEaseOut();
        AnimationOptions options = 0;
        // False for a block whose changes must not animate (a transition's).
        bool animates = true;
    };

    // Opens a block; its changes join `group`. Inherits duration, delay and
    // curve from the enclosing block as the options say.
    static void begin(Settings settings, std::shared_ptr<AnimationCompletionGroup> group);
    // Opens a keyframes block: each property it changes, there or in its
    // keyframes, moves through its values in one keyframe animation.
    static void beginKeyframes(Settings settings, std::shared_ptr<AnimationCompletionGroup> group);
    // Opens a keyframe over the part of the innermost keyframes block from
    // `start` to `end` (fractions of its duration). False, and nothing
    // opened, when the innermost block is not a keyframes block.
    static bool beginKeyframe(double start, double end);
    // Closes the innermost block (and its group, if it has one).
    static void commit();

    static void setEnabled(bool enabled) { enabled_ = enabled; }
    static bool isEnabled() { return enabled_; }

    // A setter of `view` changed `keyPath` from `from`; the new value is read
    // back from the view.
    static void recordIfOpen(View& view, const char* keyPath, const AnimationValue& from) {
        if (depth_ > 0)
            record(view, keyPath, from);
    }

private:
    static void record(View& view, const char* keyPath, const AnimationValue& from);

    static inline int depth_ = 0;
    static inline bool enabled_ = true;
};

} // namespace ui
