#pragma once

#include "peer/im/ImConversations.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

class ImGroups;
class Server;
class WebSocketConnection;
struct ImServiceState;

// The IM service on the server's WebSocket path, as the real one checks it:
// the handshake reply names the first sequence number ("Seq-Id"); every
// message is one packet (ImPacket); the online request (1001) comes in the
// clear with the session key wrapped under the service's RSA key and a
// ticket of a signed-in account (or none, for a visitor); from then on
// packets are encrypted both ways, answers echo the request's sequence and
// larger ones are gzip-compressed. Commands before a session key or under
// another key are answered with 110004 in the clear, and before a
// successful 1001 with 110004 under its key. Serves the conversations of ImConversations and the forum groups
// of ImGroups (their members only): pushes (202006) when a sample user writes
// and pulls (202003) from the message log. A forum command it does not serve
// itself goes to the forum API's route for it (ProtobufCommands::sessionCall)
// on the session's account, the reply bytes those give over HTTP going back
// over the socket; one no route answers with a reply goes unanswered. Tests
// script errors, delays, silence and closes.
class ImService {
public:
    static constexpr int32_t kSessionExpiredCode = 110004;
    static constexpr int32_t kTicketRefusedCode = 1;
    static constexpr int32_t kBadKeyCode = 110003;
    static constexpr int32_t kBadRequestCode = 110001;
    static constexpr const char* kIpInfoPath = "/c/s/getipinfo";
    // A form post ("groupId", "text", optional "userId" and "toUid") makes a
    // sample user write, as a test or a person at the sandbox asks.
    static constexpr const char* kWritePath = "/peer/im/write";
    // The sandbox's own control: the sample account's group news arrive
    // (deliverGroupNews).
    static constexpr const char* kGroupNewsPath = "/peer/im/group-news";
    // The test key pair in the fixture folder (made with the openssl command
    // line): the private half stays here, the public half (PKCS #1) is the
    // client's "public_key" resource for a run against the sandbox.
    static constexpr const char* kPrivateKeyFixture = "im/service-key.pem";
    static constexpr const char* kPublicKeyFixture = "im/public_key.pem";
    // The setting holding the salt as 16 hexadecimal digits, as the client's.
    static constexpr const char* kSaltSettingKey = "imKeySalt";

    struct Options {
        // The service's RSA private key (PEM); the client's "public_key"
        // resource is its public half.
        std::string privateKeyPem;
        // The 8-byte key derivation salt.
        std::string salt;
        // The user id of a ticket of a signed-in account; nothing otherwise.
        std::function<std::optional<std::string>(const std::string& ticket)> accountOfTicket;
        uint32_t firstSequence = 1;
        // Answer bodies above this size go out compressed.
        size_t compressAbove = 512;
        // The forum API's sign suffix, for "/c/s/getipinfo".
        std::string signSuffix;
    };

    // A request as the service read it.
    struct Received {
        int64_t connection = 0;
        uint32_t cmd = 0;
        uint32_t sequence = 0;
        uint8_t flags = 0;
        // The request message in protobuf's JSON form; empty for a bare header.
        std::string json;
    };

    // Nothing when the private key does not read or the salt is not 8 bytes.
    static std::shared_ptr<ImService> install(Server& server, Options options);
    // The 8 bytes of a salt setting; nothing unless it is 16 hex digits.
    static std::optional<std::string> saltFromHex(std::string_view hex);
    ~ImService();

    ImConversations& conversations();
    // The groups, their activities and the random chat rooms.
    ImGroups& groups();

    // A sample user writes: the message joins the log and every online
    // session that may read it gets a push notice. The message's id.
    int64_t userWrites(const ImConversations::Message& message);
    // Something happened in the sample account's groups: the system events
    // of ImSamples::groupNews join the system group's log, each pushed to
    // the online sessions, so clients pull them. The id of the last one.
    int64_t deliverGroupNews();
    // The peer's clock, in seconds since 1970 (ImSamples::kClockStart until
    // a test sets it): the sample users write what is due by then, each
    // write pushed, the chat rooms move on and the applications the groups'
    // owners accepted by then take their applicants in, each told by a
    // join event (ImSamples::joinedEvent) pushed to it alone; in a group
    // whose members talk (ImSamples::welcomeTalk) they greet it from then on.
    void setNow(int64_t seconds);

    // The next answer to `cmd` carries this error instead (in order, once
    // each).
    void scriptError(uint32_t cmd, int32_t errorno, std::string usermsg = {});
    // A forum command the service relays: online sessions sending `cmd` get
    // this reply (protobuf's JSON form) ahead of the forum API's; nothing
    // stops relaying it, so the command is answered as before.
    void relay(uint32_t cmd, std::optional<std::string> replyJson);
    // Requests of `cmd` are read and recorded but left unanswered while set.
    void leaveUnanswered(uint32_t cmd, bool unanswered = true);
    // The next answer to `cmd` goes out with these body bytes instead, the
    // command having run as usual (in order, once each).
    void scriptBody(uint32_t cmd, std::string body);
    // Answers to `cmd` wait this long (real time) before they go out.
    void setDelay(uint32_t cmd, std::chrono::milliseconds delay);
    // Requests are read and recorded but never answered: an open, silent
    // socket.
    void setSilent(bool silent);
    // Requests are read and recorded, then answered with bytes that are no
    // packet and the connection is cut: a server that speaks something else
    // once the handshake is done.
    void setJunk(bool junk);
    // A clean close of every connection.
    void closeAll(uint16_t code = 1000);
    // Answer bodies above `size` bytes go out compressed from now on.
    void setCompressAbove(size_t size);
    // The addresses "/c/s/getipinfo" lists; the service's own by default.
    void setIpList(std::vector<std::string> urls);

    std::vector<Received> received() const;
    // Sessions whose online request succeeded and that are still open.
    size_t onlineSessions() const;
    // Blocks until `count` requests have been read (real time bound).
    bool waitForReceived(size_t count, std::chrono::milliseconds timeout) const;

private:
    ImService() = default;
    void onMessage(WebSocketConnection& connection, const std::string& bytes);
    // A push notice of `message` to every online session that may read it,
    // but the connection `except`.
    void pushToReaders(const ImConversations::Message& message, int64_t except);
    // Whether `uid` may read `message`: a message of a conversation as
    // ImConversations says, of a forum group when `uid` is a member.
    bool mayRead(const ImConversations::Message& message, const std::string& uid) const;
    std::shared_ptr<ImServiceState> state_;
};

} // namespace peer
