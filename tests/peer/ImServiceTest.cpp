/*
 * Runs the IM service inside a real local server and talks to it through WebSocket test clients,
 * checking the packets byte flags, sequences and protobuf fields. A client first sends an online
 * request, 1001, with a wrapped key; later requests are encrypted under the session key, and
 * pushes, 202006, arrive on the same connection as the answers. Time is moved with setNow, so
 * scripted writes come due without waiting. The last tests install the sample forum beside the
 * service and compare commands sent over the socket with the same commands over HTTP.
 */
#include "ImTestClient.h"
#include "RawHttpConnection.h"
#include "SignedFormPost.h"

#include "peer/ForumApi.h"
#include "peer/ManagerCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/Server.h"
#include "peer/ShellCommands.h"
#include "peer/UserMuteCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImGroups.h"
#include "peer/im/ImSamples.h"
#include "peer/im/ImService.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using peer::ImConversations;
using peer::ImSamples;
using peer::ImService;
using peertest::ImTestClient;
using peertest::Proto;

// The longest time a test waits for the server to have read something; a wait ends as soon as its
// condition holds, so this is spent only when something fails.
constexpr std::chrono::milliseconds kBound{5000};
constexpr const char* kTicket = "ticket-signed-in";
constexpr const char* kUid = "30001";
// Another signed-in account, in none of the forum groups.
constexpr const char* kOtherTicket = "ticket-other";
constexpr const char* kOtherUid = "30002";
constexpr const char* kSignSuffix = "zqtest-suffix01";

// A fixture that cannot be read gives an empty string, so the failure shows later, where the text
// is used as a key.
std::string fixtureText(const char* name) {
    auto bytes = base::FileManager::readFile(peer::ForumApi::bundledFixtureFolder() + "/" + name);
    return bytes.ok() ? std::string(bytes.value().begin(), bytes.value().end()) : std::string();
}

// Each test gets its own server and service, so message ids, scripted errors and the clock start
// afresh and the fixed numbers expected below hold whatever ran before.
class PeerIm : public ::testing::Test {
protected:
    void SetUp() override {
        ImService::Options options;
        // This is the private half of the key pair whose public half goOnline uses to wrap the
        // session key; the two fixtures have to be replaced together.
        options.privateKeyPem = fixtureText(ImService::kPrivateKeyFixture);
        // Both ends must use the same salt, or the client could not read the answers encrypted
        // under the session key.
        options.salt = *ImService::saltFromHex(ImTestClient::kSaltHex);
        // Chosen to be recognisable: the first client to connect is expected to find this number
        // in the Seq-Id header of the handshake reply.
        options.firstSequence = 4242;
        options.signSuffix = kSignSuffix;
        // A ticket of neither account gives no value, and the service then refuses the online
        // request. The empty ticket of a visitor also has no account here, yet the tests below
        // show that a visitor is let online.
        options.accountOfTicket = [](const std::string& ticket) -> std::optional<std::string> {
            if (ticket == kTicket)
                return kUid;
            if (ticket == kOtherTicket)
                return kOtherUid;
            return std::nullopt;
        };
        service_ = ImService::install(server_, options);
        ASSERT_TRUE(service_);
        ASSERT_TRUE(server_.start().ok());
    }

    // Connects and goes online; the 1001 answer.
    ImTestClient::Packet goOnline(ImTestClient& client, const std::string& ticket = kTicket) {
        EXPECT_TRUE(client.open(server_.port()));
        const std::string wrapped = client.newWrappedKey(fixtureText(ImService::kPublicKeyFixture));
        // The last argument sends the packet unencrypted: the service cannot know the session key
        // until it has unwrapped it from this very request.
        client.send(1001, 1, ImTestClient::onlineRequest(ticket, wrapped), false);
        // The key is set after sending and before reading, because the answer to the online
        // request already comes encrypted under it.
        client.useSessionKey(client.sessionKey());
        auto answer = client.read();
        EXPECT_TRUE(answer);
        // After a failed read the test has been marked as failed, and an empty packet is returned
        // so that the caller can go on without dereferencing nothing.
        return answer.value_or(ImTestClient::Packet{});
    }

    // The error number of an answer body (field 1: protobuf.Error).
    static uint64_t errorOf(const std::string& body) {
        // A body that does not parse gives 999, which keeps it from passing for the 0 of success.
        auto fields = Proto::parse(body);
        return fields ? fields->message(1).number(1) : 999;
    }

    // Members are destroyed in reverse order, so the reference to the service is released before
    // the server goes away.
    peer::Server server_;
    std::shared_ptr<ImService> service_;
};

TEST_F(PeerIm, OnlineInTheClearThenEncryptedAnswersUnderTheNewKey) {
    ImTestClient client;
    const auto online = goOnline(client);
    EXPECT_EQ(client.replyHeader("Seq-Id"), "4242");
    EXPECT_EQ(online.cmd, 1001u);
    EXPECT_EQ(online.sequence, 1u);
    // Bit 0x80 of the flags marks an encrypted body and 0x40 a compressed one; here just the first
    // is tested, whatever the other says.
    EXPECT_EQ(online.flags & 0x80, 0x80);
    auto answer = Proto::parse(online.body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message(1).number(1), 0u);
    // data.groupInfo: every listed conversation with its newest message id
    // (the five basic ones and eight samples; the group the system events
    // join is left out).
    const auto groups = answer->message(2).messages(1);
    ASSERT_EQ(groups.size(), 13u);
    // In a group's entry field 1 is the group id, field 20 its type and field 21 its newest
    // message id. The chat group therefore starts with 9 messages, and later tests count on the
    // next one being 10.
    EXPECT_EQ(groups[0].number(1), static_cast<uint64_t>(ImConversations::kChatGroupId));
    EXPECT_EQ(groups[0].number(21), 9u);
    EXPECT_EQ(groups[3].number(20), static_cast<uint64_t>(ImConversations::kPrivateGroupType));
    EXPECT_EQ(service_->onlineSessions(), 1u);

    // A heartbeat is a bare header back, with its sequence.
    client.send(1003, 7, "");
    auto heartbeat = client.read();
    ASSERT_TRUE(heartbeat);
    EXPECT_EQ(heartbeat->cmd, 1003u);
    EXPECT_EQ(heartbeat->sequence, 7u);
    EXPECT_TRUE(heartbeat->body.empty());

    // 205005 decrypts under the session key.
    client.send(205005, 0xFFFFFFFFu, Proto::field(1, Proto::field(1, 1418000000)));
    auto info = client.read();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sequence, 0xFFFFFFFFu);
    // Exactly 0x80: the answer is encrypted, but small enough to be left uncompressed.
    EXPECT_EQ(info->flags, 0x80);
    auto game = Proto::parse(info->body);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->message(2).message(2).number(4), 1u);

    // A new online request re-keys: the old key no longer reads.
    const std::string wrapped = client.newWrappedKey(fixtureText(ImService::kPublicKeyFixture));
    // Sent on the connection that is already online, again in the clear and with a freshly wrapped
    // key. Reading error 0 below is possible only if the answer was encrypted under the new key.
    client.send(1001, 2, ImTestClient::onlineRequest(kTicket, wrapped), false);
    client.useSessionKey(client.sessionKey());
    auto again = client.read();
    ASSERT_TRUE(again);
    EXPECT_EQ(errorOf(again->body), 0u);
}

TEST_F(PeerIm, RequestsOutsideASessionAreRefusedInTheClear) {
    struct Case {
        const char* name;
        std::function<void(ImTestClient&)> before;
        uint32_t cmd;
        bool encrypt;
        // The refusal's flags: in the clear unless the session holds a key.
        uint8_t flags;
    };
    // A valid pull: data is field 2, and each cursor in its field 6 holds a group id and the last
    // message id already known. Since the request itself is sound, a refusal must come from the
    // state of the session.
    const std::string pull = Proto::field(2, Proto::field(6, Proto::field(1, 701000) + Proto::field(2, 0)));
    const Case cases[] = {
        {"no online request yet", [](ImTestClient&) {}, 202003, false, 0x00},
        {"a ticket of no signed-in account",
         [this](ImTestClient& c) { EXPECT_EQ(errorOf(goOnline(c, "ticket-forged").body), 1u); }, 202003, true, 0x80},
        {"a body in the clear that must be encrypted", [this](ImTestClient& c) { goOnline(c); }, 202003, false, 0x00},
        {"encrypted under another key",
         [this](ImTestClient& c) {
             goOnline(c);
             // This changes the key on the client's side alone; the service still holds the one
             // agreed when going online.
             c.useSessionKey("AnotherKey");
         },
         202003, true, 0x00},
    };
    // Of the four refusals just the forged ticket's is encrypted: its online request was turned
    // down, but both ends had already agreed on a key. A request that arrives in the clear or
    // under a wrong key is answered in the clear, which lets the client read the refusal even when
    // its key does not match.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImTestClient client;
        // The other cases open their connection inside goOnline; this one must not go online, so
        // it is opened here.
        if (std::string(c.name) == "no online request yet") {
            ASSERT_TRUE(client.open(server_.port()));
        }
        c.before(client);
        client.send(c.cmd, 9, pull, c.encrypt);
        auto answer = client.read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->flags, c.flags);
        EXPECT_EQ(answer->sequence, 9u);
        EXPECT_EQ(errorOf(answer->body), static_cast<uint64_t>(ImService::kSessionExpiredCode));
    }
}

TEST_F(PeerIm, OnlineRequestsWithoutAUsableKeyAndBadFramesAreRefused) {
    // An online request encrypted, or with a key that does not unwrap.
    for (bool encrypted : {true, false}) {
        ImTestClient client;
        ASSERT_TRUE(client.open(server_.port()));
        if (encrypted)
            client.useSessionKey("SomeLetter");
        client.send(1001, 3, ImTestClient::onlineRequest(kTicket, encrypted ? "x" : std::string(256, 'k')), encrypted);
        auto answer = client.read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->flags, 0x00);
        EXPECT_EQ(errorOf(answer->body), static_cast<uint64_t>(ImService::kBadKeyCode));
    }
    EXPECT_EQ(service_->onlineSessions(), 0u);
    // A short packet, or flags the client never sets, end the connection.
    for (const std::string& bad : {std::string(8, '\0'), std::string("\x40\x00\x00\x03\xeb\x00\x00\x00\x01", 9)}) {
        ImTestClient client;
        ASSERT_TRUE(client.open(server_.port()));
        client.sendRaw(bad);
        EXPECT_FALSE(client.read());
        // 1002 is the WebSocket close code for a protocol error; the connection ends without an
        // answer packet.
        EXPECT_EQ(client.closeCode(), 1002);
    }
}

TEST_F(PeerIm, PullsByCursorFromTheLogCompressedWhenLarge) {
    ImTestClient client;
    goOnline(client);
    // From message 3 of the chat group, from the start of the private chats.
    const std::string cursors = Proto::field(6, Proto::field(1, ImConversations::kChatGroupId) + Proto::field(2, 3)) +
                                Proto::field(6, Proto::field(1, ImConversations::kPrivateGroupId) + Proto::field(2, 0));
    // A cursor names the last message already held, so it is exclusive: 3 brings messages 4 to 9,
    // and 0 brings the log from its start. Groups come back as blocks in the order of the cursors.
    client.send(202003, 11, Proto::field(1, "cuid") + Proto::field(2, cursors));
    auto answer = client.read();
    ASSERT_TRUE(answer);
    // 0xC0 is 0x80 and 0x40 together, encrypted and compressed, since this answer is large enough
    // to be compressed.
    EXPECT_EQ(answer->flags, 0xC0);
    auto body = Proto::parse(answer->body);
    ASSERT_TRUE(body);
    const auto blocks = body->message(2).messages(1);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].message(1).number(1), static_cast<uint64_t>(ImConversations::kChatGroupId));
    std::vector<uint64_t> ids;
    std::vector<uint64_t> types;
    for (const auto& message : blocks[0].messages(2)) {
        ids.push_back(message.number(1));
        types.push_back(message.number(3));
    }
    EXPECT_EQ(ids, (std::vector<uint64_t>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(types, (std::vector<uint64_t>{4, 5, 6, 9, 11, 21}));
    // Picture addresses point at the peer's picture host.
    EXPECT_NE(blocks[0].messages(2)[0].text(5).find(server_.baseUrl() + "/pic/im/"), std::string::npos);
    EXPECT_EQ(blocks[1].message(1).number(20), static_cast<uint64_t>(ImConversations::kPrivateGroupType));
    // The friend's messages, the account's own from another device with the
    // friend's read notice, and a stranger's.
    EXPECT_EQ(blocks[1].messages(2).size(), 5u);
}

TEST_F(PeerIm, ASampleUserWritingPushesToOnlineMembersOnly) {
    ImTestClient member;
    goOnline(member);
    ImTestClient visitor;
    // An empty ticket makes a visitor, who goes online without an error and holds a session, but
    // belongs to no account that could be pushed to.
    EXPECT_EQ(errorOf(goOnline(visitor, "").body), 0u);
    ImTestClient::Packet unrelated;
    ImConversations::Message message;
    message.groupId = ImConversations::kChatGroupId;
    message.userId = ImConversations::kWriterUid;
    message.content = R"([{"type":"0","text":"新消息"}])";
    // The chat group's log ends at 9, so the written message becomes 10, and the push below must
    // name the same number.
    EXPECT_EQ(service_->userWrites(message), 10);
    auto push = member.read();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->cmd, 202006u);
    // A push answers no request, so its sequence is 0; this and the command number are what tell
    // it from an answer.
    EXPECT_EQ(push->sequence, 0u);
    auto notice = Proto::parse(push->body);
    ASSERT_TRUE(notice);
    const auto info = notice->message(2).message(2);
    EXPECT_EQ(info.number(1), static_cast<uint64_t>(ImConversations::kChatGroupId));
    EXPECT_EQ(info.number(2), 10u);
    EXPECT_FALSE(info.text(6).empty());
    // The visitor's next packet is its own heartbeat's answer, not a push.
    visitor.send(1003, 5, "");
    auto next = visitor.read();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->cmd, 1003u);
}

TEST_F(PeerIm, SendsJoinTheLogAndTheOfflineRequestEndsTheSession) {
    ImTestClient client;
    goOnline(client);
    // 202001 into the chat group: the next id, the record id echoed.
    const std::string group =
        Proto::field(1, Proto::field(1, ImConversations::kChatGroupId) + Proto::field(2, 1) +
                            Proto::field(3, R"([{"type":"0","text":"hi"}])") + Proto::field(5, 7700));
    // Within the request's data, field 1 is the group, 2 the message type, 3 the content and 5 the
    // client's record id, which lets the client match the answer to the message it is showing as
    // being sent.
    client.send(202001, 1, group);
    auto sent = client.read();
    ASSERT_TRUE(sent);
    auto answer = Proto::parse(sent->body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message(2).number(1), 10u);
    EXPECT_EQ(answer->message(2).number(3), 7700u);
    // 205001 to a friend lands in the private chats, from this account.
    client.send(205001, 2,
                Proto::field(1, Proto::field(2, ImConversations::kFriendUid) + Proto::field(3, 1) +
                                    Proto::field(4, "[]") + Proto::field(6, 7701)));
    auto personal = client.read();
    ASSERT_TRUE(personal);
    const auto sentData = Proto::parse(personal->body)->message(2);
    EXPECT_EQ(sentData.number(2), static_cast<uint64_t>(ImConversations::kPrivateGroupId));
    // The cursor is exclusive, so asking after the new id minus one returns the new message itself
    // and whatever followed it.
    const auto mine = service_->conversations().after(ImConversations::kPrivateGroupId, sentData.number(1) - 1, kUid);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].userId, 30001);
    EXPECT_EQ(mine[0].toUid, ImConversations::kFriendUid);
    // The friend reads it at once: a read notice naming it, pushed.
    EXPECT_EQ(mine[1].msgType, 22);
    EXPECT_EQ(mine[1].toUid, 30001);
    // The notice names the message it covers by its id, written as text inside JSON, so the
    // comparison includes the quotation marks.
    EXPECT_NE(mine[1].content.find(R"("readMsgId":")" + std::to_string(mine[0].msgId) + R"(")"), std::string::npos);
    auto read = client.read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cmd, 202006u);
    // The push carries the id of the read notice, not of the message just sent: the account's own
    // message is not pushed back to the connection that sent it.
    EXPECT_EQ(Proto::parse(read->body)->message(2).message(2).number(2), static_cast<uint64_t>(mine[1].msgId));

    // The official account's history, newest first.
    client.send(208002, 3, Proto::field(1, Proto::field(1, 2000000017)));
    auto history = client.read();
    ASSERT_TRUE(history);
    auto page = Proto::parse(history->body)->message(2);
    EXPECT_EQ(page.number(1), 2u);
    ASSERT_EQ(page.messages(2).size(), 2u);
    EXPECT_EQ(page.messages(2).at(0).number(2), 1u);
    EXPECT_EQ(page.messages(2).at(1).number(2), 7u);

    // Small answers compress too once the service says so: a clear refusal
    // is then flagged 0x40 alone.
    service_->setCompressAbove(0);
    client.send(1002, 4, Proto::field(1, Proto::field(1, 3)));
    auto offline = client.read();
    ASSERT_TRUE(offline);
    EXPECT_EQ(errorOf(offline->body), 0u);
    client.send(202003, 5, Proto::field(2, ""));
    auto refused = client.read();
    ASSERT_TRUE(refused);
    // Going offline ends the session but not the use of its key: the refusal still comes
    // encrypted, so the client has to keep the key until the connection closes.
    EXPECT_EQ(refused->flags, 0xC0);
    EXPECT_EQ(errorOf(refused->body), static_cast<uint64_t>(ImService::kSessionExpiredCode));
    // The connection is still open at this point; what counts here is the session, which ended
    // with the offline request.
    EXPECT_EQ(service_->onlineSessions(), 0u);
    ImTestClient stranger;
    ASSERT_TRUE(stranger.open(server_.port()));
    stranger.send(202003, 6, "x", false);
    auto clear = stranger.read();
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->flags, 0x40);
    EXPECT_EQ(errorOf(clear->body), static_cast<uint64_t>(ImService::kSessionExpiredCode));
}

// Two connections of one account. A message sent on one is answered there and pushed to the other;
// the sender's next packet after its answer is the notice of message 10, so it gets no push for
// its own message.
TEST_F(PeerIm, AMessageSentOrWrittenAtTheSandboxReachesTheOtherReaders) {
    ImTestClient sender;
    goOnline(sender);
    ImTestClient reader;
    goOnline(reader);
    sender.send(202001, 1,
                Proto::field(1, Proto::field(1, ImConversations::kOutingGroupId) + Proto::field(2, 1) +
                                    Proto::field(3, "[]") + Proto::field(5, 1)));
    auto sent = sender.read();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->cmd, 202001u);
    auto push = reader.read();
    ASSERT_TRUE(push);
    EXPECT_EQ(push->cmd, 202006u);
    EXPECT_EQ(Proto::parse(push->body)->message(2).message(2).number(1),
              static_cast<uint64_t>(ImConversations::kOutingGroupId));

    // Writing by HTTP stands in for another user typing. Ids are counted per group, so the message
    // sent to the outing group above does not move the chat group on, and this one is still its
    // tenth.
    auto written = peertest::postSignedForm(
        server_.port(), ImService::kWritePath,
        {{"groupId", std::to_string(ImConversations::kChatGroupId)}, {"text", "有人在吗"}}, "", false);
    EXPECT_EQ(written.dictionary()->get("msgId").int64Value(), 10);
    for (auto* client : {&sender, &reader}) {
        auto notice = client->read();
        ASSERT_TRUE(notice);
        EXPECT_EQ(Proto::parse(notice->body)->message(2).message(2).number(2), 10u);
    }
    // A scripted refusal leaves the log as it was.
    service_->scriptError(202001, 3160008);
    sender.send(
        202001, 2,
        Proto::field(1, Proto::field(1, ImConversations::kOutingGroupId) + Proto::field(2, 1) + Proto::field(3, "[]")));
    auto refused = sender.read();
    ASSERT_TRUE(refused);
    EXPECT_EQ(errorOf(refused->body), 3160008u);
    EXPECT_EQ(service_->conversations().lastMsgId(ImConversations::kOutingGroupId, kUid), 2);
}

// Types 11 and 5 may appear in the log, as the pull test shows, but a client may not create them.
// The refusal must also leave the newest id where it was.
TEST_F(PeerIm, AClientsSystemEventOrInvitationCardIsRefused) {
    ImTestClient client;
    goOnline(client);
    const auto before = service_->conversations().lastMsgId(ImConversations::kChatGroupId, kUid);
    uint32_t sequence = 1;
    for (uint64_t type : {11u, 5u}) {
        SCOPED_TRACE(type);
        client.send(202001, sequence++,
                    Proto::field(1, Proto::field(1, ImConversations::kChatGroupId) + Proto::field(2, type) +
                                        Proto::field(3, R"({"eventId":203})") + Proto::field(5, 7800)));
        auto refused = client.read();
        ASSERT_TRUE(refused);
        EXPECT_EQ(errorOf(refused->body), static_cast<uint64_t>(ImService::kBadRequestCode));
    }
    EXPECT_EQ(service_->conversations().lastMsgId(ImConversations::kChatGroupId, kUid), before);
}

TEST_F(PeerIm, TheSampleUsersWriteOnThePeersClockAndTheReadersOwnMessagesAreItsOwn) {
    ImTestClient client;
    goOnline(client);
    const int64_t chatBefore = service_->conversations().lastMsgId(ImConversations::kChatGroupId, kUid);
    // Nothing is due before the clock reaches a write.
    service_->setNow(peer::ImSamples::kClockStart + 9);
    EXPECT_EQ(service_->conversations().lastMsgId(ImConversations::kChatGroupId, kUid), chatBefore);
    // By +20: the group writer twice and the friend once, each pushed.
    service_->setNow(peer::ImSamples::kClockStart + 20);
    std::vector<uint64_t> noticed;
    // The notices come in the order in which the writes were due, not grouped by conversation: the
    // group, the private chat, then the group again.
    for (int i = 0; i < 3; ++i) {
        auto push = client.read();
        ASSERT_TRUE(push);
        EXPECT_EQ(push->cmd, 202006u);
        noticed.push_back(Proto::parse(push->body)->message(2).message(2).number(1));
    }
    EXPECT_EQ(noticed, (std::vector<uint64_t>{ImConversations::kChatGroupId, ImConversations::kPrivateGroupId,
                                              ImConversations::kChatGroupId}));
    EXPECT_EQ(service_->conversations().lastMsgId(ImConversations::kChatGroupId, kUid), chatBefore + 2);
    const auto written = service_->conversations().after(ImConversations::kChatGroupId, chatBefore, kUid);
    ASSERT_EQ(written.size(), 2u);
    // The message bears the time at which it was due, +10, although the clock went from +9 to +20
    // in one step.
    EXPECT_EQ(written[0].createTime, peer::ImSamples::kClockStart + 10);

    // Pulled, a message of the reading account names the account on both
    // ends it is on; a stranger's says it is no friend's.
    const std::string cursors = Proto::field(6, Proto::field(1, ImConversations::kPrivateGroupId) + Proto::field(2, 1));
    client.send(202003, 9, Proto::field(1, "cuid") + Proto::field(2, cursors));
    auto answer = client.read();
    ASSERT_TRUE(answer);
    const auto messages = Proto::parse(answer->body)->message(2).messages(1).at(0).messages(2);
    // Index 3 is used below, so at least four messages must be there; later samples may add more
    // without breaking the test.
    ASSERT_GE(messages.size(), 4u);
    // Own answer: from the account to the friend, with both users' infos.
    EXPECT_EQ(messages[0].number(4), 30001u);
    EXPECT_EQ(messages[0].number(11), static_cast<uint64_t>(ImConversations::kFriendUid));
    EXPECT_EQ(messages[0].message(12).number(1), static_cast<uint64_t>(ImConversations::kFriendUid));
    // The friend's read notice of it, to the account.
    EXPECT_EQ(messages[1].number(3), 22u);
    EXPECT_EQ(messages[1].number(11), 30001u);
    EXPECT_EQ(messages[3].number(4), static_cast<uint64_t>(peer::ImSamples::kStrangerUid));
    // The presence of field 16 is checked apart from its value, because the 0 that marks a message
    // as not from a friend has to be written out on the wire.
    EXPECT_EQ(messages[3].numbers.count(16), 1u);
    EXPECT_EQ(messages[3].number(16), 0u);
}

TEST_F(PeerIm, ScriptedErrorsDelaysSilenceAndCloses) {
    ImTestClient client;
    goOnline(client);
    // A scripted error is used up by one request: sequence 1 gets it, and sequence 2, with the
    // same command and body, is answered normally.
    service_->scriptError(205005, 3160008, "请稍后再试");
    const std::string info = Proto::field(1, Proto::field(1, 1));
    client.send(205005, 1, info);
    auto failed = client.read();
    ASSERT_TRUE(failed);
    EXPECT_EQ(errorOf(failed->body), 3160008u);
    client.send(205005, 2, info);
    auto fine = client.read();
    ASSERT_TRUE(fine);
    EXPECT_EQ(errorOf(fine->body), 0u);

    // A delayed heartbeat answers after a later request that is not delayed.
    service_->setDelay(1003, std::chrono::milliseconds(100));
    client.send(1003, 3, "");
    client.send(205005, 4, info);
    auto first = client.read();
    auto second = client.read();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->sequence, 4u);
    EXPECT_EQ(second->sequence, 3u);
    // Taken back so that the heartbeat after the silence below is answered without a delay.
    service_->setDelay(1003, std::chrono::milliseconds(0));

    // Silence: the request is read, never answered.
    const size_t before = service_->received().size();
    service_->setSilent(true);
    client.send(205005, 5, info);
    // The test must wait until the service has read the request before ending the silence;
    // otherwise it might be read afterwards and be answered, and the next packet would have
    // sequence 5.
    ASSERT_TRUE(service_->waitForReceived(before + 1, kBound));
    service_->setSilent(false);
    client.send(1003, 6, "");
    auto afterSilence = client.read();
    ASSERT_TRUE(afterSilence);
    EXPECT_EQ(afterSilence->sequence, 6u);
    EXPECT_EQ(service_->received().back().cmd, 1003u);

    // The code given here reaches the client as its close code, so a test can stage any ending it
    // needs.
    service_->closeAll(4000);
    EXPECT_FALSE(client.read());
    EXPECT_EQ(client.closeCode(), 4000);
}

TEST_F(PeerIm, AStalledHandshakeGetsNoReply) {
    server_.stallWebSocketHandshakes(true);
    boost::asio::io_context io;
    // The upgrade is written by hand on plain sockets, so the test can send it without waiting for
    // a handshake reply that is not going to come.
    const std::string upgrade = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    // The server's one thread starts the first session before it reads the
    // second upgrade, so the first surely met the stall.
    std::vector<boost::asio::ip::tcp::socket> stalled;
    for (size_t i = 1; i <= 2; ++i) {
        auto& raw = stalled.emplace_back(io);
        raw.connect({boost::asio::ip::address_v4::loopback(), server_.port()});
        boost::asio::write(raw, boost::asio::buffer(upgrade));
        // Waiting for each request before sending the next fixes the order in which the server
        // meets them.
        ASSERT_TRUE(server_.waitForRequestsTo("/ws", i, kBound));
    }
    // Ending the stall serves new connections but does not revive the ones already caught in it:
    // `later` completes its handshake while the first socket still has nothing to read.
    server_.stallWebSocketHandshakes(false);
    ImTestClient later;
    ASSERT_TRUE(later.open(server_.port()));
    ASSERT_TRUE(server_.waitForWebSockets(1, kBound));
    char byte = 0;
    // A non-blocking read gives a negative result when the connection is open but empty. A closed
    // connection would give 0 and a late reply 1, so this rules out both.
    EXPECT_LT(::recv(stalled[0].native_handle(), &byte, 1, MSG_DONTWAIT), 0);
}

TEST_F(PeerIm, TheAddressListIsSignedAndNamesTheService) {
    // With the last argument false the post does not pass the signature check and gets an error
    // code other than "0"; the same form posted without that argument is answered.
    auto refused =
        peertest::postSignedForm(server_.port(), ImService::kIpInfoPath, {{"_client_type", "1"}}, kSignSuffix, false);
    EXPECT_NE(refused.dictionary()->get("error_code").stringOr(), "0");
    auto listed =
        peertest::postSignedForm(server_.port(), ImService::kIpInfoPath, {{"_client_type", "1"}}, kSignSuffix);
    EXPECT_EQ(listed.dictionary()->get("urls").stringOr(), server_.webSocketUrl());
    // By default the list is the server's own WebSocket address. A list set here replaces it, and
    // the addresses are joined with commas in the order given.
    service_->setIpList({"wss://im1.example.com:8000", "wss://im2.example.com:8000"});
    listed = peertest::postSignedForm(server_.port(), ImService::kIpInfoPath, {{"_client_type", "1"}}, kSignSuffix);
    EXPECT_EQ(listed.dictionary()->get("urls").stringOr(), "wss://im1.example.com:8000,wss://im2.example.com:8000");
}

TEST_F(PeerIm, AnAcceptedApplicationIsToldToTheApplicantAloneAsAJoinEvent) {
    const std::string group = std::to_string(peer::ImGroups::kAcceptingGroupId);
    ASSERT_TRUE(service_->groups().answer(103110, kUid, R"({"data": {"groupId": )" + group + "}}"));
    // The system group already holds sample events, so they are counted after applying and before
    // the clock moves; the one extra event is then the acceptance.
    const auto before = service_->conversations().after(ImSamples::kSystemGroupId, 0, kUid).size();
    service_->setNow(ImSamples::kClockStart + peer::ImGroups::kAcceptSeconds);
    const auto events = service_->conversations().after(ImSamples::kSystemGroupId, 0, kUid);
    ASSERT_EQ(events.size(), before + 1);
    const base::Value content = base::Json::parse(events.back().content);
    const auto* body = content.dictionaryView();
    ASSERT_TRUE(body);
    // The ids and types inside an event's content are JSON text, not numbers, which is why these
    // are read as strings.
    EXPECT_EQ(body->lookup("eventId").stringOr(), "2");
    const auto* param = body->lookup("eventParam").dictionaryView();
    ASSERT_TRUE(param);
    EXPECT_EQ(param->lookup("groupId").stringOr(), group);
    EXPECT_EQ(param->lookup("groupName").stringOr(), "胶片爱好者");
    EXPECT_EQ(param->lookup("groupType").stringOr(), "3");
    EXPECT_TRUE(param->lookup("lastMsgId").isString());
    // The event is stored in a group shared by all accounts, so being addressed to one applicant
    // has to be enforced when it is read.
    EXPECT_FALSE(service_->conversations().mayRead(events.back(), "30002"));
    EXPECT_TRUE(service_->groups().isMember(peer::ImGroups::kAcceptingGroupId, 30001));
}

// The groups of the push notices that reach `client` before the answer of
// a heartbeat it sends now: every push sent before then.
std::vector<uint64_t> pushedGroupsBeforeHeartbeat(ImTestClient& client, uint32_t sequence) {
    client.send(1003, sequence, "");
    std::vector<uint64_t> groups;
    while (auto packet = client.read()) {
        if (packet->cmd == 1003u)
            break;
        // Packets of any other command are dropped, and a read that yields nothing ends the loop
        // with what was collected so far.
        if (packet->cmd == 202006u)
            groups.push_back(Proto::parse(packet->body)->message(2).message(2).number(1));
    }
    return groups;
}

// A 202001 of a text into `groupId` from `client`; the answer's body.
std::string sendText(ImTestClient& client, int32_t groupId, uint32_t sequence, uint64_t recordId) {
    client.send(202001, sequence,
                Proto::field(1, Proto::field(1, static_cast<uint64_t>(groupId)) + Proto::field(2, 1) +
                                    Proto::field(3, "大家好") + Proto::field(5, recordId)));
    // Pushes that arrive before the answer are read and thrown away, so a caller that wants to
    // count them must do so before sending. An empty string means the connection gave no answer.
    while (auto packet = client.read()) {
        if (packet->cmd == 202001u)
            return packet->body;
    }
    return {};
}

// The messages a pull of `groupId` from the start brings `client`; none
// when the answer has no block of the group.
std::vector<Proto::Fields> pulledFromStart(ImTestClient& client, int32_t groupId, uint32_t sequence) {
    const std::string cursors = Proto::field(6, Proto::field(1, static_cast<uint64_t>(groupId)) + Proto::field(2, 0));
    client.send(202003, sequence, Proto::field(1, "cuid") + Proto::field(2, cursors));
    while (auto packet = client.read()) {
        // Pushes still waiting on the connection are passed over, and thereby lost to later reads,
        // until the answer to the pull comes.
        if (packet->cmd != 202003u)
            continue;
        for (const auto& block : Proto::parse(packet->body)->message(2).messages(1)) {
            if (block.message(1).number(1) == static_cast<uint64_t>(groupId)) {
                // Field 20 is the group's type; 3 is the type that the join event also gives for
                // such a group.
                EXPECT_EQ(block.message(1).number(20), 3u);
                return block.messages(2);
            }
        }
        // The answer has been read and holds no block of the group, so reading on would just wait
        // for a packet that is not due.
        break;
    }
    return {};
}

// Follows one forum group from application to conversation, with a member and an outsider
// connected throughout. The steps build on each other, as the log's ids and the clock carry on
// from one to the next.
TEST_F(PeerIm, AForumGroupsMembersGreetANewcomerAndOnlyMembersHearOrPullTheGroup) {
    const int32_t group = peer::ImGroups::kAcceptingGroupId;
    ImTestClient member;
    goOnline(member);
    ImTestClient other;
    goOnline(other, kOtherTicket);
    ASSERT_TRUE(service_->groups().answer(103110, kUid, R"({"data": {"groupId": )" + std::to_string(group) + "}}"));
    const int64_t accepted = ImSamples::kClockStart + peer::ImGroups::kAcceptSeconds;
    service_->setNow(accepted);
    // Nothing is said before the newcomer is in.
    EXPECT_TRUE(pulledFromStart(member, group, 2).empty());

    // The members' lines come due a few seconds apart, each pushed to the
    // member alone.
    service_->setNow(accepted + ImSamples::kTalkGapSeconds);
    // The first line is due one gap after the acceptance, so at exactly that moment the log holds
    // one line and no more.
    EXPECT_EQ(service_->conversations().after(group, 0, kUid).size(), 1u);
    service_->setNow(accepted + ImSamples::kTalkGapSeconds * static_cast<int64_t>(ImSamples::kWelcomeLines));
    const auto heard = pushedGroupsBeforeHeartbeat(member, 3);
    // The other sample conversations write during the same seconds, so the notices are filtered by
    // group instead of being counted as a whole.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), static_cast<uint64_t>(group)),
              static_cast<long>(ImSamples::kWelcomeLines));
    const auto overheard = pushedGroupsBeforeHeartbeat(other, 3);
    EXPECT_EQ(std::count(overheard.begin(), overheard.end(), static_cast<uint64_t>(group)), 0);
    // Makes the zero above meaningful: the outsider's connection did receive pushes, so the
    // group's absence from them is not due to a dead connection.
    EXPECT_FALSE(overheard.empty()) << "the conversation groups still reach the other account";

    // Pulled: the greeting naming the newcomer, texts with emoticons and the
    // owner's picture on the peer's picture host, numbered as the samples.
    const auto lines = pulledFromStart(member, group, 4);
    ASSERT_EQ(lines.size(), ImSamples::kWelcomeLines);
    std::vector<uint64_t> ids, types, senders;
    for (const auto& line : lines) {
        ids.push_back(line.number(1));
        types.push_back(line.number(3));
        senders.push_back(line.number(4));
    }
    // The group's numbering starts at 101, so the four welcome lines end at 104, and the member's
    // own first line below becomes 105.
    EXPECT_EQ(ids, (std::vector<uint64_t>{101, 102, 103, 104}));
    EXPECT_EQ(types, (std::vector<uint64_t>{1, 1, 2, 1}));
    EXPECT_EQ(senders,
              (std::vector<uint64_t>{40004, ImSamples::kTalkingMemberUid, 40004, ImSamples::kSecondTalkingMemberUid}));
    const std::string newcomer = service_->groups().memberName(group, 30001);
    ASSERT_FALSE(newcomer.empty());
    EXPECT_NE(lines[0].text(5).find("欢迎" + newcomer + "加入胶片爱好者"), std::string::npos) << lines[0].text(5);
    EXPECT_NE(lines[1].text(5).find("#("), std::string::npos);
    EXPECT_NE(lines[2].text(5).find(server_.baseUrl() + "/pic/" + ImSamples::kFilmSmallPicture), std::string::npos);
    // The other account pulls nothing of the group and its send is refused,
    // the log as it was.
    EXPECT_TRUE(pulledFromStart(other, group, 4).empty());
    // A client that is not in the group gets the general bad-request error, the same code as for a
    // message type it may not send.
    EXPECT_EQ(errorOf(sendText(other, group, 5, 7900)), static_cast<uint64_t>(ImService::kBadRequestCode));
    EXPECT_EQ(service_->conversations().lastMsgId(group, kUid), 104);

    // The member's first line is stored and acknowledged; the owner answers
    // it on the clock, pushed to the member alone; a second line gets none.
    const std::string ackBody = sendText(member, group, 6, 7901);
    EXPECT_EQ(errorOf(ackBody), 0u);
    const auto acked = Proto::parse(ackBody);
    ASSERT_TRUE(acked);
    EXPECT_EQ(acked->message(2).number(1), 105u);
    EXPECT_EQ(acked->message(2).number(3), 7901u);
    const int64_t said = service_->conversations().lastMsgId(group, kUid);
    EXPECT_EQ(said, 105);
    // The owner's answer comes due as the clock moves, not when the line is sent, so without this
    // step the log would still end at 105.
    service_->setNow(accepted + 60);
    const auto answered = service_->conversations().after(group, said, kUid);
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].userId, peer::ImGroups::kAcceptingOwnerUid);
    const auto answerHeard = pushedGroupsBeforeHeartbeat(member, 7);
    EXPECT_EQ(std::count(answerHeard.begin(), answerHeard.end(), static_cast<uint64_t>(group)), 1);
    const auto answerOverheard = pushedGroupsBeforeHeartbeat(other, 7);
    EXPECT_EQ(std::count(answerOverheard.begin(), answerOverheard.end(), static_cast<uint64_t>(group)), 0);
    sendText(member, group, 8, 7902);
    service_->setNow(accepted + 120);
    EXPECT_EQ(service_->conversations().lastMsgId(group, kUid), 107);
}

// The service beside the forum API: the sample forum and the mute check.
class PeerImForum : public PeerIm {
protected:
    static constexpr uint32_t kPage = 301001;
    static constexpr uint32_t kMuteCheck = peer::UserMuteCommands::kCheckCommand;

    void SetUp() override {
        // The base fixture comes first, because everything below is installed on the server it
        // prepares.
        PeerIm::SetUp();
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
        // The sample forum is handed the picture host and the uploads by dereferencing both
        // pointers, so they must have been installed before it.
        peer::SampleForum::install(server_, kSignSuffix, *pictures_, *media_);
        peer::UserMuteCommands::install(server_, kSignSuffix);
    }

    // The scalar fields of the page's request data: kw, rn_need, pn.
    static std::string pageFields(int pn) {
        return Proto::field(1, peer::SampleForum::kForumName) + Proto::field(3, 30) + Proto::field(15, pn);
    }
    // The common block (data field 39 of the page) with the ticket, signed
    // over it and the page's fields.
    static std::string signedCommon(int pn) {
        // The signature covers the same values that pageFields writes, with rn_need as the text
        // "30", plus the ticket. A change to pageFields has to be made here as well, or the HTTP
        // request will no longer be signed correctly.
        const std::string sign = peer::ForumApi::signatureOf(
            {{"kw", peer::SampleForum::kForumName}, {"rn_need", "30"}, {"pn", std::to_string(pn)}, {"NXUSS", kTicket}},
            kSignSuffix);
        return Proto::field(39, Proto::field(10, kTicket) + Proto::field(23, sign));
    }

    // The reply body of the command posted over HTTP as the client posts it.
    std::string overHttp(uint32_t cmd, const std::string& path, const std::string& message) {
        const std::string boundary = "zqboundary";
        // The message is placed in the multipart body as raw bytes. The std::string keeps zero
        // bytes, but the boundary text must not occur within the message.
        const std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n" +
                                 message + "\r\n--" + boundary + "--\r\n";
        peertest::RawHttpConnection connection(server_.port());
        EXPECT_TRUE(connection.send(peertest::RawHttpConnection::request(
            "POST", path + "?cmd=" + std::to_string(cmd),
            {{"x_nx_data_type", "protobuf"}, {"Content-Type", "multipart/form-data; boundary=" + boundary}}, body)));
        auto reply = connection.readReply();
        EXPECT_TRUE(reply && reply->status == 200);
        // A reply with another status fails the test but still returns its body; no reply at all
        // gives an empty string.
        return reply ? reply->body : std::string();
    }

    // The answer's body over the socket.
    static std::string overSocket(ImTestClient& client, uint32_t cmd, uint32_t sequence, const std::string& message) {
        // The very next packet is taken as the answer, so this must not be used while a push may
        // still be waiting on the connection.
        client.send(cmd, sequence, message);
        auto answer = client.read();
        EXPECT_TRUE(answer);
        if (!answer)
            return {};
        EXPECT_EQ(answer->cmd, cmd);
        EXPECT_EQ(answer->sequence, sequence);
        return answer->body;
    }

    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
};

TEST_F(PeerImForum, AForumCommandOverTheSocketGetsTheReplyItsHttpRouteGives) {
    ImTestClient client;
    goOnline(client);
    for (int pn : {1, 2}) {
        SCOPED_TRACE(pn);
        // The long connection carries no common block.
        const std::string socketReply = overSocket(client, kPage, 20 + pn, Proto::field(1, pageFields(pn)));
        const std::string httpReply =
            overHttp(kPage, peer::SampleForum::kPagePath, Proto::field(1, pageFields(pn) + signedCommon(pn)));
        auto socketAnswer = Proto::parse(socketReply);
        auto httpAnswer = Proto::parse(httpReply);
        ASSERT_TRUE(socketAnswer && httpAnswer);
        // FrsPageResIdl: error 1, data 2; data's thread_list is field 7 and
        // a thread's id field 1.
        EXPECT_EQ(socketAnswer->message(1).number(1), 0u);
        const auto threads = socketAnswer->message(2).messages(7);
        const auto httpThreads = httpAnswer->message(2).messages(7);
        ASSERT_EQ(threads.size(), static_cast<size_t>(peer::SampleForum::kPageSize));
        ASSERT_EQ(httpThreads.size(), threads.size());
        // Comparing the thread ids first points to the thread that differs; the comparison of the
        // whole replies after the loop would show a mismatch just as bytes.
        for (size_t i = 0; i < threads.size(); ++i)
            EXPECT_EQ(threads[i].number(1), httpThreads[i].number(1)) << i;
        EXPECT_EQ(socketReply, httpReply);
    }
    // Two pages were fetched over HTTP and two over the socket, so a log of exactly 2 requests
    // means that the socket's commands left no entry.
    EXPECT_TRUE(server_.requestsTo(peer::SampleForum::kPagePath).size() == 2u) << "the socket's calls are not logged";
}

TEST_F(PeerImForum, TheSessionsAccountAnswersWhateverTheMessageSays) {
    // The mute check answers the user's own question only: user_id_f must
    // be the account of the call's ticket.
    const std::string own = peer::ShellCommands::uidOfTicket(kTicket);
    const std::string other = peer::ShellCommands::uidOfTicket(kOtherTicket);
    // The question's data holds the optional common block, the uid that is asking in field 2 and
    // the user asked about in field 3.
    auto check = [](const std::string& asker, const std::string& common) {
        return Proto::field(1, common + Proto::field(2, std::stoull(asker)) + Proto::field(3, 42));
    };
    struct Case {
        const char* name;
        const char* ticket;
        std::string asker;
        // A common block the client put in the message.
        std::string common;
        uint64_t errorno;
    };
    const uint64_t noRight = std::stoull(peer::ManagerCommands::kNoRightCode);
    // The third row decides which ticket counts: the message carries the other account's ticket
    // and asks as that account. If the message's ticket were used, this would be the account's own
    // question and give 0; noRight shows that the session's ticket took its place.
    const Case cases[] = {
        {"the session's account", kTicket, own, "", 0},
        {"another account", kTicket, other, "", noRight},
        {"a ticket in the message gives way to the session's", kTicket, other,
         Proto::field(1, Proto::field(10, kOtherTicket)), noRight},
        {"a visitor has no account", "", own, "", noRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImTestClient client;
        goOnline(client, c.ticket);
        auto answer = Proto::parse(overSocket(client, kMuteCheck, 5, check(c.asker, c.common)));
        ASSERT_TRUE(answer);
        // UserMuteCheckResIdl: data 1 (is_mute 1), error 2.
        EXPECT_EQ(answer->message(2).number(1), c.errorno);
        if (c.errorno == 0) {
            EXPECT_EQ(answer->message(1).text(1), "0");
        }
    }
}

TEST_F(PeerImForum, CommandsNoRouteAnswersGetNothingAndAnOfflineSessionIsRefused) {
    ImTestClient client;
    goOnline(client);
    // No route for the profile's path, a command of no table, a forum
    // command that travels over the socket alone, a refused page request:
    // each unanswered, so the heartbeat after it is the next answer.
    const std::pair<uint32_t, std::string> unserved[] = {
        {303012, Proto::field(1, Proto::field(1, 1))},
        {399999, ""},
        {303003, Proto::field(1, "")},
        {kPage, "\x0a\x7f"},
    };
    // Each round uses two numbers, 31 and 32 in the first, and the packet read must carry the
    // second. An answer to the command itself would arrive with the first number and fail the
    // check.
    uint32_t sequence = 30;
    for (const auto& [cmd, message] : unserved) {
        SCOPED_TRACE(cmd);
        client.send(cmd, ++sequence, message);
        client.send(1003, ++sequence, "");
        auto next = client.read();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->cmd, 1003u);
        EXPECT_EQ(next->sequence, sequence);
    }

    // A test leaves a command the forum serves unanswered, then lets it be.
    service_->leaveUnanswered(kPage);
    client.send(kPage, ++sequence, Proto::field(1, pageFields(1)));
    client.send(1003, ++sequence, "");
    auto heartbeat = client.read();
    ASSERT_TRUE(heartbeat);
    EXPECT_EQ(heartbeat->cmd, 1003u);
    service_->leaveUnanswered(kPage, false);
    EXPECT_EQ(errorOf(overSocket(client, kPage, ++sequence, Proto::field(1, pageFields(1)))), 0u);

    // After the offline request the session's commands are refused.
    overSocket(client, 1002, ++sequence, Proto::field(1, Proto::field(1, 3)));
    EXPECT_EQ(errorOf(overSocket(client, kPage, ++sequence, Proto::field(1, pageFields(1)))),
              static_cast<uint64_t>(ImService::kSessionExpiredCode));
}

} // namespace
