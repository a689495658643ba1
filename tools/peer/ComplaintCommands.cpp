#include "peer/ComplaintCommands.h"

#include "peer/AccountCommands.h"
#include "peer/ForumApi.h"
#include "peer/ForumRights.h"
#include "peer/Server.h"
#include "peer/VerificationCodes.h"

#include "platform/base/Value.h"

namespace peer {

std::shared_ptr<ComplaintCommands> ComplaintCommands::install(Server& server, std::string signSuffix,
                                                              std::shared_ptr<VerificationCodes> codes) {
    auto commands = std::make_shared<ComplaintCommands>();
    std::weak_ptr<ComplaintCommands> weak = commands;
    server.route(kPath, ForumApi::requireSign(signSuffix, [weak, codes](const Request& request) {
                     auto self = weak.lock();
                     const auto ticket = request.formValue("NXUSS");
                     if (!self || !ticket || ticket->empty())
                         return ForumApi::errorReply(kTicketRejectedCode, "用户未登录或登录失败");
                     if (request.formValue("zqs") != AccountCommands::zqsOfTicket(*ticket))
                         return ForumApi::errorReply(kBadTokenCode, "无效的请求");
                     const auto post = request.formValue("post_id");
                     const auto type = request.formValue("complaint_type");
                     if (!post || post->empty() || (type != "3" && type != "4" && type != "5"))
                         return ForumApi::errorReply(kMissingParamCode, "参数错误");
                     if (codes)
                         if (auto refusal = codes->check(request, ForumRights::accountOf(request).value_or("")))
                             return *refusal;
                     Form form;
                     for (const auto& [name, value] : request.formValues)
                         form[name] = value;
                     {
                         std::lock_guard lock(self->mutex_);
                         self->reports_.push_back(std::move(form));
                     }
                     return Response::jsonValue(base::Value(base::Dictionary::create({
                         {"error_code", "0"},
                         {"error_msg", ""},
                         {"post_id", *post},
                     })));
                 }));
    return commands;
}

std::vector<ComplaintCommands::Form> ComplaintCommands::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

} // namespace peer
