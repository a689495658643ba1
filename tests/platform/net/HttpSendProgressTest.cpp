#include "HttpPeerFixture.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zqtest::bytes;

class HttpSendProgressTest : public nettest::HttpPeerFixture {};

// A multipart post of a few megabytes reports its body going out: the counts
// only grow, never pass the body's length, and end at it before the reply.
TEST_F(HttpSendProgressTest, LargeMultipartPostReportsItsBodyGoingOut) {
    auto receivedSize = std::make_shared<std::atomic<size_t>>(0);
    server_.route("/upload", [receivedSize](const peer::Request& request) {
        if (const auto* part = request.part("chunk"))
            *receivedSize = part->bytes.size();
        return peer::Response::text("done");
    });
    std::string picture(3 << 20, '\0');
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<char>(i * 31 + 7);
    auto post = request("/upload", "POST");
    post.bodyFormat = net::HttpRequest::BodyFormat::Multipart;
    post.formValues = {{"chunkNo", "1"}};
    post.fileParts = {{"chunk", "chunk", "image/jpeg", bytes(picture)}};

    std::vector<std::pair<uint64_t, uint64_t>> sent;
    uint64_t bodyLength = 0;
    bool finished = false;
    net::HttpClient::Events events;
    events.started = [&](uint64_t length) {
        bodyLength = length;
    };
    events.sendProgressed = [&](uint64_t done, uint64_t total) {
        EXPECT_FALSE(finished);
        sent.emplace_back(done, total);
    };
    events.finished = [&](net::HttpResponse) {
        finished = true;
    };
    events.failed = [&](base::Error error) {
        ADD_FAILURE() << error;
        finished = true;
    };
    client_->start(post, std::move(events));
    ASSERT_TRUE(runUntil([&] { return finished; }));

    ASSERT_GT(bodyLength, picture.size());
    ASSERT_FALSE(sent.empty());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].second, bodyLength);
        EXPECT_LE(sent[i].first, bodyLength);
        if (i > 0) {
            EXPECT_GT(sent[i].first, sent[i - 1].first);
        }
    }
    EXPECT_EQ(sent.back().first, bodyLength);
    EXPECT_EQ(*receivedSize, picture.size());
}

// A request nobody asked send progress of gets none, and a GET sends none.
TEST_F(HttpSendProgressTest, AGetReportsNoSendProgress) {
    server_.route("/get", [](const peer::Request&) { return peer::Response::text("x"); });
    int calls = 0;
    bool ended = false;
    net::HttpClient::Events events;
    events.sendProgressed = [&](uint64_t, uint64_t) {
        ++calls;
    };
    events.finished = [&](net::HttpResponse) {
        ended = true;
    };
    events.failed = [&](base::Error) {
        ended = true;
    };
    client_->start(request("/get"), std::move(events));
    ASSERT_TRUE(runUntil([&] { return ended; }));
    EXPECT_EQ(calls, 0);
}

} // namespace
