#pragma once

#include "peer/im/ImConversations.h"
#include "peer/im/ImCrypto.h"
#include "peer/im/ImService.h"

#include <cstdint>
#include <optional>
#include <string>

namespace peer {

class ImGroups;

// The answers of the IM commands, in protobuf's JSON form, from the
// request's JSON form and the session it arrived on.
class ImCommands {
public:
    struct SessionView {
        std::optional<ImCrypto::PacketKey>& key;
        std::string& uid;
        // The ticket the account went online with; "" for a visitor.
        std::string& ticket;
        bool& online;
    };
    struct Context {
        const ImService::Options& options;
        const ImCrypto& crypto;
        ImConversations& conversations;
        SessionView session;
        const std::string& requestJson;
        // What replaces ImConversations::kPictureToken in contents.
        std::string pictureBase;
        // Where a send puts the message it added to the log; may be null.
        std::optional<ImConversations::Message>* written = nullptr;
        // The groups and chat rooms; may be null.
        ImGroups* groups = nullptr;
        // Where a command puts what an official account writes back to
        // every reader, the asker included; may be null.
        std::optional<ImConversations::Message>* accountWrites = nullptr;
    };
    struct OnlineResult {
        // False when the session key does not unwrap: nothing can be
        // answered under it.
        bool accepted = false;
        std::string answer;
    };

    // 1001: the new session key replaces the old; a ticket must belong to a
    // signed-in account (error 1 otherwise), none is a visitor.
    static OnlineResult online(const Context& context);
    // The other commands; nothing for one the service does not serve.
    static std::optional<std::string> answer(uint32_t cmd, const Context& context);
    // The push notice (202006) of a new message of a group of `groupType`.
    static std::string pushJson(const ImConversations::Message& message, int32_t groupType, int64_t pushTime);
};

} // namespace peer
