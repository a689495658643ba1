#pragma once

// The peer's IM service with its test key pair and salt.
#include "peer/ForumApi.h"
#include "peer/Server.h"
#include "peer/im/ImService.h"

#include "platform/base/FileManager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>

namespace imtest {

// The salt the peer uses, as the client's "imKeySalt" setting holds it.
inline constexpr const char* kPeerSaltHex = "7a71746573743031";

inline std::string peerFixturePath(const char* name) {
    return peer::ForumApi::bundledFixtureFolder() + "/" + name;
}

// `accountOfTicket` names the signed-in account of a ticket; without it
// every ticket is refused.
inline std::shared_ptr<peer::ImService>
installPeerIm(peer::Server& server, uint32_t firstSequence = 1, std::string signSuffix = {},
              std::function<std::optional<std::string>(const std::string&)> accountOfTicket = {}) {
    peer::ImService::Options options;
    auto key = base::FileManager::readFile(peerFixturePath(peer::ImService::kPrivateKeyFixture));
    if (!key.ok())
        return nullptr;
    options.privateKeyPem = std::string(key.value().begin(), key.value().end());
    options.salt = "zqtest01";
    options.firstSequence = firstSequence;
    options.signSuffix = std::move(signSuffix);
    options.accountOfTicket = std::move(accountOfTicket);
    return peer::ImService::install(server, options);
}

} // namespace imtest
