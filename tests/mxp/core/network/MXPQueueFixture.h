#pragma once

#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPHttpRequestQueue.h"
#include "mxp/core/network/MXPRequestResponder.h"

#include "support/HttpPeerFixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mxptest {

// A responder that notes every state it is told of (progress calls, which
// repeat the state, are left out).
class RecordingResponder : public MXPRequestResponder {
public:
    static std::shared_ptr<RecordingResponder> create() { return std::make_shared<RecordingResponder>(); }

    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request) override {
        if (!request->recvProgressed())
            states[request.get()].push_back(request->state());
    }

    const std::vector<int32_t>& statesOf(const std::shared_ptr<MXPHttpRequest>& request) {
        return states[request.get()];
    }

    std::map<const MXPHttpRequest*, std::vector<int32_t>> states;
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
