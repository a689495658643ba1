/*
 * Runs the interest-tag calls against a live peer server. SetUp starts the server and installs the
 * picture host, the tag list and the forum commits; the tests then post forms and read the JSON
 * answer through small helpers. Those helpers turn a missing list into an empty one and a missing
 * number into -1, so a gap in the answer fails an expectation further on. The first test walks the
 * whole answer down to the picture bytes and hands one card back to the like call, while the
 * second goes through a table of paging, user types and refused calls.
 */
#include "RawHttpConnection.h"
#include "SignedFormPost.h"

#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/SampleInterestTags.h"
#include "peer/Server.h"

#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using peer::SampleInterestTags;
using peertest::HttpReply;
using peertest::RawHttpConnection;

// Both installs and the form signing helper take this one value, so the two ends cannot drift
// apart.
constexpr const char* kTagSuffix = "0123456789abcd";

class SampleInterestTagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start().ok());
        // The picture host has to exist first, because the tag list is given the object it points
        // to.
        pictures_ = peer::PictureHost::install(server_);
        SampleInterestTags::install(server_, kTagSuffix, *pictures_);
        peer::ForumCommits::install(server_, kTagSuffix);
    }

    // With sign set to false the same parameters go out unsigned, which lets the table below test
    // the refusal without a second helper.
    base::Value post(const std::string& path, const peer::NameValueList& params, bool sign = true) {
        return peertest::postSignedForm(server_.port(), path, params, kTagSuffix, sign);
    }

    std::optional<HttpReply> get(const std::string& url) {
        EXPECT_TRUE(url.starts_with(server_.baseUrl() + peer::PictureHost::kPrefix)) << url;
        RawHttpConnection connection(server_.port());
        if (!connection.send(RawHttpConnection::request("GET", url.substr(server_.baseUrl().size()))))
            return std::nullopt;
        return connection.readReply();
    }

    static std::string field(const base::Value& value, const char* key) {
        auto dictionary = value.dictionary();
        return dictionary ? dictionary->get(key).stringOr() : std::string();
    }

    // An absent key, a value that is no list and an empty list all come back empty. Where that
    // difference matters, the error code has to be checked too.
    static std::vector<base::Value> listOf(const base::Value& value, const char* key) {
        auto dictionary = value.dictionary();
        const base::Value* list = dictionary ? dictionary->find(key) : nullptr;
        auto array = list ? list->array() : nullptr;
        return array ? std::vector<base::Value>(array->begin(), array->end()) : std::vector<base::Value>();
    }

    // Since -1 stands for a missing number, a check for -1 passes for an absent field as well as
    // for a literal -1.
    static int64_t number(const base::Value& value, const char* key) {
        auto dictionary = value.dictionary();
        const base::Value* found = dictionary ? dictionary->find(key) : nullptr;
        return found && found->isNumber() ? found->int64Value() : -1;
    }

    peer::Server server_;
    std::shared_ptr<peer::PictureHost> pictures_;
};

// The nine tags carry every field the guide reads, their pictures are
// served, the sample forum is among the cards, and a card's forum can be
// liked from the guide.
TEST_F(SampleInterestTagsTest, NineTagsOfSampleForumsWithServedPictures) {
    // A limit of 10 is above the number of tags, so one page holds all nine.
    const auto answer = post(SampleInterestTags::kPath, {{"offset", "0"}, {"limit", "10"}, {"user_type", "1"}});
    EXPECT_EQ(field(answer, "error_code"), "0");
    const auto tags = listOf(answer, "tag_list");
    // This must be an ASSERT: tags.front() further down needs at least one tag.
    ASSERT_EQ(tags.size(), static_cast<size_t>(SampleInterestTags::kTagCount));
    std::set<int64_t> kinds;
    // A set, so a picture used by several cards is fetched only once.
    std::set<std::string> pictures;
    bool sampleForum = false;
    for (const auto& tag : tags) {
        SCOPED_TRACE(field(tag, "bname"));
        EXPECT_FALSE(field(tag, "bid").empty());
        EXPECT_FALSE(field(tag, "bname").empty());
        EXPECT_FALSE(field(tag, "bdesc").empty());
        kinds.insert(number(tag, "btype"));
        pictures.insert(field(tag, "bicon"));
        const auto cards = listOf(tag, "card_list");
        EXPECT_GE(cards.size(), 3u);
        for (const auto& card : cards) {
            EXPECT_FALSE(field(card, "fid").empty());
            EXPECT_FALSE(field(card, "fname").empty());
            EXPECT_FALSE(field(card, "cdesc").empty());
            EXPECT_EQ(number(card, "is_like"), 0) << "a new user likes nothing yet";
            pictures.insert(field(card, "icon_url"));
            pictures.insert(field(card, "avatar"));
            if (field(card, "fid") == std::to_string(peer::SampleForum::kForumId)) {
                sampleForum = true;
                EXPECT_EQ(field(card, "fname"), peer::SampleForum::kForumName);
            }
            // Only ranking rows carry a trend.
            if (number(tag, "btype") != 1) {
                EXPECT_EQ(number(card, "order"), -1);
            }
        }
    }
    EXPECT_TRUE(sampleForum);
    // All four kinds must occur and no other; a tag without btype would have added -1 and failed
    // here.
    EXPECT_EQ(kinds, (std::set<int64_t>{1, 2, 3, 4}));
    for (const auto& url : pictures) {
        SCOPED_TRACE(url);
        auto reply = get(url);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        // A PNG file starts with 0x89 and "PNG", a JPEG file with FF D8 FF. A URL that does not
        // end in .png must therefore serve a JPEG.
        EXPECT_TRUE(reply->body.starts_with(url.ends_with(".png") ? "\x89PNG" : "\xff\xd8\xff"));
    }

    // The id and name come from the answer and not from constants, which shows that the like call
    // knows the forums the guide offers.
    const auto firstCard = listOf(tags.front(), "card_list").front();
    const peer::NameValueList like = {
        {"fid", field(firstCard, "fid")}, {"kw", field(firstCard, "fname")}, {"zqs", "T"}, {"pagefrom", "newuser"}};
    EXPECT_EQ(field(post("/c/c/forum/like", like), "error_code"), "0");
}

TEST_F(SampleInterestTagsTest, PagesUserTypesAndBadCalls) {
    struct Case {
        const char* name;
        peer::NameValueList params;
        bool sign;
        std::string code;
        size_t tags;
        // The sum of is_like over all cards of all returned tags, so a forum listed under two tags
        // counts twice.
        int64_t liked;
    };
    // With nine tags, offset 4 leaves 9 - 4 = 5 even though the limit asks for 10. An offset past
    // the end is still a success, with an empty list.
    const Case cases[] = {
        {"the first page", {{"offset", "0"}, {"limit", "4"}, {"user_type", "1"}}, true, "0", 4, 0},
        {"the rest", {{"offset", "4"}, {"limit", "10"}, {"user_type", "1"}}, true, "0", 5, 0},
        {"past the end", {{"offset", "20"}, {"limit", "10"}, {"user_type", "1"}}, true, "0", 0, 0},
        // The sample forum sits under two tags.
        {"a returning user likes the sample forum",
         {{"offset", "0"}, {"limit", "10"}, {"user_type", "2"}},
         true,
         "0",
         9,
         2},
        {"another user type",
         {{"offset", "0"}, {"limit", "10"}, {"user_type", "3"}},
         true,
         SampleInterestTags::kMissingParamCode,
         0,
         0},
        {"no limit", {{"offset", "0"}, {"user_type", "1"}}, true, SampleInterestTags::kMissingParamCode, 0, 0},
        {"a limit that is not a number",
         {{"offset", "0"}, {"limit", "x"}, {"user_type", "1"}},
         true,
         SampleInterestTags::kMissingParamCode,
         0,
         0},
        {"unsigned",
         {{"offset", "0"}, {"limit", "10"}, {"user_type", "1"}},
         false,
         peer::ForumApi::kSignErrorCode,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto answer = post(SampleInterestTags::kPath, c.params, c.sign);
        EXPECT_EQ(field(answer, "error_code"), c.code);
        const auto tags = listOf(answer, "tag_list");
        EXPECT_EQ(tags.size(), c.tags);
        int64_t liked = 0;
        for (const auto& tag : tags) {
            for (const auto& card : listOf(tag, "card_list"))
                liked += number(card, "is_like");
        }
        EXPECT_EQ(liked, c.liked);
    }
}

} // namespace
