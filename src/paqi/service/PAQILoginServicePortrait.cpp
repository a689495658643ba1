// Portraits, the avatars of the account and the popular ones, and the mkey
// a WeChat login needs.

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/service/PAQIHTTPService.h"
#include "paqi/service/PAQISignedForm.h"

#include "platform/base/Url.h"

#include <algorithm>
#include <vector>

namespace {

// Checks the arguments, sends the account's portrait requests and sorts the answers between the
// caller's two blocks. Methods that take a model return false and call nothing when an argument is
// absent; the others pass onError a dictionary with an errmsg. Apart from the upload, the portrait
// posts go through onlyZero, which sends a non-zero errno to onError. The mkey request is a GET
// with a query built by hand, and its result is kept in PAQILoginParamManager for later use.
constexpr const char* kTicketRefused = "nxuss参数错误，请检查传入参数";
constexpr const char* kSerieRefused = "serie参数错误，请检查传入参数";
constexpr const char* kMkeyRefused = "参数错误，请检查是否有传入参数为空";
constexpr int64_t kWeiXinLoginType = 42;

using PAQIDictionaryAddition::filled;

// Holds errmsg and no errno, so an onError block cannot count on finding a code in it.
std::shared_ptr<base::Dictionary> refusal(const char* text) {
    return base::Dictionary::create({{"errmsg", text}});
}

// Picks the block by errno and passes it the same dictionary either way: 0 goes to onCompletion, 5
// to onError. Callers still give onError to the post separately, for failures it reports through
// its own error block.
PAQILoginService::AnswerBlock onlyZero(PAQILoginService::AnswerBlock onCompletion,
                                       PAQILoginService::AnswerBlock onError) {
    return [onCompletion, onError](std::shared_ptr<base::Dictionary> answer) {
        PAQILoginService::answer(PAQILoginService::errnoOf(answer) == 0 ? onCompletion : onError, answer);
    };
}

} // namespace

// Returns false without calling a block when the image, its type or the model is absent. True
// means the upload was handed over.
bool PAQILoginService::uploadPortrait(const std::optional<base::Data>& image,
                                      const std::optional<std::string>& mimeType,
                                      const std::optional<PAQILoginModel>& model, AnswerBlock onCompletion,
                                      AnswerBlock onError) {
    if (!image || !mimeType || !model)
        return false;
    auto params = accountParams(*model);
    // Only the upload adds stoken to the account parameters; getPortraitInfo sends them without
    // it.
    params->set("stoken", model->stoken);
    PAQIHTTPService::sharedInstance()->postFileWithInterface(
        PAQIInterfaceFactory::factory()->uploadPortraitUrl, *image, *mimeType, params,
        [onCompletion](std::shared_ptr<base::Dictionary> answer) {
            // The answer is handed on here without a look at its errno, so a caller who needs that
            // code reads it from the dictionary.
            PAQILoginService::answer(onCompletion, std::move(answer));
        },
        [onError](base::Error error) {
            // Turns the error into the shape of a service answer, with the code as text, so
            // onError can read both alike: code -5 becomes errno "-5".
            PAQILoginService::answer(onError, base::Dictionary::create({{"errno", std::to_string(error.code())},
                                                                        {"errmsg", error.localizedDescription()}}));
        });
    return true;
}

// An absent model gives false and no call to either block, as with the upload.
bool PAQILoginService::getPortraitInfo(const std::optional<PAQILoginModel>& model, AnswerBlock onCompletion,
                                       AnswerBlock onError) {
    if (!model)
        return false;
    auto params = accountParams(*model);
    postRequestWithURL(PAQIInterfaceFactory::factory()->getPortraitUrl, params, onlyZero(onCompletion, onError),
                       onError);
    return true;
}

// An absent or empty nxuss is refused through onError before anything is posted. Since nothing is
// returned, that block is the only sign of the refusal.
void PAQILoginService::getUserHistoricalAvatarWithNxuss(const std::optional<std::string>& nxuss, int64_t,
                                                        AnswerBlock onCompletion, AnswerBlock onError) {
    if (!filled(nxuss)) {
        PAQILoginService::answer(onError, refusal(kTicketRefused));
        return;
    }
    auto params = base::Dictionary::create({{"nxuss", *nxuss}});
    postRequestWithURL(PAQIInterfaceFactory::factory()->getHistoricalAvatarUrl, params, false,
                       onlyZero(onCompletion, onError), onError);
}

// Same check and same sorting of answers as for the historical avatars; only the address differs.
void PAQILoginService::getHotAvatarListWithNxuss(const std::optional<std::string>& nxuss, AnswerBlock onCompletion,
                                                 AnswerBlock onError) {
    if (!filled(nxuss)) {
        PAQILoginService::answer(onError, refusal(kTicketRefused));
        return;
    }
    auto params = base::Dictionary::create({{"nxuss", *nxuss}});
    postRequestWithURL(PAQIInterfaceFactory::factory()->getHotAvatarListUrl, params, false,
                       onlyZero(onCompletion, onError), onError);
}

// The checks run in order, so with both nxuss and serie missing the caller hears only about nxuss.
// The number is not checked: 0 is accepted too, and 12 goes out as the text "12".
void PAQILoginService::setHotAvatarWithNxuss(const std::optional<std::string>& nxuss,
                                             const std::optional<std::string>& serie, uint64_t number,
                                             AnswerBlock onCompletion, AnswerBlock onError) {
    if (!filled(nxuss)) {
        PAQILoginService::answer(onError, refusal(kTicketRefused));
        return;
    }
    if (!filled(serie)) {
        PAQILoginService::answer(onError, refusal(kSerieRefused));
        return;
    }
    auto params = base::Dictionary::create({{"nxuss", *nxuss}, {"serie", *serie}, {"num", std::to_string(number)}});
    postRequestWithURL(PAQIInterfaceFactory::factory()->setHotAvatarUrl, params, false, onlyZero(onCompletion, onError),
                       onError);
}

// The three arguments are required, and one message serves whichever of them is missing or empty.
void PAQILoginService::getMkeyWithWeiXinAppId(const std::optional<std::string>& appId,
                                              const std::optional<std::string>& scope,
                                              const std::optional<std::string>& bindType, AnswerBlock onCompletion,
                                              AnswerBlock onError) {
    if (!filled(appId) || !filled(scope) || !filled(bindType)) {
        PAQILoginService::answer(onError, refusal(kMkeyRefused));
        return;
    }
    auto params = base::Dictionary::create({{"tpl", PAQIMainManager::sharedManager()->tpl()},
                                            {"type", kWeiXinLoginType},
                                            {"app_key", *appId},
                                            {"scope", *scope},
                                            {"act", *bindType}});
    // Sorted as the signature sorts; the values are escaped (commas kept, as
    // the service reads scope lists), so none can add a parameter.
    std::vector<std::string> names = params->keys();
    // For these five names the order is act, app_key, scope, tpl, type.
    std::sort(names.begin(), names.end());
    std::string query;
    for (const auto& name : names) {
        if (!query.empty())
            query += '&';
        // Names are fixed words and need no escaping. A scope of "a,b&c" becomes scope=a,b%26c:
        // the comma stays and the & can no longer start a new parameter.
        query += name + "=" + base::Url::percentEncode(PAQISignedForm::plainText(params->get(name)), ",");
    }
    // The query is joined with &, so oauth_url must already contain a ? and a first parameter.
    auto request = PAQITransport::request(PAQIInterfaceFactory::factory()->oauth_url + "&" + query, "GET", 60);
    const std::string app = *appId;
    const std::string bind = *bindType;
    // The handler captures copies of the strings and blocks but not the service, so the reply is
    // still handled if the service has gone by then.
    PAQITransport::send(std::move(request), [app, bind, onCompletion, onError](base::Result<net::HttpResponse> reply) {
        if (!reply.ok()) {
            PAQILoginService::answer(onError,
                                     base::Dictionary::create({{"errno", std::to_string(reply.error().code())},
                                                               {"errmsg", reply.error().localizedDescription()}}));
            return;
        }
        auto body = PAQIJSONUtility::objectFromJSONData(reply.value().body);
        auto answer = body.dictionary();
        // A body that is not a JSON object offers no errno to pass on, so one is supplied here and
        // the caller still gets a dictionary.
        if (!answer) {
            PAQILoginService::answer(onError,
                                     base::Dictionary::create({{"errno", kNotJsonErrno}, {"errmsg", kUnknownText}}));
            return;
        }
        // The three values are stored together, and only when mkey is a string, so a new
        // application id is never paired with an old mkey. Otherwise the values already held stay.
        // The answer goes to onCompletion in both cases, so the caller has to look for mkey in it.
        if (const auto* mkey = answer->find("mkey"); mkey && mkey->string()) {
            auto params = PAQILoginParamManager::sharedInstance();
            params->setWxAppId(app);
            params->setWxBindType(bind);
            params->setMkey(*mkey->string());
        }
        PAQILoginService::answer(onCompletion, answer);
    });
}
