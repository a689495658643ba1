#include "MXPQueueFixture.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zqtest::bytes;
using zqtest::dict;

class MXPHttpRequestSendProgressTest : public mxptest::MXPQueueFixture {};

// The framework request tells its listeners of the body going out with
// sendProgressed() set only during the call, the state unchanged (sending),
// and the count growing to the body's length; the state is not changed by it.
TEST_F(MXPHttpRequestSendProgressTest, LargeMultipartPostTellsListenersOfSentBytes) {
    server_.route("/c/s/uploadPicture", [](const peer::Request&) { return peer::Response::json("{}"); });
    const std::string chunk(2 << 20, 'j');
    auto request = queue()->POST(server_.baseUrl() + "/c/s/uploadPicture", dict({{"chunk", bytes(chunk)}}), "",
                                 dict({{"chunkNo", "1"}}), false, nullptr, {});
    ASSERT_TRUE(request);
    std::vector<uint64_t> sent;
    std::vector<int32_t> statesDuringSend;
    int otherCalls = 0;
    request->setBlockReqCallback([&](const std::shared_ptr<MXPHttpRequest>& r) {
        if (r->sendProgressed()) {
            EXPECT_FALSE(r->recvProgressed());
            sent.push_back(r->sentBytes());
            statesDuringSend.push_back(r->state());
        } else {
            ++otherCalls;
        }
    });
    ASSERT_TRUE(runUntil([&] { return request->hasEnded(); }));
    EXPECT_EQ(request->state(), MXPHttpRequest::kSucceeded);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), request->uploadTotalBytes());
    EXPECT_GT(sent.back(), chunk.size());
    for (auto state : statesDuringSend)
        EXPECT_LT(state, MXPHttpRequest::kSucceeded);
    EXPECT_FALSE(request->sendProgressed());
    EXPECT_GT(otherCalls, 0);
}

} // namespace
