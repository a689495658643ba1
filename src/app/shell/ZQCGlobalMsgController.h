#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

class ZQCTabBarController;

// Routes what reaches the user from outside the current screen: push
// payloads and taps on status-bar messages. A push with a link keeps the
// link pending (`pushUrl`) with the push's id (`msgID`, sent once by the
// thread page); when the user tapped the push, the tab bar is asked to open
// it now with "kZQPushMsgNoticeNotication". A typed push goes to the push
// manager. Main thread only.
class ZQCGlobalMsgController : public MXPSingleton<ZQCGlobalMsgController> {
public:
    static constexpr const char* kPushMsgNoticeNotification = "kZQPushMsgNoticeNotication";

    // A push payload; only its "ext" dictionary is read.
    void parserPushMsg(const std::shared_ptr<base::Dictionary>& payload, bool active, bool firstLaunch = false);
    // A push's link, id and statistics tag.
    void parserPushMsgWithURL(const std::optional<std::string>& url, const std::string& msgId, const std::string& stat,
                              const std::shared_ptr<base::Dictionary>& userInfo, bool active, bool firstLaunch);

    // Whether a push link may be opened: "http://" pages of operations or
    // threads, "tab://", "frs", "gamecenter", "game:detail" and "web" links.
    static bool isAcceptedLink(const std::string& url);
    static bool handleHTTPSchemeApnsNotification(const std::string& link);
    static bool isOperations(const std::optional<std::string>& lastPart);
    static bool isPBURLWithTag(const std::optional<std::string>& previousPart);

    // Kinds of the messages the status-bar strip shows.
    enum MessageKind : int { kChats = 1, kReplies = 2, kMentions = 3, kSignIn = 4 };
    // A tapped status-bar message of `kind`: outside visitor mode the side
    // menu closes and the screen of that kind of message opens, over a
    // presented navigation controller when there is one.
    void redirectMsgWithType(int kind);
    // The reply and mention notices on `navigation`: the replies when some
    // are unread, else the mentions.
    static void jumpToNotifiViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    // The message screen on `navigation`, the message tab's badge text cleared.
    static void jumpToChatContactViewController(const std::shared_ptr<ui::NavigationController>& navigation);

    const std::optional<std::string>& pushUrl() const { return pushUrl_; }
    void setPushUrl(std::optional<std::string> url) { pushUrl_ = std::move(url); }
    const std::optional<std::string>& msgID() const { return msgID_; }
    void setMsgID(std::optional<std::string> id) { msgID_ = std::move(id); }

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCGlobalMsgController>;
    ZQCGlobalMsgController() = default;

    // Asks the tab bar to open the pending link now.
    void postPendingLink(const std::shared_ptr<base::Dictionary>& userInfo);
    // New chats, tapped with nothing presented: back to the chat list from a
    // chat opened there, the open chat list or message screen refreshed, or
    // the message tab or screen opened.
    static void routeChatMessage(const std::shared_ptr<ui::NavigationController>& navigation,
                                 const std::shared_ptr<ui::ViewController>& top,
                                 const std::shared_ptr<ZQCTabBarController>& tabBar);

    std::optional<std::string> pushUrl_;
    std::optional<std::string> msgID_;
};
