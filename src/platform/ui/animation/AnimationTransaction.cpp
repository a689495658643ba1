#include "platform/ui/animation/AnimationTransaction.h"

#include "platform/ui/animation/AnimationCompletionGroup.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/View.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace ui {

namespace {

// One property animation made by a block, to be brought up to date when the
// block changes the property again.
template <class AnimationType> struct Recorded {
    std::weak_ptr<View> view;
    std::string keyPath;
    std::shared_ptr<AnimationType> animation;
};

struct Frame {
    AnimationTransaction::Settings settings;
    std::shared_ptr<AnimationCompletionGroup> group;
    std::vector<Recorded<BasicAnimation>> recorded;
    std::vector<std::weak_ptr<View>> resized;
    // Keyframes blocks and their keyframes: the keyframes block's place on
    // the stack and the part of its duration this frame covers.
    bool keyframes = false;
    size_t root = 0;
    double start = 0;
    double end = 1;
    std::vector<Recorded<KeyframeAnimation>> keyframed; // on the keyframes block
};

// Finds what `frame` recorded for `keyPath` of `view`, if that is still the
// animation running there.
template <class AnimationType>
std::shared_ptr<AnimationType> findRecorded(const std::vector<Recorded<AnimationType>>& list,
                                            const std::shared_ptr<View>& view, std::string_view keyPath) {
    auto running = view->layer().animationForKey(std::string(keyPath));
    for (const auto& entry : list) {
        if (entry.view.lock() == view && entry.keyPath == keyPath && entry.animation == running)
            return entry.animation;
    }
    return nullptr;
}

// Gives a new animation of a block the block's timing and completion.
void configure(Animation& animation, const Frame& frame) {
    const auto& settings = frame.settings;
    animation.setDuration(settings.duration);
    animation.setBeginTime(settings.delay);
    // While it waits for its delay the view shows where it comes from.
    animation.setFillMode(settings.delay > 0 ? FillMode::Backwards : FillMode::Removed);
    if (settings.options & AnimationOption::Repeat)
        animation.setRepeatCount(std::numeric_limits<double>::infinity());
    animation.setAutoreverses((settings.options & AnimationOption::Autoreverse) != 0);
    animation.setBlocksInteraction(!(settings.options & AnimationOption::AllowUserInteraction));
    frame.group->expect();
    animation.setDidStopHandler([group = frame.group](bool finished) { group->done(finished); });
}

// Adds the change of `keyPath` from `from` to `to` to the keyframe animation
// of the keyframes block `root`, over the part `part` covers.
void recordKeyframe(Frame& root, const Frame& part, const std::shared_ptr<View>& view, const char* keyPath,
                    const AnimationValue& from, const AnimationValue& to) {
    auto animation = findRecorded(root.keyframed, view, keyPath);
    if (!animation) {
        animation = KeyframeAnimation::create(keyPath);
        animation->setValues({from});
        animation->setKeyTimes({0});
        configure(*animation, root);
        root.keyframed.push_back({view, keyPath, animation});
        view->layer().addAnimation(animation, keyPath);
    }
    auto values = animation->values();
    auto times = animation->keyTimes();
    // Keyframes that overlap an earlier one of the property start where it
    // ends, so the times keep rising.
    double start = std::max(part.start, times.back());
    double end = std::max(part.end, start);
    if (start > times.back()) {
        values.push_back(values.back()); // holds still until its keyframe
        times.push_back(start);
    }
    if (end > times.back()) {
        values.push_back(to);
        times.push_back(end);
    } else {
        values.back() = to;
    }
    animation->setValues(std::move(values));
    animation->setKeyTimes(std::move(times));
}

std::vector<Frame>& frames() {
    static std::vector<Frame> stack;
    return stack;
}

} // namespace

void AnimationTransaction::begin(Settings settings, std::shared_ptr<AnimationCompletionGroup> group) {
    auto& stack = frames();
    if (!stack.empty()) {
        const Settings& outer = stack.back().settings;
        if (!(settings.options & AnimationOption::OverrideInheritedDuration)) {
            settings.duration = outer.duration;
            settings.delay = outer.delay;
        }
        if (!(settings.options & AnimationOption::OverrideInheritedCurve))
            settings.timing = outer.timing;
        settings.animates = settings.animates && outer.animates;
    }
    settings.animates = settings.animates && enabled_ && settings.duration > 0;
    Frame frame;
    frame.settings = settings;
    frame.group = std::move(group);
    stack.push_back(std::move(frame));
    depth_ = static_cast<int>(stack.size());
}

void AnimationTransaction::beginKeyframes(Settings settings, std::shared_ptr<AnimationCompletionGroup> group) {
    settings.timing = TimingFunction::linear();
    begin(settings, std::move(group));
    auto& stack = frames();
    stack.back().keyframes = true;
    stack.back().root = stack.size() - 1;
}

bool AnimationTransaction::beginKeyframe(double start, double end) {
    auto& stack = frames();
    if (stack.empty() || !stack.back().keyframes)
        return false;
    const Frame& outer = stack.back();
    Frame frame;
    frame.settings = outer.settings;
    frame.group = outer.group;
    frame.keyframes = true;
    frame.root = outer.root;
    frame.start = std::clamp(start, 0.0, 1.0);
    frame.end = std::clamp(end, frame.start, 1.0);
    frame.settings.options &= ~AnimationOption::LayoutSubviews;
    stack.push_back(std::move(frame));
    depth_ = static_cast<int>(stack.size());
    return true;
}

void AnimationTransaction::commit() {
    auto& stack = frames();
    if (stack.empty())
        return;
    if (stack.back().settings.options & AnimationOption::LayoutSubviews) {
        // Laid out while the block is still open, so the subviews' new frames
        // animate with it. The list may grow as layout resizes more views.
        for (size_t i = 0; i < stack.back().resized.size(); ++i) {
            if (auto view = stack.back().resized[i].lock())
                view->layoutIfNeeded();
        }
    }
    // A keyframe shares its block's group; the block closes it.
    bool ownsGroup = !stack.back().keyframes || stack.back().root == stack.size() - 1;
    auto group = std::move(stack.back().group);
    stack.pop_back();
    depth_ = static_cast<int>(stack.size());
    if (group && ownsGroup)
        group->close();
}

void AnimationTransaction::record(View& view, const char* keyPath, const AnimationValue& from) {
    auto& stack = frames();
    if (stack.empty() || !enabled_ || !stack.back().settings.animates)
        return;
    Frame& frame = stack.back();
    // A view still being made has no earlier value to animate from.
    auto shared = base::weakFrom(view).lock();
    if (!shared)
        return;
    if (std::string_view(keyPath) == "bounds")
        frame.resized.push_back(shared);
    auto to = LayerPresentation::of(view).value(keyPath);
    if (!to)
        return;
    if (frame.keyframes) {
        recordKeyframe(stack[frame.root], frame, shared, keyPath, from, *to);
        return;
    }
    // Changed again in the same block: the one animation now ends at the
    // newest value.
    if (auto again = findRecorded(frame.recorded, shared, keyPath)) {
        again->setToValue(*to);
        return;
    }
    Layer& layer = view.layer();
    AnimationValue start = from;
    if (layer.animationForKey(keyPath) && (frame.settings.options & AnimationOption::BeginFromCurrentState)) {
        if (auto current = layer.presentation().value(keyPath))
            start = *current;
    }
    auto animation = BasicAnimation::create(keyPath);
    animation->setFromValue(start);
    animation->setToValue(*to);
    animation->setTimingFunction(frame.settings.timing);
    configure(*animation, frame);
    frame.recorded.push_back({shared, keyPath, animation});
    layer.addAnimation(animation, keyPath);
}

} // namespace ui
