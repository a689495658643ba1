#include "peer/im/ImChatCommands.h"

#include "peer/im/ImAnswers.h"
#include "peer/im/ImSamples.h"
#include "peer/im/ImService.h"

#include <ctime>

namespace peer {

namespace {

using ImAnswers::dataAnswer;
using ImAnswers::errorAnswer;
using ImAnswers::numberOf;

std::shared_ptr<base::Dictionary> requestData(const std::string& requestJson) {
    const base::Value request = base::Json::parse(requestJson);
    auto dictionary = request.dictionary();
    auto data = dictionary ? dictionary->lookup("data").dictionary() : nullptr;
    return data ? data : base::Dictionary::create();
}

struct Entry {
    int32_t id;
    int32_t level;
    const char* name;
    int32_t actionType;
    const char* content;
};

base::Value entryOf(const Entry& entry) {
    return base::Value(base::Dictionary::create({{"id", entry.id},
                                                 {"forum_id", ImChatCommands::kMenuForumId},
                                                 {"level", entry.level},
                                                 {"name", entry.name},
                                                 {"action_type", entry.actionType},
                                                 {"create_time", 1418000000},
                                                 {"content", entry.content}}));
}

base::Value barEntry(const Entry& entry, std::initializer_list<Entry> subEntries) {
    auto made = entryOf(entry);
    auto list = base::Array::create();
    for (const auto& subEntry : subEntries) {
        auto sub = entryOf(subEntry);
        sub.dictionary()->set("parent_id", entry.id);
        list->add(sub);
    }
    made.dictionary()->set("sub_menu", base::Value(list));
    return made;
}

// Three bar entries: two with pop-up lists, one that asks for a message.
std::string menu(const base::Dictionary& data) {
    if (numberOf(data.lookup("forum_id")) != ImChatCommands::kMenuForumId)
        return dataAnswer(base::Dictionary::create({{"has_menu", 0}, {"parent_menu", base::Array::create()}}));
    auto bar = base::Array::create();
    bar->add(barEntry({1, 1, "吧务服务", 0, ""}, {{11, 2, "吧规", 1, "http://forum.example.com/p/3010"},
                                                  {ImChatCommands::kAppealEntryId, 2, "申诉入口", 2, ""}}));
    bar->add(barEntry({ImChatCommands::kDailyEntryId, 1, "今日推荐", 2, ""}, {}));
    bar->add(barEntry({3, 1, "精彩活动", 0, ""}, {{31, 2, "摄影大赛", 1, "pb:3005"},
                                                  {32, 2, "往期作品", 1, "frs:摄影"},
                                                  {33, 2, "活动报名", 1, "https://www.example.com/act/signup"}}));
    return dataAnswer(base::Dictionary::create(
        {{"update_time", ImChatCommands::kMenuUpdateTime}, {"has_menu", 1}, {"parent_menu", base::Value(bar)}}));
}

// The account answers an entry's message action in its chat, to the asker.
std::string menuMessage(const base::Dictionary& data, const std::string& uid,
                        std::optional<ImConversations::Message>* accountWrites) {
    const auto rid = numberOf(data.lookup("rid"));
    const char* text = rid == ImChatCommands::kAppealEntryId  ? ImChatCommands::kAppealText
                       : rid == ImChatCommands::kDailyEntryId ? ImChatCommands::kDailyText
                                                              : nullptr;
    if (uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    if (!text || numberOf(data.lookup("forum_id")) != ImChatCommands::kMenuForumId ||
        std::to_string(numberOf(data.lookup("user_id"))) != uid)
        return errorAnswer(ImService::kBadRequestCode, "参数错误");
    if (accountWrites) {
        ImConversations::Message message;
        message.groupId = ImConversations::kOfficialAccountGroupId;
        message.userId = ImConversations::kOfficialAccountUid;
        message.userName = "摄影吧";
        message.userType = 1;
        message.content = text;
        message.createTime = static_cast<int64_t>(std::time(nullptr));
        *accountWrites = message;
    }
    return "{}";
}

std::string passFriend(const base::Dictionary& data, const std::string& uid) {
    if (uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    const int64_t friendId = numberOf(data.lookup("friend_id"));
    if (ImAnswers::textOf(data, "st_type").empty())
        return errorAnswer(ImService::kBadRequestCode, "参数错误");
    if (friendId != ImChatCommands::kRequesterUid)
        return errorAnswer(ImChatCommands::kNoRequestCode, "对方没有向你发送好友申请");
    auto info = base::Dictionary::create({{"portrait", "portrait" + std::to_string(friendId)},
                                          {"user_name", "阿强"},
                                          {"user_id", friendId},
                                          {"quanpin", "aqiang"},
                                          {"key", "A"}});
    return dataAnswer(base::Dictionary::create({{"friend_info", base::Value(info)}}));
}

std::optional<std::string> prize(const base::Dictionary& data, const std::string& uid) {
    const auto groupId = numberOf(data.lookup("groupId"));
    if (groupId != ImConversations::kChatGroupId && groupId != ImConversations::kOutingGroupId &&
        groupId != ImSamples::kPagingGroupId)
        return std::nullopt;
    if (uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    if (groupId == ImSamples::kPagingGroupId)
        return errorAnswer(ImChatCommands::kPrizeEndedCode, ImChatCommands::kPrizeEndedText);
    if (groupId == ImConversations::kOutingGroupId)
        return dataAnswer(base::Dictionary::create({{"msgInOneDay", 0}, {"noSendMsgTip", ""}}));
    auto pictures = base::Array::create();
    pictures->add(base::Value("http://pic.example.com/prize/2.jpg"));
    return dataAnswer(base::Dictionary::create(
        {{"msgInOneDay", 1},
         {"prize", base::Value(base::Dictionary::create({{"name", "摄影吧纪念徽章"},
                                                         {"type", 1},
                                                         {"picList", pictures},
                                                         {"subType", 1},
                                                         {"abstract", "恭喜你砸中彩蛋"},
                                                         {"prizeId", 32},
                                                         {"link", "https://www.example.com/prize/claim"},
                                                         {"opTime", static_cast<int32_t>(std::time(nullptr))}}))}}));
}

// The partner's location once the account sent its own: the friend shares
// it, the stranger hides, others have none.
std::string location(const base::Dictionary& data, const std::string& uid) {
    if (uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    if (ImAnswers::textOf(data, "lat").empty() || ImAnswers::textOf(data, "lng").empty())
        return errorAnswer(ImService::kBadRequestCode, "参数错误");
    const int64_t partner = numberOf(data.lookup("toUid"));
    if (partner == ImConversations::kFriendUid)
        return dataAnswer(
            base::Dictionary::create({{"location", base::Dictionary::create({
                                                       {"distance", ImChatCommands::kFriendDistance},
                                                       {"time", static_cast<int64_t>(std::time(nullptr)) - 300},
                                                       {"isHide", 0},
                                                   })}}));
    if (partner == ImSamples::kStrangerUid)
        return dataAnswer(base::Dictionary::create({{"location", base::Dictionary::create({{"isHide", 1}})}}));
    return dataAnswer(base::Dictionary::create());
}

// An official forum message's arrival log: "v_mpush" with the account in
// the JSON text of "stExt".
std::string arrivalLog(const base::Dictionary& data, const std::string& uid) {
    if (uid.empty())
        return errorAnswer(ImService::kTicketRefusedCode, "用户未登录或登录失败");
    const base::Value ext = base::Json::parse(ImAnswers::textOf(data, "stExt"));
    const auto* fields = ext.dictionaryView();
    if (ImAnswers::textOf(data, "stType") != "v_mpush" || !fields || ImAnswers::textOf(*fields, "st_param").empty())
        return errorAnswer(ImService::kBadRequestCode, "参数错误");
    return "{}";
}

} // namespace

std::optional<std::string> ImChatCommands::answer(uint32_t cmd, const std::string& uid, const std::string& requestJson,
                                                  std::optional<ImConversations::Message>* accountWrites) {
    const auto data = requestData(requestJson);
    switch (cmd) {
    case 303006:
        return menu(*data);
    case 208003:
        return menuMessage(*data, uid, accountWrites);
    case 304101:
        return passFriend(*data, uid);
    case 103013:
        return prize(*data, uid);
    case 205101:
        return location(*data, uid);
    case 104001:
        return arrivalLog(*data, uid);
    default:
        return std::nullopt;
    }
}

} // namespace peer
