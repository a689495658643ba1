// Voiceprint login and the login-record sync. The voice answers encipher
// the account's ids under the voiceprint key, which each call passes to the
// cipher itself: the process key that other logins wait on stays as it is.

#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/device/PAQIDeviceInfoHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Clock.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"
#include "platform/base/UserDefaults.h"

#include <cmath>

namespace {

// Domain text and code the newer generation reports when the ticket or the name is missing. The
// older generation returns false in the same place and uses neither pair.
constexpr const char* kTicketEmpty = "nxuss为空";
constexpr int64_t kTicketEmptyCode = 160102;
constexpr const char* kNameEmpty = "用户名为空";
constexpr int64_t kNameEmptyCode = 130005;

using PAQIDictionaryAddition::filled;

// Wraps the three parts into a base::Error and hands it on. A caller that passed no block is
// skipped here, so the methods below need no check of their own. Without a fourth argument the
// error carries no userInfo, which is the case when the input was refused before a request was
// made.
void fail(const PAQILoginService::ErrorBlock& failure, std::string domain, int64_t code,
          std::shared_ptr<base::Dictionary> userInfo = nullptr) {
    if (failure)
        failure(base::Error(std::move(domain), code, std::move(userInfo)));
}

// Asks for the key on each use and keeps no copy, so an answer is deciphered with whatever
// getVoiceAESKey() returns when it arrives, not when its request was sent.
std::string voiceKey() {
    return PAQILoginService::getVoiceAESKey().value_or("");
}

// A field that is absent gives nothing, and each caller settles what that means: withDecipheredUid
// passes the empty optional on, voiceInfoOfAnswer puts an empty text in its place.
std::optional<std::string> decryptVoiceField(const base::Dictionary& answer, const char* key) {
    auto text = PAQIDictionaryAddition::stringForKey(answer, key);
    if (!text)
        return std::nullopt;
    return PAQIEncryptionHelper::sharedInstance()->AES128Decrypt(*text, voiceKey());
}

// A URL that does not parse gives an empty path, so the parameters are still built and the request
// still goes out.
std::string pathOf(const std::string& url) {
    auto parsed = base::Url::parse(url);
    return parsed ? parsed->path() : std::string();
}

// The older generation's voice id answer: a copy whose "uid" is the
// deciphered "id" as it comes out.
PAQILoginService::AnswerBlock withDecipheredUid(PAQILoginService::AnswerBlock onCompletion) {
    return [onCompletion](std::shared_ptr<base::Dictionary> answer) {
        // The deciphered value goes into a copy, which leaves the service's dictionary as it came.
        // The copy keeps the enciphered "id" beside the new "uid", so the caller gets both forms.
        auto copy = answer->copy();
        copy->set("uid", decryptVoiceField(*answer, "id"));
        PAQILoginService::answer(onCompletion, copy);
    };
}

// The error a sender's map stands for in the newer generation.
PAQILoginService::AnswerBlock mapToError(PAQILoginService::ErrorBlock failure) {
    return [failure](std::shared_ptr<base::Dictionary> answer) {
        // The whole map travels as userInfo, so a caller can still read the service's own fields
        // although the domain is left empty.
        fail(failure, "", PAQILoginService::errnoOf(answer), answer);
    };
}

} // namespace

// Builds the parameters the voice requests share; each method adds its own afterwards. The "di"
// value is generated for the path of `url`, so pass the same URL the request is then posted to.
// With withCuid false, newerCuid has no effect, as in loginWithVoiceHashSuccess.
std::shared_ptr<base::Dictionary> PAQILoginService::voiceParams(const std::string& url, bool withCuid, bool newerCuid) {
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("appid", manager->appid());
    params->set("tpl", manager->tpl());
    params->set("di", PAQIDeviceInfoHelper::generateSystemInfoWithInterface(pathOf(url)).value_or(""));
    if (withCuid) {
        std::optional<std::string> cuid;
        // The newer generation prefers the identifier kept in the shared keychain. PAQIUDID()
        // gives nothing when that identifier can be neither read nor stored, and then the digest
        // below stands in, so a request that asks for a "cuid" gets one either way.
        if (newerCuid)
            cuid = PAQILoginShareService::sharedInstance()->PAQIUDID();
        if (!cuid)
            cuid = PAQIStringAdditions::md5Encrypt(PaqiUIDManager::sharedInstance()->readUIDValue());
        params->set("cuid", *cuid);
    }
    return params;
}

// Sends a finished voice login down one of two paths by the share strategy: kShareDisabled takes
// the unshared one, every other strategy the ordinary login.
void PAQILoginService::announceVoiceLogin(const PAQILoginModel& model) {
    if (PAQILoginParamManager::sharedInstance()->shareStrategy() != PAQILoginParamManager::kShareDisabled)
        loginWithLoginModel(model);
    else
        unsharedLoginWithLoginModel(model);
}

// Makes the success block for the older sign-up and login. The request may outlive the service, so
// the block holds it weakly and locks it when the answer comes.
PAQILoginService::AnswerBlock PAQILoginService::voiceLoginAnswer(AnswerBlock onCompletion, AnswerBlock onError) {
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    return [weak, onCompletion, onError](std::shared_ptr<base::Dictionary> answer) {
        auto self = weak.lock();
        auto model = PAQILoginModel::initWithDictionary(answer);
        // An answer that arrived is not yet a login: it must parse into a model and the model must
        // be complete. A service that is gone by now also ends in onError, even for a complete
        // login, because nobody is left to record it.
        if (!self || !model || !model->isComplete()) {
            PAQILoginService::answer(onError, answer);
            return;
        }
        // The login is announced before the caller hears of it, so onCompletion runs after the
        // login call has returned.
        self->announceVoiceLogin(*model);
        PAQILoginService::answer(onCompletion, answer);
    };
}

// Makes the success block for the newer voice id requests. It captures just the two caller's
// blocks, so it still answers when the service has been released meanwhile.
PAQILoginService::AnswerBlock PAQILoginService::voiceInfoAnswer(VoiceInfoBlock success, ErrorBlock failure) {
    return [success, failure](std::shared_ptr<base::Dictionary> answer) {
        // The service can refuse inside an answer that was delivered normally. A nonzero errno
        // therefore goes to failure here, before any field is deciphered.
        if (int64_t code = errnoOf(answer); code != 0) {
            fail(failure, "", code, answer);
            return;
        }
        if (success)
            success(voiceInfoOfAnswer(answer));
    };
}

// Turns the answer into the newer generation's info object. The fields are read from the original
// and written to a copy, and "id" and "password" stay enciphered in both.
PAQIVoiceInfo PAQILoginService::voiceInfoOfAnswer(const std::shared_ptr<base::Dictionary>& answer) {
    auto copy = answer->copy();
    auto id = decryptVoiceField(*answer, "id");
    // The deciphered id passes through trim4Uid here, while withDecipheredUid hands it out
    // untrimmed. The two generations can thus give different uids for the same answer.
    copy->set("uid", trim4Uid(id.value_or("")));
    // The luck number travels as enciphered decimal text under "password", the reverse of
    // updateVoiceLuckNumber: 1234 is sent as the cipher of "1234", deciphered here to "1234" and
    // read back as the number 1234.
    auto password = decryptVoiceField(*answer, "password");
    copy->set("lucknumber", base::longLongValue(password.value_or("")));
    return PAQIVoiceInfo::initWithDictionary(*copy);
}

// The older generation.

bool PAQILoginService::getVoiceUidWithUserName(const std::optional<std::string>& username, bool isPhone, bool isMerge,
                                               AnswerBlock onCompletion, AnswerBlock onError) {
    // False means that nothing was sent and neither block will run, so the caller has to handle
    // that case itself. The other older methods that check their input keep the same rule.
    if (!filled(username))
        return false;
    const std::string url = PAQIInterfaceFactory::factory()->getVoiceIdUrl;
    auto params = voiceParams(url, true, false);
    params->set("username", *username);
    // A flag that is false is left out, not sent as "0". Both flags may go out together.
    if (isPhone)
        params->set("isphone", "1");
    if (isMerge)
        params->set("merge", "1");
    postRequestWithURL(url, params, withDecipheredUid(onCompletion), onError);
    return true;
}

// Asks the same interface as the name lookup, but the ticket names the account, and the answer is
// also kept in the user defaults.
bool PAQILoginService::getVoiceUidWithNxuss(const std::optional<std::string>& nxuss, AnswerBlock onCompletion,
                                            AnswerBlock onError) {
    if (!filled(nxuss))
        return false;
    const std::string url = PAQIInterfaceFactory::factory()->getVoiceIdUrl;
    auto params = voiceParams(url, true, false);
    params->set("nxuss", *nxuss);
    postRequestWithURL(
        url, params,
        [completion = withDecipheredUid(onCompletion)](std::shared_ptr<base::Dictionary> answer) {
            // The values are stored and synchronized before the caller's block runs, so that block
            // can already read them. The "id" is kept as the service sent it, still enciphered;
            // loginWithVoiceHash expects an id in that form, since it enciphers nothing itself.
            auto& defaults = base::UserDefaults::standard();
            (void)defaults.setObject("paqi_voice_displayname", answer->get("displayname"));
            (void)defaults.setObject("voice_sign_up_new_user", false);
            (void)defaults.setObject("paqi_voice_uid", answer->get("uid"));
            (void)defaults.setObject("paqi_voice_encrypted_uid", answer->get("id"));
            (void)defaults.setObject("paqi_voice_authsid", answer->get("authsid"));
            defaults.synchronize();
            completion(answer);
        },
        onError);
    return true;
}

// Rebuilds the login record from a ticket: the user info supplies the ids and names, the caller
// supplies the ticket, ptoken and app. The result of getUserInfo is returned, so a request it
// declines also reads as false.
bool PAQILoginService::syncLoginModelWithNxuss(const std::optional<std::string>& nxuss,
                                               const std::optional<std::string>& ptoken,
                                               const std::optional<std::string>& app, AnswerBlock onCompletion,
                                               AnswerBlock onError) {
    // The ticket must have text, while ptoken and app need only be present; an empty one passes.
    if (!filled(nxuss) || !ptoken || !app)
        return false;
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    return getUserInfo(
        nxuss,
        [weak, nxuss, ptoken, app, onCompletion](std::shared_ptr<base::Dictionary> answer) {
            // When the service is gone nothing can be recorded, and the method ends without
            // calling either block.
            auto self = weak.lock();
            if (!self)
                return;
            PAQILoginModel model;
            model.uid = PAQIDictionaryAddition::stringForKey(*answer, "userid");
            model.uname = PAQIDictionaryAddition::stringForKey(*answer, "username");
            model.displayname = PAQIDictionaryAddition::stringForKey(*answer, "displayname");
            model.nxuss = nxuss;
            model.ptoken = ptoken;
            model.app = app;
            // Takes the unshared path whatever the share strategy is, unlike announceVoiceLogin.
            // The caller then receives the model as a dictionary, not the service's answer.
            self->unsharedLoginWithLoginModel(model);
            PAQILoginService::answer(onCompletion, model.toDictionary());
        },
        onError);
}

bool PAQILoginService::signUpWithVoiceHash(const std::optional<std::string>& voiceHash,
                                           const std::optional<std::string>& authsid,
                                           const std::optional<std::string>& nxuss, bool isNewUser,
                                           AnswerBlock onCompletion, AnswerBlock onError) {
    // Someone who already has an account must prove it with a ticket; a new user has none yet.
    // With isNewUser true and no nxuss the request goes out with "newuser" as "1"; with isNewUser
    // false it stops here.
    if (!isNewUser && !filled(nxuss))
        return false;
    const std::string url = PAQIInterfaceFactory::factory()->voiceSignUpUrl;
    auto params = voiceParams(url, true, false);
    params->set("voicemd5", voiceHash);
    params->set("authsid", authsid);
    params->set("nxuss", nxuss);
    if (isNewUser)
        params->set("newuser", "1");
    postRequestWithURL(url, params, voiceLoginAnswer(onCompletion, onError), onError);
    return true;
}

// Logs in with the voice hash and the enciphered id, without a "cuid". The arguments are not
// checked, so the result is true each time and a refusal comes through onError.
bool PAQILoginService::loginWithVoiceHash(const std::optional<std::string>& voiceHash,
                                          const std::optional<std::string>& encryptedId, AnswerBlock onCompletion,
                                          AnswerBlock onError) {
    const std::string url = PAQIInterfaceFactory::factory()->voiceLoginUrl;
    auto params = voiceParams(url, false, false);
    params->set("voicemd5", voiceHash);
    params->set("id", encryptedId);
    postRequestWithURL(url, params, voiceLoginAnswer(onCompletion, onError), onError);
    return true;
}

// The newer generation.

void PAQILoginService::getVoiceUidWithNxussSuccess(const std::optional<std::string>& nxuss, VoiceInfoBlock success,
                                                   ErrorBlock failure) {
    // The newer methods return nothing, so a missing argument is reported through failure, and
    // that happens before the method returns.
    if (!filled(nxuss)) {
        fail(failure, kTicketEmpty, kTicketEmptyCode);
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->getVoiceIdUrl;
    auto params = voiceParams(url, true, true);
    params->set("nxuss", *nxuss);
    // Errors come in two ways, an errno inside a delivered answer and a map from the sender. Each
    // of these two blocks turns its kind into a base::Error, so the caller sees a single form.
    postRequestWithURL(url, params, voiceInfoAnswer(success, failure), mapToError(failure));
}

void PAQILoginService::getVoiceUidWithUserNameSuccess(const std::optional<std::string>& username, bool isPhone,
                                                      bool isMerge, VoiceInfoBlock success, ErrorBlock failure) {
    if (!filled(username)) {
        fail(failure, kNameEmpty, kNameEmptyCode);
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->getVoiceIdUrl;
    auto params = voiceParams(url, true, true);
    params->set("username", *username);
    // As in the older generation, a false flag is left out of the request.
    if (isPhone)
        params->set("isphone", "1");
    if (isMerge)
        params->set("merge", "1");
    postRequestWithURL(url, params, voiceInfoAnswer(success, failure), mapToError(failure));
}

void PAQILoginService::getVoiceUidWithUserNameAccountType(const std::optional<std::string>& username,
                                                          int64_t accountType, VoiceInfoBlock success,
                                                          ErrorBlock failure) {
    if (!filled(username)) {
        fail(failure, kNameEmpty, kNameEmptyCode);
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->getVoiceIdUrl;
    auto params = voiceParams(url, true, true);
    params->set("username", *username);
    // Three account types choose the flags: 2 sends "isphone" as "0", 1 sends it as "1", 0 sends
    // "merge" as "1". Any other value sends neither and leaves the choice to the service. Type 2
    // differs from isPhone false in the method above, which sends no "isphone" at all.
    if (accountType == 2)
        params->set("isphone", "0");
    else if (accountType == 1)
        params->set("isphone", "1");
    else if (accountType == 0)
        params->set("merge", "1");
    postRequestWithURL(url, params, voiceInfoAnswer(success, failure), mapToError(failure));
}

// Hands the new login to the caller and does not announce it. The service is not captured, so
// recording the model is left to whoever gets it.
void PAQILoginService::signUpWithVoiceHashSuccess(const std::optional<std::string>& voiceHash,
                                                  const std::optional<std::string>& authsid,
                                                  const std::optional<std::string>& nxuss, bool isNewUser,
                                                  ModelBlock success, ErrorBlock failure) {
    if (!isNewUser && !filled(nxuss)) {
        fail(failure, kTicketEmpty, kTicketEmptyCode);
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->voiceSignUpUrl;
    auto params = voiceParams(url, true, true);
    params->set("voicemd5", voiceHash);
    params->set("authsid", authsid);
    params->set("nxuss", nxuss);
    if (isNewUser)
        params->set("newuser", "1");
    postRequestWithURL(
        url, params,
        [success, failure](std::shared_ptr<base::Dictionary> answer) {
            auto model = PAQILoginModel::initWithDictionary(answer);
            // An answer that gives no complete login is reported with the unknown-error text and
            // code, and goes along as userInfo so its own fields are not lost.
            if (!model || !model->isComplete()) {
                fail(failure, kUnknownText, kNotJsonErrno, answer);
                return;
            }
            if (success)
                success(*model);
        },
        mapToError(failure));
}

// Unlike the sign-up above, this login is also announced through announceVoiceLogin, which is why
// the block needs the service.
void PAQILoginService::loginWithVoiceHashSuccess(const std::optional<std::string>& voiceHash,
                                                 const std::optional<std::string>& encryptedId, ModelBlock success,
                                                 ErrorBlock failure) {
    const std::string url = PAQIInterfaceFactory::factory()->voiceLoginUrl;
    auto params = voiceParams(url, false, true);
    params->set("voicemd5", voiceHash);
    params->set("id", encryptedId);
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    postRequestWithURL(
        url, params,
        [weak, success, failure](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            auto model = PAQILoginModel::initWithDictionary(answer);
            // A released service counts as a failure even when the login is complete, because it
            // could no longer be announced.
            if (!self || !model || !model->isComplete()) {
                fail(failure, kUnknownText, kNotJsonErrno, answer);
                return;
            }
            self->announceVoiceLogin(*model);
            if (success)
                success(*model);
        },
        mapToError(failure));
}

void PAQILoginService::updateVoiceLuckNumber(int64_t luckNumber, const std::optional<std::string>& nxuss,
                                             VoidBlock success, ErrorBlock failure) {
    if (!filled(nxuss)) {
        fail(failure, kTicketEmpty, kTicketEmptyCode);
        return;
    }
    const std::string url = PAQIInterfaceFactory::factory()->updateVoiceLuckNumberUrl;
    auto params = voiceParams(url, true, true);
    params->set("nxuss", *nxuss);
    // Whole seconds, rounded down and sent as decimal text: 1000.9 becomes "1000".
    params->set("time", std::to_string(static_cast<int64_t>(std::floor(base::Clock::current().unixTime()))));
    // The number is enciphered as its decimal text. voiceInfoOfAnswer reads the same form back, so
    // the two must change together.
    params->set("password",
                PAQIEncryptionHelper::sharedInstance()->AES128Encrypt(std::to_string(luckNumber), voiceKey()));
    postRequestWithURL(
        url, params,
        [success, failure](std::shared_ptr<base::Dictionary> answer) {
            // A refusal inside a delivered answer is reported with an empty domain.
            if (int64_t code = errnoOf(answer); code != 0) {
                fail(failure, "", code, answer);
                return;
            }
            if (success)
                success();
        },
        [failure](std::shared_ptr<base::Dictionary> answer) {
            // Here the service's "errmsg" becomes the error's domain, where mapToError would leave
            // it empty; a missing text gives an empty domain.
            fail(failure, PAQIDictionaryAddition::stringForKey(answer, "errmsg").value_or(""), errnoOf(answer), answer);
        });
}
