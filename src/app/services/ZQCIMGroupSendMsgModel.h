#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCMessageData.h"

#include <cstdint>
#include <map>
#include <memory>

// The responder model of sent chat messages (model id 1005): a failed send
// is first marked failed in its chat's table of the IM store, then every
// answer goes on to the chat screen that sent it. Main thread.
class ZQCIMGroupSendMsgModel : public ZQCIMBaseModel, public ZQCIMServiceDelegate {
public:
    static constexpr int32_t kModelID = 1005;

    static const std::shared_ptr<ZQCIMGroupSendMsgModel>& sharedInstance();
    // Makes the shared instance the factory's model of its id.
    static void registerModel();

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    ZQCIMGroupSendMsgModel() : ZQCIMBaseModel(kModelID) {}

    // The envelope and its asker, kept across the store's round trip: the
    // queue lets the asker go once the answer has been announced.
    struct Pending {
        std::shared_ptr<ZQCMessageData> message;
        std::weak_ptr<void> asker;
        decltype(ZQCMessageData::rsponderUIHandle) handle = nullptr;
    };
    int64_t keep(const std::shared_ptr<ZQCMessageData>& message);
    void passOn(int64_t token);
    static void passOn(const Pending& pending);
    void markFailed(int64_t token, const std::string& groupId, const std::string& recordId);

    std::map<int64_t, Pending> pending_;
    int64_t nextToken_ = 1;
};
