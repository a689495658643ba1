#pragma once

// The app home of a fuzz process: a scratch folder of its own, installed
// before anything can open the default one (the user's own databases and
// defaults, or the one another target's process holds).

#include "ScratchFolder.h"
#include "platform/base/AppHome.h"
#include "platform/base/UserDefaults.h"

#include <cstdlib>

namespace zqfuzz {

inline void useScratchHome() {
    static const bool installed = [] {
        auto home = base::AppHome::open(ScratchFolder::homePath());
        if (!home)
            std::abort();
        base::AppHome::setCurrent(home.value());
        base::UserDefaults::openStandard((home.value()->library() / "Preferences").string());
        return true;
    }();
    (void)installed;
}

} // namespace zqfuzz
