#pragma once

#include "platform/base/SharedRoot.h"

#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>

class ZQCIMMsgItem;
class ZQCMessageData;

class ZQCGroupApplyAcceptModelDelegate {
public:
    virtual ~ZQCGroupApplyAcceptModelDelegate() = default;
    // The application stored under `noticeId` was accepted.
    virtual void applicationAccepted(const std::string& userId, const std::string& groupId,
                                     const std::string& noticeId) = 0;
};

// Accepts join applications (103111) and keeps the outcome whatever shows
// them: each answer is matched by its notice id, the stored row becomes
// accepted (content state 2) and the message's in-flight mark is cleared,
// whether or not a row or a screen is still there to show it. One process-
// wide model, so an answer is never dropped with a cell or a screen.
class ZQCGroupApplyAcceptModel final : public base::SharedRoot {
public:
    static constexpr int64_t kAcceptCommand = 103111;
    static constexpr int64_t kAcceptedState = 2;

    static const std::shared_ptr<ZQCGroupApplyAcceptModel>& sharedInstance();
    void resetForTesting();

    // Held weakly.
    void setDelegate(std::weak_ptr<ZQCGroupApplyAcceptModelDelegate> delegate) { delegate_ = std::move(delegate); }

    // The server's message id of a stored id: the stored id without its last
    // two characters, and only when that is a decimal in the 32-bit range the
    // command carries (never clamped).
    static std::optional<std::string> serverMessageId(const std::string& noticeId);
    // Sends the accept of `message` (an application with its body's fields);
    // false when one is under way for it or a field is missing or out of
    // range.
    bool accept(const std::shared_ptr<ZQCIMMsgItem>& message);
    bool isAccepting(const std::string& noticeId) const { return pending_.count(noticeId) != 0; }

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

private:
    ZQCGroupApplyAcceptModel() = default;

    std::set<std::string> pending_;
    std::map<std::string, std::weak_ptr<ZQCIMMsgItem>> messages_;
    std::weak_ptr<ZQCGroupApplyAcceptModelDelegate> delegate_;
};
