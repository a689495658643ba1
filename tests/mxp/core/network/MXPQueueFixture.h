#pragma once

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPHttpRequestQueue.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "platform/base/SharedRoot.h"

#include "support/HttpPeerFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mxptest {

// Owns a responder as a class that answers requests does, and notes every
// state it is told of (send and receive progress calls, which repeat the state, are left out).
class RecordingResponder : public base::SharedRoot {
public:
    static std::shared_ptr<RecordingResponder> create() {
        std::shared_ptr<RecordingResponder> owner(new RecordingResponder());
        owner->responder_ = MXPRequestResponder::create(base::bindWeak(*owner, &RecordingResponder::record));
        return owner;
    }

    MXPRequestResponder& responder() { return *responder_; }

    const std::vector<int32_t>& statesOf(const std::shared_ptr<MXPHttpRequest>& request) {
        return states_[request.get()];
    }

private:
    RecordingResponder() = default;

    void record(const std::shared_ptr<MXPHttpRequest>& request) {
        if (!request->recvProgressed() && !request->sendProgressed())
            states_[request.get()].push_back(request->state());
    }

    std::shared_ptr<MXPRequestResponder> responder_;
    std::map<const MXPHttpRequest*, std::vector<int32_t>> states_;
};

// The shared queue sending through a client of the test's own, which refuses
// plain http unless the queue allows it; the peer's server is allowed.
class MXPQueueFixture : public zqtest::HttpPeerFixture {
protected:
    void SetUp() override {
        zqtest::HttpPeerFixture::SetUp();
        makeClient(10, false);
        queue()->resetForTesting(client_);
        queue()->allowPlainHttp(server_.baseUrl());
    }

    void TearDown() override {
        queue()->resetForTesting();
        zqtest::HttpPeerFixture::TearDown();
    }

    static std::shared_ptr<MXPHttpRequestQueue> queue() { return MXPHttpRequestQueue::sharedInstance(); }
    std::string url(const std::string& path) const { return server_.baseUrl() + path; }
    void replyOk(const std::string& path, std::string body = "ok") {
        server_.route(path, [body](const peer::Request&) { return peer::Response::text(body); });
    }
    static bool ended(const std::shared_ptr<MXPHttpRequest>& request) {
        return request->hasEnded();
    }
    static bool runUntilEnded(const std::shared_ptr<MXPHttpRequest>& request, bool holdTime = false) {
        return runUntil([&] { return ended(request); }, holdTime);
    }
};

} // namespace mxptest
