#include "peer/ForumRights.h"

#include "peer/ShellCommands.h"

#include "platform/base/Json.h"

namespace peer {

void ForumRights::grant(int64_t forumId, const std::string& uid, const std::string& role) {
    std::lock_guard lock(mutex_);
    roles_[{forumId, uid}] = role;
}

void ForumRights::revoke(int64_t forumId, const std::string& uid) {
    std::lock_guard lock(mutex_);
    roles_.erase({forumId, uid});
}

std::optional<std::string> ForumRights::roleOf(int64_t forumId, const std::string& uid) const {
    std::lock_guard lock(mutex_);
    const auto found = roles_.find({forumId, uid});
    if (found == roles_.end())
        return std::nullopt;
    return found->second;
}

int ForumRights::managerType(int64_t forumId, const std::string& uid) const {
    const auto role = roleOf(forumId, uid);
    if (!role)
        return 0;
    return *role == "manager" ? 1 : 2;
}

void ForumRights::setPostAuthors(PostAuthors authors) {
    std::lock_guard lock(mutex_);
    authors_ = std::move(authors);
}

std::optional<std::string> ForumRights::authorOf(int64_t thread, int64_t post) const {
    PostAuthors authors;
    {
        std::lock_guard lock(mutex_);
        authors = authors_;
    }
    return authors ? authors(thread, post) : std::nullopt;
}

std::optional<std::string> ForumRights::accountOf(const Request& request) {
    const auto ticket = request.formValue("NXUSS");
    if (!ticket || ticket->empty())
        return std::nullopt;
    return ShellCommands::uidOfTicket(*ticket);
}

std::optional<std::string> ForumRights::accountOfCommand(std::string_view requestJson) {
    const base::Value parsed = base::Json::parse(requestJson);
    auto request = parsed.dictionary();
    auto data = request ? request->lookup("data").dictionary() : nullptr;
    auto common = data ? data->lookup("common").dictionary() : nullptr;
    const std::string ticket = common ? common->lookup("NXUSS").stringOr() : std::string();
    if (ticket.empty())
        return std::nullopt;
    return ShellCommands::uidOfTicket(ticket);
}

} // namespace peer
