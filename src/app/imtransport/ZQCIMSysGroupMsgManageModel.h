#pragma once

#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCMessageData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What the group news and join-application screens hear of a deletion.
class ZQCIMSysGroupMsgDelModelDelegate {
public:
    virtual ~ZQCIMSysGroupMsgDelModelDelegate() = default;
    virtual void handleDelSuccess() = 0;
    // The server's text, or none.
    virtual void handleDelFailed(const std::optional<std::string>& text) = 0;
};

// Deletes a group's system messages on the server (202004, model 1009), one
// deletion at a time. Main thread.
class ZQCIMSysGroupMsgManageModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1009;
    static constexpr int32_t kCommand = 202004;

    static const std::shared_ptr<ZQCIMSysGroupMsgManageModel>& sharedInstance();

    std::weak_ptr<ZQCIMSysGroupMsgDelModelDelegate> delegate;
    // The record of the last accepted deletion; the screens read its ids.
    const std::shared_ptr<ZQCIMSysGroupMsgDelReqData>& delReqData() const { return delReqData_; }
    bool isDeleting() const { return isDeleting_; }

    // False, sending nothing, while a deletion runs or without a group id
    // and message ids.
    bool requestDelMsg(const std::shared_ptr<ZQCIMSysGroupMsgDelReqData>& record);
    void cancelAllMessage();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

    void resetForTesting();

protected:
    ZQCIMSysGroupMsgManageModel() : ZQCIMBaseModel(kModelID) {}
    // The message centre's send; true when queued.
    virtual bool send(const std::shared_ptr<base::Dictionary>& input);

private:
    std::shared_ptr<ZQCIMSysGroupMsgDelReqData> delReqData_;
    bool isDeleting_ = false;
};
