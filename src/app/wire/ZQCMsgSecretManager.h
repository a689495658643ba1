#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <set>

// The commands whose packet bodies travel in the clear: the online request
// (it carries the wrapped session key itself) and the thread and floor pages.
// Filled once at creation, read only afterwards.
class ZQCMsgSecretManager : public MXPSingleton<ZQCMsgSecretManager> {
public:
    bool needEncrypt(int64_t cmd) const { return !unencryptedList_.contains(cmd); }
    const std::set<int64_t>& unencryptedList() const { return unencryptedList_; }

private:
    friend class MXPSingleton<ZQCMsgSecretManager>;
    ZQCMsgSecretManager() = default;

    const std::set<int64_t> unencryptedList_{1001, 302001, 302002};
};
