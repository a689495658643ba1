#pragma once

#include "app/imstore/ZQCIMDBMessageBaseHandler.h"

#include "mxp/core/MXPSingleton.h"

class ZQCIMGroupInfo;

// The online answer (1001): applies the account's reminder switches and
// brings the group list up to date with the groups it lists, keeping the
// stored cursor of a group the pull already follows.
class ZQCIMDBMessageSyncHandler : public ZQCIMDBMessageBaseHandler, public MXPSingleton<ZQCIMDBMessageSyncHandler> {
public:
    using MXPSingleton<ZQCIMDBMessageSyncHandler>::sharedInstance;

    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

    // The group-list columns of one group; `origin` is its stored row or
    // nullptr. Clears `needSaveToGroupList` for a group that must not be
    // added.
    std::shared_ptr<base::Dictionary> _generateGroupListInfo(const ZQCIMGroupInfo& groupInfo,
                                                             const std::shared_ptr<base::Dictionary>& origin,
                                                             bool& needSaveToGroupList);

private:
    friend class MXPSingleton<ZQCIMDBMessageSyncHandler>;
    ZQCIMDBMessageSyncHandler() = default;
};
