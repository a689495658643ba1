#include "peer/ManagerCommands.h"

#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/Server.h"

#include <vector>

namespace peer {

namespace {

bool namesAll(const Request& request, const std::vector<const char*>& names) {
    for (const char* name : names) {
        const auto value = request.formValue(name);
        if (!value || value->empty())
            return false;
    }
    return true;
}

// Answers a command whose call names every one of `names`, and also "cid"
// when it sets a thread good.
Handler managerCommand(const std::string& signSuffix, std::vector<const char*> names, bool setsClass) {
    return ForumApi::requireSign(signSuffix, [names, setsClass](const Request& request) {
        auto needed = names;
        if (setsClass && request.formValue("ntn") == "set")
            needed.push_back("cid");
        if (!namesAll(request, needed))
            return ForumApi::errorReply(ForumCommits::kMissingParamCode, "参数错误");
        return Response::json(R"({"error_code": "0", "error_msg": ""})");
    });
}

} // namespace

void ManagerCommands::install(Server& server, std::string signSuffix) {
    server.route(kTopPath, managerCommand(signSuffix, {"word", "z", "fid", "zqs"}, false));
    server.route(kGoodPath, managerCommand(signSuffix, {"word", "z", "fid", "zqs"}, true));
    server.route(kDeleteThreadPath, managerCommand(signSuffix, {"word", "z", "fid", "zqs"}, false));
}

} // namespace peer
