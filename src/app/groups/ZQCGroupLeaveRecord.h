#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/SharedRoot.h"

#include <memory>
#include <optional>
#include <string>

// The local trace of leaving a group: a system message "你已退出该群" after the
// group's newest message, the conversation row that shows it, then the group
// marked inactive and "kZQCIMGroupLeaveNotification". It keeps itself alive
// until the store's last answer, so the bookkeeping ends even when the page
// that started it has gone.
class ZQCGroupLeaveRecord : public ZQCIMServiceDelegate, public base::SharedRoot {
public:
    static constexpr const char* kLeaveNotification = "kZQCIMGroupLeaveNotification";
    static constexpr const char* kLeaveText = "你已退出该群";

    static void start(const std::string& groupId);

    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

private:
    explicit ZQCGroupLeaveRecord(std::string groupId) : groupId_(std::move(groupId)) {}
    void saveRecord(const base::Value& newest);
    void finish();

    std::string groupId_;
    std::shared_ptr<ZQCGroupLeaveRecord> keepAlive_;
};
