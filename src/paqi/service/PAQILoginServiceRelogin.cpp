// Silent relogin from the login action record the last real login left,
// the login by uid, RSA over a caller's text, and the forwards to the
// enhanced login manager.

#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQILogger.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/share/PAQILoginShareService.h"

namespace {

// Logs an account in again from a stored record and forwards other logins to the enhanced manager.
// The three uid methods share a path: readLoginActionInfoByUid fetches the record, hasAll checks
// it, reloginParams builds the form, and the form is posted. The order matters because
// reloginParams dereferences the record. The two relogins pass the answer through reloginModel and
// store the login in the share service before the caller hears; loginWithUid hands the answer back
// and stores nothing.
constexpr const char* kUidMissing = "uid不能为空";
constexpr const char* kInfoMissing = "信息不足，无法重登录";
constexpr const char* kReloginFailed = "重登录失败";
// This code and the next are set here, not by the service. reloginWithUidSuccess reports them
// before anything is posted, with the matching text as the error's domain.
constexpr int64_t kUidMissingCode = -1000;
constexpr int64_t kInfoMissingCode = -1001;

using PAQIDictionaryAddition::filled;

// Accepts a null record and answers false for it. A key whose string is absent or empty counts as
// missing.
bool hasAll(const std::shared_ptr<base::Dictionary>& info, std::initializer_list<const char*> keys) {
    if (!info)
        return false;
    for (const char* key : keys) {
        if (!filled(PAQIDictionaryAddition::stringForKey(*info, key)))
            return false;
    }
    return true;
}

// The login a relogin answer holds, with the host's application name; nothing
// unless it is complete.
std::optional<PAQITOLoginModel> reloginModel(const std::shared_ptr<base::Dictionary>& answer) {
    auto model = PAQITOLoginModel::initWithDictionary(answer);
    if (!model)
        return std::nullopt;
    auto appName = PAQIMainManager::sharedManager()->appName();
    // The host's name replaces the one from the answer before the validity check, so the check
    // sees the model as it will be stored. An absent or empty name leaves the answer's own.
    if (filled(appName))
        model->app = appName;
    if (!PAQILoginShareService::checkTOLoginModelIsValid(&*model))
        return std::nullopt;
    return model;
}

} // namespace

// actionInfo must not be null; callers make sure of that with hasAll. The password comes
// separately because the relogins read it from the record while loginWithUid gets it from its
// caller. It is put in the form as given, with no enciphering here.
std::shared_ptr<base::Dictionary> PAQILoginService::reloginParams(const std::shared_ptr<base::Dictionary>& actionInfo,
                                                                  const std::string& password) {
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("cuid", PAQIStringAdditions::md5Encrypt(PaqiUIDManager::sharedInstance()->readUIDValue()));
    params->set("UBI", PAQIDictionaryAddition::stringForKey(*actionInfo, "ubi"));
    params->set("username", PAQIDictionaryAddition::stringForKey(*actionInfo, "account"));
    params->set("password", password);
    params->set("appid", manager->appid());
    params->set("tpl", manager->tpl());
    params->set("crypttype", "11");
    params->set("isdpass", "0");
    params->set("login_type", "3");
    params->set("cert_id", "2");
    // An accounttype of "3" gives isphone "1"; another value, such as "1", gives "0".
    params->set("isphone", PAQIDictionaryAddition::stringForKey(*actionInfo, "accounttype") == "3" ? "1" : "0");
    params->set("sdk_version", "3");
    return params;
}

// False means nothing was posted and neither block will be called: the uid is empty, or the record
// lacks one of the four entries. After true, a failure is reported through `error`, which carries
// no reason. reloginWithUidSuccess is the variant that gives one.
bool PAQILoginService::reloginWithUid(const std::optional<std::string>& uid, VoidBlock onCompletion, VoidBlock error) {
    if (!filled(uid))
        return false;
    auto info = readLoginActionInfoByUid(uid);
    if (!hasAll(info, {"ubi", "account", "password", "accounttype"}))
        return false;
    // Lets both handlers report failure without testing whether the caller passed a block.
    auto fail = [error] {
        if (error)
            error();
    };
    // The password is dereferenced below without a test of its own, which holds only because
    // hasAll has just found it filled.
    postRequestWithURL(
        PAQIInterfaceFactory::factory()->reloginUrl,
        reloginParams(info, *PAQIDictionaryAddition::stringForKey(*info, "password")),
        [onCompletion, fail](std::shared_ptr<base::Dictionary> answer) {
            PAQILogger::writeLog("relogin answered");
            // An errno of 0 is not enough: reloginModel must also find a valid login. Otherwise
            // the current login stays as it was and `error` is called.
            auto model = errnoOf(answer) == 0 ? reloginModel(answer) : std::nullopt;
            if (!model) {
                fail();
                return;
            }
            PAQILoginShareService::sharedInstance()->updateCurrentLoginModel(*model);
            if (onCompletion)
                onCompletion();
        },
        [fail](std::shared_ptr<base::Dictionary>) {
            PAQILogger::writeLog("relogin failed");
            fail();
        });
    return true;
}

// Makes the same relogin but returns nothing, so refusals reach `failure` as well. The code tells
// them apart: -1000 for an empty uid, -1001 for an incomplete record, otherwise the errno of the
// answer.
void PAQILoginService::reloginWithUidSuccess(const std::optional<std::string>& uid, ModelBlock success,
                                             ErrorBlock failure) {
    auto fail = [failure](std::string domain, int64_t code) {
        if (failure)
            failure(base::Error(std::move(domain), code));
    };
    if (!filled(uid)) {
        fail(kUidMissing, kUidMissingCode);
        return;
    }
    auto info = readLoginActionInfoByUid(uid);
    if (!hasAll(info, {"ubi", "account", "password", "accounttype"})) {
        fail(kInfoMissing, kInfoMissingCode);
        return;
    }
    postRequestWithURL(
        PAQIInterfaceFactory::factory()->reloginUrl,
        reloginParams(info, *PAQIDictionaryAddition::stringForKey(*info, "password")),
        [success, fail](std::shared_ptr<base::Dictionary> answer) {
            int64_t code = errnoOf(answer);
            if (code != 0) {
                fail(kReloginFailed, code);
                return;
            }
            auto model = reloginModel(answer);
            // The errno is 0 at this point and would look like success inside an error, so
            // kNotJsonErrno is reported instead.
            if (!model) {
                fail(kReloginFailed, kNotJsonErrno);
                return;
            }
            // Stored first, so the current login is already updated when `success` runs.
            PAQILoginShareService::sharedInstance()->updateCurrentLoginModel(*model);
            // The share service takes a PAQITOLoginModel while the caller's block takes a
            // PAQILoginModel; the dictionary carries the entries from one to the other.
            if (success)
                success(*PAQILoginModel::initWithDictionary(model->toDictionary()));
        },
        [fail](std::shared_ptr<base::Dictionary> answer) { fail(kReloginFailed, errnoOf(answer)); });
}

// The password entry is not required of the record, because encryptedPass takes its place in the
// form. The caller must supply it already enciphered.
bool PAQILoginService::loginWithUid(const std::optional<std::string>& uid,
                                    const std::optional<std::string>& encryptedPass, AnswerBlock onCompletion,
                                    AnswerBlock onError) {
    if (!filled(uid) || !filled(encryptedPass))
        return false;
    auto info = readLoginActionInfoByUid(uid);
    if (!hasAll(info, {"ubi", "account", "accounttype"}))
        return false;
    postRequestWithURL(
        PAQIInterfaceFactory::factory()->reloginUrl, reloginParams(info, *encryptedPass),
        [onCompletion, onError](std::shared_ptr<base::Dictionary> answer) {
            // The answer reaches the caller whole in both cases, and no model is built from it, so
            // an errno of 0 is all that onCompletion vouches for.
            PAQILoginService::answer(errnoOf(answer) == 0 ? onCompletion : onError, answer);
        },
        onError);
    return true;
}

// Needs the certificate, so the work runs from certFilterOnCompletion. True says only that the
// text was not empty; the cipher or an error follows through the blocks.
bool PAQILoginService::nxRSAEncrypt(const std::optional<std::string>& text, AnswerBlock onCompletion,
                                    AnswerBlock onError) {
    if (!filled(text))
        return false;
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    certFilterOnCompletion([weak, text, onCompletion, onError] {
        auto self = weak.lock();
        if (!self)
            return;
        auto cipher = PAQIEncryptionHelper::sharedInstance()->encryptString(text, self->certPath());
        // An empty cipher counts as a failure too, so a "result" passed to onCompletion is never
        // empty.
        if (!cipher || cipher->empty()) {
            PAQILoginService::answer(onError,
                                     base::Dictionary::create({{"errno", "-702"}, {"errmsg", "服务异常，请重试"}}));
            return;
        }
        PAQILoginService::answer(onCompletion, base::Dictionary::create({{"result", *cipher}}));
    });
    return true;
}

// The uid methods above give what this returns straight to hasAll, which copes with null.
std::shared_ptr<base::Dictionary> PAQILoginService::readLoginActionInfoByUid(const std::optional<std::string>& uid) {
    return PAQILoginShareService::sharedInstance()->readLoginActionInfoByUid(uid);
}

bool PAQILoginService::saveLoginActionInfo(const std::shared_ptr<base::Dictionary>& info) {
    return PAQILoginShareService::sharedInstance()->saveLoginActionInfo(info);
}

// From here on, the methods only pass their arguments and blocks to the shared PAQILoginManager.
// Neither the login records nor the certificate of this service takes part.
void PAQILoginService::reloginWithUsername(const std::string& username, const std::string& password, ModelBlock success,
                                           ErrorBlock failure) {
    PAQILoginManager::sharedManager()->reloginWithUsername(username, password, std::move(success), std::move(failure));
}

void PAQILoginService::getDpassWithMobile(const std::string& mobile, AnswerBlock success, ErrorBlock failure) {
    PAQILoginManager::sharedManager()->getDpassWithMobile(mobile, std::move(success), std::move(failure));
}

void PAQILoginService::loginWithMobile(const std::string& mobile, const std::string& dpass, ModelBlock success,
                                       ErrorBlock failure) {
    PAQILoginManager::sharedManager()->loginWithMobile(mobile, dpass, std::move(success), std::move(failure));
}

// Returns its text directly, unlike the neighbouring forwards, which report through blocks.
std::string PAQILoginService::getUpwardSMSContentForRegister() {
    return PAQILoginManager::sharedManager()->getUpwardSMSContentForRegister();
}

void PAQILoginService::registerBySendSMS(const std::string& sms, double timeout, ModelBlock success,
                                         ErrorBlock failure) {
    PAQILoginManager::sharedManager()->registerBySendSMS(sms, timeout, std::move(success), std::move(failure));
}
