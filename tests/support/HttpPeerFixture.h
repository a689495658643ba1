#pragma once

// Header-only: the support library links the base layer alone, while the
// suites that use this fixture link the net layer and the peer.

#include "platform/base/RunLoop.h"
#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"

#include "peer/Server.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace zqtest {

// A fresh peer on 127.0.0.1 and a client of its own with its own cookie
// store, and a way to run the main loop until the network has answered.
class HttpPeerFixture : public testing::Test {
protected:
    static constexpr std::chrono::milliseconds kPeerWait{10000};

    void SetUp() override {
        ASSERT_TRUE(server_.start().ok());
        makeClient();
    }

    void TearDown() override {
        client_.reset();
        server_.stop();
        base::RunLoop::main().runUntilIdle();
    }

    // Replaces the client, e.g. with fewer slots or without plain http.
    void makeClient(size_t maxConcurrentTransfers = 10, bool allowsPlainHttp = true) {
        client_.reset();
        net::HttpClient::Options options;
        options.maxConcurrentTransfers = maxConcurrentTransfers;
        options.allowsPlainHttp = allowsPlainHttp;
        options.cookieStore = &cookies_;
        client_ = std::make_shared<net::HttpClient>(options);
    }

    // zqtest::runUntil, for the suites' fixtures and tests.
    static bool runUntil(const std::function<bool()>& done, bool holdTime = false) {
        return zqtest::runUntil(done, holdTime);
    }

    peer::Server server_;
    net::CookieStore cookies_;
    std::shared_ptr<net::HttpClient> client_;
};

} // namespace zqtest
