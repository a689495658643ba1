#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "platform/base/Error.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCBaseModel;
class ZQCIMBaseModel;

// The envelope of one request sent over the long connection: what was asked,
// who waits for the answer, the time stamps of each stage and the answer.
// Filled on the IM queue, read on the main thread after hand-over.
struct ZQCMessageData {
    int32_t messageType = 0;
    // Request parameters: a dictionary or an array.
    base::Value reqParm;
    // The sender and the models waiting for the answer; not kept alive.
    std::weak_ptr<void> rsponderUI;
    // Calls the asking object's handleMessage(); set beside rsponderUI.
    void (*rsponderUIHandle)(const std::shared_ptr<void>& asker,
                             const std::shared_ptr<ZQCMessageData>& message) = nullptr;
    std::weak_ptr<ZQCIMBaseModel> rsponderModel;
    std::weak_ptr<ZQCBaseModel> customeModel;
    std::shared_ptr<base::Dictionary> logDict;
    // Seconds; 0 leaves the transport's default.
    int64_t timeOut = 0;
    // Stage time stamps, seconds on the absolute clock.
    double queueStartTime = 0;
    double sendStartTime = 0;
    double dataArrivalTime = 0;
    std::optional<std::string> dataDecompressTime;
    std::optional<std::string> dataParseTime;
    double reqCost = 0;
    uint64_t downloadSize = 0;
    std::shared_ptr<ZQCIMBaseMessageItem> rspItem;
    // Set when the answer carried an error number above 0.
    std::optional<base::Error> error;

    // Hands the envelope to the asking object when it is still alive.
    void callAsker(const std::shared_ptr<ZQCMessageData>& self) const {
        if (auto asker = rsponderUI.lock(); asker && rsponderUIHandle)
            rsponderUIHandle(asker, self);
    }
};
