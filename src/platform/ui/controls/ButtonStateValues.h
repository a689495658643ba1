#pragma once

#include "platform/ui/controls/Control.h"

#include <map>
#include <optional>

namespace ui {

// Values a control keeps per state (a button's titles and images, a slider's
// thumb images). A state without a value of its own, combined states
// included, shows the normal state's: a selected button that is pressed
// shows what was set for selected | highlighted, else the normal look.
template <class T> class ButtonStateValues {
public:
    // True when the value for `state` changed. Setting an empty value
    // removes the state's own value.
    bool set(ControlStates state, std::optional<T> value) {
        auto found = values_.find(state);
        if (!value) {
            if (found == values_.end())
                return false;
            values_.erase(found);
            return true;
        }
        if (found != values_.end() && found->second == *value)
            return false;
        values_[state] = std::move(*value);
        return true;
    }

    // The state's own value, without falling back.
    const T* exactly(ControlStates state) const {
        auto found = values_.find(state);
        return found == values_.end() ? nullptr : &found->second;
    }

    // The value shown in `state`.
    const T* forState(ControlStates state) const {
        if (const T* own = exactly(state))
            return own;
        return exactly(ControlState::Normal);
    }

    // For pointers (images): a null pointer removes the state's own value,
    // and a state with none answers null.
    bool setOrRemove(ControlStates state, T value) {
        return value ? set(state, std::optional<T>(std::move(value))) : set(state, std::nullopt);
    }
    T valueOrNull(ControlStates state) const {
        const T* value = forState(state);
        return value ? *value : nullptr;
    }

private:
    std::map<ControlStates, T> values_;
};

} // namespace ui
