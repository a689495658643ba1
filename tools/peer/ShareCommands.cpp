#include "peer/ShareCommands.h"

#include "peer/AccountCommands.h"
#include "peer/ForumApi.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/Value.h"

namespace peer {

std::shared_ptr<ShareCommands> ShareCommands::install(Server& server, std::string signSuffix, std::string shareKey,
                                                      std::function<bool(const std::string&)> knowsForum) {
    auto commands = std::make_shared<ShareCommands>();
    std::weak_ptr<ShareCommands> weak = commands;
    server.route(kSharePath,
                 ForumApi::requireSign(std::move(signSuffix), [weak, shareKey, knowsForum](const Request& request) {
                     auto self = weak.lock();
                     const auto ticket = request.formValue("NXUSS");
                     if (!self || !ticket || ticket->empty())
                         return ForumApi::errorReply(kTicketRejectedCode, "用户未登录或登录失败");
                     if (request.formValue("zqs") != AccountCommands::zqsOfTicket(*ticket))
                         return ForumApi::errorReply(kBadTokenCode, "无效的请求");
                     const std::string time = request.formValue("scrT").value_or("");
                     const std::string digest = base::md5Hex(shareKey + time);
                     if (time.empty() || request.formValue("scrKey") != digest.substr(digest.size() - 10))
                         return ForumApi::errorReply(kBadCheckCode, "校验失败");
                     const std::string forum = request.formValue("fname").value_or("");
                     const std::string title = request.formValue("title").value_or("");
                     const std::string content = request.formValue("content").value_or("");
                     if (forum.empty() || !knowsForum(forum) || (title.empty() && content.empty()) ||
                         request.formValue("tag") != "11")
                         return ForumApi::errorReply(kMissingParamCode, "参数错误");

                     std::lock_guard lock(self->mutex_);
                     if (auto failure = std::exchange(self->nextFailure_, std::nullopt))
                         return ForumApi::errorReply(failure->first, failure->second);
                     Share share;
                     share.fname = forum;
                     share.title = title;
                     share.content = content;
                     share.summaryTitle = request.formValue("summary_title").value_or("");
                     share.summaryContent = request.formValue("summary_content").value_or("");
                     share.summaryImg = request.formValue("summary_img").value_or("");
                     share.summaryImgWidth = request.formValue("summary_img_width");
                     share.summaryImgHeight = request.formValue("summary_img_height");
                     share.summaryImgType = request.formValue("summary_img_type");
                     share.referUrl = request.formValue("referUrl").value_or("");
                     share.apiKey = request.formValue("apiKey").value_or("");
                     share.threadId = kFirstThreadId + static_cast<int64_t>(self->shares_.size());
                     self->shares_.push_back(share);
                     return Response::jsonValue(base::Value(base::Dictionary::create({
                         {"error_code", "0"},
                         {"error_msg", ""},
                         {"tid", std::to_string(share.threadId)},
                     })));
                 }));
    return commands;
}

void ShareCommands::failNextWith(std::string code, std::string message) {
    std::lock_guard lock(mutex_);
    nextFailure_.emplace(std::move(code), std::move(message));
}

std::vector<ShareCommands::Share> ShareCommands::shares() const {
    std::lock_guard lock(mutex_);
    return shares_;
}

} // namespace peer
