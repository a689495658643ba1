/*
 * Runs the shared request queue against a fake socket and virtual time, so a test can send a
 * command, feed back an answer and check the outcome without a network. SetUp installs the test
 * cipher and links the queue to the fixture. Work goes in through send(), receive() and post(),
 * which run virtual time until idle before returning; results are read from the packets the socket
 * kept and from the recorded notifications. The queue is one shared instance, so it is reset both
 * before and after each test.
 */
#pragma once

// The request queue on virtual time over a stand-in socket.
#include "IMTestSupport.h"

#include "app/imtransport/ZQCIMManager.h"

#include "platform/base/NotificationCenter.h"

#include "support/NotificationRecorder.h"
#include "support/TempAppHome.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace imtest {

// Records what the queue writes; its state is the test's to set.
class FakeSocket : public ZQCIMSocketLink {
public:
    int32_t state = kOpen;
    std::string handshakeSeqId = "0";
    std::vector<base::Data> sent;
    int closes = 0;

    int32_t socketConnectState() override { return state; }
    void sendContent(const base::Data& packet) override { sent.push_back(packet); }
    void closeConnect() override { ++closes; }
    std::string seqId() override { return handshakeSeqId; }

    // Reads back the header of the packet written at `index`, counted from 0 in sending order. An
    // index past the last packet throws from at().
    ZQCMsgDecodeAndEncode::Header header(size_t index) const {
        return ZQCMsgDecodeAndEncode::readHeader(sent.at(index)).value();
    }
};

class IMQueueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        installTestCipher();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCIMQueueLinks links;
        links.socket = socket_;
        // The callbacks capture `this` and read the fields when called, so a test can change
        // online_, netStatus_ or active_ between two steps. They must not be called after the
        // fixture is gone.
        links.isOnline = [this] {
            return online_;
        };
        links.netStatus = [this] {
            return netStatus_;
        };
        links.isActive = [this] {
            return active_;
        };
        links.startRetry = [this] {
            ++retryStarts_;
        };
        // The counter goes up before the key is built, so the first key is "wrapped-1" and the
        // second "wrapped-2", which lets a test tell a renewed key from the earlier one.
        links.makeSessionKey = [this] {
            ++keysMade_;
            return zqtest::bytes("wrapped-" + std::to_string(keysMade_));
        };
        ZQCIMManager::sharedInstance()->install(links);
    }
    void TearDown() override {
        ZQCIMManager::sharedInstance()->resetForTesting();
        // Work still waiting runs here, after the reset but while the cipher is still installed.
        time_.runUntilIdle();
        removeTestCipher();
    }

    static ZQCIMManager& queue() { return *ZQCIMManager::sharedInstance(); }

    std::shared_ptr<ZQCMessageData> send(int32_t cmd, std::shared_ptr<base::Dictionary> request = nullptr,
                                         int64_t timeOut = 0) {
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = cmd;
        message->reqParm = request ? request : zqtest::dict({{"toUid", "5"}});
        message->timeOut = timeOut;
        queue().writeItem(message);
        time_.runUntilIdle();
        return message;
    }
    // A packet from the server, as the socket service announces it.
    void receive(const base::Data& packet) {
        base::NotificationCenter::defaultCenter().post(ZQCIMManager::kReceiveMessageNotification,
                                                       std::make_shared<base::Data>(packet));
        time_.runUntilIdle();
    }
    void post(const char* name) {
        base::NotificationCenter::defaultCenter().post(name);
        time_.runUntilIdle();
    }
    // The envelopes of the posts of `name`, in order.
    std::vector<std::shared_ptr<ZQCMessageData>> envelopes(std::string_view name) const {
        std::vector<std::shared_ptr<ZQCMessageData>> found;
        for (const auto& note : recorder_.posts()) {
            if (note.name() == name)
                found.push_back(note.objectAs<ZQCMessageData>());
        }
        return found;
    }
    // A null envelope and one without an error both give 0, so 0 alone does not prove that a
    // message arrived.
    static int64_t codeOf(const std::shared_ptr<ZQCMessageData>& message) {
        return message && message->error ? message->error->code() : 0;
    }
    static std::string userMessageOf(const std::shared_ptr<ZQCMessageData>& message) {
        return message && message->error ? message->error->userInfoValue("usermsg").stringOr() : "";
    }

    zqtest::TempAppHome home_;
    zqtest::VirtualTime time_;
    std::shared_ptr<FakeSocket> socket_ = std::make_shared<FakeSocket>();
    bool online_ = true;
    int32_t netStatus_ = 1;
    bool active_ = true;
    int retryStarts_ = 0;
    int keysMade_ = 0;
    zqtest::NotificationRecorder recorder_{{ZQCIMManager::kReceivedNotification, ZQCIMManager::kSendFailureNotification,
                                            ZQCIMManager::kSendTimeoutNotification,
                                            ZQCIMManager::kNetworkProblemNotification}};
};

} // namespace imtest
