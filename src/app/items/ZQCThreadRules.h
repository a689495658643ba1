#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How the lists and pages read a thread record (and the short thread records
// and a user's post entries): its pin, marks and titles, its activity, the
// preview replies line, stored state, media and voice. Pure functions of the
// record's values, shared by the forum page, the thread page and the lists.
class ZQCThreadRules {
public:
    enum class PinKind { None = 0, Pin = 1, MemberPin = 2 };
    // 2 when is_membertop is non-zero, else 1 when is_top is, else 0.
    static PinKind pinKind(int64_t isTop, int64_t isMemberTop);
    // "icon_top_vip", "icon_top", or nothing for an unpinned thread.
    static std::optional<std::string> pinIcon(PinKind kind);
    // The forum page's order: member-pinned threads, then pinned ones, then
    // the rest, each in the order received; indexes into `kinds`.
    static std::vector<size_t> forumPageOrder(const std::vector<PinKind>& kinds);
    // The one mark before a list cell's title: the pin icon, else
    // "icon_essence", else "icon_live"; none in the hot-thread list.
    static std::optional<std::string> titleMark(PinKind kind, int64_t isGood, int64_t isLivePost, bool hotList);
    // The thread page's title bar when opened from the forum page.
    static std::string threadPageTitle(PinKind kind, int64_t isGood, bool openedAsNotice, int64_t isLivePost);

    enum class ActivityPhase { Closed, NotStarted, Running, Ended };
    // Status 1 or 2 is open and phased by the times (seconds since 1970);
    // any other status is closed.
    static ActivityPhase activityPhase(int64_t status, int64_t beginTime, int64_t endTime, int64_t now);
    // "抽奖活动" (1) or "晒图活动" (2); any other type shows no activity block.
    static std::optional<std::string> activityName(int64_t activityType);
    // The thread page's phase text: "活动已关闭" when closed, else the phase of
    // a lottery or a picture show; nothing for another type.
    static std::optional<std::string> activityPhaseText(int64_t activityType, ActivityPhase phase);
    // The thread page's activity button: hidden (nothing) unless the status
    // is open; "查看结果" from the end on, else by type.
    static std::optional<std::string> threadPageActivityButton(int64_t activityType, int64_t status, int64_t endTime,
                                                               int64_t now);
    // The forum page's activity cell button, by type alone.
    static std::optional<std::string> forumPageActivityButton(int64_t activityType);

    // The line under a list cell's preview replies ("更多7条回复..."), or
    // nothing: only with previews and at least 4 replies, and never for a
    // count below 1.
    static std::optional<std::string> moreRepliesText(int64_t replyNum, size_t previewCount);
    // collect_status 1 or 2.
    static bool isStored(int64_t collectStatus);
    // A list cell keeps every media record but those of type 6 and the videos
    // (type 5) whose address is empty or a ".swf".
    static bool showsMedia(int64_t type, std::string_view videoSource);
    // A voice clip is offered for playing when its type is 10 and its length
    // positive.
    static bool offersVoice(int64_t type, int64_t duringTime);
    // A preview reply's text: the author's name, a full-width colon and the
    // texts of its abstract elements.
    static std::string previewText(std::string_view authorName, const std::vector<std::string>& texts);
    // The texts of the text elements (type 0), joined without separator: the
    // forum detail's hot thread abstract.
    static std::string textOfTextElements(const std::vector<std::pair<int64_t, std::string>>& elements);

    // The replies page shows a title beginning "回复：" with "原贴：" instead.
    static std::string replyPageTitle(std::string_view title);
    enum class ReplyTarget { None, ThreadAtPost, FloorAtSubPost };
    // A user's reply of post_type 0 opens the thread at that floor, 1 the
    // floor page at that sub-post; any other type nothing.
    static ReplyTarget replyTarget(int64_t postType);
};
