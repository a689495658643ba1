#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQCIMChatInfo;
struct ZQCMessageData;

// Tells the server (205006) up to which message the user has read one
// private chat, and keeps that position in the IM store. A position is sent
// only when it is above the last one confirmed or stored, and never before
// the user's private-message group is known: such a report waits for it.
// Main thread only.
class ZQCChatReadMsgReportManager final : public ZQCIMServiceDelegate,
                                          public base::SharedRoot {
public:
    static constexpr const char* kLoadMethod = "kLoadReportReadMsgLastID";
    static constexpr int32_t kCommitReceivedCmd = 205006;

    // Nothing without an identity.
    static std::shared_ptr<ZQCChatReadMsgReportManager> initWithChatInfo(std::shared_ptr<ZQCIMChatInfo> chatInfo);
    ~ZQCChatReadMsgReportManager() override;
    ZQCChatReadMsgReportManager(const ZQCChatReadMsgReportManager&) = delete;
    ZQCChatReadMsgReportManager& operator=(const ZQCChatReadMsgReportManager&) = delete;

    const std::shared_ptr<ZQCIMChatInfo>& chatInfo() const { return chatInfo_; }
    const std::optional<std::string>& uploadNameSpaceId() const { return uploadNameSpaceId_; }
    // A known group id sends the report that waited for it.
    void setUploadNameSpaceId(std::optional<std::string> groupId);
    const std::optional<std::string>& lastReadMsgID() const { return lastReadMsgID_; }
    bool hasQueryFromDB() const { return hasQueryFromDB_; }

    void loadLastReadMsgID();
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    void reportLastReadMsgID(const std::optional<std::string>& msgId);
    void reportMsgID(const std::optional<std::string>& msgId);
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void updateLastReadMsgID();

private:
    explicit ZQCChatReadMsgReportManager(std::shared_ptr<ZQCIMChatInfo> chatInfo);

    bool groupIdKnown() const;

    std::shared_ptr<ZQCIMChatInfo> chatInfo_;
    std::optional<std::string> uploadNameSpaceId_;
    std::optional<std::string> lastReadMsgID_;
    bool hasQueryFromDB_ = false;
    // A report held until the group id is known.
    std::optional<std::string> waitingReport_;
};
