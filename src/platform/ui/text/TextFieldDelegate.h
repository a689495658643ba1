#pragma once

#include "platform/base/Utf16.h"

#include <string>

namespace ui {

class TextField;

// What a text field asks and tells its owner. Every answer defaults to yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool shouldBeginEditing(TextField& /*field*/) { return true; }
    virtual void didBeginEditing(TextField& /*field*/) {}
    virtual bool shouldEndEditing(TextField& /*field*/) { return true; }
    virtual void didEndEditing(TextField& /*field*/) {}
    // Asked before every edit: typing, pasting, deleting and each step of an
    // input method's composition. `range` is in UTF-16 units.
    virtual bool shouldChangeCharacters(TextField& /*field*/, base::Utf16Range /*range*/,
                                        const std::string& /*replacement*/) {
        return true;
    }
    // The clear button was tapped.
    virtual bool shouldClear(TextField& /*field*/) { return true; }
    // The return key was pressed.
    virtual bool shouldReturn(TextField& /*field*/) { return true; }
};

} // namespace ui
