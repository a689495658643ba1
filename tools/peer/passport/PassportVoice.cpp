// Voiceprint login: the voice id of an account (its uid enciphered under the
// voiceprint key), sign-up, login with the enciphered id, and the luck
// number.

#include "peer/Server.h"
#include "peer/passport/PassportCrypto.h"
#include "peer/passport/PassportRoutes.h"

#include "platform/base/StringNumbers.h"

namespace peer {

// Serves four signed voiceprint calls from the sandbox's account tables. Each handler shares
// ownership of the service, refuses a bad signature first, then holds the mutex until its answer
// is built, because the maps and the helpers ending in Locked are used under it. The first call
// hands out an account's uid enciphered under the voice key, and the login call deciphers that id
// to find the account again. The luck number goes the same round: the last call deciphers and
// stores it, and the first returns it enciphered.
void PassportRoutes::installVoice(Server& server, const std::shared_ptr<PassportService>& service) {
    server.route("/v2/paqi/getvoiceid", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        std::lock_guard lock(service->mutex_);
        std::optional<PassportAccount> account;
        // An nxuss in the form decides alone: when its ticket matches no account, the username is
        // not tried.
        if (auto nxuss = value(form, "nxuss"))
            account = accountByTicketLocked(*service, *nxuss);
        else if (auto name = value(form, "username")) {
            // There is no break, so when several accounts match, the last in key order wins. Keys
            // compare as text: if uids 10 and 9 shared a mobile number, 9 would be kept.
            for (const auto& [uid, entry] : service->accounts_) {
                if (entry.uname == *name || entry.mobile == *name)
                    account = entry;
            }
        }
        if (!account)
            return refusal(kNoSuchUser, "用户名不存在");
        const std::string& key = service->options_.voiceKey;
        // Indexing luckNumbers_ adds a zero entry for an account that has none, so the text
        // enciphered is then "0". That makes this read a possible write, which needs the lock.
        return json(base::Value(base::Dictionary::create(
            {{"errno", 0},
             {"id", PassportCrypto::encryptAnswer(account->uid, key)},
             {"password", PassportCrypto::encryptAnswer(std::to_string(service->luckNumbers_[account->uid]), key)},
             {"displayname", account->displayname},
             {"authsid", "AUTHSID-" + account->uid},
             {"token", "VOICE-" + account->uid},
             {"voice", 1},
             {"needverify", 0}})));
    });
    server.route("/v2/paqi/regvoice", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        std::lock_guard lock(service->mutex_);
        std::optional<PassportAccount> account;
        if (value(form, "newuser") == "1") {
            PassportAccount created;
            created.uid = newUidLocked(*service);
            created.displayname = "声纹用户" + created.uid;
            service->accounts_[created.uid] = created;
            account = created;
        } else {
            account = accountByTicketLocked(*service, value(form, "nxuss").value_or(""));
        }
        if (!account || !value(form, "voicemd5"))
            return refusal(kBadParameter, "参数错误");
        auto fields = loginFieldsLocked(*service, *account, "5");
        fields->set("errno", 0);
        return json(base::Value(fields));
    });
    server.route("/v2/paqi/voicelogin", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        std::lock_guard lock(service->mutex_);
        auto clear = PassportCrypto::decryptAnswer(value(form, "id").value_or(""), service->options_.voiceKey);
        // The clear text passes through a 64-bit number and back, so the lookup key is plain
        // decimal text. An id that does not decipher gives an empty key.
        std::string uid = clear ? std::to_string(base::longLongValue(*clear)) : std::string();
        auto account = service->accounts_.find(uid);
        if (account == service->accounts_.end() || !value(form, "voicemd5"))
            return refusal(kNoSuchUser, "用户名不存在");
        auto fields = loginFieldsLocked(*service, account->second, "5");
        fields->set("errno", 0);
        return json(base::Value(fields));
    });
    server.route("/v2/paqi/updatevoicepassword", [service](const Request& request) {
        auto form = formOf(request);
        if (auto refused = checkSignature(*service, form))
            return *refused;
        std::lock_guard lock(service->mutex_);
        auto account = accountByTicketLocked(*service, value(form, "nxuss").value_or(""));
        auto clear = PassportCrypto::decryptAnswer(value(form, "password").value_or(""), service->options_.voiceKey);
        if (!account || !clear)
            return refusal(kBadParameter, "参数错误");
        service->luckNumbers_[account->uid] = base::longLongValue(*clear);
        return json(base::Value(base::Dictionary::create({{"errno", 0}})));
    });
}

} // namespace peer
