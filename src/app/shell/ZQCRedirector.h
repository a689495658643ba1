#pragma once

#include "app/likedforums/ZQCDesktopJumps.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace base {
class Url;
}
namespace ui {
class ViewController;
}

// Turns links written as text into screen openings: addresses other
// applications hand over, in-application links ("kind:target"), addresses a
// web page is about to load and share requests inside web pages. It pushes a
// screen, sends a screen command on the message bus, or posts a jump
// notification that a screen already alive handles, usually choosing a tab.
// Keeps no state. Main thread only.
class ZQCRedirector {
public:
    static constexpr const char* kAppScheme = "com.nuvex.zequa";
    static constexpr const char* kShareScheme = "zequasharesdk1.0";
    // Settings key of the share SDK's key (32 hexadecimal characters).
    static constexpr const char* kShareKeyKey = "shareKey";

    static constexpr const char* kJumpBarFromDesktopNotice = ZQCDesktopJumps::kJumpBarFromDesktopNotice;
    static constexpr const char* kJumpPbFromDesktopNotice = ZQCDesktopJumps::kJumpPbFromDesktopNotice;
    static constexpr const char* kJumpGroupDetailFromDesktopNotice = ZQCDesktopJumps::kJumpGroupDetailFromDesktopNotice;
    static constexpr const char* kJumpPersonalCenterNotice = ZQCDesktopJumps::kJumpPersonalCenterNotice;
    static constexpr const char* kJumpOfficialForumChatFromDesktopNotice = "kJumpOfficialForumChatFromDesktopNotice";
    static constexpr const char* kJumpMembershipPurchaseFromDesktopNotice = "kJumpMembershipPurchaseFromDesktopNotice";
    static constexpr const char* kJumpNewPBNotice = "kJumpNewPBNotice";
    static constexpr const char* kJumpChoicenessNotice = "kJumpChoicenessNotice";
    static constexpr const char* kJumpTailList = "kJumpTailList";

    // An address another application opened this one with: the
    // application's scheme (home page, then the desktop jumps), the share
    // scheme, and nothing else (the share kit's callbacks are not built).
    static bool parseOtherApplication(const base::Url& url);
    // An in-application link; pushes go onto `from`'s navigation controller.
    static void parseLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);
    // A link a push carried: an in-application link whose forum name, in a
    // "frs:" link, comes percent-escaped.
    static void parsePushLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);
    // An address the web page `from` is about to load: true when taken over.
    static bool parseURL(const std::shared_ptr<ui::ViewController>& from, const std::string& address);
    // A share request inside a web page: the share's values, or nothing.
    static std::shared_ptr<base::Dictionary> parseShareUrl(const std::string& address);

    static bool checkJumpToHomePage(const base::Url& url);
    // Each takes the lower-case query of the application's address.
    static bool checkJumpToFRS(const std::optional<std::string>& query);
    static bool checkJumpToPB(const std::optional<std::string>& query);
    static bool checkJumpToGroupDetail(const std::optional<std::string>& query);
    static bool checkJumpToMembershipPurchase(const std::optional<std::string>& query);
    static bool checkJumpToOfficialForumChat(const std::optional<std::string>& query);
    static bool checkJumpToPersional(const std::optional<std::string>& query);
    static bool checkJumpToNewPB(const std::optional<std::string>& query);
    static bool checkJumpToTailList(const std::optional<std::string>& query);
    // The text behind the share scheme's "://".
    static bool checkShareToForum(const std::string& text);
    // The share values of the text, "apiKey" deciphered with the share key;
    // nothing when the text holds no "key=value" piece. The deciphered
    // "apiKey" names the sending application as it claims to be: data for
    // the share page, never proof of who sent it.
    static std::shared_ptr<base::Dictionary> shareParameters(const std::string& text);
};
