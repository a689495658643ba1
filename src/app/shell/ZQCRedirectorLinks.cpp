// The redirector's in-application links, web page addresses and share
// requests.
#include "app/shell/ZQCRedirector.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCBarListMessageDataConfig.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/shell/ZQCLinkText.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCWebViewController.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/AlertView.h"

namespace {

std::string webAddressOf(const std::string& rest) {
    return rest.find("http") == std::string::npos ? "http://" + rest : rest;
}

// Game links: "detail…ZQCGameID=<id>", "http://…", or another application's
// address followed by one character and "ZQCGameID=<id>".
void openGameLink(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& rest) {
    if (base::hasPrefix(rest, "http://")) {
        ZQCWebViewController::pushGameWebViewController(navigation, rest);
        return;
    }
    const size_t marker = rest.find("ZQCGameID");
    if (marker == std::string::npos)
        return;
    // The search starts at the marker, so an "=" in the query of the address in front of it is not
    // taken for the one before the id.
    const size_t equals = rest.find('=', marker);
    if (equals == std::string::npos)
        return;
    const std::string gameId = rest.substr(equals + 1);
    // An id that is empty or reads as the number 0 names no game, and the link is dropped.
    if (gameId.empty() || base::longLongValue(gameId) == 0)
        return;
    if (!base::hasPrefix(rest, "detail") && marker > 1) {
        if (auto application = base::Url::parse(rest.substr(0, marker - 1))) {
            if (ZQCOutsideLinks::openWithConfirmation(*application))
                return;
        }
    }
    ZQCScreenOpening::logNotBuilt("the game detail");
}

} // namespace

void ZQCRedirector::parseLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
    const size_t colon = link.find(':');
    if (!from || colon == std::string::npos)
        return;
    const std::string kind = link.substr(0, colon);
    const std::string rest = link.substr(colon + 1);
    auto navigation = from->navigationController();
    if (kind == "opfeature") {
        ZQCWebViewController::pushWebViewController(navigation, webAddressOf(rest));
    } else if (kind == "pb") {
        ZQCPbMessageDataConfig::openThread(navigation, rest);
    } else if (kind == "frs") {
        // A name the check turns down sends no command, so no forum screen opens.
        if (auto forumName = ZQCLinkText::checkedForumName(rest))
            ZQCScreenOpening::send(
                ZQCFrsMessageDataConfig::kOpenCommand,
                ZQCFrsMessageDataConfig::buildWithNavigationController(navigation, *forumName, std::nullopt, true));
    } else if (kind == "zb") {
        // A live page goes without the web page's bottom bar.
        ZQCWebViewController::pushWebViewController(navigation, webAddressOf(rest), false);
    } else if (kind == "jctj") {
        ZQCScreenOpening::logNotBuilt("the daily selection");
    } else if (kind == "list") {
        ZQCScreenOpening::send(
            ZQCBarListMessageDataConfig::kOpenCommand,
            ZQCBarListMessageDataConfig::buildWithNavigationController(navigation, std::nullopt, rest));
    } else if (kind == "gamecenter") {
        ZQCScreenOpening::logNotBuilt("the game centre");
    } else if (kind == "game") {
        openGameLink(navigation, rest);
    } else if (kind == "web") {
        const std::string address = webAddressOf(rest);
        // The address may stand for a thread that has a native screen. checkJumpToNewPB() looks at
        // its query first, and the web page opens only when that declines.
        if (!checkJumpToNewPB(ZQCLinkText::queryOf(address)))
            ZQCWebViewController::pushWebViewController(navigation, address);
    } else if (kind == "http" || kind == "https") {
        // Here the scheme itself was split off as the kind, so the whole link is used; the rest
        // alone would begin with "//".
        if (link.find("zqgametype=1") != std::string::npos)
            ZQCWebViewController::pushGameWebViewController(navigation, link);
        else
            ZQCWebViewController::pushWebViewController(navigation, link);
    }
}

// Takes the escapes out of the forum name and puts the prefix back, so parseLink() handles both
// sorts of link in one place. As that splits at the first colon, a colon that appears in the name
// by unescaping stays part of the name. A name that can't be unescaped drops the link.
void ZQCRedirector::parsePushLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
    constexpr std::string_view kForumKind = "frs:";
    if (!base::hasPrefix(link, kForumKind)) {
        parseLink(from, link);
        return;
    }
    if (auto forumName = ZQCLinkText::unescapedForumName(std::string_view(link).substr(kForumKind.size())))
        parseLink(from, std::string(kForumKind) + *forumName);
}

// False leaves the address to the web page. With "jump_zequa_native" at 1 the keys are tried in a
// fixed order and the first one present decides: an address with both "kz" and "kw" opens the
// thread. That branch ends in its own return, so "jump" is read only for addresses without the
// native mark.
bool ZQCRedirector::parseURL(const std::shared_ptr<ui::ViewController>& from, const std::string& address) {
    auto link = ZQCLinkText::linkDictionary(address);
    if (!link || !from)
        return false;
    auto navigation = from->navigationController();
    auto text = [&link](std::string_view key) {
        return MXPExtension::stringAtPath(link, key);
    };
    if (base::integerValue(text("jump_zequa_native").value_or("")) == 1) {
        if (auto threadID = text("kz")) {
            ZQCScreenOpening::send(
                ZQCPbMessageDataConfig::kOpenCommand,
                ZQCPbMessageDataConfig::buildWithNavigationController(navigation, *threadID, std::nullopt));
            return true;
        }
        if (auto name = text("kw")) {
            // A name that can't be unescaped gives the address back to the web page instead of
            // opening a forum under a wrong name.
            auto forumName = ZQCLinkText::unescapedForumName(*name);
            if (!forumName)
                return false;
            ZQCScreenOpening::send(
                ZQCFrsMessageDataConfig::kOpenCommand,
                ZQCFrsMessageDataConfig::buildWithNavigationController(navigation, *forumName, std::nullopt, true));
            return true;
        }
        if (auto personal = text("jump_personalCenter")) {
            // Once the key is present it settles the matter: a value other than "1" or a missing
            // "userid" returns false without trying the keys below.
            auto userID = text("userid");
            if (*personal != "1" || !userID)
                return false;
            ZQCScreenOpening::send(ZQCPersonalMessageDataConfig::kOpenCommand,
                                   ZQCPersonalMessageDataConfig::buildWithNavigationController(
                                       navigation, *userID, 0, std::nullopt, nullptr, nullptr, true));
            return true;
        }
        if (auto chat = text("jump_chat")) {
            if (*chat != "1")
                return false;
            ZQCScreenOpening::logNotBuilt(ZQCAccountSettings::checkLogin() ? "the chat" : "the login page");
            return true;
        }
        if (auto officialChat = text("jump_official_chat")) {
            auto forumId = text("forumId");
            auto forumName = text("forumName");
            // Id and name must both be present, unescape and be non-empty before the address is
            // taken over.
            auto id = forumId ? ZQCLinkText::unescape(*forumId) : std::nullopt;
            auto name = forumName ? ZQCLinkText::unescape(*forumName) : std::nullopt;
            if (*officialChat != "1" || !id || id->empty() || !name || name->empty())
                return false;
            ZQCScreenOpening::logNotBuilt("the official forum chat");
            return true;
        }
        if (auto game = text("ZQCGameID")) {
            // Taking note of the game does not take the address over: control falls to the return
            // below, and the page loads it.
            if (auto gameId = ZQCLinkText::unescape(*game); gameId && !gameId->empty())
                ZQCScreenOpening::logNotBuilt("the game detail");
        }
        return false;
    }
    auto jump = text("jump");
    if (!jump)
        return false;
    // True even when the address doesn't parse or the user is not sent out: an address marked
    // "outer" is never left to the page.
    if (*jump == "outer") {
        if (auto url = base::Url::parse(address))
            ZQCOutsideLinks::openWithConfirmation(*url);
        return true;
    }
    if (*jump == "finish_this_page") {
        // Only a web page screen may be popped. For another sort of screen, or one outside a
        // navigation controller, the address is still swallowed and nothing closes.
        if (std::dynamic_pointer_cast<ZQCWebViewController>(from) && navigation)
            navigation->popViewController(true);
        return true;
    }
    return false;
}

std::shared_ptr<base::Dictionary> ZQCRedirector::parseShareUrl(const std::string& address) {
    auto link = ZQCLinkText::linkDictionary(address);
    if (!link)
        return nullptr;
    // A missing key compares unequal to "1", so an address needs just one of the two keys set to
    // go on to the alert. Either way the caller gets no share values.
    if (MXPExtension::stringAtPath(link, "jump_weixin") != "1" &&
        MXPExtension::stringAtPath(link, "jump_friends") != "1")
        return nullptr;
    // No chat application's kit is present on this platform: it counts as
    // not installed.
    auto alert = ui::AlertView::create("提示", Hardware::isIpad() ? "你的iPad上没有安装微信" : "你的手机上没有安装微信",
                                       {}, "确定");
    alert->show();
    return nullptr;
}
