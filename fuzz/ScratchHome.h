#pragma once

// The app home of a fuzz process: a scratch folder of its own, installed
// before anything can open the default one (the user's own databases and
// defaults, or the one another target's process holds), with a keychain whose
// key lives beside it, never in the user's configuration or secret service.

#include "ScratchFolder.h"
#include "platform/base/AppHome.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"

#include <cstdlib>

namespace zqfuzz {

inline void useScratchHome() {
    static const bool installed = [] {
        auto home = base::AppHome::open(ScratchFolder::homePath());
        if (!home)
            std::abort();
        base::AppHome::setCurrent(home.value());
        base::UserDefaults::openStandard((home.value()->library() / "Preferences").string());
        services::KeychainOptions keychain;
        keychain.folder = home.value()->library() / "Keychain";
        keychain.key.secretService = false;
        keychain.key.folder = ScratchFolder::homePath() / "key";
        services::Keychain::setShared(std::make_shared<services::Keychain>(keychain));
        return true;
    }();
    (void)installed;
}

} // namespace zqfuzz
