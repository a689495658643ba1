#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQCBaseModel;
class ZQCIMBaseModel;

// What the message centre hands to an IM store handler: the answer (or a
// pushed item) and the responders, held weakly, copied off the envelope
// before the queue detaches them. An object, so the store's requests can
// carry it in their user info until the handler finishes.
class ZQCIMDBMsgHandlerInfo : public base::Object {
public:
    static constexpr const char* kFinishNotification = "imDBMsgHandlerFinishNotify";

    // One of the two.
    std::shared_ptr<ZQCMessageData> msgData;
    std::shared_ptr<ZQCIMBaseMessageItem> pushItem;

    std::weak_ptr<void> rsponderUI;
    void (*rsponderUIHandle)(const std::shared_ptr<void>&, const std::shared_ptr<ZQCMessageData>&) = nullptr;
    std::weak_ptr<ZQCIMBaseModel> rsponderModel;
    std::weak_ptr<ZQCBaseModel> customeModel;
    // Set by the store's handler when it has finished with the answer; a
    // later store answer for it is not acted on.
    bool finished = false;

    BASE_OBJECT(ZQCIMDBMsgHandlerInfo, base::Object)
};

// The IM store's handler of one command. The store, above this area,
// installs its lookup (ZQCMessageCenter::installHandlerFactory).
class ZQCIMDBMessageHandler {
public:
    virtual ~ZQCIMDBMessageHandler() = default;
    // True when the handler takes the message over; it then posts
    // "imDBMsgHandlerFinishNotify" with `info` on the main thread when done.
    virtual bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) = 0;
};

using ZQCIMDBMessageHandlerLookup = std::function<std::shared_ptr<ZQCIMDBMessageHandler>(int32_t cmd)>;
