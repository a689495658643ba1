#pragma once

#include "platform/ui/view/Touch.h"

#include <algorithm>
#include <memory>

namespace ui {

// The touch a view holds on to, when it is among `touches` and still alive.
inline std::shared_ptr<Touch> heldTouchAmong(const std::weak_ptr<Touch>& held, const Touches& touches) {
    auto touch = held.lock();
    if (touch && std::find(touches.begin(), touches.end(), touch) != touches.end())
        return touch;
    return nullptr;
}

} // namespace ui
