#pragma once

#include "paqi/model/PAQILoginModel.h"

#include "peer/Server.h"
#include "peer/passport/PassportService.h"

#include "platform/net/HttpClient.h"
#include "platform/services/Keychain.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zqtest {

// The sandbox passport on a test's peer, and the passport library pointed at
// it with test keys (none is a real one). Made after the peer started; drops
// the library's state on both ends.
class AppPassport {
public:
    AppPassport(peer::Server& server, const std::filesystem::path& keychainFolder);
    ~AppPassport();
    AppPassport(const AppPassport&) = delete;
    AppPassport& operator=(const AppPassport&) = delete;

    peer::PassportService& service() { return *passport_; }
    // An account the passport knows, logged in: a fresh ticket.
    PAQILoginModel loggedIn(const std::string& uid, const std::string& uname = "");

private:
    std::shared_ptr<peer::PassportService> passport_;
    std::shared_ptr<net::HttpClient> client_;
    std::shared_ptr<services::Keychain> keychain_;
};

} // namespace zqtest
