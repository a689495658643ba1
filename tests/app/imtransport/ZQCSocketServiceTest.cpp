/*
 * Runs the shared socket service against the fixture's local WebSocket server and records what
 * reaches its delegate and the notification center. SetUp points the configuration at that server
 * and resets the shared instances before a recording delegate is attached; the tests then open
 * sockets, pump the main loop until the expected event arrives, and compare sockets, codes and
 * payloads. The service outlives each test, so the resets on both sides keep one test's socket out
 * of the next.
 */
#include "IMPeerSupport.h"

#include "app/imtransport/ZQCIMAddressPolicy.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/settings/ZQCServerConfig.h"

#include "peer/ForumApi.h"
#include "peer/WebSocketConnection.h"
#include "peer/im/ImService.h"

#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"

#include "../request/ModelTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using zqtest::runUntil;

// One delegate callback, flattened. The kind decides which fields mean something: Open puts the
// sequence id in payload, Message the bytes, Close the reason plus code and wasClean, Fail the
// errorDomain and code. The rest keep their defaults.
struct SocketEvent {
    enum Kind { Open, Message, Fail, Close } kind = Open;
    std::shared_ptr<ZQCSocket> socket;
    std::string payload;
    std::string errorDomain;
    int64_t code = 0;
    bool wasClean = false;
};

// Keeps the callbacks in arrival order. The vector has no lock, so callbacks have to arrive on the
// thread that runs the test body.
class RecordingKeeper final : public ZQCSocketServiceDelegate {
public:
    void ZQCSocketDidReceiveMessage(const std::shared_ptr<ZQCSocket>& socket, const base::Data& data) override {
        add(SocketEvent::Message, socket).payload.assign(data.begin(), data.end());
    }
    void ZQCSocketDidOpen(const std::shared_ptr<ZQCSocket>& socket) override {
        // The id is read inside the callback, so the record shows whether the service's socket
        // already knew it when the open was announced.
        add(SocketEvent::Open, socket).payload = socket->seqId();
    }
    void ZQCSocketDidFailWithError(const std::shared_ptr<ZQCSocket>& socket, const base::Error& error) override {
        auto& event = add(SocketEvent::Fail, socket);
        event.errorDomain = error.domain();
        event.code = error.code();
    }
    void ZQCSocketDidClose(const std::shared_ptr<ZQCSocket>& socket, int64_t code, const std::string& reason,
                           bool wasClean) override {
        auto& event = add(SocketEvent::Close, socket);
        event.payload = reason;
        event.code = code;
        event.wasClean = wasClean;
    }
    // The reference points into the vector and dies with the next add, so callers fill the event
    // at once.
    SocketEvent& add(SocketEvent::Kind kind, const std::shared_ptr<ZQCSocket>& socket) {
        auto& event = events.emplace_back();
        event.kind = kind;
        event.socket = socket;
        return event;
    }
    size_t count(SocketEvent::Kind kind) const {
        size_t n = 0;
        for (const auto& event : events)
            n += event.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<SocketEvent> events;
};

class ZQCSocketServiceTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        // The port comes from the fixture's own server, so this has to follow the base SetUp.
        auto settings = base::Dictionary::create(
            {{ZQCServerConfig::kForumServerKey, server_.baseUrl()},
             {ZQCServerConfig::kSignSuffixKey, kSignSuffix},
             {ZQCServerConfig::kImServerKey, "ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws"}});
        ZQCServerConfig::setCurrent(base::Value(settings));
        // Stored addresses survive from test to test; they go before the helper is reset, so that
        // it starts over without them.
        auto& defaults = base::UserDefaults::standard();
        for (const char* key : {ZQCIPHelper::kAvailableIPKey, ZQCIPHelper::kAvailableIPRefKey, ZQCIPHelper::kIPListKey})
            defaults.removeObject(key);
        ZQCIPHelper::sharedInstance()->resetForTesting();
        service().resetForTesting();
        service().setDelegate(keeper_);
    }
    void TearDown() override {
        service().resetForTesting();
        ZQCIPHelper::sharedInstance()->resetForTesting();
        ForumPeerFixture::TearDown();
    }

    // 4242 is the sequence the tests later expect as the text "4242". A test that skips this call
    // gets a handshake without one.
    std::shared_ptr<peer::ImService> installIm() { return imtest::installPeerIm(server_, 4242); }
    // The count is a total for the whole test, so a second open waits for 2, not 1. A recorded
    // Fail ends the wait too, so true alone does not prove an open; tests check the Open count as
    // well.
    bool openAndWait(size_t opens) {
        service().openConnect();
        return runUntil(
            [&] { return keeper_->count(SocketEvent::Open) >= opens || keeper_->count(SocketEvent::Fail); });
    }

    static ZQCSocketService& service() { return *ZQCSocketService::sharedInstance(); }
    std::shared_ptr<RecordingKeeper> keeper_ = std::make_shared<RecordingKeeper>();
};

TEST_F(ZQCSocketServiceTest, OpensTheCurrentAddressAndAnnouncesItselfWithTheHandshakeSequence) {
    auto im = installIm();
    ASSERT_TRUE(im);
    zqtest::NotificationRecorder recorder({ZQCIMManager::kConnectionSuccessNotification});

    // Asking for the state makes a fresh socket that has not connected.
    EXPECT_EQ(service().socketConnectState(), ZQCIMSocketLink::kConnecting);
    auto fresh = service().socketConnect();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->url(), ZQCIMAddressPolicy::configuredAddress());
    // The server has seen no connection, so asking for the state or the socket does not connect by
    // itself.
    EXPECT_TRUE(server_.webSockets().empty());

    ASSERT_TRUE(openAndWait(1));
    ASSERT_EQ(keeper_->count(SocketEvent::Open), 1u);
    // openConnect replaces the idle socket made above instead of connecting it.
    EXPECT_NE(keeper_->events[0].socket, fresh);
    EXPECT_EQ(keeper_->events[0].payload, "4242");
    EXPECT_EQ(service().seqId(), "4242");
    EXPECT_EQ(service().socketConnectState(), ZQCIMSocketLink::kOpen);
    ASSERT_EQ(recorder.count(ZQCIMManager::kConnectionSuccessNotification), 1u);
    // The notification carries the service itself, seen through its link interface; the cast makes
    // both sides pointers of that type.
    auto link = recorder.posts()[0].objectAs<ZQCIMSocketLink>();
    EXPECT_EQ(link.get(), static_cast<ZQCIMSocketLink*>(&service()));
}

TEST_F(ZQCSocketServiceTest, AReplyWithoutSeqIdReadsZero) {
    ASSERT_TRUE(openAndWait(1));
    ASSERT_EQ(keeper_->count(SocketEvent::Open), 1u);
    EXPECT_EQ(service().seqId(), "0");
}

TEST_F(ZQCSocketServiceTest, SendsOnlyOnceConnectedAndPostsEveryMessage) {
    zqtest::NotificationRecorder recorder({ZQCIMManager::kReceiveMessageNotification});
    // While connecting nothing goes out and the keeper hears 27000.
    service().sendContent(base::Data{1, 2, 3});
    ASSERT_EQ(keeper_->count(SocketEvent::Fail), 1u);
    EXPECT_EQ(keeper_->events[0].errorDomain, ZQCSocketService::kErrorDomain);
    EXPECT_EQ(keeper_->events[0].code, ZQCSocketService::kSendWhileConnecting);
    // A Fail left in the list would end openAndWait at once, before the socket opens.
    keeper_->events.clear();

    // The server's handler runs on its own thread.
    std::mutex mutex;
    std::vector<peer::WebSocketMessage> arrived;
    server_.onWebSocketMessage([&](peer::WebSocketConnection&, const peer::WebSocketMessage& message) {
        std::lock_guard lock(mutex);
        arrived.push_back(message);
    });
    ASSERT_TRUE(openAndWait(1));
    service().sendContent(base::Data{'a', 'b'});
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return !arrived.empty();
    }));
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(arrived[0].binary);
        EXPECT_EQ(arrived[0].data, "ab");
    }

    // The length is explicit because the text starts with a zero byte: 2 control bytes and 6
    // letters make 8, while a plain literal would end up empty.
    server_.sendBinaryToAll(std::string("\x00\x01packet", 8));
    ASSERT_TRUE(runUntil([&] { return recorder.count(ZQCIMManager::kReceiveMessageNotification) == 1; }));
    auto data = recorder.posts()[0].objectAs<base::Data>();
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), std::string("\x00\x01packet", 8));
    ASSERT_EQ(keeper_->count(SocketEvent::Message), 1u);
}

TEST_F(ZQCSocketServiceTest, EveryOpenStartsANewSocketAndTheDroppedOneIsClosed) {
    ASSERT_TRUE(openAndWait(1));
    ASSERT_TRUE(server_.waitForWebSockets(1, std::chrono::seconds(10)));
    // Taken before the second open, after which the latest connection would be another one.
    auto first = server_.latestWebSocket();
    ASSERT_TRUE(openAndWait(2));
    ASSERT_EQ(keeper_->count(SocketEvent::Open), 2u);
    EXPECT_NE(keeper_->events[0].socket, keeper_->events[1].socket);
    // The detached socket let its connection go and said nothing more.
    ASSERT_TRUE(runUntil([&] { return !first->isOpen(); }));
    EXPECT_EQ(keeper_->count(SocketEvent::Close) + keeper_->count(SocketEvent::Fail), 0u);
    EXPECT_EQ(service().socketConnectState(), ZQCIMSocketLink::kOpen);
}

TEST_F(ZQCSocketServiceTest, AServerCloseReleasesTheSocketBeforeTheKeeperHearsIt) {
    auto im = installIm();
    ASSERT_TRUE(im);
    ASSERT_TRUE(openAndWait(1));
    // Holding the old socket keeps its address from being reused, so the comparison with the new
    // one below means something.
    auto opened = keeper_->events[0].socket;
    // The client may hear its handshake before the peer lists the connection.
    ASSERT_TRUE(server_.waitForWebSockets(1, std::chrono::seconds(10)));
    im->closeAll(4000);
    ASSERT_TRUE(runUntil([&] { return keeper_->count(SocketEvent::Close) == 1; }));
    const auto& closed = keeper_->events.back();
    EXPECT_EQ(closed.socket, opened);
    EXPECT_EQ(closed.code, 4000);
    EXPECT_TRUE(closed.wasClean);
    // The next look at the socket makes a new one.
    EXPECT_NE(service().socketConnect(), opened);
    EXPECT_EQ(service().socketConnectState(), ZQCIMSocketLink::kConnecting);
}

} // namespace
