/*
 * Checks the peer's like, unfollow and sign-in calls, which remember what earlier calls did. Each
 * test gets a fresh server, so nothing carries over between tests, but within a test the order of
 * the calls matters. post() signs and sends a form and hands back the error code with the parsed
 * reply.
 */
#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/Server.h"

#include "RawHttpConnection.h"

#include "platform/base/Json.h"
#include "platform/base/Url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using peertest::RawHttpConnection;

constexpr const char* kCommitSuffix = "0123456789abcd";

class ForumCommitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start().ok());
        peer::ForumCommits::install(server_, kCommitSuffix);
    }

    // The reply's error code and the reply, for a form post signed as the
    // client signs it.
    std::pair<std::string, base::Value> post(const std::string& path, const peer::NameValueList& params) {
        std::string body;
        // Each pair ends in "&", so the sign can follow directly. Values are encoded only for the
        // body; the signature is taken over the plain ones.
        for (const auto& [name, value] : params)
            body += name + "=" + base::Url::percentEncode(value) + "&";
        body += "sign=" + peer::ForumApi::signatureOf(params, kCommitSuffix);
        RawHttpConnection connection(server_.port());
        if (!connection.send(RawHttpConnection::request("POST", path,
                                                        {{"Content-Type", "application/x-www-form-urlencoded"}}, body)))
            return {};
        auto reply = connection.readReply();
        auto parsed = reply ? base::Json::parse(reply->body) : base::Value();
        auto dictionary = parsed.dictionary();
        // Without a readable JSON object the code is an empty string, which matches none of the
        // expected codes, so a lost reply fails the test.
        return {dictionary ? dictionary->get("error_code").stringOr() : std::string(), parsed};
    }

    peer::Server server_;
};

TEST_F(ForumCommitsTest, ALikeADayUntilAnUnfollowAndEveryParameterNeeded) {
    // T1 likes, is refused the second time, and may like again after the unfollow. T2 likes the
    // same forum in between without being refused, so likes are kept per zqs value.
    const peer::NameValueList like = {{"fid", "12"}, {"kw", "电影"}, {"zqs", "T1"}};
    EXPECT_EQ(post("/c/c/forum/like", like).first, "0");
    EXPECT_EQ(post("/c/c/forum/like", like).first, peer::ForumCommits::kAlreadyLikedCode);
    EXPECT_EQ(post("/c/c/forum/like", {{"fid", "12"}, {"kw", "电影"}, {"zqs", "T2"}}).first, "0")
        << "another account";
    EXPECT_EQ(post("/c/c/forum/unfavolike", like).first, "0");
    EXPECT_EQ(post("/c/c/forum/like", like).first, "0") << "liked again after the unfollow";
    for (const char* missing : {"fid", "kw", "zqs"}) {
        SCOPED_TRACE(missing);
        peer::NameValueList partial;
        for (const auto& pair : like) {
            if (pair.first != missing)
                partial.push_back(pair);
        }
        // The shortened list is signed afresh, so the refusal is about the missing parameter and
        // not about the sign.
        EXPECT_EQ(post("/c/c/forum/like", partial).first, peer::ForumCommits::kMissingParamCode);
        EXPECT_EQ(post("/c/c/forum/unfavolike", partial).first, peer::ForumCommits::kMissingParamCode);
    }
}

TEST_F(ForumCommitsTest, ASignInADayWithRanksCountedPerForum) {
    // zqs is the same in every call here; the uid alone tells the accounts apart.
    const auto sign = [&](const std::string& uid, const std::string& fid) {
        return post("/c/c/forum/sign", {{"fid", fid}, {"kw", "电影"}, {"zqs", "T"}, {"uid", uid}});
    };
    // Gives an empty string when the reply has no user_info, so a missing rank fails the
    // comparison instead of crashing.
    const auto rankOf = [](const base::Value& reply) {
        auto dictionary = reply.dictionary();
        auto user = dictionary ? dictionary->lookup("user_info").dictionary() : nullptr;
        return user ? user->get("user_sign_rank").stringOr() : std::string();
    };
    auto first = sign("1", "12");
    EXPECT_EQ(first.first, "0");
    EXPECT_EQ(rankOf(first.second), "1");
    // The refused repeat takes no rank: account 2 signs in next and gets 2, not 3. In forum 13 the
    // same account starts at 1.
    EXPECT_EQ(sign("1", "12").first, peer::ForumCommits::kAlreadySignedCode);
    EXPECT_EQ(rankOf(sign("2", "12").second), "2");
    EXPECT_EQ(rankOf(sign("2", "13").second), "1") << "another forum counts apart";
    EXPECT_EQ(post("/c/c/forum/sign", {{"fid", "12"}, {"kw", "电影"}, {"zqs", "T"}}).first,
              peer::ForumCommits::kMissingParamCode);
}

} // namespace
