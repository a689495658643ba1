// Device login of the open-API host: registration by device (with the
// forced form after a refusal) and login by the token a registration gave.
// These forms are unsigned; the device id must decipher under the shared
// device key and the package signature must be the product's.

#include "peer/Server.h"
#include "peer/passport/PassportCrypto.h"
#include "peer/passport/PassportRoutes.h"

#include "platform/base/Digest.h"
#include "platform/base/Random.h"

namespace peer {

namespace {

Response deviceError(int64_t code, std::string_view message, std::shared_ptr<base::Dictionary> extra = nullptr) {
    auto answer = extra ? extra : base::Dictionary::create();
    answer->set("error_code", code);
    answer->set("error_msg", std::string(message));
    return PassportRoutes::json(base::Value(answer));
}

} // namespace

void PassportRoutes::installDevice(Server& server, const std::shared_ptr<PassportService>& service) {
    // The device of a form, or nothing when its id does not decipher.
    auto deviceOf = [service](const NameValueList& form) -> std::optional<std::string> {
        return PassportCrypto::decryptDeviceId(value(form, "device_id").value_or(""), service->options_.deviceIdKey);
    };
    // A new account for a device and its token (lock held).
    auto registerDevice = [service](const std::string& device) {
        PassportAccount account;
        account.uid = newUidLocked(*service);
        account.displayname = "设备用户" + account.uid;
        service->accounts_[account.uid] = account;
        std::string token = "DEVICE-" + base::hexText(base::randomBytes(8));
        service->deviceTokens_[token] = device;
        service->deviceAccounts_[device] = account.uid;
        auto fields = loginFieldsLocked(*service, account, "4");
        fields->set("device_token", token);
        return json(base::Value(fields));
    };
    server.route("/tarnid/device/login", [service, deviceOf](const Request& request) {
        auto form = formOf(request);
        auto device = deviceOf(form);
        if (!device || value(form, "package_sign") != service->options_.packageSign)
            return deviceError(kBadParameter, "参数错误");
        std::lock_guard lock(service->mutex_);
        auto token = service->deviceTokens_.find(value(form, "device_token").value_or(""));
        if (token == service->deviceTokens_.end() || token->second != *device)
            return deviceError(kTokenInvalid, "device token失效");
        auto account = service->accounts_.find(service->deviceAccounts_[*device]);
        if (account == service->accounts_.end())
            return deviceError(kTokenInvalid, "device token失效");
        return json(base::Value(loginFieldsLocked(*service, account->second, "4")));
    });
    server.route("/tarnid/device/reg", [service, deviceOf, registerDevice](const Request& request) {
        auto form = formOf(request);
        auto device = deviceOf(form);
        if (!device || value(form, "package_sign") != service->options_.packageSign || !value(form, "device_info"))
            return deviceError(kBadParameter, "参数错误");
        std::lock_guard lock(service->mutex_);
        if (service->refuseRegistrations_)
            return deviceError(
                kRegistrationRefused, "设备已注册",
                base::Dictionary::create({{"force_reg_token", "FORCE-" + PassportCrypto::md5Hex(*device)}}));
        return registerDevice(*device);
    });
    server.route("/tarnid/device/forcereg", [service, deviceOf, registerDevice](const Request& request) {
        auto form = formOf(request);
        auto device = deviceOf(form);
        if (!device || value(form, "force_reg_token") != "FORCE-" + PassportCrypto::md5Hex(*device))
            return deviceError(kBadParameter, "参数错误");
        std::lock_guard lock(service->mutex_);
        return registerDevice(*device);
    });
}

} // namespace peer
