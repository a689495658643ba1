// QR-code logins between the application and a PC: each is one signed form
// post whose answer goes to the caller as it came.

#include "paqi/service/PAQILoginService.h"

#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"

namespace {

// Builds the forms for QR-code logins and hands them to postRequestWithURL. qrParams fills a fresh
// dictionary with the caller's cmd and sign and the application's appid and tpl. The three methods
// differ in the address they post to and in whether a model's tickets join the form, and they keep
// nothing between calls.
std::shared_ptr<base::Dictionary> qrParams(const std::optional<std::string>& cmd,
                                           const std::optional<std::string>& sign) {
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("cmd", cmd);
    params->set("sign", sign);
    params->set("appid", manager->appid());
    params->set("tpl", manager->tpl());
    return params;
}

} // namespace

// Returns true in every case, even with cmd or sign absent, so the outcome can be learned only
// from the blocks.
bool PAQILoginService::confirmLoginWithAppToPCWithCmd(const std::optional<std::string>& cmd,
                                                      const std::optional<std::string>& sign, AnswerBlock onCompletion,
                                                      AnswerBlock onError) {
    postRequestWithURL(PAQIInterfaceFactory::factory()->qrcodeLoginApp2PcUrl, qrParams(cmd, sign),
                       std::move(onCompletion), std::move(onError));
    return true;
}

void PAQILoginService::loginFromAppToPCwithLoginModel(const std::optional<PAQILoginModel>& model,
                                                      const std::optional<std::string>& cmd,
                                                      const std::optional<std::string>& sign, AnswerBlock onCompletion,
                                                      AnswerBlock onError) {
    auto params = qrParams(cmd, sign);
    // The tickets must be in the form before it is posted. Without a model none are added, and the
    // request then equals the one confirmLoginWithAppToPCWithCmd makes.
    if (model) {
        params->set("nxuss", model->nxuss);
        params->set("ptoken", model->ptoken);
        params->set("stoken", model->stoken);
    }
    postRequestWithURL(PAQIInterfaceFactory::factory()->qrcodeLoginApp2PcUrl, params, std::move(onCompletion),
                       std::move(onError));
}

// The opposite direction has its own address and takes no model, so no tickets of a current login
// are sent.
void PAQILoginService::loginFromPCToAppWithCmd(const std::optional<std::string>& cmd,
                                               const std::optional<std::string>& sign, AnswerBlock onCompletion,
                                               AnswerBlock onError) {
    postRequestWithURL(PAQIInterfaceFactory::factory()->qrcodeLoginPc2AppUrl, qrParams(cmd, sign),
                       std::move(onCompletion), std::move(onError));
}
