#include "peer/AccountCommands.h"

#include "peer/ForumApi.h"
#include "peer/Server.h"
#include "peer/ShellCommands.h"

#include "platform/base/Base64.h"
#include "platform/base/Digest.h"
#include "platform/base/Json.h"

#include <map>
#include <mutex>
#include <set>

namespace peer {

struct AccountState {
    std::mutex mutex;
    std::set<std::string> rejected;
    std::set<std::string> loginRequired;
    // Names taken by registrations, beside the sample account's.
    std::set<std::string> names{AccountCommands::kSampleName};
    std::set<std::string> smsSent;
    // The tickets logins handed out, and their accounts.
    std::map<std::string, std::string> issued;
};

namespace {

std::string accountPassword(const Request& request) {
    // The client sends the password as Base64 of its UTF-8 bytes.
    auto bytes = base::base64Decode(request.formValue("passwd").value_or(""));
    return std::string(bytes.begin(), bytes.end());
}

Response loginAnswer(const std::string& uid, const std::string& name, const std::string& ticket) {
    return Response::jsonValue(base::Value(base::Dictionary::create({
        {"error_code", "0"},
        {"error_msg", ""},
        {"user", base::Value(base::Dictionary::create({{"id", uid}, {"name", name}, {"NXUSS", ticket}}))},
        {"anti",
         base::Value(base::Dictionary::create({{"zqs", AccountCommands::zqsOfTicket(ticket)}, {"need_vcode", "0"}}))},
    })));
}

// A login's answer; the ticket is the account's until its session ends.
Response issueTicket(AccountState& state, const std::string& uid, const std::string& name, const std::string& ticket) {
    {
        std::lock_guard lock(state.mutex);
        state.issued[ticket] = uid;
    }
    return loginAnswer(uid, name, ticket);
}

bool isPhoneNumber(const std::string& text) {
    if (text.size() != 11 || text.front() != '1')
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Error number 1 or 320022 for a ticket whose session ended, else nothing.
std::optional<Response> ticketRefusal(AccountState& state, const std::string& ticket) {
    std::lock_guard lock(state.mutex);
    if (state.loginRequired.contains(ticket))
        return ForumApi::errorReply(AccountCommands::kLoginRequiredCode, "请重新登录");
    if (state.rejected.contains(ticket))
        return ForumApi::errorReply(AccountCommands::kTicketRejectedCode, "用户未登录或登录失败");
    return std::nullopt;
}

Response tokenCall(AccountState& state, const Request& request) {
    const auto ticket = request.formValue("NXUSS");
    if (!ticket || ticket->empty())
        return ForumApi::errorReply(AccountCommands::kMissingParamCode, "参数错误");
    if (auto refusal = ticketRefusal(state, *ticket))
        return *refusal;
    return Response::jsonValue(
        base::Value(base::Dictionary::create({{"error_code", "0"}, {"zqs", AccountCommands::zqsOfTicket(*ticket)}})));
}

Response logoutCall(AccountState& state, const Request& request) {
    const auto ticket = request.formValue("NXUSS_LOGOUT");
    if (!ticket)
        return ForumApi::errorReply(AccountCommands::kMissingParamCode, "参数错误");
    if (!ticket->empty()) {
        std::lock_guard lock(state.mutex);
        state.rejected.insert(*ticket);
    }
    return Response::json(R"({"error_code": "0"})");
}

Response loginCall(AccountState& state, const Request& request) {
    if (const auto ptoken = request.formValue("nxusstoken")) {
        if (ptoken->empty())
            return ForumApi::errorReply(AccountCommands::kMissingParamCode, "参数错误");
        {
            std::lock_guard lock(state.mutex);
            if (state.rejected.contains(*ptoken))
                return ForumApi::errorReply(AccountCommands::kTicketExpiredCode, "登录已过期");
        }
        return issueTicket(state, ShellCommands::uidOfTicket(*ptoken), "", *ptoken);
    }
    const auto name = request.formValue("un");
    if (!name || name->empty() || !request.formValue("passwd"))
        return ForumApi::errorReply(AccountCommands::kMissingParamCode, "参数错误");
    if (*name != AccountCommands::kSampleName || accountPassword(request) != AccountCommands::kSamplePassword)
        return ForumApi::errorReply(AccountCommands::kWrongPasswordCode, "用户名或密码错误");
    return issueTicket(state, AccountCommands::kSampleUid, *name, "ticket-" + std::string(AccountCommands::kSampleUid));
}

Response smsCall(AccountState& state, const Request& request) {
    const auto phone = request.formValue("phonenum").value_or("");
    if (!isPhoneNumber(phone))
        return ForumApi::errorReply(AccountCommands::kBadPhoneCode, "手机号码格式错误");
    std::lock_guard lock(state.mutex);
    state.smsSent.insert(phone);
    return Response::json(R"({"error_code": "0", "error_msg": ""})");
}

Response registerCall(AccountState& state, const Request& request) {
    const auto name = request.formValue("un").value_or("");
    const auto phone = request.formValue("phonenum").value_or("");
    if (name.empty() || phone.empty() || accountPassword(request).empty())
        return ForumApi::errorReply(AccountCommands::kMissingParamCode, "参数错误");
    std::lock_guard lock(state.mutex);
    if (!state.smsSent.contains(phone) || request.formValue("smscode") != AccountCommands::kSmsCode)
        return ForumApi::errorReply(AccountCommands::kBadSmsCode, "短信验证码错误");
    if (state.names.contains(name)) {
        auto suggestions = base::Array::create();
        for (const char* tail : {"_1", "2015", "_zq"})
            suggestions->add(base::Value(name + tail));
        return Response::jsonValue(base::Value(base::Dictionary::create({
            {"error_code", AccountCommands::kNameTakenCode},
            {"error_msg", "用户名已被注册"},
            {"suggnames", base::Value(suggestions)},
        })));
    }
    state.names.insert(name);
    const std::string ticket = "ticket-reg-" + base::md5Hex(name).substr(0, 8);
    const std::string uid = ShellCommands::uidOfTicket(ticket);
    // The state is locked here already.
    state.issued[ticket] = uid;
    return loginAnswer(uid, name, ticket);
}

Response uidTransformCall(const Request& request) {
    const auto uid = request.formValue("uid").value_or("");
    if (uid.empty() || request.formValue("method") != "uidEncode")
        return ForumApi::errorReply(AccountCommands::kMissingParamCode, "参数错误");
    return Response::jsonValue(
        base::Value(base::Dictionary::create({{"error_code", "0"}, {"uid", "oa" + base::md5Hex(uid).substr(0, 12)}})));
}

} // namespace

std::shared_ptr<AccountCommands> AccountCommands::install(Server& server, std::string signSuffix) {
    auto commands = std::shared_ptr<AccountCommands>(new AccountCommands());
    commands->state_ = std::make_shared<AccountState>();
    auto state = commands->state_;
    server.route("/c/s/zqs", ForumApi::requireSign(
                                 signSuffix, [state](const Request& request) { return tokenCall(*state, request); }));
    server.route("/c/s/logout", ForumApi::requireSign(signSuffix, [state](const Request& request) {
                     return logoutCall(*state, request);
                 }));
    server.route("/c/s/login", ForumApi::requireSign(
                                   signSuffix, [state](const Request& request) { return loginCall(*state, request); }));
    server.route("/c/s/getsmscode", ForumApi::requireSign(signSuffix, [state](const Request& request) {
                     return smsCall(*state, request);
                 }));
    server.route("/c/s/regreal", ForumApi::requireSign(signSuffix, [state](const Request& request) {
                     return registerCall(*state, request);
                 }));
    server.route("/c/s/uidTransform", ForumApi::requireSign(signSuffix, uidTransformCall));
    return commands;
}

std::optional<std::string> AccountCommands::accountOfTicket(const std::string& ticket) const {
    std::lock_guard lock(state_->mutex);
    auto found = state_->issued.find(ticket);
    if (found == state_->issued.end() || state_->rejected.contains(ticket) || state_->loginRequired.contains(ticket))
        return std::nullopt;
    return found->second;
}

void AccountCommands::rejectTicket(const std::string& ticket) {
    std::lock_guard lock(state_->mutex);
    state_->rejected.insert(ticket);
}

void AccountCommands::requireLogin(const std::string& ticket) {
    std::lock_guard lock(state_->mutex);
    state_->loginRequired.insert(ticket);
}

std::string AccountCommands::zqsOfTicket(const std::string& ticket) {
    return "zqs-" + base::md5Hex(ticket).substr(0, 10);
}

} // namespace peer
