/*
 * Creates a tap recogniser bound to a target and action, then attaches the context object weakly,
 * so the tap never prolongs its life.
 */
#include "app/widgets/ZQCPersonListTap.h"

std::shared_ptr<ZQCPersonListTap> ZQCPersonListTap::initWithTarget(const std::weak_ptr<void>& target, Action action,
                                                                   const std::shared_ptr<base::Object>& context) {
    auto tap = withAction(std::shared_ptr<ZQCPersonListTap>(new ZQCPersonListTap), &target, std::move(action));
    tap->context_ = context;
    return tap;
}
