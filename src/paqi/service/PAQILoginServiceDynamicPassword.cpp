// Login with a mobile number and the one-time password the service sends by
// SMS. The credentials travel enciphered with the login certificate; the
// service enciphers its answer's private part with the key the call chose.

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"

namespace {

using PAQIDictionaryAddition::filled;

// The answer's "errno" with the deciphered "userinfo" entries, or the
// answer's own entries when it carries none. `key` is the key the request
// asked the service to encipher with.
std::shared_ptr<base::Dictionary> resultOf(const std::shared_ptr<base::Dictionary>& answer, const std::string& key) {
    // The result is never null and starts with an errno: the answer's own, or an empty string when
    // the answer is null or carries none.
    auto result = base::Dictionary::create();
    base::Value code = answer ? answer->get("errno") : base::Value();
    result->set("errno", code.hasValue() ? code : base::Value(std::string()));
    if (!answer)
        return result;
    const auto* userinfo = answer->find("userinfo");
    if (!userinfo) {
        // With nothing enciphered, the answer's entries are copied as they are, so an error text
        // sent in the clear still reaches the caller.
        for (const auto& [name, value] : *answer)
            result->set(name, value);
        return result;
    }
    // Deciphering, trimming and parsing can each yield nothing, and the result then holds errno
    // alone. An answer with errno "0" and an unreadable userinfo becomes {"errno": "0"}, which is
    // why loginWithDypass also checks the model.
    auto clear = PAQIEncryptionHelper::sharedInstance()->AES128Decrypt(userinfo->stringOr(), key);
    auto trimmed = clear ? PAQILoginService::trim4JSON(*clear) : std::nullopt;
    auto parsed = trimmed ? PAQIJSONUtility::objectFromJSONString(*trimmed) : base::Value();
    if (auto fields = parsed.dictionary()) {
        // The deciphered entries are set after the outer errno, so an errno among them is the one
        // that counts.
        for (const auto& [name, value] : *fields)
            result->set(name, value);
    }
    return result;
}

} // namespace

// False means that no number was given and neither block will be called. True says only that the
// post was handed over; the outcome comes through the blocks. An empty number is not refused here.
bool PAQILoginService::loginGetDypassWithPhoneNumber(const std::optional<std::string>& phoneNumber,
                                                     AnswerBlock onCompletion, AnswerBlock onError) {
    if (!phoneNumber)
        return false;
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("appid", manager->appid());
    params->set("tpl", manager->tpl());
    // The service reads the number encoded once more than the form does.
    params->set("username", PAQIStringAdditions::urlEncode(*phoneNumber));
    postRequestWithURL(PAQIInterfaceFactory::factory()->dynamicPassUrl, params, std::move(onCompletion),
                       std::move(onError));
    return true;
}

// Both values must be present and not empty; otherwise it returns false and calls neither block.
bool PAQILoginService::loginWithDypass(const std::optional<std::string>& dypass,
                                       const std::optional<std::string>& phoneNumber, AnswerBlock onCompletion,
                                       AnswerBlock onError) {
    if (!filled(dypass) || !filled(phoneNumber))
        return false;
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    // The certificate's path is needed to encipher the form, so the rest runs from this callback.
    // The true returned below therefore says only that the arguments were accepted.
    certFilterOnCompletion([weak, dypass, phoneNumber, onCompletion, onError] {
        auto self = weak.lock();
        if (!self)
            return;
        auto helper = PAQIEncryptionHelper::sharedInstance();
        // The request and its answer depend on this one key: it travels inside the enciphered
        // form, and both reply handlers keep a copy, since resultOf must decipher userinfo with
        // the key the service was given.
        const std::string key = helper->getAESKey();
        auto inner = base::Dictionary::create({{"isphone", "1"},
                                               {"login_type", "3"},
                                               {"username", *phoneNumber},
                                               {"password", *dypass},
                                               {"sdk_version", "2"},
                                               {"key", key}});
        auto userinfo = helper->encryptParamInfo(inner, self->certPath());
        // If enciphering fails nothing is posted, and the caller gets errno -702 from here rather
        // than from the service.
        if (!userinfo) {
            PAQILoginService::answer(onError,
                                     base::Dictionary::create({{"errno", "-702"}, {"errmsg", "服务异常，请重试"}}));
            return;
        }
        const auto& manager = PAQIMainManager::sharedManager();
        auto params = base::Dictionary::create();
        params->set("cuid", PAQIStringAdditions::md5Encrypt(PaqiUIDManager::sharedInstance()->readUIDValue()));
        params->set("appid", manager->appid());
        params->set("tpl", manager->tpl());
        params->set("crypttype", "6");
        params->set("isdpass", "1");
        params->set("cert_id", "1");
        params->set("userinfo", *userinfo);
        self->postRequestWithURL(
            PAQIInterfaceFactory::factory()->reloginUrl, params,
            [weak, key, onCompletion, onError](std::shared_ptr<base::Dictionary> answer) {
                auto result = resultOf(answer, key);
                // Tests the merged result, not the raw answer, so an errno found inside userinfo
                // decides as well.
                if (errnoOf(result) != 0) {
                    PAQILoginService::answer(onError, result);
                    return;
                }
                auto model = PAQILoginModel::initWithDictionary(result);
                // An answer that says 0 but holds no complete login is no
                // login at all.
                if (!model || !model->isComplete()) {
                    PAQILoginService::answer(onError, result);
                    return;
                }
                // The manager is given the login before onCompletion is called, so the caller
                // hears of it only after the handover.
                PAQIMainManager::sharedManager()->loginWithLoginModel(*model);
                PAQILoginService::answer(onCompletion, result);
            },
            [key, onError](std::shared_ptr<base::Dictionary> answer) {
                // Failed answers go through resultOf too, so onError sees deciphered entries, and
                // a null answer reaches it as {"errno": ""}.
                PAQILoginService::answer(onError, resultOf(answer, key));
            });
    });
    return true;
}
