/*
 * Keeps replaceable hooks that open links, friend requests, activities and chat details, or make
 * invite cards, and checks the arguments before a hook is called. Other code installs the hooks
 * through the setters. Each open function returns false without calling anything if a check fails
 * or its hook is empty, and true once the hook has been called. The true result says nothing about
 * what the hook did.
 */
#include "app/chat/ZQCIMChatOpeners.h"

#include <algorithm>
#include <cctype>

namespace {

ZQCIMChatOpeners::LinkOpener& installedLinkOpener() {
    // Built on first use, so a setter can be called during start-up whatever order other static
    // objects are built in.
    static ZQCIMChatOpeners::LinkOpener opener;
    return opener;
}

ZQCIMChatOpeners::FriendApplyOpener& installedFriendApplyOpener() {
    static ZQCIMChatOpeners::FriendApplyOpener opener;
    return opener;
}

ZQCIMChatOpeners::ActivityOpener& installedActivityOpener() {
    static ZQCIMChatOpeners::ActivityOpener opener;
    return opener;
}

ZQCIMChatOpeners::ChatDetailOpener& installedChatDetailOpener() {
    static ZQCIMChatOpeners::ChatDetailOpener opener;
    return opener;
}

ZQCIMChatOpeners::InviteCardFactory& installedInviteCardFactory() {
    static ZQCIMChatOpeners::InviteCardFactory factory;
    return factory;
}

// A positive decimal id of at most 19 digits.
bool isUserLinkId(std::string_view text) {
    if (text.empty() || text.size() > 19)
        return false;
    // The cast matters: isdigit is undefined for negative values, which a plain char from
    // non-ASCII text can have.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    // An id of zeros alone is refused: "000" fails, while "007" passes.
    return text.find_first_not_of('0') != std::string_view::npos;
}

bool userLinkStartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a link shorter than the prefix just doesn't match.
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

void ZQCIMChatOpeners::setLinkOpener(LinkOpener opener) {
    installedLinkOpener() = std::move(opener);
}

void ZQCIMChatOpeners::setFriendApplyOpener(FriendApplyOpener opener) {
    installedFriendApplyOpener() = std::move(opener);
}

void ZQCIMChatOpeners::setChatDetailOpener(ChatDetailOpener opener) {
    installedChatDetailOpener() = std::move(opener);
}

void ZQCIMChatOpeners::setActivityOpener(ActivityOpener opener) {
    installedActivityOpener() = std::move(opener);
}

void ZQCIMChatOpeners::setInviteCardFactory(InviteCardFactory factory) {
    installedInviteCardFactory() = std::move(factory);
}

// The factory may be empty, so test it before calling it. The reference also shows later
// replacements.
const ZQCIMChatOpeners::InviteCardFactory& ZQCIMChatOpeners::inviteCardFactory() {
    return installedInviteCardFactory();
}

bool ZQCIMChatOpeners::openActivity(const std::string& activityId, int32_t source) {
    if (!isUserLinkId(activityId) || !installedActivityOpener())
        return false;
    installedActivityOpener()(activityId, source);
    return true;
}

// Only three link kinds pass, and a prefix alone is not enough: "pb:123" is accepted, while "pb:",
// "pb:0" and "pb:12x" are not.
bool ZQCIMChatOpeners::isAllowedUserLink(std::string_view link) {
    constexpr std::string_view kThread = "pb:";
    constexpr std::string_view kForum = "frs:";
    constexpr std::string_view kGame = "game:detail:ZQCGameID=";
    if (userLinkStartsWith(link, kThread))
        return isUserLinkId(link.substr(kThread.size()));
    if (userLinkStartsWith(link, kGame))
        return isUserLinkId(link.substr(kGame.size()));
    if (userLinkStartsWith(link, kForum)) {
        // The router checks the forum name itself; a line break or another
        // link kind hidden in it never gets that far.
        const std::string_view name = link.substr(kForum.size());
        // The limit counts bytes, so a name in three-byte UTF-8 characters may have at most 42 of
        // them. Without the unsigned cast, such bytes could be negative and be refused as control
        // characters.
        return !name.empty() && name.size() <= 128 &&
               std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    }
    return false;
}

bool ZQCIMChatOpeners::openUserLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
    if (!from || !isAllowedUserLink(link) || !installedLinkOpener())
        return false;
    installedLinkOpener()(from, link);
    return true;
}

bool ZQCIMChatOpeners::openFriendApply(const std::string& userId, int32_t sourceType,
                                       const std::optional<std::string>& message) {
    // The user id only has to be non-empty here; unlike the activity and chat ids, it isn't
    // checked for digits.
    if (userId.empty() || !installedFriendApplyOpener())
        return false;
    installedFriendApplyOpener()(userId, sourceType, message);
    return true;
}

bool ZQCIMChatOpeners::openChatDetail(const std::shared_ptr<ui::NavigationController>& navigation,
                                      const ChatDetail& detail) {
    // Both ids must be positive decimals, so a chat with either side unknown isn't opened.
    if (!navigation || !isUserLinkId(detail.myId) || !isUserLinkId(detail.peerId) || !installedChatDetailOpener())
        return false;
    installedChatDetailOpener()(navigation, detail);
    return true;
}
