#pragma once

#include "mxp/core/MXPSingleton.h"

#include <array>
#include <cstdint>
#include <set>

// The commands whose packet bodies travel in the clear: the online request
// (it carries the wrapped session key itself) and the thread and floor pages.
// Filled once at creation, read only afterwards.
class ZQCMsgSecretManager : public MXPSingleton<ZQCMsgSecretManager> {
public:
    // Asked for every packet written: three comparisons, no set lookup.
    bool needEncrypt(int64_t cmd) const {
        for (int64_t clear : kUnencryptedCommands)
            if (cmd == clear)
                return false;
        return true;
    }
    const std::set<int64_t>& unencryptedList() const { return unencryptedList_; }

private:
    friend class MXPSingleton<ZQCMsgSecretManager>;
    ZQCMsgSecretManager() = default;

    static constexpr std::array<int64_t, 3> kUnencryptedCommands{1001, 302001, 302002};
    const std::set<int64_t> unencryptedList_{kUnencryptedCommands.begin(), kUnencryptedCommands.end()};
};
