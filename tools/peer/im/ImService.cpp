/*
 * Answers a client's binary packets over the peer server's WebSockets and plays the other users of
 * its conversations. install() builds the shared state, starts the sender thread and registers
 * handlers and routes that hold the service weakly. onMessage() parses and decrypts a packet,
 * records it, picks an answer and sends it under the session's key; a session must have come
 * online before its commands, other than the heartbeat, are served. Messages that a command, a
 * route or the peer's clock brings forth are stored and then pushed to online sessions that may
 * read them. One mutex guards sessions and scripted behaviour, and send() takes it too, so callers
 * release it first.
 */
#include "peer/im/ImService.h"

#include "peer/ForumApi.h"
#include "peer/PictureHost.h"
#include "peer/ProtobufCommands.h"
#include "peer/Server.h"
#include "peer/im/ImChatCommands.h"
#include "peer/im/ImCommands.h"
#include "peer/im/ImCrypto.h"
#include "peer/im/ImGroupCard.h"
#include "peer/im/ImGroups.h"

#include "platform/base/InFlight.h"
#include "peer/im/ImPacket.h"
#include "peer/im/ImSamples.h"

#include "platform/base/Base64.h"
#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace peer {

// One connection's session: its packet key, account and its ticket ("" for
// a visitor) and whether its online request succeeded.
struct ImSession {
    // Without a key, packet() leaves bodies in clear and an encrypted request is refused as an
    // expired session.
    std::optional<ImCrypto::PacketKey> key;
    std::string uid;
    std::string ticket;
    // While this is false, no push goes to the session, even if its connection is open.
    bool online = false;
};

// The bytes are packed and encrypted before they are queued, so a later change of the session's
// key doesn't touch them. The connection is kept by id: if it is gone when the packet falls due,
// the packet is dropped.
struct ImDelayedPacket {
    std::chrono::steady_clock::time_point at;
    int64_t connection = 0;
    std::string bytes;
    // An answer held back is still on its way to the client.
    base::InFlight::Token inFlight;
};

namespace {

constexpr uint32_t kOnline = 1001;
constexpr uint32_t kOffline = 1002;
constexpr uint32_t kHeartbeat = 1003;
constexpr uint32_t kPush = 202006;
// Commands that travel in the clear.
bool isExempt(uint32_t cmd) {
    // The online request must even come in clear: onMessage() refuses an encrypted one. A clear
    // body on a command not named here is refused as an expired session.
    return cmd == kOnline || cmd == 302001 || cmd == 302002;
}

std::string errorJson(int32_t code, const std::string& message) {
    auto error = base::Dictionary::create({{"errorno", code}, {"usermsg", message}});
    return base::Json::write(base::Value(base::Dictionary::create({{"error", base::Value(error)}}))).value_or("{}");
}

} // namespace

// The mutex guards the sessions, the scripted answers, the received packets and the delayed queue.
// `now` and `compressAbove` are atomic because they are also read after the mutex is released, for
// instance by packet().
struct ImServiceState {
    ImService::Options options;
    std::shared_ptr<ImCrypto> crypto;
    Server* server = nullptr;
    ImConversations conversations;
    ImGroups groups;

    mutable std::mutex mutex;
    // Shared by two kinds of waiters, the sender thread and waitForReceived(), so signal it with
    // notify_all: waking just one could wake the wrong one.
    mutable std::condition_variable changed;
    // Keyed by connection id. Being a std::map, it keeps a reference to one session valid while
    // others are added or erased; onMessage() relies on this when it unlocks halfway through.
    std::map<int64_t, ImSession> sessions;
    // The peer's clock (setNow).
    std::atomic<int64_t> now{ImSamples::kClockStart};
    // Queues per command: one entry is used up by each request that gets as far as choosing an
    // answer.
    std::map<uint32_t, std::deque<std::pair<int32_t, std::string>>> scriptedErrors;
    // Raw reply bodies that replace the encoded reply; packet() still compresses and encrypts
    // them.
    std::map<uint32_t, std::deque<std::string>> scriptedBodies;
    std::map<uint32_t, std::chrono::milliseconds> delays;
    // Other services' commands answered over the socket, as the service
    // relays them: the reply in protobuf's JSON form.
    std::map<uint32_t, std::string> relayed;
    // Commands read and recorded but never answered.
    std::set<uint32_t> unanswered;
    bool silent = false;
    bool junk = false;
    std::atomic<size_t> compressAbove{0};
    // Holds every packet that parsed, in order of arrival, including refused and unanswered ones.
    std::vector<ImService::Received> received;
    std::vector<std::string> ipList;

    // Delayed answers go out from a thread of their own, so a delay never
    // holds the server's thread.
    std::deque<ImDelayedPacket> delayed;
    bool stopping = false;
    std::thread sender;

    // Finds the open-ended id among the server's current connections, or null if it has gone. It
    // takes no lock itself, so it can be called with or without the mutex.
    std::shared_ptr<WebSocketConnection> connection(int64_t id) const {
        for (auto& connection : server->webSockets()) {
            if (connection->id() == id)
                return connection;
        }
        return nullptr;
    }

    // Sends the earliest packet due and sleeps in between. A packet queued during the sleep wakes
    // the loop, which then looks for the minimum again: with one due in 500 ms, a new one due in
    // 100 ms goes first. Packets still queued when `stopping` is set are not sent.
    void runSender() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (delayed.empty()) {
                changed.wait(lock);
                continue;
            }
            auto next =
                std::min_element(delayed.begin(), delayed.end(),
                                 [](const ImDelayedPacket& a, const ImDelayedPacket& b) { return a.at < b.at; });
            if (std::chrono::steady_clock::now() < next->at) {
                changed.wait_until(lock, next->at);
                continue;
            }
            // Taken out of the queue before unlocking, because a push_back by send() invalidates
            // deque iterators.
            ImDelayedPacket item = std::move(*next);
            delayed.erase(next);
            // The socket write happens without the mutex, so a slow connection doesn't hold up
            // onMessage() or the setters.
            lock.unlock();
            if (auto target = connection(item.connection))
                target->sendBinary(std::move(item.bytes));
            lock.lock();
        }
    }

    // The packet of an answer under the session's key, compressed when large.
    std::string packet(const ImSession& session, uint32_t cmd, uint32_t sequence, std::string body) const {
        ImPacket out;
        out.cmd = cmd;
        out.sequence = sequence;
        // Compression comes before encryption, since cipher text hardly shrinks. The limit itself
        // is not above: with 1024, a body of 1024 bytes stays as it is and one of 1025 is gzipped.
        if (body.size() > compressAbove) {
            body = ImCrypto::gzip(body);
            out.flags |= ImPacket::kCompressed;
        }
        // An empty body stays empty and unflagged. The flag is set only once the cipher text is in
        // place, so the header describes the body that is sent.
        if (session.key && !body.empty()) {
            if (auto cipher = ImCrypto::encrypt(*session.key, body)) {
                body = std::move(*cipher);
                out.flags |= ImPacket::kEncrypted;
            }
        }
        out.body = std::move(body);
        return out.bytes();
    }

    // Sends finished bytes now, or queues them if the command has a delay. It locks the mutex,
    // which is not recursive, so call it unlocked.
    void send(int64_t connection, uint32_t cmd, std::string bytes) {
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard lock(mutex);
            if (auto it = delays.find(cmd); it != delays.end())
                delay = it->second;
            if (delay.count() > 0) {
                // Order holds only among equal delays: an answer held for 200 ms is overtaken by a
                // later one to a command without delay. The notification makes the sender work out
                // its waiting time anew.
                delayed.push_back({std::chrono::steady_clock::now() + delay, connection, std::move(bytes), base::InFlight::Token::start()});
                changed.notify_all();
                return;
            }
        }
        if (auto target = this->connection(connection))
            target->sendBinary(std::move(bytes));
    }
};

// Returns null if the private key can't be read or the salt isn't 8 bytes. The state keeps a plain
// pointer to `server`, which must outlive the service.
std::shared_ptr<ImService> ImService::install(Server& server, Options options) {
    auto crypto = ImCrypto::fromPrivateKeyPem(options.privateKeyPem);
    // Checked before the service object exists, because its destructor needs a state with a
    // running sender to join.
    if (!crypto || options.salt.size() != 8)
        return nullptr;
    auto service = std::shared_ptr<ImService>(new ImService());
    auto state = std::make_shared<ImServiceState>();
    // `options` is moved from here on; read the settings through `state->options`.
    state->options = std::move(options);
    state->compressAbove = state->options.compressAbove;
    state->crypto = std::move(crypto);
    state->server = &server;
    // Started once `server` is set, since the thread looks up connections through it. The raw
    // pointer holds because the destructor joins the thread before the state is released.
    state->sender = std::thread([raw = state.get()] { raw->runSender(); });
    service->state_ = state;
    server.setWebSocketReplyHeaders({{"Seq-Id", std::to_string(state->options.firstSequence)}});
    // A strong pointer in the handlers would let the server keep the service alive, and its
    // destructor would not run when the owner lets go.
    std::weak_ptr<ImService> weak = service;
    server.onWebSocketMessage([weak](WebSocketConnection& connection, const WebSocketMessage& message) {
        auto self = weak.lock();
        if (!self)
            return;
        // 1003 is the WebSocket close code for a kind of data the endpoint doesn't accept.
        if (!message.binary)
            return connection.close(1003, "binary packets only");
        self->onMessage(connection, message.data);
    });
    server.route(
        kIpInfoPath, ForumApi::requireSign(state->options.signSuffix, [weak, &server](const Request&) {
            auto self = weak.lock();
            std::vector<std::string> urls;
            if (self) {
                std::lock_guard lock(self->state_->mutex);
                urls = self->state_->ipList;
            }
            // With no list set, or the service gone, the client is sent to this server's own
            // socket.
            if (urls.empty())
                urls.push_back(server.webSocketUrl());
            // Two addresses "a" and "b" become "a,b"; a single one has no comma.
            std::string joined;
            for (const auto& url : urls)
                joined += (joined.empty() ? "" : ",") + url;
            return Response::jsonValue(base::Value(base::Dictionary::create({{"error_code", "0"}, {"urls", joined}})));
        }));
    // Accepting a friend request over HTTP, when the long connection is not
    // there to carry it.
    server.route(ImChatCommands::kPassFriendPath,
                 ProtobufCommands::serve(state->options.signSuffix, [weak](const ProtobufCommands::Decoded& decoded) {
                     auto self = weak.lock();
                     const base::Value parsed = base::Json::parse(decoded.json);
                     // Each lookup tolerates a missing level, so a request without `data` or
                     // `common` ends with an empty ticket and thus an empty uid.
                     auto data = parsed.dictionary() ? parsed.dictionary()->lookup("data").dictionary() : nullptr;
                     auto common = data ? data->lookup("common").dictionary() : nullptr;
                     const std::string ticket = common ? common->lookup("NXUSS").stringOr() : std::string();
                     std::string uid;
                     if (self && !ticket.empty() && self->state_->options.accountOfTicket)
                         uid = self->state_->options.accountOfTicket(ticket).value_or("");
                     // The route carries just this one command; any other yields no answer and so
                     // the bad-request error below.
                     const auto answer = decoded.cmd == ImChatCommands::kPassFriendCommand
                                             ? ImChatCommands::answer(decoded.cmd, uid, decoded.json, nullptr)
                                             : std::nullopt;
                     return answer.value_or(errorJson(kBadRequestCode, "参数错误"));
                 }));
    ImGroupCard::install(server, weak, state->options.signSuffix);
    // The sandbox's own control: a sample user writes a text.
    server.route(kWritePath, [weak](const Request& request) {
        auto self = weak.lock();
        const auto group = request.formValue("groupId");
        const auto text = request.formValue("text");
        if (!self || !group || !text)
            return Response::text("groupId and text, please", 400);
        ImConversations::Message message;
        // Text that is not a number becomes 0 here and in the fields below. A `userId` of 0 or
        // none at all means the default writer.
        message.groupId = static_cast<int32_t>(std::strtol(group->c_str(), nullptr, 10));
        message.userId = std::strtoll(request.formValue("userId").value_or("").c_str(), nullptr, 10);
        if (message.userId == 0)
            message.userId = ImConversations::kWriterUid;
        message.toUid = std::strtoll(request.formValue("toUid").value_or("").c_str(), nullptr, 10);
        // A text message carries the text as typed.
        message.content = *text;
        // Stamped with the real time, not with the peer's clock that setNow() moves.
        message.createTime = static_cast<int64_t>(std::time(nullptr));
        const int64_t id = self->userWrites(message);
        return Response::jsonValue(base::Value(base::Dictionary::create({{"msgId", id}})));
    });
    server.route(kGroupNewsPath, [weak](const Request&) {
        auto self = weak.lock();
        if (!self)
            return Response::text("gone", 503);
        return Response::jsonValue(base::Value(base::Dictionary::create({{"msgId", self->deliverGroupNews()}})));
    });
    return service;
}

// Turns 16 hex digits into the 8 bytes install() asks for; another length or a character that is
// no hex digit gives nothing.
std::optional<std::string> ImService::saltFromHex(std::string_view hex) {
    if (hex.size() != 16)
        return std::nullopt;
    std::string salt;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = base::hexDigitValue(hex[i]);
        const int low = base::hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit of a pair is the high half: "1f" gives 1 * 16 + 15 = 31.
        salt.push_back(static_cast<char>(high * 16 + low));
    }
    return salt;
}

// The handlers' weak pointers have expired by now, so none of them enters the service any more.
// Delayed packets that are still waiting are dropped.
ImService::~ImService() {
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex, so the sender can't test the flag, miss the notification and then
        // sleep on.
        state_->stopping = true;
        state_->changed.notify_all();
    }
    // Joined after the lock is released: the sender needs the mutex to wake and see the flag.
    state_->sender.join();
}

ImConversations& ImService::conversations() {
    return state_->conversations;
}

ImGroups& ImService::groups() {
    return state_->groups;
}

// Handles one packet from start to answer. State is read and changed under the lock, but each send
// and each push comes after unlocking, because both take the mutex again.
void ImService::onMessage(WebSocketConnection& connection, const std::string& bytes) {
    auto& s = *state_;
    const int64_t id = connection.id();
    auto packet = ImPacket::parse(bytes);
    // The client never compresses and sets no other flag bits.
    if (!packet || (packet->flags & ~ImPacket::kEncrypted) != 0)
        return connection.close(1002, "bad packet");

    std::unique_lock lock(s.mutex);
    // Sessions of closed connections are cleared out when a new connection sends its first packet,
    // which keeps the map from growing with every reconnect.
    if (!s.sessions.contains(id))
        std::erase_if(s.sessions, [&s](const auto& entry) {
            auto known = s.connection(entry.first);
            return !known || !known->isOpen();
        });
    // Creates an empty visitor session on a connection's first packet.
    ImSession& session = s.sessions[id];
    Received record{id, packet->cmd, packet->sequence, packet->flags, {}};
    // Packs the error under an empty session, so it goes out unencrypted: a client whose key
    // doesn't match could not read it otherwise.
    auto clearError = [&](int32_t code) {
        ImSession plain;
        auto body = ProtobufCommands::replyBytes(packet->cmd, errorJson(code, "请重新连接"));
        return s.packet(plain, packet->cmd, packet->sequence, body.value_or(""));
    };

    std::string body = packet->body;
    std::optional<std::string> refusal;
    // An empty body skips these checks, so a bare packet such as a heartbeat needs no encryption.
    if (!body.empty()) {
        const bool encrypted = (packet->flags & ImPacket::kEncrypted) != 0;
        if (packet->cmd == kOnline && encrypted) {
            refusal = clearError(kBadKeyCode);
        } else if (encrypted) {
            // No key yet and a failed decryption come to the same: the client is told to connect
            // again.
            auto plain = session.key ? ImCrypto::decrypt(*session.key, body) : std::nullopt;
            if (!plain)
                refusal = clearError(kSessionExpiredCode);
            else
                body = std::move(*plain);
        } else if (!isExempt(packet->cmd)) {
            refusal = clearError(kSessionExpiredCode);
        }
    }
    if (!refusal && !body.empty())
        record.json = ProtobufCommands::requestJson(packet->cmd, body).value_or("");
    // Recorded before the scripted failures below, so waitForReceived() also sees packets that get
    // no answer. A refused packet is recorded with empty JSON.
    s.received.push_back(record);
    s.changed.notify_all();
    if (s.junk) {
        lock.unlock();
        connection.sendBinary("\x17junk, not a packet");
        return connection.drop();
    }
    // Comes before the refusal, so a silent service doesn't report errors either.
    if (s.silent || s.unanswered.contains(packet->cmd))
        return;
    if (refusal) {
        lock.unlock();
        return s.send(id, packet->cmd, std::move(*refusal));
    }

    // Placed before the online check, so a session that isn't online gets its heartbeat answered
    // too. Scripted errors and bodies are neither applied to it nor used up.
    if (packet->cmd == kHeartbeat) {
        // A bare header back.
        lock.unlock();
        return s.send(id, kHeartbeat, ImPacket{0, kHeartbeat, packet->sequence, {}}.bytes());
    }
    if (packet->cmd != kOnline && !session.online) {
        // Copied while locked, since the map's entry may only be read under the mutex and packing
        // happens after it is released.
        const ImSession current = session;
        auto reply = ProtobufCommands::replyBytes(packet->cmd, errorJson(kSessionExpiredCode, "请重新连接"));
        lock.unlock();
        if (reply)
            s.send(id, packet->cmd, s.packet(current, packet->cmd, packet->sequence, std::move(*reply)));
        return;
    }

    // The command reports here what it stored or what the account is to write. Both are dealt with
    // at the end, once the mutex is free, because pushing locks it.
    std::optional<ImConversations::Message> written;
    ImCommands::Context context{s.options,       *s.crypto,
                                s.conversations, {session.key, session.uid, session.ticket, session.online},
                                record.json,     s.server->baseUrl() + PictureHost::kPrefix,
                                &written};
    context.groups = &s.groups;
    std::optional<ImConversations::Message> accountWrote;
    context.accountWrites = &accountWrote;
    std::optional<std::pair<int32_t, std::string>> scripted;
    // The entry is taken off even for the online command, where it is applied only after the
    // request has been processed.
    if (auto& queued = s.scriptedErrors[packet->cmd]; !queued.empty()) {
        scripted = queued.front();
        queued.pop_front();
    }
    std::optional<std::string> answer;
    if (scripted && packet->cmd != kOnline) {
        // A refused command changes nothing.
        answer = errorJson(scripted->first, scripted->second);
    } else if (packet->cmd == kOnline) {
        auto result = ImCommands::online(context);
        if (!result.accepted) {
            // A refused online request also wipes what an earlier successful one left, so the
            // session is a visitor's again.
            session = ImSession{};
            lock.unlock();
            return s.send(id, kOnline, clearError(kBadKeyCode));
        }
        answer = std::move(result.answer);
    } else if (auto relayed = s.relayed.find(packet->cmd); relayed != s.relayed.end()) {
        // Looked up before the service's own commands, so a relayed reply takes precedence over
        // them.
        answer = relayed->second;
    } else {
        answer = ImCommands::answer(packet->cmd, context);
    }
    std::optional<std::string> reply;
    if (!answer) {
        // A forum command is the forum API's to answer, as over HTTP, on the
        // session's account; a command the service does not serve goes
        // unanswered.
        auto call = ProtobufCommands::sessionCall(packet->cmd, body, session.ticket);
        if (!call)
            return;
        // The routes run on this thread, as over HTTP, and may reach the
        // service themselves. Only this thread drops sessions, so `session`
        // outlives the call.
        lock.unlock();
        auto response = s.server->answerWithinPeer(*call);
        // Locked again because the scripted bodies and the session are read below.
        lock.lock();
        reply = response ? ProtobufCommands::replyOf(*response) : std::nullopt;
        if (!reply)
            return;
    } else {
        // The online request has run by now; just its answer is replaced and the session taken
        // offline again, while anything else it set remains.
        if (scripted && packet->cmd == kOnline) {
            answer = errorJson(scripted->first, scripted->second);
            session.online = false;
        }
        // Only the flag is cleared. The key stays, so the answer to going offline is still
        // encrypted.
        if (packet->cmd == kOffline)
            session.online = false;
        reply = ProtobufCommands::replyBytes(packet->cmd, *answer);
    }
    // Replaces the reply after the command has run, so its effects stand and a stored message is
    // still pushed. A command that returned above without a reply leaves the scripted body queued.
    if (auto& bodies = s.scriptedBodies[packet->cmd]; !bodies.empty()) {
        reply = bodies.front();
        bodies.pop_front();
    }
    const ImSession current = session;
    lock.unlock();
    if (reply)
        s.send(id, packet->cmd, s.packet(current, packet->cmd, packet->sequence, std::move(*reply)));
    // The other readers of a message the account sent hear of it; the
    // friend who reads answers with a read notice.
    if (written) {
        // The connection that sent the message is left out, as it has just had its answer.
        pushToReaders(*written, id);
        if (auto notice = ImSamples::readNoticeFor(*written))
            userWrites(*notice);
    }
    if (accountWrote)
        userWrites(*accountWrote);
    // A forum group's members answer a newcomer's first line a little later.
    if (written) {
        // Scheduled on the peer's clock: sent at 1419000000, the answer is due at 1419000003 and
        // goes out through a later setNow().
        if (auto answer = ImSamples::answerToNewcomer(*written, s.conversations, s.groups))
            s.conversations.schedule(s.now + ImSamples::kAnswerSeconds, std::move(*answer));
    }
}

// Stores a message, pushes it and returns its id. The stored copy is pushed rather than the
// argument, because the id is given on storing. Call it without the mutex, which the push takes.
int64_t ImService::userWrites(const ImConversations::Message& message) {
    const auto stored = state_->conversations.append(message);
    pushToReaders(stored, 0);
    return stored.msgId;
}

// Returns the id of the last event stored, or 0 if there was none.
int64_t ImService::deliverGroupNews() {
    int64_t last = 0;
    for (const auto& event : ImSamples::groupNews(state_->now))
        last = userWrites(event);
    return last;
}

// Moves the clock and delivers what that brings about, in a fixed order: acceptances first, then
// scheduled messages.
void ImService::setNow(int64_t seconds) {
    state_->now = seconds;
    // The owners' acceptances arrive as system events before what the
    // sample users write at the same time.
    // A group whose members talk greets the newcomer from then on.
    for (const auto& joined : state_->groups.setNow(seconds)) {
        // The group's newest message id is read before any greeting is stored, so the event points
        // at what was there when the user joined.
        userWrites(ImSamples::joinedEvent(joined, state_->conversations.lastMsgId(joined.groupId, std::to_string(joined.uid)),
                                               seconds));
        // Scheduled before due() is called below, so that a line whose time has come can go out in
        // this same call.
        for (auto& [at, line] : ImSamples::welcomeTalk(joined, state_->groups, seconds))
            state_->conversations.schedule(at, std::move(line));
    }
    for (const auto& message : state_->conversations.due(seconds))
        userWrites(message);
}

// Copies the matching sessions under the lock and sends after releasing it, as send() locks again.
// `except` is the id of a connection to leave out.
void ImService::pushToReaders(const ImConversations::Message& stored, int64_t except) {
    auto& s = *state_;
    std::vector<std::pair<int64_t, ImSession>> targets;
    {
        std::lock_guard lock(s.mutex);
        for (const auto& [id, session] : s.sessions) {
            if (id != except && session.online && mayRead(stored, session.uid))
                targets.emplace_back(id, session);
        }
    }
    // Forum groups keep their type in `groups`; other conversations have theirs looked up in
    // `conversations`.
    const auto forumGroup = s.groups.conversationOf(stored.groupId);
    const int32_t groupType = forumGroup ? forumGroup->groupType : s.conversations.groupTypeOf(stored.groupId);
    const auto now = static_cast<int64_t>(std::time(nullptr));
    const std::string json = ImCommands::pushJson(stored, groupType, now);
    auto body = ProtobufCommands::replyBytes(kPush, json);
    if (!body)
        return;
    // The body is encoded once but packed for each session, since each has its own key. The
    // sequence is 0 because a push answers no request.
    for (const auto& [id, session] : targets)
        s.send(id, kPush, s.packet(session, kPush, 0, *body));
}

// Both checks must pass for a forum group; for a conversation that `groups` doesn't know, the
// first one decides alone. An empty uid is looked up as member 0.
bool ImService::mayRead(const ImConversations::Message& message, const std::string& uid) const {
    auto& s = *state_;
    if (!s.conversations.mayRead(message, uid))
        return false;
    // A forum group's messages are its members' alone.
    return !s.groups.hasGroup(message.groupId) ||
           s.groups.isMember(message.groupId, std::strtoll(uid.c_str(), nullptr, 10));
}

// Calls add up: two of them make the next two answered requests of the command fail, in the order
// given.
void ImService::scriptError(uint32_t cmd, int32_t errorno, std::string usermsg) {
    std::lock_guard lock(state_->mutex);
    state_->scriptedErrors[cmd].emplace_back(errorno, std::move(usermsg));
}

// Passing no reply removes the relayed one, and the command is answered in the usual way again.
void ImService::relay(uint32_t cmd, std::optional<std::string> replyJson) {
    std::lock_guard lock(state_->mutex);
    if (replyJson)
        state_->relayed[cmd] = std::move(*replyJson);
    else
        state_->relayed.erase(cmd);
}

void ImService::leaveUnanswered(uint32_t cmd, bool unanswered) {
    std::lock_guard lock(state_->mutex);
    if (unanswered)
        state_->unanswered.insert(cmd);
    else
        state_->unanswered.erase(cmd);
}

// `body` is sent as the encoded reply itself, without conversion from JSON, and serves one
// request.
void ImService::scriptBody(uint32_t cmd, std::string body) {
    std::lock_guard lock(state_->mutex);
    state_->scriptedBodies[cmd].push_back(std::move(body));
}

// A delay of zero sends at once again. Packets already queued keep the time they were given.
void ImService::setDelay(uint32_t cmd, std::chrono::milliseconds delay) {
    std::lock_guard lock(state_->mutex);
    state_->delays[cmd] = delay;
}

// Stops answers to requests only; pushes to online sessions still go out.
void ImService::setSilent(bool silent) {
    std::lock_guard lock(state_->mutex);
    state_->silent = silent;
}

// Takes precedence over silence: each packet is then met with unreadable bytes and a dropped
// connection.
void ImService::setJunk(bool junk) {
    std::lock_guard lock(state_->mutex);
    state_->junk = junk;
}

void ImService::closeAll(uint16_t code) {
    for (auto& connection : state_->server->webSockets())
        connection->close(code, "");
}

// Needs no lock, as the value is atomic; it applies from the next packet packed.
void ImService::setCompressAbove(size_t size) {
    state_->compressAbove = size;
}

void ImService::setIpList(std::vector<std::string> urls) {
    std::lock_guard lock(state_->mutex);
    state_->ipList = std::move(urls);
}

std::vector<ImService::Received> ImService::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

// The flag outlasts a lost connection until its session is cleared out, so the connection itself
// is checked as well.
size_t ImService::onlineSessions() const {
    std::lock_guard lock(state_->mutex);
    size_t count = 0;
    for (const auto& [id, session] : state_->sessions) {
        if (!session.online)
            continue;
        auto connection = state_->connection(id);
        count += connection && connection->isOpen() ? 1 : 0;
    }
    return count;
}

// `count` is the total since the service was installed, not the number of new packets. Returns at
// once if it is already reached, and false if the time runs out first.
bool ImService::waitForReceived(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->received.size() >= count; });
}

} // namespace peer
