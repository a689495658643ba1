// The talk of a forum group's sample members: a newcomer the owner took in
// is greeted by name, the members write a few lines and a picture on the
// peer's clock, and the newcomer's first line is answered. Also the IM
// samples' pictures, for the picture host to serve.
#include "peer/im/ImSamples.h"

#include "peer/PictureHost.h"
#include "peer/SampleMedia.h"

#include <iterator>
#include <string>
#include <utility>

namespace peer {

namespace {

using TalkMessage = ImConversations::Message;

// A text (type 1) or picture (type 2) of a member of `groupId`, as the group
// lists them.
TalkMessage talkLine(const ImGroups& groups, int32_t groupId, int64_t uid, int32_t type, std::string content) {
    TalkMessage line;
    line.groupId = groupId;
    line.msgType = type;
    line.userId = uid;
    line.userName = groups.memberName(groupId, uid);
    line.content = std::move(content);
    return line;
}

std::string talkPicture() {
    const std::string pictures = ImConversations::kPictureToken;
    return R"([{"type":"3","src":")" + pictures + ImSamples::kFilmSmallPicture + R"(","big_src":")" + pictures +
           ImSamples::kFilmPicture + R"(","bsize":"150,200","big_size":"600,800"}])";
}

} // namespace

std::vector<std::pair<int64_t, ImConversations::Message>>
ImSamples::welcomeTalk(const ImGroups::Joining& joined, const ImGroups& groups, int64_t acceptedAt) {
    std::vector<std::pair<int64_t, TalkMessage>> talk;
    if (joined.groupId != kTalkingGroupId)
        return talk;
    const int32_t group = joined.groupId;
    const std::string newcomer = groups.memberName(group, joined.uid);
    const int64_t owner = ImGroups::kAcceptingOwnerUid;
    const TalkMessage lines[] = {
        talkLine(groups, group, owner, 1, "欢迎" + newcomer + "加入" + joined.groupName + "！#(哈哈)"),
        talkLine(groups, group, kTalkingMemberUid, 1, "新朋友好#(真棒) 平时用什么胶卷？"),
        talkLine(groups, group, owner, 2, talkPicture()),
        talkLine(groups, group, kSecondTalkingMemberUid, 1, "这卷颜色真好#(太开心) 周六一起去扫街吧"),
    };
    static_assert(std::size(lines) == kWelcomeLines);
    int64_t at = acceptedAt;
    for (const auto& line : lines)
        talk.emplace_back(at += kTalkGapSeconds, line);
    return talk;
}

std::optional<ImConversations::Message> ImSamples::answerToNewcomer(const ImConversations::Message& sent,
                                                                    const ImConversations& conversations,
                                                                    const ImGroups& groups) {
    if (sent.groupId != kTalkingGroupId || sent.userId <= 0 || sent.userId == ImGroups::kAcceptingOwnerUid)
        return std::nullopt;
    const std::string sender = std::to_string(sent.userId);
    for (const auto& earlier : conversations.after(sent.groupId, 0, sender)) {
        if (earlier.userId == sent.userId && earlier.msgId < sent.msgId)
            return std::nullopt;
    }
    return talkLine(groups, sent.groupId, ImGroups::kAcceptingOwnerUid, 1, "收到！周六上午九点国贸地铁站见#(真棒)");
}

void ImSamples::addPictures(PictureHost& host) {
    const std::pair<const char*, std::pair<int, int>> pictures[] = {
        {"im/sunset-small.jpg", {200, 150}},
        {"im/sunset.jpg", {800, 600}},
        {kFilmSmallPicture, {150, 200}},
        {kFilmPicture, {600, 800}},
    };
    uint32_t seed = 41;
    for (const auto& [name, size] : pictures)
        host.add(name, {SampleMedia::jpeg(size.first, size.second, seed++), "image/jpeg"});
}

} // namespace peer
