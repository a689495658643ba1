#include "HttpPeerFixture.h"

#include "platform/net/HttpError.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>

using nettest::HttpPeerFixture;

namespace {

class HttpStreamingTest : public HttpPeerFixture {};

TEST_F(HttpStreamingTest, BodyPiecesArriveInOrderAndTheResponseKeepsNone) {
    std::string body;
    for (int i = 0; i < 20000; ++i)
        body += std::to_string(i) + ",";
    server_.route("/stream", [&](const peer::Request&) { return peer::Response::binary(body); });
    base::Data received;
    std::optional<net::HttpResponse> response;
    net::HttpClient::Events events;
    events.receivedData = [&](base::Data piece) {
        received.insert(received.end(), piece.begin(), piece.end());
    };
    events.finished = [&](net::HttpResponse reply) {
        response = std::move(reply);
    };
    client_->start(request("/stream"), std::move(events));
    ASSERT_TRUE(runUntil([&] { return response.has_value(); }));
    EXPECT_EQ(std::string(received.begin(), received.end()), body);
    EXPECT_TRUE(response->body.empty());
    ASSERT_EQ(server_.requestsTo("/stream").size(), 1u);
    EXPECT_FALSE(server_.requestsTo("/stream")[0].headers.has("Accept-Encoding"));
}

TEST_F(HttpStreamingTest, AConnectAddressMovesOnlyTheConnection) {
    server_.route("/moved", [](const peer::Request&) { return peer::Response::text("here"); });
    auto moved = request("/moved");
    moved.url = "http://pictures.example.com:" + std::to_string(server_.port()) + "/moved";
    moved.connectAddress = "127.0.0.1";
    auto log = start(moved);
    ASSERT_TRUE(runUntil([&] { return log->ended(); }));
    ASSERT_TRUE(log->response) << (log->error ? log->error->localizedDescription() : "");
    EXPECT_EQ(log->response->head.statusCode, 200);
    EXPECT_EQ(server_.requestsTo("/moved").at(0).headers.get("Host"),
              "pictures.example.com:" + std::to_string(server_.port()));

    auto named = request("/moved");
    named.connectAddress = "cdn.example.com";
    auto refused = start(named);
    ASSERT_TRUE(runUntil([&] { return refused->ended(); }));
    ASSERT_TRUE(refused->error);
    EXPECT_TRUE(refused->error->is(net::HttpError::kDomain, net::HttpError::kBadRequest));
}

} // namespace
