#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"

#include <set>
#include <string>

// Moves, once per user, the rows of the older stranger table into the
// private-conversation list as strangers. Main thread only.
class ZQCStrangerListDataTransfer final : public MXPSingleton<ZQCStrangerListDataTransfer>,
                                          public ZQCIMServiceDelegate,
                                          public base::SharedRoot {
public:
    static constexpr const char* kNameSpace = "strangerListMigration";

    void migrateStrangerList();
    // Marks the current account's transfer done.
    void changeMigrationStatus();
    bool isMigrating() const { return isMigrating_; }
    void setIsMigrating(bool migrating) { isMigrating_ = migrating; }

    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCStrangerListDataTransfer>;
    ZQCStrangerListDataTransfer() = default;

    bool isMigrating_ = false;
    // The users the batch copied; done once all are in the list.
    std::set<std::string> copied_;
};
