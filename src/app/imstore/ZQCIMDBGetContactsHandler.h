#pragma once

#include "app/imstore/ZQCIMDBMessageBaseHandler.h"

#include "mxp/core/MXPSingleton.h"

// The contacts answer (304001): added contacts are written, official accounts
// among them marked, deleted ones removed, and the server's contacts time
// kept, before the answer goes on.
class ZQCIMDBGetContactsHandler : public ZQCIMDBMessageBaseHandler, public MXPSingleton<ZQCIMDBGetContactsHandler> {
public:
    static constexpr const char* kSaveInBatchModel = "kSaveInBatchModel";

    using MXPSingleton<ZQCIMDBGetContactsHandler>::sharedInstance;

    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    friend class MXPSingleton<ZQCIMDBGetContactsHandler>;
    ZQCIMDBGetContactsHandler() = default;
};
