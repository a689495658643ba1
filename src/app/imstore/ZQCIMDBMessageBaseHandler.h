#pragma once

#include "app/imstore/ZQCIMDBHandlerStore.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "app/imtransport/ZQCIMDBMsgHandlerInfo.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQCIMBaseMessageItem;

// The base of the IM store's handlers of received commands. A handler that
// takes an answer over (handleIMDBMessage() true) finishes it exactly once
// with notifyHandleMessageFinished(), after the last store request it needs
// has answered; until then the message centre holds the answer back. The
// state of one run travels in the user info of its store requests. Main
// thread only.
class ZQCIMDBMessageBaseHandler : public ZQCIMDBMessageHandler, public ZQCIMServiceDelegate, public base::SharedRoot {
public:
    static constexpr const char* kFinishNotification = ZQCIMDBMsgHandlerInfo::kFinishNotification;
    // User-info keys of the handlers' store requests.
    static constexpr const char* kMethodKey = "method";
    static constexpr const char* kParamKey = "param";
    static constexpr const char* kHandlerInfoKey = "ZQCIMDBMsgHandlerInfo";
    // The steps of a handler that reads group-list rows, then saves rows.
    static constexpr const char* kGetGroupInGroupList = "kGetGroupInGroupList";
    static constexpr const char* kSaveInfoToGroupList = "kSaveInfoToGroupList";

    // The base takes nothing over.
    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override;

    // Posts "imDBMsgHandlerFinishNotify" with the info, on this thread, once:
    // an info already finished is left alone.
    static void notifyHandleMessageFinished(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info);
    // Marks the info as waiting for a store answer. The account's database
    // being replaced ("kIMDBResetDBNotification") settles its waiting
    // requests without answering them, so every info still waiting then is
    // finished in the next turn of the main loop.
    static void waitForStore(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info);

protected:
    ZQCIMDBMessageBaseHandler() = default;

    // The store the factory was given: the facade unless a test gave
    // another; without one the handlers take nothing over.
    static ZQCIMDBHandlerStore* store();
    ZQCIMDBHandlerStore::Delegate delegate();

    // The answer's result item; nullptr when the info holds no answer.
    static std::shared_ptr<ZQCIMBaseMessageItem> rspItem(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info);
    // {"method": method, "ZQCIMDBMsgHandlerInfo": info} and "param" when given.
    static std::shared_ptr<base::Dictionary>
    requestInfo(const char* method, const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info, base::Value param = {});
    // The step a store answer continues ("method") and its info; nothing for
    // an answer without a method or whose info is already finished.
    static std::optional<std::string> answeredStep(const std::shared_ptr<base::Dictionary>& userInfo,
                                                   std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info);
    // For a handler that reads group-list rows and then saves: true when the
    // answer is the rows' (the handler goes on with them); the save's answer
    // finishes the handling.
    static bool groupRowsAnswered(const std::shared_ptr<base::Dictionary>& userInfo,
                                  std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info);
    // Sets the column only when there is a value.
    static void setColumn(base::Dictionary& row, const char* column, const std::optional<std::string>& value);
    // The info a store answer continues; nullptr when it is already finished
    // (the answer came after an account switch ended it).
    static std::shared_ptr<ZQCIMDBMsgHandlerInfo> handlerInfo(const std::shared_ptr<base::Dictionary>& userInfo);
};
