#include "peer/ShellCommands.h"

#include "peer/ForumApi.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"

#include <memory>
#include <mutex>
#include <set>

namespace peer {

namespace {

struct NameState {
    std::mutex mutex;
    std::set<std::string> taken{"摄影师", "zequa", "admin2014"};
};

// Names no account may take.
const std::set<std::string>& reservedNames() {
    static const std::set<std::string> names{"管理员", "系统消息"};
    return names;
}

bool isWellFormedName(const std::string& name) {
    if (name.size() > ShellCommands::kMaxNameBytes)
        return false;
    for (unsigned char c : name) {
        if (c <= ' ' || c == '@' || c == '#' || c == '/')
            return false;
    }
    return true;
}

Response nameReply(const char* code, const std::string& message) {
    return ForumApi::errorReply(code, message);
}

Response detectName(NameState& state, const Request& request) {
    const auto name = request.formValue("un");
    const auto ticket = request.formValue("NXUSS");
    if (!name || !ticket || ticket->empty())
        return nameReply(ShellCommands::kMissingParamCode, "参数错误");
    if (!isWellFormedName(*name) || reservedNames().contains(*name))
        return nameReply(ShellCommands::kBadNameCode, "用户名格式错误");
    std::lock_guard lock(state.mutex);
    if (!state.taken.contains(*name))
        return Response::json(R"({"error_code": "0", "error_msg": ""})");
    auto suggestions = base::Array::create();
    for (const char* tail : {"_1", "2015", "_zq"}) {
        const std::string other = *name + tail;
        if (!state.taken.contains(other))
            suggestions->add(base::Value(other));
    }
    return Response::jsonValue(base::Value(base::Dictionary::create({
        {"error_code", ShellCommands::kNameTakenCode},
        {"error_msg", "用户名已被注册"},
        {"suggnames", base::Value(suggestions)},
    })));
}

Response fillName(NameState& state, const Request& request) {
    const auto name = request.formValue("un");
    const auto ticket = request.formValue("NXUSS");
    if (!ticket || ticket->empty())
        return nameReply(ShellCommands::kMissingParamCode, "参数错误");
    if (!name || name->empty())
        return nameReply(ShellCommands::kEmptyNameCode, "用户名为空");
    if (!isWellFormedName(*name))
        return nameReply(ShellCommands::kBadNameCode, "用户名格式错误");
    if (reservedNames().contains(*name))
        return nameReply(ShellCommands::kReservedNameCode, "用户名不可用");
    std::lock_guard lock(state.mutex);
    if (!state.taken.insert(*name).second)
        return nameReply(ShellCommands::kTakenNameCode, "用户名已被占用");
    return Response::jsonValue(base::Value(base::Dictionary::create({
        {"error_code", "0"},
        {"error_msg", ""},
        {"user", base::Value(base::Dictionary::create({
                     {"id", ShellCommands::uidOfTicket(*ticket)},
                     {"name", *name},
                     {"NXUSS", *ticket},
                 }))},
    })));
}

// A call that needs only its parameters to be there.
Handler acceptWith(std::initializer_list<const char*> names, std::string reply) {
    std::vector<std::string> required(names.begin(), names.end());
    return [required, reply](const Request& request) {
        for (const auto& name : required) {
            const auto value = request.formValue(name);
            if (!value || value->empty())
                return ForumApi::errorReply(ShellCommands::kMissingParamCode, "参数错误");
        }
        return Response::json(reply);
    };
}

} // namespace

std::string ShellCommands::uidOfTicket(const std::string& nxuss) {
    // Digits only, stable for a ticket.
    std::string uid = "7";
    for (char c : base::md5Hex(nxuss).substr(0, 8))
        uid += static_cast<char>('0' + (c % 10));
    return uid;
}

void ShellCommands::install(Server& server, std::string signSuffix) {
    auto names = std::make_shared<NameState>();
    server.route("/c/s/detectuname", ForumApi::requireSign(signSuffix, [names](const Request& request) {
                     return detectName(*names, request);
                 }));
    server.route("/c/s/filluname", ForumApi::requireSign(signSuffix, [names](const Request& request) {
                     return fillName(*names, request);
                 }));
    server.route("/c/s/pv", ForumApi::requireSign(signSuffix, acceptWith({}, R"({"error_code": "0"})")));
    server.route("/c/m/check", ForumApi::requireSign(signSuffix, acceptWith({"message_id"}, R"({"error_code": "0"})")));
    server.route("/c/c/user/report", ForumApi::requireSign(signSuffix, acceptWith({"type", "lat", "lng"},
                                                                                  R"({"error_code": "0",
                                                                                     "time_interval": "3600"})")));
    // Every kind of record on, for every device and version.
    server.route("/c/s/logsync", ForumApi::requireSign(signSuffix, acceptWith({}, R"({"error_code": "0", "data": {
        "stat": [{"common": {"is_open": "1", "is_only_wifi": "0", "is_exact": "1", "percent": "100"}}],
        "error": [{"common": {"is_open": "1", "is_only_wifi": "0", "is_exact": "0", "percent": "100"}}],
        "performance": [{"common": {"is_open": "1", "is_only_wifi": "0", "is_exact": "0", "percent": "100"}}],
        "debug": [{"common": {"is_open": "0", "is_only_wifi": "1", "is_exact": "0", "percent": "0"}}]}})")));
}

} // namespace peer
