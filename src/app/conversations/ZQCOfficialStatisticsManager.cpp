/*
 * Logs views and taps of forum messages and gathers the view counts in memory until they are
 * written to the store. viewedStatistics logs a message's first view and files a row under its
 * forum id in viewedCache_; updateToDB later empties that cache, one batch per forum. Taps arrive
 * as notifications and are only logged, never cached. Both kinds of event take their task type and
 * id from the message's first content entry.
 */
#include "app/conversations/ZQCOfficialStatisticsManager.h"

#include "app/conversations/ZQCOfficialForumItemView.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/ApplicationNotifications.h"

namespace {

// Gives the split "msg_src" of the first entry, or nothing when the message has no content or
// fewer than two parts. "3_1024_x" passes, with "3" used as task_type and "1024" as task_id; "3"
// alone fails.
std::optional<std::vector<std::string>> firstEntryTypeId(const ZQCIMMsgItem& item) {
    if (!item.contentArr || item.contentArr->empty())
        return std::nullopt;
    auto parts = ZQCOfficialStatisticsManager::parseTypeId((*item.contentArr)[0]);
    if (!parts || parts->size() < 2)
        return std::nullopt;
    return parts;
}

} // namespace

ZQCOfficialStatisticsManager::ZQCOfficialStatisticsManager() {
    subscribe();
}

// The handlers capture a bare this, which works because observers_, a member of the same object,
// holds the registrations.
void ZQCOfficialStatisticsManager::subscribe() {
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserverSafely(observers_, ZQCOfficialForumItemView::kEnterOfficialForumMsgNotification, nullptr,
                             [this](const base::Notification& notification) { clickStatistics(notification); });
    center.addObserverSafely(observers_, ui::kApplicationDidEnterBackgroundNotification, nullptr,
                             [this](const base::Notification&) { updateToDB(); });
    // A closed chat with a forum account hands its counts over at once.
    center.addObserverSafely(
        observers_, ZQCIMChatModelManager::kLeaveNotification, nullptr, [this](const base::Notification& notification) {
            auto chat = notification.objectAs<base::Dictionary>();
            // A notification without a chat dictionary yields an empty type, which matches neither
            // account kind, so nothing is written.
            const std::string type = chat ? chat->lookup(ZQCIMChatInfo::kChatTypeKey).stringOr() : std::string();
            if (type == std::to_string(ZQCIMChatInfo::kChatOfficialAccount) ||
                type == std::to_string(ZQCIMChatInfo::kChatOfficialBroadcast))
                updateToDB();
        });
}

// Pending counts are discarded here, not handed to the store.
void ZQCOfficialStatisticsManager::resetForTesting() {
    viewedCache_ = base::Dictionary::create();
    subscribe();
}

std::optional<std::vector<std::string>> ZQCOfficialStatisticsManager::parseTypeId(const base::Value& entry) {
    const auto* dictionary = entry.dictionaryView();
    if (!dictionary)
        return std::nullopt;
    const auto* source = dictionary->lookup("msg_src").string();
    std::vector<std::string> parts;
    std::string_view rest = source ? std::string_view(*source) : std::string_view();
    // Each pass cuts off the text before the next "_" and the last pass takes what remains: "3_77"
    // gives "3", then "77". Empty pieces are kept, so "a__b" gives three parts, and a missing or
    // non-string "msg_src" gives one empty part.
    for (size_t cut = rest.find('_');; cut = rest.find('_')) {
        parts.emplace_back(rest.substr(0, cut));
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return parts;
}

void ZQCOfficialStatisticsManager::viewedStatistics(const std::shared_ptr<ZQCIMMsgItem>& item) {
    if (!item || item->officalViewedCount > 0)
        return;
    // Raised before the type is checked, so a message without a usable "msg_src" is also looked at
    // only once. Such a message is neither logged nor queued for the store.
    item->officalViewedCount += 1;
    const auto parts = firstEntryTypeId(*item);
    if (!parts)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("message_open", kStatType,
                                                              {{"task_type", (*parts)[0]}, {"task_id", (*parts)[1]}});
    const std::string forumId = ZQCIMDBParserUtil::getUserMsgChatCoupleId(item.get());
    auto pending = viewedCache_->lookup(forumId).dictionary();
    if (!pending) {
        // The cache has to share this dictionary, because the row below is added through pending
        // alone.
        pending = base::Dictionary::create();
        viewedCache_->set(forumId, base::Value(pending));
    }
    const std::string recordId = item->recordId.value_or("");
    // Rows are keyed by record id, so a second row for the same record replaces the first and does
    // not add to it.
    pending->set(recordId, base::Value(base::Dictionary::create(
                               {{"recordId", recordId}, {"viewedCount", std::to_string(item->officalViewedCount)}})));
}

void ZQCOfficialStatisticsManager::clickStatistics(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCIMMsgItem>();
    const base::Value fromChat = notification.userInfoValue("isFromChatVC");
    if (!item || !fromChat.isBool() || !fromChat.boolValue())
        return;
    const base::Value index = notification.userInfoValue("itemIndex");
    // The index may come as a string, as the small item view posts it, or as an integer; any other
    // kind counts as 0.
    const int64_t position =
        index.string() ? base::longLongValue(*index.string()) : (index.isInt() ? index.int64Value() : 0);
    // A negative or too large position, or an entry that is not a dictionary, gives a null entry,
    // and the tap is then not logged.
    const auto* entry = item->contentArr && position >= 0 && static_cast<size_t>(position) < item->contentArr->count()
                            ? (*item->contentArr)[static_cast<size_t>(position)].dictionaryView()
                            : nullptr;
    const auto* url = entry ? entry->lookup("url").string() : nullptr;
    if (!url || url->empty())
        return;
    // The task comes from entry 0 whichever entry was tapped. A tap on the third article logs the
    // first entry's type and id with "loc" 2.
    const auto parts = firstEntryTypeId(*item);
    if (!parts)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
        "message_open_detail", kStatType,
        {{"task_type", (*parts)[0]}, {"task_id", (*parts)[1]}, {"loc", std::to_string(position)}});
}

void ZQCOfficialStatisticsManager::updateToDB() {
    // The cache is swapped for an empty one before the store is called, so counts added meanwhile
    // go into the new cache and no row is handed over twice. The local pointer keeps the old one
    // alive for the loop.
    const auto pending = viewedCache_;
    viewedCache_ = base::Dictionary::create();
    for (const auto& [forumId, messages] : *pending) {
        const auto* byRecord = messages.dictionaryView();
        if (forumId.empty() || !byRecord)
            continue;
        auto rows = base::Array::create();
        for (const auto& [recordId, row] : *byRecord)
            rows->add(row);
        ZQCIMService::sharedInstance()->batchUpdateMsgToForumUser(forumId, rows, {}, nullptr);
    }
}
