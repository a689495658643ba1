#pragma once

#include "platform/base/Object.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <functional>
#include <memory>

// A tap on a picked person's portrait in the multi-@ selection bar: a tap
// recogniser that also carries the person it stands for, without keeping the
// person alive.
class ZQCPersonListTap : public ui::TapGestureRecognizer {
public:
    using Action = std::function<void(ZQCPersonListTap&)>;

    // `action` runs while `target` lives, as a tap recogniser's target does.
    static std::shared_ptr<ZQCPersonListTap> initWithTarget(const std::weak_ptr<void>& target, Action action,
                                                            const std::shared_ptr<base::Object>& context);

    // The person, or nothing once it is gone.
    std::shared_ptr<base::Object> context() const { return context_.lock(); }

private:
    ZQCPersonListTap() = default;

    std::weak_ptr<base::Object> context_;
};
