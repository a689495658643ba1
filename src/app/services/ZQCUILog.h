#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// A short trail of what the user did last: the screens that appeared, the
// requests and long-connection messages sent, the buttons and cells
// touched. Every change hands the whole trail to the crash reporter, so a
// crash report tells how the user got there. Main thread only.
class ZQCUILog {
public:
    // The trail keeps the latest entries up to this many.
    static constexpr size_t kMaxEntries = 21;
    // The user part of the text while nobody is logged in.
    static constexpr const char* kUnknownUser = "UnknowUser";

    static ZQCUILog& sharedInstance();
    // Makes the trail the one the request models note their loads in.
    static void installAsRequestTrail();

    // Appends the class name of a screen that has appeared.
    void viewDidAppear(const ui::ViewController& screen);
    // Appends an entry of another kind ("s-/c/f/frs/page", "l-103001", ...).
    void appendOtherInfo(const std::string& info);
    // Hands the trail's text to the crash reporter, replacing the last one.
    void updateLog();

    // The entries, oldest first.
    const std::shared_ptr<base::Array>& uiNameArray() const { return uiNameArray_; }
    // The entries joined by "->", then "=>" and the current user id.
    std::string logText() const;

    void resetForTesting();

private:
    ZQCUILog() = default;

    std::shared_ptr<base::Array> uiNameArray_ = base::Array::create();
};
