// The facade's unread counts and the counters row (gtype 8 of the group
// list).
#include "app/imstore/ZQCIMService.h"

#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMServiceTasks.h"
#include "app/imtransport/ZQCIMSettings.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

namespace tasks = ZQCIMServiceTasks;

namespace {

// Passed to the reminder settings in place of a conversation's id to ask for the switch over the
// whole kind.
constexpr const char* kGlobalReminderId = "-1000000";
// Keys that countersOf puts into its map, whatever the stored JSON holds. A counter missing here
// never reaches getNewMessagesCount or counterOf, even if the row has it.
constexpr const char* kCounterKeys[] = {"atme", "fans", "replyme", "zan", "feed", "gift"};

const ZQCIMSettings& imSettings() {
    return *ZQCIMSettings::sharedInstance();
}

// A group counts when both the overall switch and its own are open; closing the overall one
// silences all groups. privateOpen and forumOpen follow the same rule with their own settings.
bool groupOpen(const std::string& gid) {
    return imSettings().isReminderOpen(kGlobalReminderId) && imSettings().isReminderOpen(gid);
}
bool privateOpen(const std::string& uid) {
    return imSettings().isPrivateLetterReminderOpen(kGlobalReminderId) && imSettings().isPrivateLetterReminderOpen(uid);
}
bool forumOpen(const std::string& uid) {
    return imSettings().isOfficalForumLetterReminderOpen(kGlobalReminderId) &&
           imSettings().isOfficalForumLetterReminderOpen(uid);
}
// Strangers have just the overall switch here, no check per user, which is why their sums run
// without a filter.
bool strangerGlobalOpen() {
    return imSettings().isStrangerMsgReminderOpen(kGlobalReminderId);
}

// A missing or empty value counts as 0, so a row without the column doesn't disturb a sum.
int64_t unreadOf(const base::Dictionary& row, std::string_view key) {
    auto text = ZQCDBStatement::textOf(row, key);
    return text && !text->empty() ? base::longLongValue(*text) : 0;
}

// The sum of unread_count over the rows the filter lets through.
ZQCIMService::Transform sumOf(const char* idKey, std::function<bool(const std::string&)> open) {
    // The lambda keeps the idKey pointer, not a copy of the text, so it must outlive the request;
    // the callers pass literals. With unread counts 3, 5 and 2 and the second row closed, the
    // result is 5. A result that is not an array gives 0.
    return [idKey, open = std::move(open)](const base::Value& result) -> base::Value {
        int64_t sum = 0;
        if (auto list = result.array()) {
            for (const auto& entry : *list) {
                auto row = entry.dictionary();
                if (!row)
                    continue;
                // A null filter lets each row through without reading its id, so such queries may
                // leave the id column out. With a filter, the id column must be among those
                // selected, or it is asked about an empty id.
                if (open && !open(tasks::textOf(row, idKey).value_or("")))
                    continue;
                sum += unreadOf(*row, "unread_count");
            }
        }
        return base::Value(sum);
    };
}

// Group types the group total leaves out: aggregates, counters, rooms.
bool countedGroupType(int64_t type) {
    // Type 8 is the row that holds the counters, and 6 and 30 are the private-chat and
    // official-forum aggregates, whose conversations have totals of their own. The -1 is also what
    // groupTotal uses for a row without a type.
    for (int64_t skipped : {-1, 1, 6, 7, 8, 14, 15, 30})
        if (type == skipped)
            return false;
    return true;
}

// Like sumOf, but also sorts rows out by gtype. Given open groups with type 0 and 4 unread, type 8
// and 9 unread, and no type and 2 unread, the total is 4.
base::Value groupTotal(const base::Value& result) {
    int64_t sum = 0;
    if (auto list = result.array()) {
        for (const auto& entry : *list) {
            auto row = entry.dictionary();
            if (!row)
                continue;
            auto gtype = tasks::textOf(row, "gtype");
            // A row whose type is missing or empty becomes -1, which countedGroupType rejects, so
            // it is left out and not taken for type 0.
            const int64_t type = gtype && !gtype->empty() ? base::longLongValue(*gtype) : -1;
            if (!groupOpen(tasks::textOf(row, "gid").value_or("")) || !countedGroupType(type))
                continue;
            sum += unreadOf(*row, "unread_count");
        }
    }
    return base::Value(sum);
}

// Gives the caller a number even when the count brought none, such as a count that was not queued
// in queryAllUnreadMessagesCount.
base::Value numberOrZero(const base::Value& result) {
    return result.isNumber() ? base::Value(result.int64Value()) : base::Value(int64_t{0});
}

// News and applications live in the same table and are told apart by msg_type: here a set of
// kinds, in unreadApplies the single value 1. Both ask for content_state 0.
tasks::Dict unreadNews() {
    return base::Dictionary::create({{"content_state", int64_t{0}}, {"msg_type", tasks::newsKinds()}});
}

tasks::Dict unreadApplies() {
    return base::Dictionary::create({{"content_state", int64_t{0}}, {"msg_type", int64_t{1}}});
}

// Names a query's result within a batch. The name must match the one read in the transform of
// queryAllUnreadMessagesCount, or that count is lost. The config must not be null.
tasks::Config keyed(tasks::Config config, const char* key) {
    config->subOperationKey = key;
    return config;
}

// The comparison is part of the condition's key: "ustatus!=" with "1" leaves out conversations
// hidden from the list, and friend_type 0 selects strangers.
tasks::Config strangerRows() {
    return tasks::rows(ZQCIMDB::kUserList, base::Dictionary::create({{"ustatus!=", "1"}, {"friend_type", int64_t{0}}}),
                       std::vector<std::string>{"uid", "unread_count"});
}

// Splits the forum list by user_type: out takes the rows with 2, otherwise those with another
// value, so a row is not counted on both sides.
tasks::Config forumRows(bool out) {
    return tasks::rows(ZQCIMDB::kForumUserList, out ? tasks::where("user_type", "2") : tasks::where("user_type!=", "2"),
                       std::vector<std::string>{"uid", "unread_count"});
}

// The counters map of the row's JSON: an object, or an array led by one.
std::shared_ptr<base::Dictionary> countersOf(const base::Value& result) {
    // Stays usable when there is nothing to read: no row, no last_content, or JSON of another
    // shape leaves parsed null, and the six counters all become "0".
    auto counters = base::Dictionary::create();
    std::shared_ptr<base::Dictionary> parsed;
    if (auto row = tasks::firstRowOf(result)) {
        if (const auto* content = row->lookup("last_content").string(); content && !content->empty()) {
            auto json = base::Json::parse(*content);
            parsed = json.dictionary();
            // For content [{"atme":"3"}] the first element is taken, giving atme "3" and "0" for
            // the other five. An empty array is not indexed.
            if (auto list = json.array(); list && !list->empty())
                parsed = (*list)[0].dictionary();
        }
    }
    // The values are stored as text, and counterOf relies on that, since it reads them back as
    // strings.
    for (const char* key : kCounterKeys)
        counters->set(key, parsed ? ZQCDBStatement::textOf(*parsed, key).value_or("0") : std::string("0"));
    return counters;
}

} // namespace

// Shared path of the counter getters: it fetches the row with gtype 8, turns it into the counters
// map, and only then applies inner. So inner sees the six-key map and never the raw rows; without
// inner the map itself is the answer.
void ZQCIMService::getNewMessagesCountWith(Delegate delegate, UserInfo userInfo, Transform inner) {
    run(tasks::rows(ZQCIMDB::kGroupList, tasks::where("gtype", int64_t{8})), kPriority, std::move(delegate),
        std::move(userInfo), [inner = std::move(inner)](const base::Value& result) {
            base::Value counters(countersOf(result));
            return inner ? inner(counters) : counters;
        });
}

void ZQCIMService::getNewMessagesCount(Delegate delegate, UserInfo userInfo) {
    getNewMessagesCountWith(std::move(delegate), std::move(userInfo), nullptr);
}

namespace {

// Picks one counter out of the map built by countersOf and turns its text into a number, so "12"
// becomes 12. A missing map or key gives 0. The key pointer is kept, so it must be a literal or
// live as long.
ZQCIMService::Transform counterOf(const char* key) {
    return [key](const base::Value& counters) {
        auto map = counters.dictionary();
        const auto* text = map ? map->lookup(key).string() : nullptr;
        return base::Value(text ? base::longLongValue(*text) : int64_t{0});
    };
}

} // namespace

void ZQCIMService::getUnreadReplyCount(Delegate delegate, UserInfo userInfo) {
    getNewMessagesCountWith(std::move(delegate), std::move(userInfo), counterOf("replyme"));
}
void ZQCIMService::getUnreadAtCount(Delegate delegate, UserInfo userInfo) {
    getNewMessagesCountWith(std::move(delegate), std::move(userInfo), counterOf("atme"));
}
void ZQCIMService::getUnreadZanCount(Delegate delegate, UserInfo userInfo) {
    getNewMessagesCountWith(std::move(delegate), std::move(userInfo), counterOf("zan"));
}
void ZQCIMService::getUnreadFansCount(Delegate delegate, UserInfo userInfo) {
    getNewMessagesCountWith(std::move(delegate), std::move(userInfo), counterOf("fans"));
}
// The friend trends counter is stored under "feed"; resetUnreadFriendTrendsCount has to use the
// same key.
void ZQCIMService::getUnreadFriendTrendsCount(Delegate delegate, UserInfo userInfo) {
    getNewMessagesCountWith(std::move(delegate), std::move(userInfo), counterOf("feed"));
}

// Replaces the whole JSON in last_content, not single counters. The caller's record must therefore
// hold the current counters, because the keys not named in counts are written back as the record
// has them. From atme "3" and fans "2", resetting atme writes atme 0 and fans "2".
void ZQCIMService::resetCounters(const Row& record, const std::vector<std::pair<const char*, int64_t>>& counts,
                                 Delegate delegate, UserInfo userInfo) {
    if (!record)
        return refuse(delegate, userInfo);
    // Works on a copy, so the caller's record keeps its old counts. A key that the record lacks is
    // added.
    auto written = record->copy();
    for (const auto& [key, value] : counts)
        written->set(key, value);
    // Refusing here keeps a failed conversion from overwriting the stored counters with empty
    // text.
    auto json = base::Json::write(base::Value(written));
    if (!json || json->empty())
        return refuse(delegate, userInfo);
    run(ZQCDBTaskConfig::updateConfigTableName(ZQCIMDB::kGroupList, tasks::where("last_content", *json),
                                               tasks::where("gtype", int64_t{8})),
        kPriority, std::move(delegate), std::move(userInfo));
}

void ZQCIMService::resetUnreadReplyCount(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"replyme", 0}}, std::move(delegate), std::move(userInfo));
}
void ZQCIMService::resetUnreadAtCount(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"atme", 0}}, std::move(delegate), std::move(userInfo));
}
void ZQCIMService::resetUnreadZanCount(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"zan", 0}}, std::move(delegate), std::move(userInfo));
}
void ZQCIMService::resetUnreadFansCount(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"fans", 0}}, std::move(delegate), std::move(userInfo));
}
void ZQCIMService::resetGiftNum(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"gift", 0}}, std::move(delegate), std::move(userInfo));
}
void ZQCIMService::resetUnreadFriendTrendsCount(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"feed", 0}}, std::move(delegate), std::move(userInfo));
}
// Sets three counters in one write. Separate resets from the same record would undo one another,
// as each writes the other two back with their old values.
void ZQCIMService::resetUnreadReplyCount(const Row& record, int64_t replyCount, int64_t atCount, int64_t fansCount,
                                         Delegate delegate, UserInfo userInfo) {
    resetCounters(record, {{"replyme", replyCount}, {"atme", atCount}, {"fans", fansCount}}, std::move(delegate),
                  std::move(userInfo));
}
void ZQCIMService::resetUnreadReplyAtFansCount(const Row& record, Delegate delegate, UserInfo userInfo) {
    resetUnreadReplyCount(record, 0, 0, 0, std::move(delegate), std::move(userInfo));
}

// With the overall switch closed the answer is 0 without a query, as no group could pass groupOpen
// anyway.
void ZQCIMService::getUnreadMsgCount(Delegate delegate, UserInfo userInfo) {
    if (!imSettings().isReminderOpen(kGlobalReminderId))
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    // groupTotal needs all three columns. Without gtype each row would read as type -1 and the
    // total would be 0.
    run(tasks::rows(ZQCIMDB::kGroupList, nullptr, std::vector<std::string>{"gid", "unread_count", "gtype"}), kPriority,
        std::move(delegate), std::move(userInfo), groupTotal);
}

// Asks about one group by name, so neither its reminder switches nor its gtype matter: a muted
// group still reports its unread messages. A missing or empty id gives 0.
void ZQCIMService::getUnreadMsgCountInGroup(const Id& groupId, Delegate delegate, UserInfo userInfo) {
    if (!groupId || groupId->empty())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(tasks::rows(ZQCIMDB::kGroupList, tasks::where("gid", *groupId), std::vector<std::string>{"unread_count"}),
        kPriority, std::move(delegate), std::move(userInfo), sumOf("gid", nullptr));
}

// Covers friends alone, by friend_type 1; strangers are counted by
// getAllUnreadCountInStrangerList. After the overall switch, privateOpen still drops the users
// muted one by one.
void ZQCIMService::getUnreadUserMsgCount(Delegate delegate, UserInfo userInfo) {
    if (!imSettings().isPrivateLetterReminderOpen(kGlobalReminderId))
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(tasks::rows(ZQCIMDB::kUserList, tasks::where("friend_type", int64_t{1}),
                    std::vector<std::string>{"uid", "unread_count"}),
        kPriority, std::move(delegate), std::move(userInfo), sumOf("uid", privateOpen));
}

// Ignores the reminder switches, but keeps friend_type 1 in the condition, so the id of a stranger
// finds no row and gives 0.
void ZQCIMService::getUnreadUserMsgCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId || userId->empty())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(tasks::rows(ZQCIMDB::kUserList, base::Dictionary::create({{"uid", *userId}, {"friend_type", int64_t{1}}}),
                    std::vector<std::string>{"unread_count"}),
        kPriority, std::move(delegate), std::move(userInfo), sumOf("uid", nullptr));
}

// Counts whatever the stranger switch says; getAllUnreadCountInStrangerListCareSwitch is the
// variant that gives 0 while it is closed.
void ZQCIMService::getAllUnreadCountInStrangerList(Delegate delegate, UserInfo userInfo) {
    run(strangerRows(), kPriority, std::move(delegate), std::move(userInfo), sumOf("uid", nullptr));
}

void ZQCIMService::getAllUnreadCountInStrangerListCareSwitch(Delegate delegate, UserInfo userInfo) {
    if (!strangerGlobalOpen())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    getAllUnreadCountInStrangerList(std::move(delegate), std::move(userInfo));
}

void ZQCIMService::getUnreadForumUserMsgCountCareSwitch(bool careSwitch, Delegate delegate, UserInfo userInfo) {
    if ((careSwitch && !imSettings().isOfficalForumLetterReminderOpen(kGlobalReminderId)) ||
        imSettings().isClickOfficalForum())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(forumRows(false), kPriority, std::move(delegate), std::move(userInfo), sumOf("uid", forumOpen));
}

void ZQCIMService::getUnreadOutForumUserMsgCountCareSwitch(bool careSwitch, Delegate delegate, UserInfo userInfo) {
    if (careSwitch && !imSettings().isOfficalForumLetterReminderOpen(kGlobalReminderId))
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(forumRows(true), kPriority, std::move(delegate), std::move(userInfo), sumOf("uid", forumOpen));
}

// Unlike the single-group and single-user counts, this one applies forumOpen, so a muted forum
// reports 0. That is why uid is selected although the condition already fixes it.
void ZQCIMService::getUnreadForumUserMsgCountInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo) {
    if (!userId || userId->empty())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(tasks::rows(ZQCIMDB::kForumUserList, tasks::where("uid", *userId),
                    std::vector<std::string>{"uid", "unread_count"}),
        kPriority, std::move(delegate), std::move(userInfo), sumOf("uid", forumOpen));
}

// Applications follow the group reminder switch and can also be hidden on their own; either one
// gives 0 without a query.
void ZQCIMService::getUnreadApplyCount(Delegate delegate, UserInfo userInfo) {
    if (!imSettings().isReminderOpen(kGlobalReminderId) || imSettings().isApplyHidden())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(tasks::count(ZQCIMDB::kGroupNews, unreadApplies()), kPriority, std::move(delegate), std::move(userInfo),
        numberOrZero);
}

// Skips both settings checked by getUnreadApplyCount and hands on the count as it comes, without
// numberOrZero, so a result that is not a number reaches the delegate unchanged.
void ZQCIMService::getUnreadApplyCountWhileReminderClose(Delegate delegate, UserInfo userInfo) {
    run(tasks::count(ZQCIMDB::kGroupNews, unreadApplies()), kPriority, std::move(delegate), std::move(userInfo));
}

// Same scheme as the application count, with the news kinds and the setting that hides news.
void ZQCIMService::getUnreadNewsCount(Delegate delegate, UserInfo userInfo) {
    if (!imSettings().isReminderOpen(kGlobalReminderId) || imSettings().isNewsHidden())
        return refuse(delegate, userInfo, nullptr, int64_t{0});
    run(tasks::count(ZQCIMDB::kGroupNews, unreadNews()), kPriority, std::move(delegate), std::move(userInfo),
        numberOrZero);
}

void ZQCIMService::getUnreadNewsCountWhileReminderClose(Delegate delegate, UserInfo userInfo) {
    run(tasks::count(ZQCIMDB::kGroupNews, unreadNews()), kPriority, std::move(delegate), std::move(userInfo));
}

// Counts requests, not messages: a row with unread 3 adds one, the same as a row with 1.
void ZQCIMService::newFriendUnReadCount(Delegate delegate, UserInfo userInfo) {
    run(tasks::count(ZQCIMDB::kNewFriendList, tasks::where("unread>=", "1")), kPriority, std::move(delegate),
        std::move(userInfo));
}

// The caller's condition is used as given and replaces the unread test of newFriendUnReadCount, so
// it has to name that column itself if it matters.
void ZQCIMService::queryNewFriendUnreadCount(const Row& condition, Delegate delegate, UserInfo userInfo) {
    run(tasks::count(ZQCIMDB::kNewFriendList, condition), kPriority, std::move(delegate), std::move(userInfo));
}

// Answers 1 when no account in the forum list has its reminder open, and 0 as soon as one has. An
// empty list therefore gives 1, and so does a closed overall switch, since forumOpen requires
// both.
void ZQCIMService::isCloseAllOfficalForumMsg(Delegate delegate, UserInfo userInfo) {
    run(tasks::rows(ZQCIMDB::kForumUserList, nullptr, std::vector<std::string>{"uid"}), kPriority, std::move(delegate),
        std::move(userInfo), [](const base::Value& result) {
            if (auto list = result.array()) {
                for (const auto& entry : *list)
                    if (forumOpen(tasks::textOf(entry.dictionary(), "uid").value_or("")))
                        return base::Value(int64_t{0});
            }
            return base::Value(int64_t{1});
        });
}

// Gathers the separate unread counts into one batch and one answer. A query is queued only when
// its switches allow it, and the transform fills in 0 for those left out, so the caller gets the
// same eight keys each time results arrive.
void ZQCIMService::queryAllUnreadMessagesCount(Delegate delegate, UserInfo userInfo) {
    const bool groupOn = imSettings().isReminderOpen(kGlobalReminderId);
    const bool forumOn = imSettings().isOfficalForumLetterReminderOpen(kGlobalReminderId);
    std::vector<tasks::Config> configs;
    // The switch is settled here for strangers, because their sum in the transform has no filter.
    if (strangerGlobalOpen() && !imSettings().isClickStranger())
        configs.push_back(keyed(strangerRows(), "strangerUnreadCount"));
    if (imSettings().isPrivateLetterReminderOpen(kGlobalReminderId))
        configs.push_back(keyed(tasks::rows(ZQCIMDB::kUserList, tasks::where("friend_type", int64_t{1}),
                                            std::vector<std::string>{"uid", "unread_count"}),
                                "userUnreadCount"));
    if (groupOn)
        configs.push_back(
            keyed(tasks::rows(ZQCIMDB::kGroupList, nullptr, std::vector<std::string>{"gid", "unread_count", "gtype"}),
                  "messageUnreadCount"));
    if (groupOn && !imSettings().isNewsHidden())
        configs.push_back(keyed(tasks::count(ZQCIMDB::kGroupNews, unreadNews()), "newsUnreadCount"));
    if (forumOn && !imSettings().isClickOfficalForum())
        configs.push_back(keyed(forumRows(false), "forumUnreadCount"));
    if (forumOn)
        configs.push_back(keyed(forumRows(true), "outForumUnreadCount"));
    // Queued without any condition, so the batch is never empty. It is also the reason why its
    // result can be copied below without a fallback for a skipped query.
    configs.push_back(
        keyed(tasks::count(ZQCIMDB::kNewFriendList, tasks::where("unread>=", "1")), "knewFriendUnreadCount"));
    if (groupOn && !imSettings().isApplyHidden())
        configs.push_back(keyed(tasks::count(ZQCIMDB::kGroupNews, unreadApplies()), "applyUnreadCount"));
    auto transform = [](const base::Value& merged) -> base::Value {
        auto list = merged.array();
        // The named results are read from a dictionary at the end of the merged array. If there is
        // none, the answer is an empty value and not a set of zeros, so a failed batch can be told
        // from no unread messages.
        auto results = list && !list->empty() ? (*list)[list->count() - 1].dictionary() : nullptr;
        if (!results)
            return {};
        auto answer = base::Dictionary::create();
        answer->set("strangerUnreadCount", sumOf("uid", nullptr)(results->get("strangerUnreadCount")));
        // The per-conversation switches are read when the results arrive, not when the batch is
        // queued, so a reminder muted in between already counts as closed.
        answer->set("userUnreadCount", sumOf("uid", privateOpen)(results->get("userUnreadCount")));
        answer->set("messageUnreadCount", groupTotal(results->get("messageUnreadCount")));
        answer->set("newsUnreadCount", numberOrZero(results->get("newsUnreadCount")));
        answer->set("forumUnreadCount", sumOf("uid", forumOpen)(results->get("forumUnreadCount")));
        answer->set("outForumUnreadCount", sumOf("uid", forumOpen)(results->get("outForumUnreadCount")));
        answer->set("knewFriendUnreadCount", results->get("knewFriendUnreadCount"));
        answer->set("applyUnreadCount", numberOrZero(results->get("applyUnreadCount")));
        return base::Value(answer);
    };
    runBatch(std::move(configs), true, kPriority, std::move(delegate), std::move(userInfo), std::move(transform));
}
