#pragma once

#include "app/imstore/ZQCIMDBMessageBaseHandler.h"

#include "mxp/core/MXPSingleton.h"

// New-message notices (202006): a notice for the private-chat aggregate
// (group type 6) whose group has no row yet gets one, with the cursor just
// below the noticed message, before the pull that follows starts.
class ZQCIMDBMessageNoticeHandler : public ZQCIMDBMessageBaseHandler, public MXPSingleton<ZQCIMDBMessageNoticeHandler> {
public:
    using MXPSingleton<ZQCIMDBMessageNoticeHandler>::sharedInstance;

    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    friend class MXPSingleton<ZQCIMDBMessageNoticeHandler>;
    ZQCIMDBMessageNoticeHandler() = default;
};
