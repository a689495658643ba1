#pragma once

#include "app/imstore/ZQCIMDBMessageBaseHandler.h"

#include "mxp/core/MXPSingleton.h"

// The answers of sent messages (202001 groups, 205001 private and
// official-forum chats): the stored row of the record id gets the server's
// message id and the sent state, and the conversation's list row is touched,
// before the chat screen hears the answer.
class ZQCIMDBMessageSendHandler : public ZQCIMDBMessageBaseHandler, public MXPSingleton<ZQCIMDBMessageSendHandler> {
public:
    static constexpr const char* kSaveInfoToUserList = "kSaveInfoToUserList";
    static constexpr const char* kSaveInfoToForumUserList = "kSaveInfoToForumUserList";

    using MXPSingleton<ZQCIMDBMessageSendHandler>::sharedInstance;

    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    friend class MXPSingleton<ZQCIMDBMessageSendHandler>;
    ZQCIMDBMessageSendHandler() = default;
};
