// The chat samples: a group of every message type for paging, a friend who
// reads, users who write on the peer's clock, a requester's private chat
// and a reply digest.
#include "peer/im/ImRoomSamples.h"
#include "peer/im/ImSamples.h"

#include "peer/im/ImChatCommands.h"

#include <iterator>
#include <string>
#include <utility>

namespace peer {

namespace {

using Message = ImConversations::Message;

// `addPagingGroup` adds the gap before it writes, so its first message is stamped 20 s after this.
constexpr int64_t kPagingStart = 1418500000;

// The content of a message of `type`, numbered `n`.
std::string contentOf(int32_t type, size_t n) {
    const std::string pictures = ImConversations::kPictureToken;
    const std::string number = std::to_string(n);
    // Only types 6, 21 and the default put `n` into the content; the other types give the same
    // content for every number, so a caller may pass 0 for them.
    switch (type) {
    case 2:
        return R"([{"type":"3","src":")" + pictures + R"(im/sunset-small.jpg","big_src":")" + pictures +
               R"(im/sunset.jpg","bsize":"200,150","big_size":"800,600"}])";
    case 3:
        // The length "3" is repeated as the message's own duration by the callers that append or
        // schedule a type 3 message; change them together.
        return R"([{"type":"10","during_time":"3","voice_md5":"5f1a3c0e9b7d2a4c6e8f0a1b3c5d7e9f"}])";
    case 4:
        return R"([{"type":"11","url_s":")" + pictures + R"(im/face-s.gif","url_d":")" + pictures +
               R"(im/face.gif","packet_name":"sample","pid":"1","face_name":"ok","size_width":"120","size_height":"120"}])";
    case 5:
        return R"({"type":1,"groupId":701001})";
    case 6:
        return R"({"eventParam":{"groupId":"701300","activityId":")" + number +
               R"(","activityTitle":"器材交流会","activityTime":"1418600000","activityArea":"北门"}})";
    case 9:
        return R"([[{"type":"0","text":"推荐一篇评测"}],"1",{"title":"新镜头评测","link":"http://forum.example.com/p/3005","pic":")" +
               pictures + R"(im/share.jpg"}])";
    case 11:
        return R"({"eventId":"101","userMsg":"群名称已修改","eventParam":{"groupId":"701300","groupName":"器材讨论群"}})";
    case 21:
        return R"([{"title":"器材小助手","content":"第)" + number + R"(期推荐"}])";
    case 23:
        return R"({"title":"聊天提示","content":"请文明交流"})";
    // Type 1 lands here, as does any type without a case, such as 7; the result is plain text, not
    // JSON.
    default:
        // Text as typed.
        return "第" + number + "条：镜头怎么选？";
    }
}

void addPagingGroup(ImConversations& c) {
    c.addGroup(ImSamples::group(ImSamples::kPagingGroupId, 3, "器材讨论群", "im/group-gear.jpg",
                                ImSamples::kPagingGroupMessages));
    // The types repeat in the order of kPagingTypes: message 1 takes the first, message `kinds`
    // the last, and the next one starts over.
    const size_t kinds = std::size(ImSamples::kPagingTypes);
    int64_t time = kPagingStart;
    for (size_t n = 1; n <= ImSamples::kPagingGroupMessages; ++n) {
        const int32_t type = ImSamples::kPagingTypes[(n - 1) % kinds];
        // Three writers in turn, the account itself among them; every fifth
        // message comes after a pause long enough for a time label.
        const int64_t sender = n % 3 == 0   ? ImConversations::kReaderUid
                               : n % 3 == 1 ? ImConversations::kWriterUid
                                            : ImConversations::kFriendUid;
        // Uses the same remainder as `sender`, so the two must change together: message 4 leaves 1
        // and is the writer's, message 5 leaves 2 and is the friend's, message 6 leaves 0 and is
        // the account's own, with an empty name.
        const char* name = n % 3 == 0 ? "" : n % 3 == 1 ? "光影行者" : "拍拍";
        // The first five messages come 20, 40, 60, 80 and 680 s after the start, so every run of
        // five moves the time on by 680 s.
        time += n % 5 == 0 ? 600 : 20;
        c.append({ImSamples::kPagingGroupId, 0, type, sender, name, 0, contentOf(type, n), type == 3 ? 3 : 0, time});
    }
}

// The first entry has a gap of 0 and is stamped with exactly this time.
constexpr int64_t kEveryKindStart = 1418900000;

// One message of each kind, as a person would meet them in one evening's
// chat: the writer and the friend talk, the account answers once.
void addEveryKindGroup(ImConversations& c) {
    const int32_t id = ImSamples::kEveryKindGroupId;
    c.addGroup(ImSamples::group(id, 3, "湖畔摄影群", "im/group-chat.jpg"));
    const std::string pictures = ImConversations::kPictureToken;
    const std::string group = std::to_string(id);
    const int64_t writer = ImConversations::kWriterUid;
    const int64_t friendUid = ImConversations::kFriendUid;
    // `gap` is the seconds since the previous entry, not an offset from the start. Sender 0 marks
    // messages that no user wrote, here the system events and the card of type 7. `duration` comes
    // last with a default, so that only the voice entry has to give it, where it must match the
    // "6" in its content.
    struct Entry {
        int64_t gap;
        int32_t type;
        int64_t sender;
        std::string content;
        int32_t duration = 0;
    };
    // Types 1, 4 and 11 appear twice. The second type 4 entry differs in form from the first: its
    // sizes are numbers instead of strings, and it carries the extra "fromLocal" and "fun_"
    // fields.
    const Entry entries[] = {
        {0, 11, 0, R"({"eventId":"101","userMsg":"拍拍 加入了本群","eventParam":{}})"},
        {20, 1, writer, "欢迎！今晚去湖边夜拍#(哈哈) 路线看这里 http://forum.example.com/p/3001"},
        {20, 2, writer,
         R"([{"type":"3","src":")" + pictures + R"(im/sunset-small.jpg","big_src":")" + pictures +
             R"(im/sunset.jpg","bsize":"200,150","big_size":"800,600"}])"},
        {20, 3, friendUid, R"([{"type":"10","during_time":"6","voice_md5":"5f1a3c0e9b7d2a4c6e8f0a1b3c5d7e9f"}])", 6},
        {20, 4, friendUid,
         R"([{"type":"11","url_s":")" + pictures + R"(im/face-s.gif","url_d":")" + pictures +
             R"(im/face.gif","packet_name":"sample","pid":"1","face_name":"ok","size_width":"120","size_height":"120"}])"},
        {20, 4, writer,
         R"([{"face_name":"骰子","url_s":")" + pictures + R"(im/face-s.gif","url_d":")" + pictures +
             R"(im/face.gif","pid":"1","packet_name":"趣味","size_width":60,"size_height":60,"fromLocal":true,)"
             R"("fun_type":"1","fun_value":"5","fun_show_anim":false}])"},
        {600, 9, friendUid,
         R"([[{"type":"0","text":"这篇夜景教程不错"}],"1",{"themeID":"3001","themeTitle":"晨雾里的西湖",)"
         R"("themeContent":"一组清晨的湖景","forumName":"摄影","themeImageUrl":")" +
             pictures + R"(im/share.jpg","shareSource":"摄影吧"}])"},
        // An invitation into the outing group, written by its sender.
        {20, 5, writer,
         R"({"type":"1","is_sender":"1","title":"邀请你加入群组","fromUid":")" + std::to_string(writer) +
             R"(","groupId":")" + std::to_string(ImConversations::kOutingGroupId) +
             R"(","groupName":"周末外拍群","portrait":"","notice":"集合地点在北门","text":"一起去外拍吧",)"
             R"("groupOwnerId":")" + std::to_string(writer) + R"(","toUid":")" +
             std::to_string(ImConversations::kReaderUid) + R"("})"},
        {20, 6, writer,
         R"({"eventParam":{"groupId":")" + group +
             R"(","activityId":"21","activityTitle":"湖边夜拍","activityTime":"1418990000","activityArea":"北门"}})"},
        {20, 7, 0,
         R"([{"title":"本周精选：晨雾里的西湖","content":"十张最佳作品","url":"http://forum.example.com/p/3002","src":")" +
             pictures + R"(im/card.jpg"}])"},
        {20, 23, friendUid,
         R"([{"type":"1","title":"晨雾里的西湖","content":"拍得真好，用的什么镜头？","quote_content":"清晨五点的湖边",)"
         R"("fname":"摄影","thread_id":"3001","post_id":"9001","replyer":{"id":"40002","name":"拍拍","name_show":"拍拍"}}])"},
        {20, 1, ImConversations::kReaderUid, "我也去，带上三脚架#(真棒)"},
        {20, 11, 0, R"({"eventId":"101","userMsg":"群名称已修改为“湖畔摄影群”","eventParam":{}})"},
    };
    // Adding or removing an entry without changing the constant in ImSamples stops the build,
    // which keeps the published count equal to what is appended.
    static_assert(std::size(entries) == ImSamples::kEveryKindGroupMessages);
    int64_t time = kEveryKindStart;
    // Gaps add up in table order, so inserting an entry shifts all later ones: the sixth falls 100
    // s after the start, the seventh, after its pause of 600, at 700, and the last at 820.
    for (const Entry& e : entries) {
        time += e.gap;
        // Both the account itself and sender 0 get an empty name.
        const char* name = e.sender == writer ? "光影行者" : e.sender == friendUid ? "拍拍" : "";
        c.append({id, 0, e.type, e.sender, name, 0, e.content, e.duration, time});
    }
}

// Writes on the peer's clock: the group writer and the friend, a few
// seconds apart, while a chat is open.
void addClockWrites(ImConversations& c) {
    const int64_t start = ImSamples::kClockStart;
    // Returns its words unchanged: type 1 content in these chats is plain text, while the picture,
    // face and voice writes below take JSON from `contentOf`.
    auto text = [](const std::string& words) {
        return words;
    };
    // The message's own time stays 0 in these writes; the moment is given by the first argument of
    // `schedule`.
    c.schedule(start + 10, {ImConversations::kChatGroupId, 0, 1, ImConversations::kWriterUid, "光影行者", 0,
                            text("日落前半小时到湖边集合"), 0, 0});
    // A private message also names its receiver, here the account, after the time; the group
    // writes stop before that field.
    c.schedule(start + 15, {ImConversations::kPrivateGroupId, 0, 1, ImConversations::kFriendUid, "拍拍", 0,
                            text("在吗？"), 0, 0, ImConversations::kReaderUid, 0, 1});
    c.schedule(start + 20, {ImConversations::kChatGroupId, 0, 2, ImConversations::kWriterUid, "光影行者", 0,
                            contentOf(2, 0), 0, 0});
    c.schedule(start + 25, {ImConversations::kPrivateGroupId, 0, 1, ImConversations::kFriendUid, "拍拍", 0,
                            text("周末一起去拍吧"), 0, 0, ImConversations::kReaderUid, 0, 1});
    c.schedule(start + 30, {ImConversations::kChatGroupId, 0, 1, ImConversations::kWriterUid, "光影行者", 0,
                            text("别忘了带三脚架"), 0, 0});
    c.schedule(start + 35,
               {ImConversations::kChatGroupId, 0, 4, ImConversations::kFriendUid, "拍拍", 0, contentOf(4, 0), 0, 0});
    // The 3 after the content is the voice length and agrees with the "during_time" that
    // `contentOf` writes for type 3.
    c.schedule(start + 40, {ImConversations::kChatGroupId, 0, 3, ImConversations::kWriterUid, "光影行者", 0,
                            contentOf(3, 0), 3, 0});
    c.schedule(start + 45, {ImConversations::kChatGroupId, 0, 1, ImConversations::kFriendUid, "拍拍", 0,
                            text("收到#(太开心) 路线看这里 http://forum.example.com/p/3001"), 0, 0});
}

// The private chats the friend bar shows over, written on the peer's clock
// so the pulls of the store samples stay as they are: the user whose friend
// request waits for the account, and a reply digest from the friend, which a
// reply notice opened.
void addPrivateChats(ImConversations& c) {
    const int64_t start = ImSamples::kClockStart;
    // The requester's message ends in 0 where the friend's private messages end in 1.
    c.schedule(start + 50, {ImConversations::kPrivateGroupId, 0, 1, ImChatCommands::kRequesterUid, "阿强", 0,
                            "你好，我是阿强，想加你好友一起拍照", 0, 0, ImConversations::kReaderUid, 0, 0});
    // Unlike the type 23 entry in `addEveryKindGroup`, this digest has "type" 0 and no
    // "quote_content", though both name the same thread and post.
    c.schedule(start + 55,
               {ImConversations::kPrivateGroupId, 0, 23, ImConversations::kFriendUid, "拍拍", 0,
                R"([{"type":"0","title":"晨雾里的西湖","content":"拍得真好，用的什么镜头？","fname":"摄影",)"
                R"("thread_id":"3001","post_id":"9001","replyer":{"id":"40002","name":"拍拍","name_show":"拍拍"}}])",
                0, 0, ImConversations::kReaderUid, 0, 1});
    // Then the group goes on talking, a line every half minute.
    const char* lines[] = {"今天的云很漂亮", "有人带了长焦吗？", "我在湖边的长椅这里", "光线开始变暖了",
                           "这张怎么样？",   "快看那边的飞鸟",   "收工后去吃宵夜吧",   "下周继续约"};
    // Begins after the two private messages above. Five rounds of eight lines make 40 messages 30
    // s apart, the last one at start + 1230.
    int64_t at = start + 60;
    for (int round = 0; round < 5; ++round) {
        for (const char* line : lines) {
            // Each step of 30 s raises `at / 30` by one, so the two speakers alternate. Changing
            // the step breaks that: with 60 the parity would never change and one person would say
            // everything. As the number of lines is even, each line also keeps its speaker in
            // every round.
            const bool writer = (at / 30) % 2 == 0;
            c.schedule(at, {ImConversations::kChatGroupId, 0, 1,
                            writer ? ImConversations::kWriterUid : ImConversations::kFriendUid,
                            writer ? "光影行者" : "拍拍", 0, line, 0, 0});
            at += 30;
        }
    }
}

} // namespace

// The first two calls append finished history with fixed times; the other three schedule messages
// relative to kClockStart. Times do not reach `schedule` in ascending order: the room steps begin
// at start + 40, after `addClockWrites` has already gone up to start + 45.
void ImSamples::addChatSamples(ImConversations& conversations) {
    addPagingGroup(conversations);
    addEveryKindGroup(conversations);
    addClockWrites(conversations);
    ImRoomSamples::addTo(conversations);
    addPrivateChats(conversations);
}

// Answers a private message to the friend with the friend's read notice, and anything else with
// nothing. Type 22 is the notice's own type, so excluding it keeps a notice from being answered by
// another notice.
std::optional<ImConversations::Message> ImSamples::readNoticeFor(const ImConversations::Message& sent) {
    if (sent.groupId != ImConversations::kPrivateGroupId || sent.toUid != ImConversations::kFriendUid ||
        sent.msgType == 22)
        return std::nullopt;
    Message notice;
    notice.groupId = sent.groupId;
    notice.msgType = 22;
    notice.userId = ImConversations::kFriendUid;
    notice.userName = "拍拍";
    // The notice travels the other way: the friend becomes its writer and the original sender its
    // receiver.
    notice.toUid = sent.userId;
    notice.isFriend = 1;
    // `sent` must already carry its final message id, since the notice refers to it: for id 12 the
    // content holds "readMsgId":"12". The id is written as a string, the event id as a number.
    notice.content = R"({"eventId":22001,"eventParam":{"readMsgId":")" + std::to_string(sent.msgId) + R"("}})";
    // Reuses the sent message's time, so the message counts as read in the same second it was
    // written.
    notice.createTime = sent.createTime;
    return notice;
}

} // namespace peer
