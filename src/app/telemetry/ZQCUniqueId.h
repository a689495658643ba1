#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>
#include <memory>
#include <mutex>

class MXPCache;

// Hands out the log ids that tie one screen's performance records together.
// The last id is kept in the framework cache, so ids go on across launches
// while the stored value has not expired. Any thread.
class ZQCUniqueId : public MXPSingleton<ZQCUniqueId> {
public:
    static constexpr const char* kNameSpace = "zqc_uniqueid_namespace";
    static constexpr const char* kKey = "zqc_uniqueid_key";
    static constexpr int32_t kFirstId = 1000000;
    static constexpr int32_t kLastId = 8000000;

    ~ZQCUniqueId();

    // 1,000,001, 1,000,002, ... 8,000,000, then 1,000,000 and on.
    int32_t getId();

    // Reads the stored id again, from the current app home.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCUniqueId>;
    ZQCUniqueId();

    void load();

    std::mutex lock_;
    std::unique_ptr<MXPCache> cache_;
    int32_t mId_ = 0;
};
