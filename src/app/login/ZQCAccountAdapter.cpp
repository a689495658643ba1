#include "app/login/ZQCAccountAdapter.h"

#include "app/account/CheckUnameData.h"
#include "app/account/LoginData.h"
#include "app/account/UnameData.h"
#include "app/request/ZQCServerAPI.h"

namespace {

bool adapterGiven(const std::optional<std::string>& text) {
    return text && !text->empty();
}

void adapterSetWhenGiven(base::Dictionary& params, const char* key, const std::optional<std::string>& text) {
    if (adapterGiven(text))
        params.set(key, *text);
}

} // namespace

std::shared_ptr<ZQCAccountAdapter> ZQCAccountAdapter::initWithDelegate(std::weak_ptr<AccountDelegate> delegate) {
    return std::shared_ptr<ZQCAccountAdapter>(new ZQCAccountAdapter(std::move(delegate)));
}

ZQCAccountAdapter::~ZQCAccountAdapter() {
    dropCall();
}

void ZQCAccountAdapter::dropCall() {
    // Releasing the call ends it without telling anyone.
    serverHandler_.reset();
}

bool ZQCAccountAdapter::send(const char* path, std::shared_ptr<base::Dictionary> params, Answer answer) {
    dropCall();
    serverHandler_ = ZQCServerAPI::create();
    std::weak_ptr<ZQCAccountAdapter> weak = base::weakFrom(*this);
    auto call = serverHandler_;
    return call->accessAPI(path, params, [weak, answer](MXPServerAPI& api) {
        if (auto self = weak.lock())
            self->onAnswer(answer, api);
    });
}

bool ZQCAccountAdapter::loginWithIsPhone(int64_t isPhone, const std::optional<std::string>& userName,
                                         const std::optional<std::string>& password,
                                         const std::optional<std::string>& vCodeStr,
                                         const std::optional<std::string>& verifyCode) {
    if (!adapterGiven(userName) || !adapterGiven(password))
        return false;
    auto params =
        base::Dictionary::create({{"un", *userName}, {"passwd", *password}, {"isphone", isPhone == 1 ? "1" : "0"}});
    adapterSetWhenGiven(*params, "vcode", vCodeStr);
    adapterSetWhenGiven(*params, "vcode_md5", verifyCode);
    return send("/c/s/login", params, Answer::kLogin);
}

bool ZQCAccountAdapter::loginWithNxuss(const std::optional<std::string>& text) {
    auto params = base::Dictionary::create();
    adapterSetWhenGiven(*params, "nxusstoken", text);
    return send("/c/s/login", params, Answer::kLogin);
}

bool ZQCAccountAdapter::getSms(const std::optional<std::string>& phoneNumber) {
    return send("/c/s/getsmscode", base::Dictionary::create({{"phonenum", phoneNumber.value_or("")}}), Answer::kSms);
}

bool ZQCAccountAdapter::regDataCheck(const std::optional<std::string>& phoneNumber,
                                     const std::optional<std::string>& userName,
                                     const std::optional<std::string>& password,
                                     const std::optional<std::string>& vCode,
                                     const std::optional<std::string>& vCodeMD5,
                                     const std::optional<std::string>& SMSCode) {
    if (!adapterGiven(phoneNumber) || !adapterGiven(userName) || !adapterGiven(password))
        return false;
    auto params = base::Dictionary::create({{"un", *userName}, {"passwd", *password}, {"phonenum", *phoneNumber}});
    adapterSetWhenGiven(*params, "smscode", SMSCode);
    adapterSetWhenGiven(*params, "vcode", vCode);
    adapterSetWhenGiven(*params, "vcode_md5", vCodeMD5);
    return send("/c/s/regreal", params, Answer::kRegister);
}

bool ZQCAccountAdapter::fillUname(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                                  const std::optional<std::string>&) {
    if (!adapterGiven(name))
        return false;
    // The form encoding of the call escapes the name; escaping it here as
    // well would hand the service the escapes as the name.
    return send("/c/s/filluname", base::Dictionary::create({{"un", *name}, {"NXUSS", nxuss.value_or("")}}),
                Answer::kFill);
}

bool ZQCAccountAdapter::checkUname(const std::optional<std::string>& name, const std::optional<std::string>& nxuss) {
    if (!adapterGiven(name))
        return false;
    return send("/c/s/detectuname", base::Dictionary::create({{"un", *name}, {"NXUSS", nxuss.value_or("")}}),
                Answer::kCheck);
}

void ZQCAccountAdapter::onAnswer(Answer answer, MXPServerAPI& call) {
    // The delegate may start the next request, which drops this call.
    auto keep = base::sharedFrom(call);
    auto delegate = delegate_.lock();
    // A refused call keeps the server's answer; a call that brought none
    // (network, unreadable reply) reports no record rather than an empty one.
    auto parsed = call.parsedData().dictionary();
    if (parsed && parsed->empty())
        parsed.reset();
    auto tellAccount = [&](const char* name, std::shared_ptr<base::Object> record) {
        if (delegate && delegate->answersAccountEvent())
            delegate->onAccountEvent(base::Notification(name, std::move(record), parsed));
    };
    auto tellCode = [&](const char* name, std::shared_ptr<base::Object> record,
                        std::shared_ptr<base::Dictionary> info) {
        if (delegate && delegate->answersVerifyCodeImgEvent())
            delegate->onVerifyCodeImgEvent(base::Notification(name, std::move(record), std::move(info)));
    };
    switch (answer) {
    case Answer::kLogin:
        tellAccount(kLoginSucceedName, parsed ? LoginData::initWithReply(*parsed) : nullptr);
        break;
    case Answer::kRegister:
        tellAccount(kRegistVerifiedName, parsed ? LoginData::initWithReply(*parsed) : nullptr);
        break;
    case Answer::kFill:
        tellAccount(kFillUnameSucceedName, parsed ? UnameData::initWithReply(*parsed) : nullptr);
        break;
    case Answer::kCheck:
        tellCode(kFillUnameSucceedName, parsed ? CheckUnameData::initWithReply(*parsed) : nullptr, nullptr);
        break;
    case Answer::kSms:
        tellCode(kRegistVerifiedName, nullptr, parsed);
        break;
    }
}
