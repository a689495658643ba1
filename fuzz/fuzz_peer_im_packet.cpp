// IM packets as the peer's IM service reads them from a client: the frame,
// the body deciphered under a fixed session key when its flag says so, the
// request message of the header's command and the answer made from it, and
// a forum command as the call its forum API route would answer.
#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "peer/im/ImCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImCrypto.h"
#include "peer/im/ImPacket.h"
#include "peer/im/ImService.h"

#include "platform/base/FileManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::shared_ptr<peer::ImCrypto> serviceKey() {
    auto pem =
        base::FileManager::readFile(peer::ForumApi::bundledFixtureFolder() + "/" + peer::ImService::kPrivateKeyFixture);
    return pem.ok() ? peer::ImCrypto::fromPrivateKeyPem(
                          std::string_view(reinterpret_cast<const char*>(pem.value().data()), pem.value().size()))
                    : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto crypto = serviceKey();
    static const auto key = peer::ImCrypto::packetKey("FuzzSessio", "zqtest01");
    static peer::ImConversations conversations;
    auto packet = peer::ImPacket::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!packet || !crypto || !key)
        return 0;
    std::string body = packet->body;
    if (packet->flags & peer::ImPacket::kEncrypted) {
        auto plain = peer::ImCrypto::decrypt(*key, body);
        if (!plain)
            return 0;
        body = std::move(*plain);
    }
    const std::string json = peer::ProtobufCommands::requestJson(packet->cmd, body).value_or("");
    peer::ImService::Options options;
    options.salt = "zqtest01";
    options.accountOfTicket = [](const std::string& ticket) -> std::optional<std::string> {
        return ticket.empty() ? std::nullopt : std::optional<std::string>("30001");
    };
    std::optional<peer::ImCrypto::PacketKey> sessionKey = key;
    std::string uid = "30001";
    std::string ticket = "ticket-30001";
    bool online = true;
    peer::ImCommands::Context context{options, *crypto,    conversations, {sessionKey, uid, ticket, online},
                                      json,    "http://p/"};
    // The call carries the command and decodes as its own request.
    if (auto call = peer::ProtobufCommands::sessionCall(packet->cmd, body, ticket)) {
        auto decoded = peer::ProtobufCommands::decode(*call);
        if (!decoded || decoded->cmd != packet->cmd || !call->fromLongConnection)
            std::abort();
    }
    if (packet->cmd == 1001) {
        (void)peer::ImCommands::online(context);
        return 0;
    }
    // Answers of sends grow the log: keep it from growing without end.
    if (packet->cmd != 202001 && packet->cmd != 205001)
        (void)peer::ImCommands::answer(packet->cmd, context);
    return 0;
}
