#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCIMMsgItem;
namespace base {
class Notification;
}

// How an official forum's news messages are read: the first drawing of one
// in a chat logs "message_open" and counts it viewed; a tap on an entry of
// a multi-entry message in the chat logs "message_open_detail" with its
// position. The counts reach the forum account's message table of the IM
// store when the application goes to the background or a chat with a forum
// account closes (its leave notification), so a message counts once across
// launches. Main thread.
class ZQCOfficialStatisticsManager : public MXPSingleton<ZQCOfficialStatisticsManager> {
public:
    static constexpr int32_t kStatType = 100;

    // The "msg_src" of a content entry split at every "_"; nothing for
    // anything but a dictionary.
    static std::optional<std::vector<std::string>> parseTypeId(const base::Value& entry);

    void viewedStatistics(const std::shared_ptr<ZQCIMMsgItem>& item);
    void clickStatistics(const base::Notification& notification);
    // Hands the pending counts to the store, forum by forum, and forgets them.
    void updateToDB();

    // Forum id to the pending {"recordId", "viewedCount"} of its messages.
    const std::shared_ptr<base::Dictionary>& viewedCache() const { return viewedCache_; }
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCOfficialStatisticsManager>;
    ZQCOfficialStatisticsManager();
    void subscribe();

    std::shared_ptr<base::Dictionary> viewedCache_ = base::Dictionary::create();
    // Owns the notification registrations.
    std::shared_ptr<int> observers_ = std::make_shared<int>(0);
};
