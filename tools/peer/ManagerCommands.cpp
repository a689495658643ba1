#include "peer/ManagerCommands.h"

#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/ForumRights.h"
#include "peer/Server.h"

#include "platform/base/Value.h"

#include <charconv>
#include <vector>

namespace peer {

namespace {

// Who may send a command.
enum class Right {
    // The forum's owner.
    Owner,
    // Any manager of the forum.
    Manager,
    // Any manager, or the author of the post named by "pid".
    ManagerOrAuthor,
};

bool namesAll(const Request& request, const std::vector<const char*>& names) {
    for (const char* name : names) {
        const auto value = request.formValue(name);
        if (!value || value->empty())
            return false;
    }
    return true;
}

std::optional<int64_t> idValue(const Request& request, const char* name) {
    const auto text = request.formValue(name);
    int64_t id = 0;
    if (!text)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return id;
}

bool mayCall(const ForumRights& rights, const Request& request, Right right) {
    const auto account = ForumRights::accountOf(request);
    const auto forum = idValue(request, "fid");
    if (!account || !forum)
        return false;
    const auto role = rights.roleOf(*forum, *account);
    if (right == Right::Owner)
        return role == "manager";
    if (role)
        return true;
    if (right != Right::ManagerOrAuthor)
        return false;
    const auto thread = idValue(request, "z");
    const auto post = idValue(request, "pid");
    return thread && post && rights.authorOf(*thread, *post) == account;
}

// Answers a command whose call names every one of `names`, and also "cid"
// when it sets a thread good, from an account with `right`.
Handler managerCommand(const std::string& signSuffix, std::shared_ptr<const ForumRights> rights,
                       std::vector<const char*> names, Right right, bool setsClass = false) {
    return ForumApi::requireSign(signSuffix, [rights, names, right, setsClass](const Request& request) {
        auto needed = names;
        if (setsClass && request.formValue("ntn") == "set")
            needed.push_back("cid");
        if (!namesAll(request, needed))
            return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
        if (!mayCall(*rights, request, right))
            return ForumApi::errorReply(ManagerCommands::kNoRightCode, ManagerCommands::kNoRightMessage);
        return Response::json(R"({"error_code": "0", "error_msg": ""})");
    });
}

Handler banReasonsCommand(const std::string& signSuffix, ManagerCommands::BanReasons banReasons) {
    return ForumApi::requireSign(signSuffix, [banReasons = std::move(banReasons)](const Request& request) {
        const auto forum = idValue(request, "forum_id");
        if (!forum)
            return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
        auto reasons = base::Array::create();
        if (const auto found = banReasons.find(*forum); found != banReasons.end()) {
            for (const auto& reason : found->second)
                reasons->add(base::Value(reason));
        }
        return Response::jsonValue(base::Value(
            base::Dictionary::create({{"error_code", "0"}, {"error_msg", ""}, {"reason", base::Value(reasons)}})));
    });
}

} // namespace

void ManagerCommands::install(Server& server, std::string signSuffix, std::shared_ptr<const ForumRights> rights,
                              BanReasons banReasons) {
    server.route(kTopPath, managerCommand(signSuffix, rights, {"word", "z", "fid", "zqs"}, Right::Owner));
    server.route(kGoodPath, managerCommand(signSuffix, rights, {"word", "z", "fid", "zqs"}, Right::Owner, true));
    server.route(kDeleteThreadPath, managerCommand(signSuffix, rights, {"word", "z", "fid", "zqs"}, Right::Manager));
    server.route(kDeletePostPath,
                 managerCommand(signSuffix, rights, {"word", "z", "fid", "pid", "zqs"}, Right::ManagerOrAuthor));
    server.route(kBanPath, managerCommand(signSuffix, rights, {"word", "fid", "un", "day", "zqs"}, Right::Manager));
    server.route(kBanReasonsPath, banReasonsCommand(signSuffix, std::move(banReasons)));
}

} // namespace peer
