/*
 * Declares an asynchronous facade over the message, conversation, contact and counter tables of
 * one account. A single task goes out through run(), several through runBatch(), and a call that
 * queues nothing is answered by refuse(). Results return by notification to taskDidFinished(),
 * which applies the operation's transform and then calls the delegate. An answer carries just the
 * result and the caller's user info, so a delegate with more than one call under way has to tell
 * them apart by that info.
 */
#pragma once

#include "app/imstore/ZQCIMServiceDBHandler.h"
#include "app/imstore/ZQCIMServiceDelegate.h"

#include "mxp/core/MXPSingleton.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here, as these types appear only behind references and
// shared_ptr; code that builds or reads one needs its full header.
class ZQCDBTaskConfig;
class ZQCDBTaskResultContext;
class ZQCIMDBMessageGroupMsgCacheItem;

// The one entry to the current account's IM database. Every operation checks
// its arguments, queues task configs at the IM scheduler (priority 2, bulk
// writes 4) and answers once, on the main thread, through the delegate's
// handleIMDBResult() with the caller's user info; a delegate gone by then
// hears nothing. A refused call answers nothing at once, before it returns.
// Main thread only.
class ZQCIMService final : public MXPSingleton<ZQCIMService>, public base::SharedRoot {
public:
    using Delegate = std::weak_ptr<ZQCIMServiceDelegate>;
    using UserInfo = std::shared_ptr<base::Dictionary>;
    using Row = std::shared_ptr<base::Dictionary>;
    using Id = std::optional<std::string>;
    using Transform = std::function<base::Value(const base::Value&)>;

    // run() and runBatch() pass these numbers on unchanged to the database manager.
    static constexpr uint64_t kPriority = 2;
    static constexpr uint64_t kBulkPriority = 4;

    // Plumbing.
    void accountChanged();
    // Takes the uid explicitly, so it can name an account other than the current one. There is no
    // delegate and no answer, and the uid reaches the database manager unchecked.
    void deleteDbForUid(const Id& uid);

    // Message tables: "group" by group id, "user" by the other party's uid,
    // "forum" by the forum account's uid. Saves are answered once their rows
    // are committed.
    void saveMsgToGroup(const Id& groupId, const Row& msgInfo, Delegate delegate, UserInfo userInfo);
    // Paging back in a group ends early: writes trim its table to the 1,001 newest rows once it
    // passes 1,500. If the call is refused, handleIMDBResult() runs before this returns, so set up
    // whatever the handler reads beforehand.
    void getMsgInGroup(const Id& groupId, const Id& fromRecordId, int32_t limit, Delegate delegate, UserInfo userInfo);
    // Told from the next overload by the type of the second argument alone. A string or
    // std::nullopt picks this one, but a bare {} picks the message type 0, because {} converts to
    // an integer more directly than to an Id.
    void getMsgInGroup(const Id& groupId, const Id& recordId, Delegate delegate, UserInfo userInfo);
    // An integer in second place selects by message type. A record id held as a number must be
    // turned into text first: 42 asks for type 42, "42" for record 42.
    void getMsgInGroup(const Id& groupId, int32_t msgType, Delegate delegate, UserInfo userInfo);
    void delMsgInGroup(const Id& groupId, const Id& recordId, Delegate delegate, UserInfo userInfo);
    void delAllMsgInGroup(const Id& groupId, Delegate delegate, UserInfo userInfo);
    // userId is the other party even for the account's own message: with account 7, a message from
    // 7 to 9 belongs under 9. ZQCIMDBParserUtil::getUserMsgChatCoupleId() works this out, and its
    // empty answer means there is no conversation to save under.
    void saveMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo);
    void insertMsgToUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo);
    void getMsgInUser(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate, UserInfo userInfo);
    void getMsgInUserWithReadMsgLastID(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                                       UserInfo userInfo);
    // The overload rule of the group reads holds here too: text is a record id, an integer a
    // message type.
    void getMsgInUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo);
    void getMsgInUser(const Id& userId, int32_t msgType, Delegate delegate, UserInfo userInfo);
    void delMsgInUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo);
    void delAllMsgInUser(const Id& userId, Delegate delegate, UserInfo userInfo);
    void saveMsgToForumUser(const Id& userId, const Row& msgInfo, Delegate delegate, UserInfo userInfo);
    void getMsgInForumUser(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                           UserInfo userInfo);
    // Has the same parameters as the page read above, so only the name tells a caller which order
    // to expect.
    void getMsgOrderAscInForumUser(const Id& userId, const Id& fromRecordId, int32_t limit, Delegate delegate,
                                   UserInfo userInfo);
    // Text in second place is a record id and an integer a message type, as in the group and user
    // reads.
    void getMsgInForumUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo);
    void getMsgInForumUser(const Id& userId, int32_t msgType, Delegate delegate, UserInfo userInfo);
    void delMsgInForumUser(const Id& userId, const Id& recordId, Delegate delegate, UserInfo userInfo);
    void delAllMsgInForumUser(const Id& userId, Delegate delegate, UserInfo userInfo);
    // The whole array gets a single answer, not one per message, so the user info must identify
    // the batch if the delegate needs to know which one was written.
    void batchUpdateMsgToForumUser(const Id& userId, const std::shared_ptr<base::Array>& dataArr, Delegate delegate,
                                   UserInfo userInfo);

    // Group list.
    void saveInfoToGroupList(const Row& row, Delegate delegate, UserInfo userInfo);
    void batchSaveInfoToGroupList(const std::shared_ptr<base::Array>& rows, Delegate delegate, UserInfo userInfo);
    // Takes one map of values rather than a list; rows that differ from each other go through the
    // batch save above.
    void saveAllInfoToGroupList(const Row& values, Delegate delegate, UserInfo userInfo);
    void invalidateAllInfoToGroupList(Delegate delegate, UserInfo userInfo);
    // A null result can mean a failed task as well as a refused call, since taskDidFinished()
    // passes no result on for a task with an error.
    void getGroupList(Delegate delegate, UserInfo userInfo);
    void getGroupIdAndLastMsgId(Delegate delegate, UserInfo userInfo);
    void getMutiGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo);
    void getGroupInGroupList(const Row& condition, Delegate delegate, UserInfo userInfo);
    void resetUnreadCountInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo);
    void hideGroupInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo);
    void delRowInGroupList(const Id& groupId, Delegate delegate, UserInfo userInfo);
    void delRowInGroupListByGroupType(const Id& groupType, Delegate delegate, UserInfo userInfo);
    void queryLastTask(Delegate delegate, UserInfo userInfo);
    // Also called with an empty delegate and null user info, at creation, after an account change
    // and on a test reset, so it has to work without either. The same holds for
    // getForumMsgGroupId().
    void getPrivateUserMsgGroupId(Delegate delegate, UserInfo userInfo);
    void getForumMsgGroupId(Delegate delegate, UserInfo userInfo);
    // The type stands last, after the user info, unlike the selecting arguments of the other
    // reads.
    void getMsgGroupId(Delegate delegate, UserInfo userInfo, int64_t type);

    // Private conversations (friends, friend_type 1, and strangers, 0).
    void saveInfoToUserList(const Row& row, Delegate delegate, UserInfo userInfo);
    void batchInsertToUserList(const std::shared_ptr<base::Array>& rows, Delegate delegate, UserInfo userInfo);
    void saveAllInfoToUserList(const Row& values, Delegate delegate, UserInfo userInfo);
    void getUserList(Delegate delegate, UserInfo userInfo);
    void getAllFromUserList(Delegate delegate, UserInfo userInfo);
    // The condition is a shared pointer and may be null as far as the type goes; an empty
    // dictionary is a different argument from no dictionary.
    void getUserItemInUserList(const Row& condition, Delegate delegate, UserInfo userInfo);
    void resetUnreadCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void hideUserItemInUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void delRowInUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void deleteZeroUidRowFromUList(Delegate delegate, UserInfo userInfo);
    void loadReceiveReadMsgLastID(const Id& userId, Delegate delegate, UserInfo userInfo);
    void loadReportReadMsgLastID(const Id& userId, Delegate delegate, UserInfo userInfo);
    // The message id comes before the user id. Both are of type Id, so a swapped pair still
    // compiles.
    void updateReportLastMsgID(const Id& msgId, const Id& userId, Delegate delegate, UserInfo userInfo);
    void updateLastIdInUserList(const Row& lastIds, Delegate delegate, UserInfo userInfo);
    void getRecentlyStrangerMsg(Delegate delegate, UserInfo userInfo);
    void getAllStrangerMsgListIds(Delegate delegate, UserInfo userInfo);
    void resetUnreadCountInStrangerList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void hideStrangerInStrangerList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void delRowInStrangerList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void hideAllStrangerInList(Delegate delegate, UserInfo userInfo);
    void loadStrangerMsgLimit(int32_t limit, Delegate delegate, UserInfo userInfo);
    void delStrangerList(Delegate delegate, UserInfo userInfo);

    // Official-forum accounts.
    void saveInfoToForumUserList(const Row& row, Delegate delegate, UserInfo userInfo);
    void saveGroupIdToForumUserList(const Id& groupId, Delegate delegate, UserInfo userInfo);
    void saveAllInfoToForumUserList(const Row& values, Delegate delegate, UserInfo userInfo);
    void getForumUserList(Delegate delegate, UserInfo userInfo);
    void getForumUserItemInForumUserList(const Row& condition, Delegate delegate, UserInfo userInfo);
    void getRecentlyOfficalForumMsg(Delegate delegate, UserInfo userInfo);
    void getOutOfficialForumMsg(Delegate delegate, UserInfo userInfo);
    void getOfficialForumUserType(const Id& userId, Delegate delegate, UserInfo userInfo);
    void resetUnreadCountInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void resetAllUnreadCountInForumUserList(Delegate delegate, UserInfo userInfo);
    void hideForumUserItemInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void delRowInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo);

    // The counters row (gtype 8): "atme", "fans", "replyme", "zan", "feed",
    // "gift" as texts of whole numbers.
    void getNewMessagesCount(Delegate delegate, UserInfo userInfo);
    // The row keeps its counters as text: convert them before comparing, since as text "10" sorts
    // before "9".
    void getUnreadReplyCount(Delegate delegate, UserInfo userInfo);
    void getUnreadAtCount(Delegate delegate, UserInfo userInfo);
    void getUnreadZanCount(Delegate delegate, UserInfo userInfo);
    void getUnreadFansCount(Delegate delegate, UserInfo userInfo);
    void getUnreadFriendTrendsCount(Delegate delegate, UserInfo userInfo);
    // Each reset writes the map the caller read last with its key set to 0.
    void resetUnreadReplyCount(const Row& record, Delegate delegate, UserInfo userInfo);
    // Pass the map of the latest read, because its other keys are written back along with the
    // reset one. With {"atme": "2", "fans": "3"}, this writes "atme" as 0 and "fans" as 3 again.
    void resetUnreadAtCount(const Row& record, Delegate delegate, UserInfo userInfo);
    void resetUnreadZanCount(const Row& record, Delegate delegate, UserInfo userInfo);
    void resetUnreadFansCount(const Row& record, Delegate delegate, UserInfo userInfo);
    void resetGiftNum(const Row& record, Delegate delegate, UserInfo userInfo);
    void resetUnreadFriendTrendsCount(const Row& record, Delegate delegate, UserInfo userInfo);
    // The three numbers go in the order reply, at, fans. They share one type, so a wrong order
    // compiles and puts a count under the wrong key.
    void resetUnreadReplyCount(const Row& record, int64_t replyCount, int64_t atCount, int64_t fansCount,
                               Delegate delegate, UserInfo userInfo);
    void resetUnreadReplyAtFansCount(const Row& record, Delegate delegate, UserInfo userInfo);

    // Unread counts, filtered by the reminder switches.
    void getUnreadMsgCount(Delegate delegate, UserInfo userInfo);
    // Under this filtering a 0 may come from a reminder that is switched off as well as from
    // having nothing unread, so don't take it as proof that the stored rows are read.
    void getUnreadMsgCountInGroup(const Id& groupId, Delegate delegate, UserInfo userInfo);
    void getUnreadUserMsgCount(Delegate delegate, UserInfo userInfo);
    void getUnreadUserMsgCountInUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void getAllUnreadCountInStrangerList(Delegate delegate, UserInfo userInfo);
    void getAllUnreadCountInStrangerListCareSwitch(Delegate delegate, UserInfo userInfo);
    void getUnreadForumUserMsgCountCareSwitch(bool careSwitch, Delegate delegate, UserInfo userInfo);
    void getUnreadOutForumUserMsgCountCareSwitch(bool careSwitch, Delegate delegate, UserInfo userInfo);
    void getUnreadForumUserMsgCountInForumUserList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void getUnreadApplyCount(Delegate delegate, UserInfo userInfo);
    void getUnreadApplyCountWhileReminderClose(Delegate delegate, UserInfo userInfo);
    void getUnreadNewsCount(Delegate delegate, UserInfo userInfo);
    void getUnreadNewsCountWhileReminderClose(Delegate delegate, UserInfo userInfo);
    void newFriendUnReadCount(Delegate delegate, UserInfo userInfo);
    void queryNewFriendUnreadCount(const Row& condition, Delegate delegate, UserInfo userInfo);
    void isCloseAllOfficalForumMsg(Delegate delegate, UserInfo userInfo);
    // "strangerUnreadCount", "userUnreadCount", "messageUnreadCount",
    // "newsUnreadCount", "forumUnreadCount", "outForumUnreadCount",
    // "knewFriendUnreadCount", "applyUnreadCount", from one batch.
    void queryAllUnreadMessagesCount(Delegate delegate, UserInfo userInfo);

    // Group news.
    void saveSystemMsg(const Row& row, Delegate delegate, UserInfo userInfo);
    void getApplySystemMsg(int32_t limit, Delegate delegate, UserInfo userInfo);
    void getNewsSystemMsg(int32_t limit, Delegate delegate, UserInfo userInfo);
    void setContentState(int64_t state, const Id& msgId, Delegate delegate, UserInfo userInfo);
    void setUnreadApplyCountToRead(Delegate delegate, UserInfo userInfo);
    void setUnreadNewsCountToRead(Delegate delegate, UserInfo userInfo);
    // Expects a message id, while the next call expects a group id. Both are of type Id, so the
    // compiler can't catch one given for the other.
    void delSystemMsg(const Id& msgId, Delegate delegate, UserInfo userInfo);
    void delSystemMsgByGid(const Id& groupId, Delegate delegate, UserInfo userInfo);
    void delAllGroupNews(Delegate delegate, UserInfo userInfo);
    void delAllGroupInfo(const Id& groupId, Delegate delegate, UserInfo userInfo);

    // Contacts: the read answers ZQCContactsIDL sections.
    void getContactsList(Delegate delegate, UserInfo userInfo);
    void saveInfoToContactsList(const Row& row, Delegate delegate, UserInfo userInfo);
    void delRowInForumContactsList(const Id& userId, Delegate delegate, UserInfo userInfo);
    void batchSaveInfoToContactsList(const std::shared_ptr<base::Array>& rows, Delegate delegate, UserInfo userInfo);
    // Takes bare uids, where the batch save above takes whole rows. Both are a base::Array, so
    // passing the wrong kind of list compiles.
    void batchDeleteInfoToContactsList(const std::shared_ptr<base::Array>& uids, Delegate delegate, UserInfo userInfo);

    // New friends.
    void saveInfoToNewFriendList(const Row& row, Delegate delegate, UserInfo userInfo);
    void batchInsertNewFriendsToNewFriendList(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                              UserInfo userInfo);
    void getNewFriendList(int32_t limit, const Row& condition, Delegate delegate, UserInfo userInfo);
    // The row is a base::Value here, not a Row as in the saves above, so a value that is no
    // dictionary also compiles.
    void updateNewFriendInfo(const base::Value& row, Delegate delegate, UserInfo userInfo);
    void deleteNewFriendInfo(const Id& userId, Delegate delegate, UserInfo userInfo);
    void clearNewFriendUnRead(Delegate delegate, UserInfo userInfo);

    // Bulk work: background saves of a pulled answer (one merged batch at
    // the lowest priority, committed with its last task) and history
    // clearing.
    void saveMsgInBackGround(const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items,
                             Delegate delegate, UserInfo userInfo);
    // Being static, this can be called without creating the shared instance, whose creation queues
    // two lookups.
    static std::vector<std::shared_ptr<ZQCDBTaskConfig>>
    convertMsgBgItems2TaskConfigs(const std::vector<std::shared_ptr<ZQCIMDBMessageGroupMsgCacheItem>>& items);
    void batchDeleteAllGroupMsgWithGroupIdAndLastMsgIDs(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                                        UserInfo userInfo);
    void batchDeleteAllUserMsgWithUserIdAndLastMsgIDs(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                                      UserInfo userInfo);
    void batchDeleteAllForumUserMsgWithUserIdAndLastMsgIDs(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                                           UserInfo userInfo);
    void clearGroupMsgHistoryWithGroupList(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                           UserInfo userInfo);
    void clearUserMsgHistoryWithUserList(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                         UserInfo userInfo);
    void clearForumUserMsgHistoryWithUserList(const std::shared_ptr<base::Array>& rows, Delegate delegate,
                                              UserInfo userInfo);

    // The finish notification of the IM scheduler: relays the result.
    void taskDidFinished(const ZQCDBTaskResultContext& context);

    // As made anew: an empty id cache, then the lookups of creation.
    void resetForTesting();

private:
    // The singleton templates need these to reach the private constructor and
    // makeSharedInstance().
    friend class base::Singleton<ZQCIMService>;
    friend class MXPSingleton<ZQCIMService>;
    // Private, so that outside code can't make a service that no shared_ptr owns; observe() needs
    // that ownership for its weak reference.
    ZQCIMService();
    // Made on first use, the facade looks the aggregate group ids up at once.
    static std::shared_ptr<ZQCIMService> makeSharedInstance();
    // Fills the id cache for the current account (no delegate).
    void lookUpAggregateGroupIds();

    // May be called repeatedly: the first call registers the observer and later ones return at
    // once.
    void observe();
    // The transform runs when the task finishes, long after the caller's locals are gone, so it
    // must capture by value. It also runs after a failure, with a null input. The config is passed
    // on without a null check; dropping null entries is done only by runBatch().
    void run(std::shared_ptr<ZQCDBTaskConfig> config, uint64_t priority, Delegate delegate, UserInfo userInfo,
             Transform transform = nullptr);
    // An empty list answers nothing at once.
    void runBatch(std::vector<std::shared_ptr<ZQCDBTaskConfig>> configs, bool merge, uint64_t priority,
                  Delegate delegate, UserInfo userInfo, Transform transform = nullptr);
    // Answers at once; a warning first when one is given.
    static void refuse(const Delegate& delegate, const UserInfo& userInfo, const char* warning = nullptr,
                       base::Value result = {});
    // Locks the weak delegate for the length of the call, so it can't be destroyed while it
    // handles the answer, and does nothing when it is already gone.
    static void notifyDelegate(const Delegate& delegate, const base::Value& result, const UserInfo& userInfo);

    // kind is "group", "user" or "forum", and id must be of the matching sort: a group id, the
    // other party's uid or the forum account's uid. Of the three, only writes to "group" tables
    // are trimmed by ZQCIMDBTaskGroupMsgPreHandler.
    void saveMessage(const char* kind, const Id& id, const Row& msgInfo, bool insertOnly, Delegate delegate,
                     UserInfo userInfo);
    // limit and order are neighbours of the same type, so swapping them compiles and turns a page
    // size into an order.
    void getMessagePage(const char* kind, const Id& id, const Id& fromRecordId, int32_t limit, int32_t order,
                        Transform transform, Delegate delegate, UserInfo userInfo);
    // listTable and listKey have to belong to the same kind as the messages. All three are plain C
    // strings, so nothing but the caller keeps them matched.
    void delAllMsg(const char* kind, const Id& id, const char* listTable, const char* listKey, Delegate delegate,
                   UserInfo userInfo);
    // counts pairs each key with the number to store. Clearing the reply, at and fans counters
    // together takes {"replyme", 0}, {"atme", 0} and {"fans", 0}, so one write of the record
    // covers all three.
    void resetCounters(const Row& record, const std::vector<std::pair<const char*, int64_t>>& counts, Delegate delegate,
                       UserInfo userInfo);
    void getNewMessagesCountWith(Delegate delegate, UserInfo userInfo, Transform inner);
    // Unread applications or news; with `careSwitch`, 0 at once while the
    // group reminder is off or the kind is hidden, and 0 for a failed count.
    void countUnreadNews(bool applications, bool careSwitch, Delegate delegate, UserInfo userInfo);
    // kind, key and listTable must describe the same sort of conversation, as in delAllMsg(). The
    // rows select which conversations are cleared, and the list shares one delegate and one user
    // info.
    void clearHistory(const char* kind, const char* key, const char* listTable,
                      const std::shared_ptr<base::Array>& rows, bool withNews, Delegate delegate, UserInfo userInfo);

    // Owns the id cache, which resetForTesting() empties by replacing the whole manager. The
    // unique_ptr needs the complete type here for the implicit destructor, hence the include
    // instead of a forward declaration.
    std::unique_ptr<ZQCIMServiceDBHandlerManager> dbHandlerManager_ = std::make_unique<ZQCIMServiceDBHandlerManager>();
    // Set once by observe() and not cleared afterwards. A plain bool is enough because the service
    // is used on the main thread alone.
    bool observing_ = false;
};
