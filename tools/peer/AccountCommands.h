#pragma once

#include <memory>
#include <optional>
#include <string>

namespace peer {

class Server;
struct AccountState;

// The forum API's account calls as the service answers them, each signed:
// the anti-forgery token ("/c/s/zqs"), logout ("/c/s/logout"), the login by
// pass token or by name and password ("/c/s/login"), the SMS code
// ("/c/s/getsmscode"), registration ("/c/s/regreal") and the user id for the
// video kit ("/c/s/uidTransform"). A ticket is accepted unless its session
// ended (a logout, or a test said so): then the calls answer error number 1
// (the start-up login check 1990006) until the passport's re-login hands out
// a new one. A ticket can also be made to answer 320022 (log in again).
class AccountCommands {
public:
    static constexpr const char* kMissingParamCode = "110001";
    static constexpr const char* kTicketRejectedCode = "1";
    static constexpr const char* kLoginRequiredCode = "320022";
    static constexpr const char* kTicketExpiredCode = "1990006";
    static constexpr const char* kWrongPasswordCode = "4";
    static constexpr const char* kBadPhoneCode = "230019";
    static constexpr const char* kBadSmsCode = "230020";
    static constexpr const char* kNameTakenCode = "36";
    // The sample accounts: a complete user (name and password), the code the
    // SMS service sends, and the numbers a registration may use.
    static constexpr const char* kSampleUid = "30001";
    static constexpr const char* kSampleName = "摄影爱好者";
    static constexpr const char* kSamplePassword = "secret";
    static constexpr const char* kSmsCode = "246810";

    static std::shared_ptr<AccountCommands> install(Server& server, std::string signSuffix);

    // The account of a ticket a login here handed out, while its session
    // lasts.
    std::optional<std::string> accountOfTicket(const std::string& ticket) const;
    // The session of `ticket` ended: error number 1 from now on.
    void rejectTicket(const std::string& ticket);
    // `ticket` is answered with 320022.
    void requireLogin(const std::string& ticket);
    // The token "/c/s/zqs" gives for a ticket.
    static std::string zqsOfTicket(const std::string& ticket);

private:
    std::shared_ptr<AccountState> state_;
};

} // namespace peer
