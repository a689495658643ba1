#include "mxp/ui/animation/MXPExtensionAnimation.h"

#include "mxp/ui/animation/MXPAnimationBlockDelegate.h"

#include "platform/ui/animation/Animation.h"

namespace MXPExtension {

namespace {

std::shared_ptr<MXPAnimationBlockDelegate> blockDelegate(const ui::Animation& animation) {
    return std::dynamic_pointer_cast<MXPAnimationBlockDelegate>(animation.delegate());
}

MXPAnimationBlockDelegate& ensureBlockDelegate(ui::Animation& animation) {
    if (auto existing = blockDelegate(animation))
        return *existing;
    auto blocks = std::make_shared<MXPAnimationBlockDelegate>(animation.delegate());
    animation.setRetainedDelegate(blocks);
    return *blocks;
}

} // namespace

void setCompletionBlock(ui::Animation& animation, std::function<void(bool finished)> block) {
    ensureBlockDelegate(animation).setCompletion(std::move(block));
}

void setStartBlock(ui::Animation& animation, std::function<void()> block) {
    ensureBlockDelegate(animation).setStart(std::move(block));
}

std::function<void(bool finished)> completionBlock(const ui::Animation& animation) {
    auto blocks = blockDelegate(animation);
    return blocks ? blocks->completion() : nullptr;
}

std::function<void()> startBlock(const ui::Animation& animation) {
    auto blocks = blockDelegate(animation);
    return blocks ? blocks->start() : nullptr;
}

} // namespace MXPExtension
