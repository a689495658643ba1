#pragma once

#include "app/imtransport/ZQCIMDBMsgHandlerInfo.h"
#include "app/request/ZQCMessageChannel.h"
#include "app/request/ZQCMessageData.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace base {
class Notification;
}
class ZQCBaseModel;

// The door between request senders and the long connection. The send side
// wraps a command and its request into an envelope for the request queue,
// choosing HTTP for forum request models when the socket should not be used;
// the receive side lets the IM store save each answer, then hands it to the
// responder model of its model id or, without one, to the asking object, and
// on to the online session. It keeps the per-command socket failure counts
// that steer the choice. Main thread, but for the cancels.
class ZQCMessageCenter : public MXPSingleton<ZQCMessageCenter>, public ZQCMessageChannel {
public:
    static constexpr const char* kLogKey = "zqc_messagecenter_log_key";
    static constexpr const char* kTimeoutKey = "zqc_messagecenter_longconnection_timeout";

    // What the online session takes from the centre.
    struct SessionLinks {
        // Every delivered answer or push (dataReturnWith:).
        std::function<void(const std::shared_ptr<ZQCMessageData>&)> answerReturned;
        std::function<void(const std::shared_ptr<ZQCIMBaseMessageItem>&)> pushReturned;
        // A new online request (sendOnlineReq).
        std::function<void()> sendOnlineReq;
    };

    ~ZQCMessageCenter() override;

    // Makes the centre the request models' long connection and the session
    // key's cipher the packet codec's.
    static void install();
    void installSessionLinks(SessionLinks links) { session_ = std::move(links); }
    void installHandlerFactory(ZQCIMDBMessageHandlerLookup factory) { handlers_ = std::move(factory); }

    // The transport choice of a forum request model: true when queued for
    // the socket, false when the model was sent over HTTP.
    bool sendMessage(int64_t cmd, const std::shared_ptr<ZQCBaseModel>& model, const base::Value& input,
                     const base::Value& otherInfo) override;
    // A command whose answer goes to the responder model of `modelID`, or to
    // `asker` (through its handleMessage()) when that id has none. The asker
    // is held weakly. False when the input is neither array nor dictionary,
    // or while no socket is installed (ZQCIMManager::hasSocket()).
    template <class T>
    bool sendMessage(int64_t cmd, int64_t modelID, const base::Value& input, const std::weak_ptr<T>& asker,
                     const std::shared_ptr<base::Dictionary>& logDict = nullptr, int64_t timeOut = 0) {
        auto message = envelope(cmd, modelID, input, logDict, nullptr, timeOut);
        if (!message)
            return false;
        // The asker's type is what its answer is handed to.
        static_assert(!std::is_void_v<T>, "an asker is passed with its own type");
        message->rsponderUI = asker;
        message->rsponderUIHandle = [](const std::shared_ptr<void>& object, const std::shared_ptr<ZQCMessageData>& m) {
            static_cast<T*>(object.get())->handleMessage(m);
        };
        return queueEnvelope(message);
    }
    void cancelMessage(int32_t cmd);
    void cancelMessages(const void* responder) override;
    bool isExsitSendChatMessageWithObjID(const std::string& objID, const std::string& recordID, int32_t cmd);

    void messageSendFailureHandle(const base::Notification& notification);
    void messageReceHandle(const base::Notification& notification);
    void handleAfterIMDBMsgHandler(const base::Notification& notification);
    void respondMsgData(const std::shared_ptr<ZQCMessageData>& message);

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCMessageCenter>;
    ZQCMessageCenter();

    // A new envelope, or nullptr for an input that is neither array nor
    // dictionary.
    std::shared_ptr<ZQCMessageData> envelope(int64_t cmd, int64_t modelID, const base::Value& input,
                                             const std::shared_ptr<base::Dictionary>& logDict,
                                             const std::shared_ptr<ZQCBaseModel>& model, int64_t timeOut);
    bool queueEnvelope(const std::shared_ptr<ZQCMessageData>& message);
    void handOver(const std::shared_ptr<ZQCMessageData>& message);
    // The responder model when there is one, else the asking object.
    static void callResponder(const std::shared_ptr<ZQCMessageData>& message);

    SessionLinks session_;
    ZQCIMDBMessageHandlerLookup handlers_;
    std::shared_ptr<void> observerOwner_;
};
