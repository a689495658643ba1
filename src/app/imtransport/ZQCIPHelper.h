#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

// The IM server address the long connection last opened with (the good
// address) and how many application starts have used it since. An address
// is trusted for a limited number of starts before the list is asked again.
class ZQCIPHelper : public MXPSingleton<ZQCIPHelper> {
public:
    static constexpr const char* kAvailableIPKey = "kAvailableIMIPCache";
    static constexpr const char* kAvailableIPRefKey = "kAvailableIMIPCacheRef";
    static constexpr int64_t kMaxStartsPerAddress = 10;

    // Once per application start, before the first connection: a good
    // address counts one more start while below the limit; at the limit it
    // is dropped with its count.
    void addCurrentIPRefCount();

private:
    friend class MXPSingleton<ZQCIPHelper>;
    ZQCIPHelper() = default;
};
