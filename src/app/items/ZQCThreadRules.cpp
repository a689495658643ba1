#include "app/items/ZQCThreadRules.h"

#include "platform/base/StringFormat.h"

ZQCThreadRules::PinKind ZQCThreadRules::pinKind(int64_t isTop, int64_t isMemberTop) {
    if (isMemberTop != 0)
        return PinKind::MemberPin;
    return isTop != 0 ? PinKind::Pin : PinKind::None;
}

std::optional<std::string> ZQCThreadRules::pinIcon(PinKind kind) {
    switch (kind) {
    case PinKind::MemberPin:
        return "icon_top_vip";
    case PinKind::Pin:
        return "icon_top";
    case PinKind::None:
        break;
    }
    return std::nullopt;
}

std::vector<size_t> ZQCThreadRules::forumPageOrder(const std::vector<PinKind>& kinds) {
    std::vector<size_t> order;
    order.reserve(kinds.size());
    for (const auto group : {PinKind::MemberPin, PinKind::Pin, PinKind::None}) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == group)
                order.push_back(i);
        }
    }
    return order;
}

std::optional<std::string> ZQCThreadRules::titleMark(PinKind kind, int64_t isGood, int64_t isLivePost, bool hotList) {
    if (hotList)
        return std::nullopt;
    if (kind != PinKind::None)
        return pinIcon(kind);
    if (isGood != 0)
        return "icon_essence";
    if (isLivePost != 0)
        return "icon_live";
    return std::nullopt;
}

std::string ZQCThreadRules::threadPageTitle(PinKind kind, int64_t isGood, bool openedAsNotice, int64_t isLivePost) {
    if (kind != PinKind::None)
        return "置顶贴";
    if (isGood != 0)
        return "精华贴";
    if (openedAsNotice)
        return "公告贴";
    if (isLivePost != 0)
        return "直播贴";
    return "主题贴";
}

ZQCThreadRules::ActivityPhase ZQCThreadRules::activityPhase(int64_t status, int64_t beginTime, int64_t endTime,
                                                            int64_t now) {
    if (status != 1 && status != 2)
        return ActivityPhase::Closed;
    if (now < beginTime)
        return ActivityPhase::NotStarted;
    return now < endTime ? ActivityPhase::Running : ActivityPhase::Ended;
}

std::optional<std::string> ZQCThreadRules::activityName(int64_t activityType) {
    if (activityType == 1)
        return "抽奖活动";
    if (activityType == 2)
        return "晒图活动";
    return std::nullopt;
}

std::optional<std::string> ZQCThreadRules::activityPhaseText(int64_t activityType, ActivityPhase phase) {
    if (activityType != 1 && activityType != 2)
        return std::nullopt;
    const std::string kind = activityType == 1 ? "抽奖" : "晒图";
    switch (phase) {
    case ActivityPhase::Closed:
        return "活动已关闭";
    case ActivityPhase::NotStarted:
        return kind + "未开始";
    case ActivityPhase::Running:
        return kind + "进行中";
    case ActivityPhase::Ended:
        return kind + "已结束";
    }
    return std::nullopt;
}

std::optional<std::string> ZQCThreadRules::threadPageActivityButton(int64_t activityType, int64_t status,
                                                                    int64_t endTime, int64_t now) {
    if ((status != 1 && status != 2) || (activityType != 1 && activityType != 2))
        return std::nullopt;
    if (now >= endTime)
        return "查看结果";
    return forumPageActivityButton(activityType);
}

std::optional<std::string> ZQCThreadRules::forumPageActivityButton(int64_t activityType) {
    if (activityType == 1)
        return "立即抽奖";
    if (activityType == 2)
        return "我要晒图";
    return std::nullopt;
}

std::optional<std::string> ZQCThreadRules::moreRepliesText(int64_t replyNum, size_t previewCount) {
    if (previewCount == 0 || replyNum < 4)
        return std::nullopt;
    static constexpr std::string_view kMoreReplies = "更多%@条回复...";
    if (replyNum >= 100000)
        return base::format(kMoreReplies, "99999+");
    const int64_t more = replyNum - static_cast<int64_t>(previewCount);
    // More previews than replies would read as a negative count.
    if (more < 1)
        return std::nullopt;
    return base::format(kMoreReplies, std::to_string(more));
}

bool ZQCThreadRules::isStored(int64_t collectStatus) {
    return collectStatus == 1 || collectStatus == 2;
}

bool ZQCThreadRules::showsMedia(int64_t type, std::string_view videoSource) {
    if (type == 6)
        return false;
    if (type == 5)
        return !videoSource.empty() && !videoSource.ends_with(".swf");
    return true;
}

bool ZQCThreadRules::offersVoice(int64_t type, int64_t duringTime) {
    return type == 10 && duringTime > 0;
}

std::string ZQCThreadRules::previewText(std::string_view authorName, const std::vector<std::string>& texts) {
    std::string text(authorName);
    text += "：";
    for (const auto& part : texts)
        text += part;
    return text;
}

std::string ZQCThreadRules::textOfTextElements(const std::vector<std::pair<int64_t, std::string>>& elements) {
    std::string text;
    for (const auto& [type, part] : elements) {
        if (type == 0)
            text += part;
    }
    return text;
}

std::string ZQCThreadRules::replyPageTitle(std::string_view title) {
    static constexpr std::string_view kReply = "回复：";
    if (!title.starts_with(kReply))
        return std::string(title);
    return "原贴：" + std::string(title.substr(kReply.size()));
}

ZQCThreadRules::ReplyTarget ZQCThreadRules::replyTarget(int64_t postType) {
    if (postType == 0)
        return ReplyTarget::ThreadAtPost;
    return postType == 1 ? ReplyTarget::FloorAtSubPost : ReplyTarget::None;
}
