/*
 * Answers the IM commands of one connection, reading a JSON request and returning a JSON answer.
 * `online` installs the session key and account through the references in `SessionView`; the other
 * commands take the account from there, so with an empty uid they treat the asker as a visitor.
 * `answer` dispatches by command number: the handlers here come first, then `ImChatCommands`, then
 * the groups if there are any. No state is kept here: messages live in `ImConversations`, and a
 * send also hands its stored message back through `Context::written`.
 */
#include "peer/im/ImCommands.h"

#include "peer/im/ImAnswers.h"
#include "peer/im/ImChatCommands.h"
#include "peer/im/ImGroups.h"

#include "platform/base/Base64.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace peer {

namespace {

constexpr int32_t kHeartbeatSeconds = 180;
// The contact list's time: asking with it or later finds nothing changed.
constexpr int64_t kContactsTime = 1418000000;
constexpr size_t kHistoryPageSize = 20;

using Conversation = ImConversations;

using ImAnswers::dataAnswer;
using ImAnswers::errorAnswer;
using ImAnswers::numberOf;
using ImAnswers::write;

// The search resumes behind the inserted base, so a base that contained the token itself would not
// be expanded again and the loop ends. With base "B/", "{pictures}im/card.jpg" becomes
// "B/im/card.jpg".
std::string withPictures(std::string content, const std::string& base) {
    const std::string token = Conversation::kPictureToken;
    for (size_t at = content.find(token); at != std::string::npos; at = content.find(token, at + base.size()))
        content.replace(at, token.size(), base);
    return content;
}

// The reader placeholder becomes the reading account.
int64_t asSeenBy(int64_t uid, const std::string& reader) {
    // Ids other than the placeholder pass unchanged. For reader "40009", -1 becomes 40009 and
    // 40001 stays 40001; an empty reader would turn -1 into 0.
    return uid == Conversation::kReaderUid ? std::strtoll(reader.c_str(), nullptr, 10) : uid;
}

base::Value messageInfo(const Conversation::Message& message, const std::string& pictureBase,
                        const std::string& reader) {
    // The sender is resolved once and used for both `userId` and `userInfo`, so the two agree when
    // a reader gets back its own message.
    const int64_t from = asSeenBy(message.userId, reader);
    auto info = base::Dictionary::create({
        {"msgId", message.msgId},
        {"groupId", message.groupId},
        {"msgType", message.msgType},
        {"userId", from},
        {"content", withPictures(message.content, pictureBase)},
        {"duration", message.duration},
        {"createTime", message.createTime},
        {"recordId", message.recordId},
        {"userInfo", base::Value(base::Dictionary::create(
                         {{"userId", from}, {"userName", message.userName}, {"userType", message.userType}}))},
    });
    // 0 means no named receiver, so both receiver fields are left out; this also holds for a
    // private message addressed to whoever reads. The reader placeholder is -1 and therefore
    // passes the test.
    if (message.toUid != 0) {
        const int64_t to = asSeenBy(message.toUid, reader);
        info->set("toUid", to);
        info->set("toUserInfo",
                  base::Value(base::Dictionary::create({{"userId", to}, {"userName", message.toUserName}})));
    }
    // 0 is a real value here (no friend) and must be sent, so the test is for negative, not for
    // zero.
    if (message.isFriend >= 0)
        info->set("isFriend", message.isFriend);
    return base::Value(info);
}

// Never returns null: a request that is no object, or has no "data" object, yields an empty
// dictionary. The handlers rely on this and look up fields without checking.
std::shared_ptr<base::Dictionary> requestData(const ImCommands::Context& context) {
    const base::Value request = base::Json::parse(context.requestJson);
    auto dictionary = request.dictionary();
    auto data = dictionary ? dictionary->lookup("data").dictionary() : nullptr;
    return data ? data : base::Dictionary::create();
}

// The conversation `groupId` as `uid` may read it: one of the service's
// own, or a forum group `uid` is a member of.
std::optional<Conversation::Group> readableGroup(const ImCommands::Context& context,
                                                 const std::vector<Conversation::Group>& groups, int32_t groupId) {
    // `groups` is the caller's copy from `groupsOf(uid)`, so a pull of many groups fetches it
    // once. A visitor's copy is empty, and the test for an empty uid below then stops it before
    // membership is asked for user 0.
    const auto& uid = context.session.uid;
    auto group = std::find_if(groups.begin(), groups.end(),
                              [groupId](const Conversation::Group& g) { return g.groupId == groupId; });
    if (group != groups.end())
        return *group;
    if (!context.groups || uid.empty() || !context.groups->isMember(groupId, std::strtoll(uid.c_str(), nullptr, 10)))
        return std::nullopt;
    return context.groups->conversationOf(groupId);
}

// Builds one block for each asked group that has something new. Entries that are no object, groups
// the account may not read and groups without newer messages are skipped without an error, so the
// answer can hold fewer blocks than were asked, or none.
std::string pull(const ImCommands::Context& context) {
    const auto data = requestData(context);
    const auto& uid = context.session.uid;
    const auto groups = context.conversations.groupsOf(uid);
    auto blocks = base::Array::create();
    auto asked = data->lookup("groupMids").array();
    // A request without the "groupMids" array ends the loop at once and gets an empty list.
    for (size_t i = 0; asked && i < asked->count(); ++i) {
        auto entry = (*asked)[i].dictionary();
        if (!entry)
            continue;
        const auto groupId = static_cast<int32_t>(numberOf(entry->lookup("groupId")));
        const auto group = readableGroup(context, groups, groupId);
        if (!group)
            continue;
        // The result is capped and starts with the oldest, so a client far behind pulls again from
        // the last id it received. With a limit of 50 and ids 1 to 120, asking after 0, 50 and 100
        // brings 1-50, 51-100 and 101-120.
        const auto messages = context.conversations.after(groupId, numberOf(entry->lookup("lastMsgId")), uid);
        if (messages.empty())
            continue;
        auto list = base::Array::create();
        for (const auto& message : messages)
            list->add(messageInfo(message, context.pictureBase, uid));
        blocks->add(base::Value(base::Dictionary::create({
            {"groupInfo", base::Value(base::Dictionary::create(
                              {{"groupId", groupId}, {"groupType", group->groupType}, {"name", group->name}}))},
            {"msgList", base::Value(list)},
        })));
    }
    return dataAnswer(base::Dictionary::create({{"groupMsg", base::Value(blocks)}, {"allowEggs", 0}}));
}

// `commit` refuses these two types from clients. The sample log holds both, because the seeding
// appends directly and does not pass through `commit`.
constexpr int32_t kInviteCardType = 5;
constexpr int32_t kSystemEventType = 11;

// Serves the group send (202001) and, with `personal`, the private send (205001). All refusals
// come before the append, so a refused request leaves the log and `written` untouched.
std::optional<std::string> commit(const ImCommands::Context& context, bool personal) {
    const auto data = requestData(context);
    const auto& uid = context.session.uid;
    if (uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    Conversation::Message message;
    // A private send goes to the one aggregate group whatever `groupId` the request names.
    message.groupId =
        personal ? Conversation::kPrivateGroupId : static_cast<int32_t>(numberOf(data->lookup("groupId")));
    // A forum group's members chat in it too; others are refused.
    if (!readableGroup(context, context.conversations.groupsOf(uid), message.groupId))
        return errorAnswer(ImService::kBadRequestCode, "参数错误");
    message.msgType = static_cast<int32_t>(numberOf(data->lookup("msgType")));
    // System events and group invitation cards are the service's own: a
    // client that sends one is refused, as the service refuses it.
    if (message.msgType == kSystemEventType || message.msgType == kInviteCardType)
        return errorAnswer(ImService::kBadRequestCode, "参数错误");
    // The sender is the session's account, not a field of the request, so a client cannot write
    // under another uid this way.
    message.userId = std::strtoll(uid.c_str(), nullptr, 10);
    message.content = data->lookup("content").stringOr();
    message.duration = static_cast<int32_t>(numberOf(data->lookup("duration")));
    message.recordId = numberOf(data->lookup("recordId"));
    message.toUid = personal ? numberOf(data->lookup("toUid")) : 0;
    // The time is this process's clock; a time in the request is not read.
    message.createTime = static_cast<int64_t>(std::time(nullptr));
    // `append` works on its own copy: `message` still has id 0 afterwards, and the assigned id is
    // in `stored`. The answer and the caller's `written` must therefore use `stored`.
    const auto stored = context.conversations.append(message);
    if (context.written)
        *context.written = stored;
    auto answer =
        base::Dictionary::create({{"msgId", stored.msgId}, {"groupId", stored.groupId}, {"recordId", stored.recordId}});
    if (personal) {
        // The receiver's type is echoed from the request; a stored message has no field for it.
        answer->set("toUid", stored.toUid);
        answer->set("toUserType", numberOf(data->lookup("toUserType")));
    }
    return dataAnswer(answer);
}

// Builds one section of the contact list under the heading `key`. The portrait id is made from the
// uid, so 40001 gets "portrait40001", and the name also serves as its `quanpin`.
base::Value contactGroup(const std::string& key, const std::vector<std::pair<int64_t, std::string>>& people) {
    auto list = base::Array::create();
    for (const auto& [uid, name] : people)
        list->add(base::Value(base::Dictionary::create({{"user_id", uid},
                                                        {"user_name", name},
                                                        {"portrait", "portrait" + std::to_string(uid)},
                                                        {"quanpin", name}})));
    return base::Value(base::Dictionary::create({{"key", key}, {"friend_list", base::Value(list)}}));
}

// 304001: every signed-in account's contacts are the sample writers and the
// official account (a robot); a time at or after the list's changes nothing.
std::string contacts(const ImCommands::Context& context) {
    if (context.session.uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    const auto data = requestData(context);
    auto added = base::Array::create();
    auto robots = base::Array::create();
    // The answer carries `kContactsTime` in both cases. A first request with 0 gets the full
    // lists; a client that sends 1418000000 back gets empty ones. The official account must appear
    // among both the contacts and the robots.
    if (numberOf(data->lookup("timestamp")) < kContactsTime) {
        added->add(contactGroup("G", {{Conversation::kWriterUid, "光影行者"}}));
        added->add(contactGroup("P", {{Conversation::kFriendUid, "拍拍"}}));
        added->add(contactGroup("#", {{Conversation::kOfficialAccountUid, "官方吧"}}));
        robots->add(contactGroup("#", {{Conversation::kOfficialAccountUid, "官方吧"}}));
    }
    return dataAnswer(base::Dictionary::create({{"address_list", base::Value(added)},
                                                {"deleted_list", base::Value(base::Array::create())},
                                                {"timestamp", kContactsTime},
                                                {"robots_list", base::Value(robots)}}));
}

// Pages backwards through the official account's chat: `id` is the oldest message the client
// already has, and 0 starts at the newest. A visitor may read none of the messages, so it gets an
// empty page and a total of 0.
std::string history(const ImCommands::Context& context) {
    const auto data = requestData(context);
    const int64_t before = numberOf(data->lookup("id"));
    auto all = context.conversations.after(Conversation::kOfficialAccountGroupId, 0, context.session.uid);
    auto page = base::Array::create();
    // The log is oldest first, so walking it in reverse gives newest first. With ids 1 to 45, `id`
    // 0 brings 45-26, `id` 26 brings 25-6 and `id` 6 brings 5-1.
    for (auto message = all.rbegin(); message != all.rend() && page->count() < kHistoryPageSize; ++message) {
        if (before > 0 && message->msgId >= before)
            continue;
        page->add(
            base::Value(base::Dictionary::create({{"sendTime", message->createTime},
                                                  {"type", message->msgType},
                                                  {"content", withPictures(message->content, context.pictureBase)},
                                                  {"id", message->msgId}})));
    }
    // `total` counts the messages fetched above, not those on this page or older than `id`.
    return dataAnswer(
        base::Dictionary::create({{"total", static_cast<int64_t>(all.size())}, {"res", base::Value(page)}}));
}

} // namespace

ImCommands::OnlineResult ImCommands::online(const Context& context) {
    const auto data = requestData(context);
    const auto wrapped = base::base64Decode(data->lookup("secretKey").stringOr());
    const auto sessionKey =
        context.crypto.unwrapSessionKey({reinterpret_cast<const char*>(wrapped.data()), wrapped.size()});
    // A key that did not unwrap skips the derivation, so one test below covers a failure of either
    // step.
    auto packetKey = sessionKey ? ImCrypto::packetKey(*sessionKey, context.options.salt) : std::nullopt;
    // This return comes before the session is touched, so a failed attempt leaves the previous key
    // and account in place.
    if (!packetKey)
        return {};
    // The new key is set and the old account cleared before the ticket is checked. After a refused
    // ticket the session has the new key, but is offline and without an account, rather than still
    // signed in as the previous one.
    context.session.key = packetKey;
    context.session.online = false;
    context.session.uid.clear();
    context.session.ticket.clear();
    const std::string ticket = data->lookup("nxuss").stringOr();
    if (!ticket.empty()) {
        // Without an `accountOfTicket` lookup every non-empty ticket is refused. An empty ticket
        // skips this block, and the session goes online with an empty uid.
        auto uid = context.options.accountOfTicket ? context.options.accountOfTicket(ticket) : std::nullopt;
        if (!uid)
            return {true, errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败")};
        context.session.uid = *uid;
        context.session.ticket = ticket;
    }
    context.session.online = true;
    auto groups = base::Array::create();
    for (const auto& group : context.conversations.groupsOf(context.session.uid)) {
        // Leaving a group out here does not close it: `readableGroup` ignores `listed`, so the
        // account can still pull it by id.
        if (!group.listed)
            continue;
        groups->add(base::Value(base::Dictionary::create({
            {"groupId", group.groupId},
            {"groupType", group.groupType},
            {"name", group.name},
            {"portrait", group.portrait},
            {"lastMsgId", context.conversations.lastMsgId(group.groupId, context.session.uid)},
        })));
    }
    // The interval goes out as an array with a single element.
    auto heartbeat = base::Array::create();
    heartbeat->add(base::Value(kHeartbeatSeconds));
    return {true, dataAnswer(base::Dictionary::create({{"groupInfo", base::Value(groups)},
                                                       {"heartbeatInterval", base::Value(heartbeat)},
                                                       {"isUserAvailable", 1}}))};
}

std::optional<std::string> ImCommands::answer(uint32_t cmd, const Context& context) {
    switch (cmd) {
    // These commands need no data back, but get an empty object, since an empty optional would
    // mean that the command is not served.
    case 1002:
    case 202005:
    case 202101:
        return std::string("{}");
    case 202001:
        return commit(context, false);
    case 205001:
        return commit(context, true);
    case 202003:
        return pull(context);
    case 205005:
        return dataAnswer(base::Dictionary::create({
            {"gift", base::Value(base::Dictionary::create({{"version", 1}}))},
            {"game", base::Value(base::Dictionary::create({{"hasGameCenter", 1}, {"gameLastLaunchtime", 1418000000}}))},
        }));
    // The read receipt is answered by echoing its four numbers; nothing is recorded in the
    // conversations.
    case 205006: {
        const auto data = requestData(context);
        return dataAnswer(base::Dictionary::create({{"readMsgId", numberOf(data->lookup("msgId"))},
                                                    {"groupId", numberOf(data->lookup("groupId"))},
                                                    {"toUid", numberOf(data->lookup("toUid"))},
                                                    {"toUserType", numberOf(data->lookup("toUserType"))}}));
    }
    case 208002:
        return history(context);
    case 304001:
        return contacts(context);
    default:
        // The chat commands are asked first, so for a command that both handle, their answer wins
        // over the groups'. With no groups set, what is left over counts as not served.
        if (auto chat = ImChatCommands::answer(cmd, context.session.uid, context.requestJson, context.accountWrites))
            return chat;
        return context.groups ? context.groups->answer(cmd, context.session.uid, context.requestJson) : std::nullopt;
    }
}

// The notice names the group and message id but carries no content, so the client has to pull to
// get it. The group type is a parameter because a message does not store it. `pushTime` appears
// three times: in the envelope, in the notice as a number, and in `et` as text.
std::string ImCommands::pushJson(const ImConversations::Message& message, int32_t groupType, int64_t pushTime) {
    auto notice = base::Dictionary::create({{"groupId", message.groupId},
                                            {"msgId", message.msgId},
                                            {"pushTime", pushTime},
                                            {"type", 0},
                                            {"et", std::to_string(pushTime)},
                                            {"groupType", groupType}});
    auto pushes = base::Array::create();
    pushes->add(base::Value(base::Dictionary::create({{"cmd", 202006}, {"data", base::Value(notice)}})));
    return write(base::Value(base::Dictionary::create({{"pushTime", pushTime}, {"multiMsg", base::Value(pushes)}})));
}

} // namespace peer
