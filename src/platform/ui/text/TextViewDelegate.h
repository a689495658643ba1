#pragma once

#include "platform/ui/lists/ScrollViewDelegate.h"

#include "platform/base/Utf16.h"

#include <string>

namespace ui {

class TextView;

// What a text view asks and tells its owner, besides what it hears as a
// scroll view. Every answer defaults to yes.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldBeginEditing(TextView& /*view*/) { return true; }
    virtual void didBeginEditing(TextView& /*view*/) {}
    virtual bool shouldEndEditing(TextView& /*view*/) { return true; }
    virtual void didEndEditing(TextView& /*view*/) {}
    // Asked before every edit: typing, pasting, deleting, the return key's
    // line break and each step of an input method's composition. `range` is
    // in UTF-16 units.
    virtual bool shouldChangeText(TextView& /*view*/, base::Utf16Range /*range*/, const std::string& /*replacement*/) {
        return true;
    }
    // After each edit, once the selection has been reported.
    virtual void didChange(TextView& /*view*/) {}
    virtual void didChangeSelection(TextView& /*view*/) {}
};

} // namespace ui
