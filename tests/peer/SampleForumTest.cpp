#include "RawHttpConnection.h"
#include "SignedFormPost.h"

#include "peer/ForumApi.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"
#include "peer/SampleForum.h"
#include "peer/Server.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/Url.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using peer::SampleForum;
using peertest::HttpReply;
using peertest::RawHttpConnection;

constexpr const char* kSampleSuffix = "0123456789abcd";
constexpr const char* kPictureBase = "http://127.0.0.1:1/pic/";

// The elements of an array of the dictionary, none when it has none.
std::vector<base::Value> arrayOf(const base::Value& data, std::string_view key) {
    auto dictionary = data.dictionary();
    auto array = dictionary ? dictionary->lookup(key).array() : nullptr;
    return array ? std::vector<base::Value>(array->begin(), array->end()) : std::vector<base::Value>();
}

int64_t numberAt(const base::Value& data, std::string_view path) {
    base::Value value = data;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        auto dictionary = value.dictionary();
        if (!dictionary)
            return -1;
        value = dictionary->get(path.substr(start, slash - start));
        if (slash == std::string_view::npos)
            return value.isString() ? std::stoll(value.stringOr()) : value.int64Value();
        start = slash + 1;
    }
}

std::vector<int64_t> threadIdsOf(const base::Value& data) {
    std::vector<int64_t> ids;
    for (const auto& thread : arrayOf(data, "thread_list"))
        ids.push_back(numberAt(thread, "id"));
    return ids;
}

// Every thread's author is among the reply's users.
void expectAuthorsListed(const base::Value& data) {
    std::set<int64_t> users;
    for (const auto& user : arrayOf(data, "user_list"))
        users.insert(numberAt(user, "id"));
    for (const auto& thread : arrayOf(data, "thread_list"))
        EXPECT_TRUE(users.contains(numberAt(thread, "author_id"))) << numberAt(thread, "id");
}

TEST(SampleForum, NinetyThreadsInThreePagesOfThirtyThenNoMore) {
    SampleForum forum;
    std::vector<int64_t> seen;
    for (int pn = 1; pn <= 4; ++pn) {
        SCOPED_TRACE(pn);
        const auto data = forum.pageData(pn, 30, kPictureBase);
        const auto ids = threadIdsOf(data);
        EXPECT_EQ(ids.size(), pn <= 3 ? 30u : 0u);
        EXPECT_EQ(arrayOf(data, "thread_id_list").size(), 0u);
        EXPECT_EQ(numberAt(data, "page/current_page"), pn);
        EXPECT_EQ(numberAt(data, "page/total_page"), 3);
        EXPECT_EQ(numberAt(data, "page/has_more"), pn < 3 ? 1 : 0);
        EXPECT_EQ(numberAt(data, "page/has_prev"), pn > 1 ? 1 : 0);
        EXPECT_EQ(numberAt(data, "forum/id"), SampleForum::kForumId);
        expectAuthorsListed(data);
        seen.insert(seen.end(), ids.begin(), ids.end());
    }
    EXPECT_EQ(seen, forum.threadIds());
    EXPECT_EQ(std::set<int64_t>(seen.begin(), seen.end()).size(), 90u);

    // The top threads lead the first page and only it.
    const auto first = forum.pageData(1, 30, kPictureBase);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(numberAt(arrayOf(first, "thread_list")[i], "is_top"), i < 2 ? 1 : 0) << i;
    // Some titles hold the words of the forum's colour egg.
    const auto words = arrayOf(arrayOf(first, "color_egg").at(0), "holiday_words");
    ASSERT_EQ(words.size(), 2u);
    int decorated = 0;
    for (const auto& thread : arrayOf(first, "thread_list")) {
        const auto title = thread.dictionary()->get("title").stringOr();
        decorated += title.find(words[0].stringOr()) != std::string::npos;
    }
    EXPECT_GT(decorated, 0);
    // A page below the first is the first.
    EXPECT_EQ(threadIdsOf(forum.pageData(0, 30, kPictureBase)), threadIdsOf(first));
}

TEST(SampleForum, ThreadsAskedForByIdCompleteAPageGivenInPart) {
    SampleForum forum;
    const auto page = forum.pageData(2, 10, kPictureBase);
    ASSERT_EQ(threadIdsOf(page).size(), 10u);
    std::vector<int64_t> listed;
    std::string joined;
    for (const auto& id : arrayOf(page, "thread_id_list")) {
        listed.push_back(id.int64Value());
        joined += (joined.empty() ? "" : ",") + std::to_string(id.int64Value());
    }
    ASSERT_EQ(listed.size(), 20u);
    const auto rest = forum.threadListData(joined, kPictureBase);
    EXPECT_EQ(threadIdsOf(rest), listed);
    expectAuthorsListed(rest);
    const auto all = forum.threadIds();
    EXPECT_EQ(listed.front(), all[40]);
    EXPECT_EQ(listed.back(), all[59]);

    // Ids of no thread and words are left out; at most 30 ids are read.
    EXPECT_EQ(threadIdsOf(forum.threadListData("x,," + std::to_string(all[5]) + ",12", kPictureBase)),
              std::vector<int64_t>{all[5]});
    std::string many;
    for (int64_t id : all)
        many += std::to_string(id) + ",";
    EXPECT_EQ(threadIdsOf(forum.threadListData(many, kPictureBase)).size(), 30u);
}

TEST(SampleForum, HotThreadsManagersAndMembers) {
    SampleForum forum;
    const auto hot = forum.hotThreadData(1, 30, kPictureBase);
    const auto hotThreads = arrayOf(hot, "thread_list");
    ASSERT_EQ(hotThreads.size(), 30u);
    for (size_t i = 1; i < hotThreads.size(); ++i)
        EXPECT_GE(numberAt(hotThreads[i - 1], "reply_num"), numberAt(hotThreads[i], "reply_num"));
    EXPECT_EQ(numberAt(hot, "page/has_more"), 1);
    const auto second = forum.hotThreadData(2, 30, kPictureBase);
    EXPECT_EQ(arrayOf(second, "thread_list").size(), 10u);
    EXPECT_EQ(numberAt(second, "page/has_more"), 0);
    expectAuthorsListed(second);
    // Pages past the end are empty, however far.
    const auto beyond = forum.hotThreadData(2000000000, 30, kPictureBase);
    EXPECT_TRUE(arrayOf(beyond, "thread_list").empty());
    EXPECT_EQ(numberAt(beyond, "page/has_more"), 0);

    const base::Value managers = forum.managerData();
    const auto teams = managers.dictionary()->get("bawu_team_info");
    EXPECT_EQ(numberAt(teams, "total_num"), 5);
    std::vector<std::string> roles;
    for (const auto& team : arrayOf(teams, "bawu_team_list"))
        roles.push_back(team.dictionary()->get("role_name").stringOr());
    EXPECT_EQ(roles, (std::vector<std::string>{"吧主", "小吧主", "图片小编"}));

    const auto members = forum.memberData();
    EXPECT_EQ(arrayOf(members, "member_group_info").size(), 2u);
    EXPECT_EQ(numberAt(members, "forum_member_info/user_level"), 7);
}

class SampleForumServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.start().ok());
        pictures_ = peer::PictureHost::install(server_);
        media_ = peer::MediaUploads::install(server_, kSampleSuffix);
        SampleForum::install(server_, kSampleSuffix, *pictures_, *media_);
    }

    std::optional<HttpReply> get(const std::string& target) {
        RawHttpConnection connection(server_.port());
        if (!connection.send(RawHttpConnection::request("GET", target)))
            return std::nullopt;
        return connection.readReply();
    }

    // A form post signed as the client signs it.
    base::Value post(const std::string& path, const peer::NameValueList& params) {
        return peertest::postSignedForm(server_.port(), path, params, kSampleSuffix);
    }

    // The target of one of the server's own addresses.
    std::string targetOf(const std::string& url) const {
        EXPECT_TRUE(url.starts_with(server_.baseUrl() + peer::PictureHost::kPrefix)) << url;
        return url.substr(server_.baseUrl().size());
    }

    peer::Server server_;
    std::shared_ptr<peer::PictureHost> pictures_;
    std::shared_ptr<peer::MediaUploads> media_;
};

TEST_F(SampleForumServerTest, SignedFormPostsGetThePagesAsJsonAndOthersTheSignError) {
    for (int pn = 1; pn <= 3; ++pn) {
        SCOPED_TRACE(pn);
        auto reply = post(SampleForum::kPagePath, {{"kw", "摄影"}, {"pn", std::to_string(pn)}, {"rn_need", "30"}});
        ASSERT_TRUE(reply.dictionary());
        EXPECT_EQ(reply.dictionary()->get("error_code").stringOr(), "0");
        EXPECT_EQ(threadIdsOf(reply).size(), 30u);
        EXPECT_EQ(numberAt(reply, "page/has_more"), pn < 3 ? 1 : 0);
        EXPECT_EQ(numberAt(reply, "forum/forum_botton/is_blueV"), 1);
    }
    RawHttpConnection connection(server_.port());
    ASSERT_TRUE(connection.send(RawHttpConnection::request(
        "POST", SampleForum::kPagePath, {{"Content-Type", "application/x-www-form-urlencoded"}}, "pn=1&sign=0")));
    auto refused = connection.readReply();
    ASSERT_TRUE(refused);
    const base::Value parsed = base::Json::parse(refused->body);
    EXPECT_EQ(parsed.dictionary()->get("error_code").stringOr(), peer::ForumApi::kSignErrorCode);
}

TEST_F(SampleForumServerTest, TheImageServiceAnswersOnlyThisHostsOwnPictures) {
    const std::string avatar = server_.baseUrl() + peer::PictureHost::kPrefix + "sample/forum/avatar.png";
    const auto service = [](const std::string& source) {
        return std::string(peer::PictureHost::kImageServicePath) + "?src=" + base::Url::percentEncode(source) +
               "&width=240&height=240&qulity=100&first_gif=1";
    };
    const struct {
        std::string target;
        int status;
    } cases[] = {
        {service(avatar), 200},
        {service(avatar + "-missing"), 404},
        {service("http://other.example.com/pic/sample/forum/avatar.png"), 404},
        {std::string(peer::PictureHost::kImageServicePath) + "?width=1", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto reply = get(c.target);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        if (c.status == 200) {
            EXPECT_TRUE(reply->body.starts_with("\x89PNG\r\n\x1a\n"));
        }
    }
}

TEST_F(SampleForumServerTest, EveryPictureAndVoiceClipOfTheRepliesIsServed) {
    std::vector<std::string> pictures;
    auto page = post(SampleForum::kPagePath, {{"pn", "1"}});
    auto forum = page.dictionary()->get("forum");
    pictures.push_back(forum.dictionary()->get("avatar").stringOr());
    pictures.push_back(forum.dictionary()->lookup("banner").dictionary()->get("banner_url").stringOr());
    std::vector<std::string> voices;
    for (int pn = 1; pn <= 3; ++pn) {
        const auto reply = post(SampleForum::kPagePath, {{"pn", std::to_string(pn)}});
        for (const auto& thread : arrayOf(reply, "thread_list")) {
            for (const auto& media : arrayOf(thread, "media")) {
                // Clips are served by the video kit's pages (below).
                if (media.dictionary()->get("type").int64Value() != 3)
                    continue;
                for (const char* key : {"small_pic", "big_pic", "src_pic"})
                    pictures.push_back(media.dictionary()->get(key).stringOr());
            }
            for (const auto& voice : arrayOf(thread, "voice_info")) {
                voices.push_back(voice.dictionary()->get("voice_md5").stringOr());
                // Lengths are in milliseconds, as the service gives them.
                EXPECT_GE(voice.dictionary()->get("during_time").int64Value(), 3000);
            }
        }
        // Every author's badges are pictures of the host.
        for (const auto& user : arrayOf(reply, "user_list")) {
            EXPECT_FALSE(arrayOf(user, "iconinfo").empty());
            for (const auto& icon : arrayOf(user, "iconinfo"))
                pictures.push_back(icon.dictionary()->get("icon").stringOr());
        }
    }
    EXPECT_GT(pictures.size(), 100u);
    EXPECT_GE(voices.size(), 5u);
    for (const auto& url : pictures) {
        SCOPED_TRACE(url);
        auto reply = get(targetOf(url));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        const bool jpeg = reply->body.starts_with("\xff\xd8\xff");
        const bool png = reply->body.starts_with("\x89PNG\r\n\x1a\n");
        EXPECT_TRUE(url.ends_with(".png") ? png : jpeg);
        EXPECT_EQ(reply->headers.get("Content-Type"), png ? "image/png" : "image/jpeg");
    }
    for (const auto& md5 : voices) {
        SCOPED_TRACE(md5);
        auto reply = get(std::string(peer::MediaUploads::kVoicePath) + "?voice_md5=" + md5);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_TRUE(reply->body.starts_with("#!AMR\n"));
        EXPECT_EQ(base::md5Hex(reply->body), md5);
    }
}

// Every clip's cover is a picture of the host, its page names its video, and
// the video (an Ogg file) answers byte ranges as players ask for them.
TEST_F(SampleForumServerTest, EveryClipsPageLeadsToItsVideoWhichAnswersRanges) {
    std::vector<std::pair<std::string, std::string>> clips;
    for (int pn = 1; pn <= 3; ++pn) {
        const auto reply = post(SampleForum::kPagePath, {{"pn", std::to_string(pn)}});
        for (const auto& thread : arrayOf(reply, "thread_list")) {
            for (const auto& media : arrayOf(thread, "media")) {
                const auto fields = media.dictionary();
                if (fields->get("type").int64Value() == 5) {
                    EXPECT_EQ(fields->get("e_type").int64Value(), 12);
                    clips.push_back({fields->get("vpic").stringOr(), fields->get("vsrc").stringOr()});
                }
            }
        }
    }
    ASSERT_EQ(clips.size(), 6u);
    const auto& [cover, pageUrl] = clips.front();
    auto picture = get(targetOf(cover));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->body.starts_with("\xff\xd8\xff"));
    ASSERT_TRUE(pageUrl.starts_with(server_.baseUrl()));
    auto page = get(pageUrl.substr(server_.baseUrl().size()));
    ASSERT_TRUE(page);
    const auto answer = base::Json::parse(page->body);
    ASSERT_TRUE(answer.dictionary());
    const auto source = answer.dictionary()->lookup("source_url").stringOr();
    ASSERT_TRUE(source.starts_with(server_.baseUrl()));
    const auto target = source.substr(server_.baseUrl().size());
    auto whole = get(target);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_TRUE(whole->body.starts_with("OggS"));
    EXPECT_EQ(whole->headers.get("Accept-Ranges"), "bytes");

    struct Case {
        std::string range;
        int status;
        std::string contentRange;
        size_t first;
        size_t length;
    };
    const size_t size = whole->body.size();
    const Case kCases[] = {
        {"bytes=0-99", 206, "bytes 0-99/" + std::to_string(size), 0, 100},
        {"bytes=100-", 206, "bytes 100-" + std::to_string(size - 1) + "/" + std::to_string(size), 100, size - 100},
        {"bytes=" + std::to_string(size) + "-", 416, "bytes */" + std::to_string(size), 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.range);
        RawHttpConnection connection(server_.port());
        ASSERT_TRUE(connection.send(RawHttpConnection::request("GET", target, {{"Range", c.range}})));
        auto reply = connection.readReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->headers.get("Content-Range"), c.contentRange);
        if (c.status == 206) {
            EXPECT_EQ(reply->body, whole->body.substr(c.first, c.length));
        }
    }
    auto missing = get(std::string(SampleForum::kClipPrefix) + "v/1");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

} // namespace

namespace {

std::vector<std::string> textsAt(const base::Value& data, std::string_view list, std::string_view key) {
    std::vector<std::string> texts;
    for (const auto& entry : arrayOf(data, list)) {
        auto dictionary = entry.dictionary();
        texts.push_back(dictionary ? dictionary->get(key).stringOr() : std::string());
    }
    return texts;
}

TEST(SampleForum, TheGoodAreaListsEachClassAndEveryClassUnderZero) {
    SampleForum forum;
    const auto all = threadIdsOf(forum.goodPageData(1, 0, kPictureBase));
    const auto landscapes = threadIdsOf(forum.goodPageData(1, 1, kPictureBase));
    const auto portraits = threadIdsOf(forum.goodPageData(1, 2, kPictureBase));
    ASSERT_FALSE(landscapes.empty());
    ASSERT_FALSE(portraits.empty());
    EXPECT_EQ(all.size(), landscapes.size() + portraits.size());
    for (const auto& thread : arrayOf(forum.goodPageData(1, 0, kPictureBase), "thread_list"))
        EXPECT_EQ(numberAt(thread, "is_good"), 1);
    EXPECT_TRUE(threadIdsOf(forum.goodPageData(1, 9, kPictureBase)).empty()) << "a class of no thread";
    const auto head = forum.goodPageData(1, 0, kPictureBase);
    EXPECT_EQ(textsAt(head.dictionary()->get("forum"), "good_classify", "class_name"),
              (std::vector<std::string>{"全部", "风光", "人像"}));
    EXPECT_EQ(numberAt(head, "page/has_more"), 0);
}

TEST(SampleForum, EighteenLevelsWithRisingScores) {
    SampleForum forum;
    const auto data = forum.levelData();
    const auto levels = arrayOf(data, "level_info");
    ASSERT_EQ(levels.size(), 18u);
    int64_t last = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(numberAt(levels[i], "id"), static_cast<int64_t>(i) + 1);
        EXPECT_GT(numberAt(levels[i], "score"), last);
        last = numberAt(levels[i], "score");
    }
    EXPECT_EQ(numberAt(data, "user_level"), 7);
    EXPECT_EQ(numberAt(data, "is_like"), 1);
}

TEST(SampleForum, SearchPagesTenHitsMarkedAndTitlesFirstByRelevance) {
    SampleForum forum;
    const auto first = forum.searchData("湖", 1, false, false);
    const int64_t pages = numberAt(first, "page/total_page");
    const int64_t total = numberAt(first, "page/total_count");
    ASSERT_GT(total, SampleForum::kSearchPageSize) << "the word is common enough to page";
    EXPECT_EQ(arrayOf(first, "post_list").size(), static_cast<size_t>(SampleForum::kSearchPageSize));
    EXPECT_EQ(numberAt(first, "page/has_more"), 1);
    EXPECT_EQ(numberAt(first, "page/has_prev"), 0);
    size_t seen = 0;
    for (int64_t pn = 1; pn <= pages; ++pn) {
        const auto page = forum.searchData("湖", static_cast<int>(pn), false, false);
        for (const auto& post : arrayOf(page, "post_list")) {
            const auto dictionary = post.dictionary();
            const std::string text = dictionary->get("title").stringOr() + dictionary->get("content").stringOr();
            EXPECT_NE(text.find("<em>湖</em>"), std::string::npos) << text;
            ++seen;
        }
    }
    EXPECT_EQ(seen, static_cast<size_t>(total));
    EXPECT_EQ(numberAt(forum.searchData("湖", static_cast<int>(pages), false, false), "page/has_more"), 0);
    EXPECT_TRUE(arrayOf(forum.searchData("湖", static_cast<int>(pages) + 1, false, false), "post_list").empty());

    // Threads only: no reply floors.
    for (const auto& floor : textsAt(forum.searchData("湖", 1, false, true), "post_list", "is_replay"))
        EXPECT_EQ(floor, "0");
    // By relevance the hits in a title come first.
    const auto ranked = forum.searchData("湖", 1, true, false);
    bool titleEnded = false;
    for (const auto& title : textsAt(ranked, "post_list", "title")) {
        const bool inTitle = title.find("<em>") != std::string::npos;
        EXPECT_FALSE(inTitle && titleEnded) << title;
        titleEnded = titleEnded || !inTitle;
    }
    EXPECT_TRUE(arrayOf(forum.searchData("不存在的词语", 1, false, false), "post_list").empty());
}

TEST_F(SampleForumServerTest, TheSearchAnswersSignedCallsAndRefusesOnesWithoutWordOrPage) {
    auto reply = post(SampleForum::kSearchPath, {{"word", "湖"}, {"pn", "1"}, {"kw", "摄影"}, {"sm", "1"}});
    ASSERT_TRUE(reply.dictionary());
    EXPECT_EQ(reply.dictionary()->get("error_code").stringOr(), "0");
    EXPECT_EQ(arrayOf(reply, "post_list").size(), static_cast<size_t>(SampleForum::kSearchPageSize));
    for (const auto& params :
         std::vector<peer::NameValueList>{{{"pn", "1"}}, {{"word", "湖"}}, {{"word", ""}, {"pn", "1"}}}) {
        auto refused = post(SampleForum::kSearchPath, params);
        ASSERT_TRUE(refused.dictionary());
        EXPECT_EQ(refused.dictionary()->get("error_code").stringOr(), SampleForum::kMissingParamCode);
    }
}

TEST_F(SampleForumServerTest, TheGoodAreaAndTheLevelsAreServedAsJson) {
    auto good = post(SampleForum::kPagePath, {{"kw", "摄影"}, {"pn", "1"}, {"is_good", "1"}, {"cid", "2"}});
    ASSERT_TRUE(good.dictionary());
    EXPECT_EQ(threadIdsOf(good), threadIdsOf(SampleForum().goodPageData(1, 2, kPictureBase)));
    auto levels = post(SampleForum::kLevelPath, {{"forum_id", std::to_string(SampleForum::kForumId)}});
    EXPECT_EQ(arrayOf(levels, "level_info").size(), 18u);
}

} // namespace
