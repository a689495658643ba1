/*
 * Turns a URL that opened the application into a jump inside it. parseOtherApplication picks the
 * road by scheme: application links run through a chain of checks that stops at the first taker,
 * share links become parameters for the share model, and what neither takes goes to the share kit.
 * A check that takes a link usually posts a notification carrying the target and selects a tab; it
 * does not push the page itself. Answering true means the link was taken, not that a page opened.
 */
#include "app/shell/ZQCRedirector.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/share/FMSocialFactory.h"
#include "app/share/ZQCDesModel.h"
#include "app/shell/ZQCLinkText.h"
#include "app/shell/ZQCShareModel.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"

using ZQCLinkText::split;
using ZQCLinkText::unescape;

namespace {

// The first keys of the application's queries that a desktop jump handles.
constexpr std::string_view kJumpKeys[] = {"kz", "tname", "groupid", "membership", "forumId", "userid", "ftid", "tail"};

void selectMainTab(int index) {
    if (auto delegate = ZQClientAppDelegate::getAppDelegate())
        delegate->getTabBarController()->selectTab(index);
}

void popMainStackToRoot() {
    if (auto delegate = ZQClientAppDelegate::getAppDelegate()) {
        if (const auto& navigation = delegate->getNavigationController())
            navigation->popToRootViewController(false);
    }
}

// Without a text the notification goes out with no object, so observers have to cope with a
// missing one. This happens when an escape in the link is invalid or a parameter is absent.
void postJump(const char* name, const std::optional<std::string>& text) {
    auto& center = base::NotificationCenter::defaultCenter();
    if (text)
        center.post(name, std::make_shared<std::string>(*text));
    else
        center.post(name);
}

void postJumpPair(const char* name, const char* firstKey, const std::string& first, const char* secondKey,
                  const std::string& second) {
    // A value whose escapes are invalid ends the dictionary there.
    auto object = base::Dictionary::create();
    if (auto value = unescape(first)) {
        object->set(firstKey, base::Value(*value));
        if (auto other = unescape(second))
            object->set(secondKey, base::Value(*other));
    }
    base::NotificationCenter::defaultCenter().post(name, object);
}

// Groups, chats and personal pages use this, so a visitor lands on the discover tab instead of the
// tab meant for members.
int tabWhenLoggedIn(int loggedInTab) {
    return ZQCAccountSettings::checkLogin() ? loggedInTab : ZQCTabBarController::kDiscoverTab;
}

std::optional<std::string> decipherApiKey(const std::string& value) {
    // Callers encode the value once or twice; Base64 holds no "%", so a
    // second decoding of a once-encoded value changes nothing.
    auto once = MXPExtension::URLDecoding(value);
    // For example "%253D" becomes "%3D" and then "=", while "%3D" becomes "=" at once and stays
    // so. If either decoding fails there is no result, and shareParameters leaves the key out.
    auto twice = once ? MXPExtension::URLDecoding(*once) : std::nullopt;
    const auto key = ZQCServerConfig::string(ZQCRedirector::kShareKeyKey);
    if (!twice || !key)
        return std::nullopt;
    return ZQCDesModel::textFromBase64String(*twice, *key);
}

} // namespace

bool ZQCRedirector::parseOtherApplication(const base::Url& url) {
    const auto& rawQuery = url.query();
    // The whole query is lowered, values included, so the checks below can compare with lower-case
    // keys. The home page check and the share road read the URL itself and see the original case.
    const std::optional<std::string> query = rawQuery ? std::optional(base::lowercase(*rawQuery)) : std::nullopt;
    if (url.scheme() == kAppScheme) {
        // The home page check has to know the other checks' keys, because it runs first and takes
        // every link whose first key is not in kJumpKeys. A new jump needs its key added there, or
        // its own check is never reached.
        if (checkJumpToHomePage(url) || checkJumpToFRS(query) || checkJumpToPB(query) ||
            checkJumpToGroupDetail(query) || checkJumpToMembershipPurchase(query) ||
            checkJumpToOfficialForumChat(query) || checkJumpToPersional(query) || checkJumpToNewPB(query) ||
            checkJumpToTailList(query))
            return true;
    } else if (url.scheme() == kShareScheme) {
        const std::string prefix = url.scheme() + "://";
        const auto& text = url.absoluteString();
        if (text.size() > prefix.size() && checkShareToForum(text.substr(prefix.size())))
            return true;
    }
    // The share kit's services answer with addresses of their own.
    return FMSocialFactory::handleOpenURL(url);
}

bool ZQCRedirector::checkJumpToHomePage(const base::Url& url) {
    if (url.absoluteString() == std::string(kAppScheme) + "://") {
        popMainStackToRoot();
        selectMainTab(ZQCTabBarController::kDiscoverTab);
        return true;
    }
    if (const auto& query = url.query()) {
        // "kz=123" gives the key "kz" and the link is left to the later checks. Without a "=" the
        // whole query is the key, since find then answers npos.
        const std::string key = query->substr(0, query->find('='));
        for (auto jumpKey : kJumpKeys) {
            if (key == jumpKey)
                return false;
        }
    }
    popMainStackToRoot();
    selectMainTab(ZQCTabBarController::kLikedForumsTab);
    return true;
}

bool ZQCRedirector::checkJumpToFRS(const std::optional<std::string>& query) {
    if (!query)
        return false;
    auto parts = split(*query, "=");
    if (parts.size() != 2 || parts[0] != "tname")
        return false;
    // The link was for a forum page: it is taken, even when it opens none.
    auto name = ZQCLinkText::unescapedForumName(parts[1]);
    if (!name)
        return true;
    // The closure owns its copy of the name, because for a member it runs after this function has
    // returned true.
    auto jump = [name = std::move(name)] {
        postJump(kJumpBarFromDesktopNotice, name);
        selectMainTab(ZQCTabBarController::kLikedForumsTab);
    };
    // A member's launch shows the member picture first.
    if (ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin())
        base::DispatchQueue::main()->after(3, std::move(jump));
    else
        jump();
    return true;
}

bool ZQCRedirector::checkJumpToPB(const std::optional<std::string>& query) {
    if (!query)
        return false;
    auto parts = split(*query, "=");
    if (parts.size() != 2 || parts[0] != "kz")
        return false;
    // An invalid escape still counts as a jump: the notification goes out without a thread and the
    // tab is selected all the same.
    postJump(kJumpPbFromDesktopNotice, unescape(parts[1]));
    selectMainTab(ZQCTabBarController::kLikedForumsTab);
    return true;
}

bool ZQCRedirector::checkJumpToGroupDetail(const std::optional<std::string>& query) {
    if (!query)
        return false;
    auto parts = split(*query, "=");
    // The query is split on "=" alone, so the form taken is "groupid=12=groupname=abc", which
    // gives the parts "groupid", "12", "groupname" and "abc".
    if (parts.size() != 4 || parts[0] != "groupid" || parts[2] != "groupname")
        return false;
    postJumpPair(kJumpGroupDetailFromDesktopNotice, "groupId", parts[1], "groupName", parts[3]);
    selectMainTab(tabWhenLoggedIn(ZQCTabBarController::kLikedForumsTab));
    return true;
}

bool ZQCRedirector::checkJumpToMembershipPurchase(const std::optional<std::string>& query) {
    auto parameters = ZQCLinkText::commonParseParam(query);
    // A missing membership compares unequal to "purchase" and is refused too. The statcode is
    // optional, and this jump leaves the selected tab as it is.
    if (!parameters || MXPExtension::stringAtPath(parameters, "membership") != "purchase")
        return false;
    postJump(kJumpMembershipPurchaseFromDesktopNotice, MXPExtension::stringAtPath(parameters, "statcode"));
    return true;
}

bool ZQCRedirector::checkJumpToOfficialForumChat(const std::optional<std::string>& query) {
    if (!query)
        return false;
    auto parts = split(*query, "=");
    // Both names are lowered here as well, so the match does not depend on the caller having
    // lowered the query. The form is positional, as for groups.
    if (parts.size() != 4 || base::lowercase(parts[0]) != "forumid" || base::lowercase(parts[2]) != "forumname")
        return false;
    postJumpPair(kJumpOfficialForumChatFromDesktopNotice, "forumId", parts[1], "forumName", parts[3]);
    selectMainTab(tabWhenLoggedIn(ZQCTabBarController::kMessagesTab));
    return true;
}

bool ZQCRedirector::checkJumpToPersional(const std::optional<std::string>& query) {
    if (!query)
        return false;
    auto parts = split(*query, "=");
    if (parts.size() != 2 || parts[0] != "userid")
        return false;
    postJump(kJumpPersonalCenterNotice, unescape(parts[1]));
    selectMainTab(tabWhenLoggedIn(ZQCTabBarController::kMessagesTab));
    return true;
}

bool ZQCRedirector::checkJumpToNewPB(const std::optional<std::string>& query) {
    if (!query || query->empty())
        return false;
    auto parameters = ZQCLinkText::commonParseParam(query);
    const auto ftid = MXPExtension::stringAtPath(parameters, "ftid");
    const auto tag = MXPExtension::stringAtPath(parameters, "tag");
    // The ftid marks this kind of link; without one the query goes on to the tail list check.
    if (!ftid || ftid->empty())
        return false;
    if (tag && !tag->empty())
        postJump(kJumpNewPBNotice, unescape(*ftid));
    else
        postJump(kJumpChoicenessNotice, tag ? unescape(*tag) : std::nullopt);
    return true;
}

bool ZQCRedirector::checkJumpToTailList(const std::optional<std::string>& query) {
    if (!query)
        return false;
    auto parts = split(*query, "=");
    // The value is compared in lower case, so "tail=tailList" matches once parseOtherApplication
    // has lowered the query. Nothing from the link is passed on.
    if (parts.size() != 2 || parts[0] != "tail" || parts[1] != "taillist")
        return false;
    postJump(kJumpTailList, std::nullopt);
    return true;
}

std::shared_ptr<base::Dictionary> ZQCRedirector::shareParameters(const std::string& text) {
    auto parameters = base::Dictionary::create();
    for (const auto& piece : split(text, "&")) {
        auto parts = split(piece, "=");
        // A piece has to be exactly name and value. A raw "=" inside a value, such as Base64
        // padding, makes a third part and drops the piece, so senders have to write it as "%3D".
        if (parts.size() != 2)
            continue;
        auto value = parts[0] == "apiKey" ? decipherApiKey(parts[1]) : MXPExtension::URLDecoding(parts[1]);
        if (value)
            parameters->set(parts[0], base::Value(*value));
    }
    // Null stands for "nothing usable", which lets checkShareToForum refuse the link and leave it
    // to the share kit.
    return parameters->count() ? parameters : nullptr;
}

bool ZQCRedirector::checkShareToForum(const std::string& text) {
    auto parameters = shareParameters(text);
    if (!parameters)
        return false;
    // The main navigation once it holds the tab bar; none during start-up.
    std::shared_ptr<ui::NavigationController> navigation;
    if (auto delegate = ZQClientAppDelegate::getAppDelegate()) {
        const auto& main = delegate->getNavigationController();
        const auto& tabBar = delegate->getTabBarController();
        // Requiring the tab bar at the bottom of the stack keeps the share page from being pushed
        // onto a navigation that is still being set up.
        if (main && tabBar && !main->viewControllers().empty() && main->viewControllers().front() == tabBar)
            navigation = main;
    }
    auto& share = *ZQCShareModel::sharedInstance();
    // The login test comes first, so a visitor takes the manual road even when navigation is null.
    // A logged-in user gets the page pushed when there is a navigation; otherwise the parameters
    // are handed to the share model without one.
    if (!ZQCAccountSettings::checkLogin())
        share.pushShareVCManual(navigation, ZQCShareModel::kShareToForum, parameters);
    else if (navigation)
        share.pushShareVC(navigation, ZQCShareModel::kShareToForum, parameters);
    else
        share.setSchemeDirect(ZQCShareModel::kShareToForum, parameters);
    return true;
}
