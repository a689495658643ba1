/*
 * Posts a signed form for an SMS text and sorts the reply into completion or error. Each request
 * gets an id under which its blocks and its transport handle are kept, and finished() takes both
 * out before it calls a block. Cancelling empties the two maps, so a late reply finds no entry and
 * is dropped.
 */
#include "paqi/service/PAQIRegisterService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"

std::shared_ptr<PAQIRegisterService> PAQIRegisterService::create() {
    return std::shared_ptr<PAQIRegisterService>(new PAQIRegisterService());
}

// Silent cancelling keeps the pending requests from reporting back to an object that is going
// away.
PAQIRegisterService::~PAQIRegisterService() {
    for (const auto& [id, handle] : handles_)
        PAQISettings::httpClient()->cancelSilently(handle);
}

std::string PAQIRegisterService::bodyForSMS(const std::string& sms) {
    const auto& manager = PAQIMainManager::sharedManager();
    // The pairs stand in ascending order of their names and the signature covers them already
    // encoded, so order and encoding must stay as they are.
    std::string body = "appid=" + PAQIStringAdditions::urlEncode(manager->appid().value_or("")) +
                       "&sms=" + PAQIStringAdditions::urlEncode(sms) +
                       "&tpl=" + PAQIStringAdditions::urlEncode(manager->tpl().value_or(""));
    // The application key enters the digest alone; the body that is sent carries just the
    // resulting "sig".
    std::string sig = PAQIStringAdditions::md5Encrypt(body + "&sign_key=" + manager->appkey().value_or(""));
    return body + "&sig=" + sig;
}

void PAQIRegisterService::registerAtOnceWithSMSContent(const std::string& sms, AnswerBlock onCompletion,
                                                       AnswerBlock onError) {
    std::string body = bodyForSMS(sms);
    auto request = PAQITransport::request(PAQIInterfaceFactory::factory()->smsGetLoginUrl, "POST", kTimeout);
    request.bodyFormat = net::HttpRequest::BodyFormat::Raw;
    request.rawContentType = "application/x-www-form-urlencoded";
    request.rawBody = base::Data(body.begin(), body.end());
    // The blocks are stored before the request is sent, so finished() can find them however soon
    // the reply comes.
    const uint64_t id = ++nextId_;
    requests_[id] = Blocks{std::move(onCompletion), std::move(onError)};
    std::weak_ptr<PAQIRegisterService> weak = base::weakFrom(*this);
    handles_[id] = PAQITransport::send(std::move(request), [weak, id](base::Result<net::HttpResponse> reply) {
        if (auto self = weak.lock())
            self->finished(id, std::move(reply));
    });
}

void PAQIRegisterService::finished(uint64_t id, base::Result<net::HttpResponse> reply) {
    auto found = requests_.find(id);
    // A cancelled request has no entry any more, and its blocks stay uncalled.
    if (found == requests_.end())
        return;
    // The entry is moved out and erased first, so a block may start a new request or cancel the
    // others without disturbing this one.
    Blocks blocks = std::move(found->second);
    requests_.erase(found);
    handles_.erase(id);
    auto call = [](const AnswerBlock& block, std::shared_ptr<base::Dictionary> answer) {
        if (block)
            block(std::move(answer));
    };
    if (!reply.ok()) {
        call(blocks.onError, base::Dictionary::create(
                                 {{"errmsg", reply.error().localizedDescription()}, {"errno", reply.error().code()}}));
        return;
    }
    auto body = PAQIJSONUtility::objectFromJSONData(reply.value().body);
    auto answer = body.dictionary();
    if (!answer) {
        call(blocks.onError, base::Dictionary::create({{"errno", -100}, {"errmsg", "未知错误"}}));
        return;
    }
    // An answer without "errno" reads as 0; the caller still takes only a
    // complete login as the account.
    const auto* code = answer->find("errno");
    bool registered = !code || PAQIDictionaryAddition::integerOf(*code) == 0;
    call(registered ? blocks.onCompletion : blocks.onError, answer);
}

void PAQIRegisterService::cancelRequest() {
    for (const auto& [id, handle] : handles_)
        PAQISettings::httpClient()->cancelSilently(handle);
    handles_.clear();
    requests_.clear();
}
