/*
 * Posts signed forms over a real HTTP connection to a peer::Server and checks the error code that
 * comes back for accounts with different rights. SetUp grants the rights, starts the server and
 * installs the manager commands on it; the fixture's post() then signs a parameter list, sends it
 * and reduces the reply to its code, keeping the whole body in lastBody_. The two fixture tests
 * run tables of path, parameters, ticket and expected code through post(), and follow them with
 * calls that depend on changed rights or stored mutes. The last test needs no server and asks a
 * SampleForum's rights directly.
 */
#include "peer/ForumApi.h"
#include "peer/ForumCommits.h"
#include "peer/ForumRights.h"
#include "peer/ManagerCommands.h"
#include "peer/SampleForum.h"
#include "peer/SampleForumContent.h"
#include "peer/Server.h"
#include "peer/ShellCommands.h"
#include "peer/UserMuteCommands.h"
#include "peer/MediaUploads.h"
#include "peer/PictureHost.h"

#include "RawHttpConnection.h"

#include "platform/base/Json.h"
#include "platform/base/Url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using peertest::RawHttpConnection;

// The same suffix goes to each install() call and to signatureOf() in post(); if the two sides
// differed, the signature would no longer match and the codes below would say nothing about
// rights.
constexpr const char* kManagersSignSuffix = "0123456789abcd";
constexpr int64_t kManagedForum = 81570;
// No login happens in these tests: uidOfTicket() turns a ticket into the uid that the rights are
// granted to. The owner's and the assistant's tickets get a grant, while the author's and the
// reader's get none.
constexpr const char* kOwnerTicket = "owner-ticket";
constexpr const char* kAssistTicket = "assist-ticket";
constexpr const char* kAuthorTicket = "author-ticket";
constexpr const char* kReaderTicket = "reader-ticket";
constexpr int64_t kManagedThread = 9000000001;
constexpr int64_t kAuthorsPost = 9000000001002;

class ManagerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rights_->grant(kManagedForum, peer::ShellCommands::uidOfTicket(kOwnerTicket), "manager");
        rights_->grant(kManagedForum, peer::ShellCommands::uidOfTicket(kAssistTicket), "assist");
        // Stands in for a forum's content: exactly one pair of thread and post has an author, and
        // any other pair gives nullopt. The author's right to delete his post rests on this
        // answer, since he holds no grant.
        rights_->setPostAuthors([](int64_t thread, int64_t post) -> std::optional<std::string> {
            if (thread == kManagedThread && post == kAuthorsPost)
                return peer::ShellCommands::uidOfTicket(kAuthorTicket);
            return std::nullopt;
        });
        ASSERT_TRUE(server_.start().ok());
        peer::ManagerCommands::install(server_, kManagersSignSuffix, rights_);
    }

    // The reply's error code for a form post signed as the client signs it,
    // by the account of `ticket` (none when empty).
    std::string post(const std::string& path, peer::NameValueList params, const std::string& ticket) {
        // An empty ticket leaves the NXUSS field out altogether, so the call has no session rather
        // than a blank one. The list is taken by value, so the shared parameter lists of the
        // tables stay unchanged.
        if (!ticket.empty())
            params.emplace_back("NXUSS", ticket);
        std::string body;
        for (const auto& [name, value] : params)
            body += name + "=" + base::Url::percentEncode(value) + "&";
        // The signature is computed over the plain values, ticket included, while the body carries
        // them percent-encoded. "sign" itself comes last and is not part of the signed list.
        body += "sign=" + peer::ForumApi::signatureOf(params, kManagersSignSuffix);
        RawHttpConnection connection(server_.port());
        if (!connection.send(RawHttpConnection::request("POST", path,
                                                        {{"Content-Type", "application/x-www-form-urlencoded"}}, body)))
            return "(not sent)";
        // lastBody_ is replaced as soon as the reply is read, and emptied when there was none. A
        // missing reply and a body that is no JSON object both end as "(no reply)", which matches
        // none of the expected codes.
        auto reply = connection.readReply();
        lastBody_ = reply ? reply->body : std::string();
        auto parsed = reply ? base::Json::parse(reply->body) : base::Value();
        auto dictionary = parsed.dictionary();
        return dictionary ? dictionary->get("error_code").stringOr() : std::string("(no reply)");
    }

    std::shared_ptr<peer::ForumRights> rights_ = std::make_shared<peer::ForumRights>();
    peer::Server server_;
    // The body of the last reply.
    std::string lastBody_;
};

// Every command from every kind of account: what the forum's owner, an
// assistant, a post's author and a reader may do, each call on its own.
TEST_F(ManagerCommandsTest, EachCallIsCheckedAgainstTheRightsOfItsAccount) {
    const std::string forum = std::to_string(kManagedForum);
    const std::string thread = std::to_string(kManagedThread);
    const peer::NameValueList top = {{"word", "天气"}, {"z", thread}, {"fid", forum}, {"zqs", "T"}, {"ntn", "set"}};
    // The same fields as `top` plus "cid". That one difference is used at the end of the test,
    // where `top` posted to the good path must be answered as a call with a missing parameter.
    const peer::NameValueList good = {{"word", "天气"}, {"z", thread},  {"fid", forum},
                                      {"zqs", "T"},     {"ntn", "set"}, {"cid", "1"}};
    const peer::NameValueList deleteThread = {{"word", "天气"}, {"z", thread}, {"fid", forum}, {"zqs", "T"}};
    const peer::NameValueList deleteAuthorsPost = {
        {"word", "天气"}, {"z", thread}, {"fid", forum},  {"pid", std::to_string(kAuthorsPost)},
        {"zqs", "T"},     {"src", "1"},  {"isfloor", "0"}};
    const peer::NameValueList ban = {{"word", "天气"}, {"fid", forum},   {"un", "乙"}, {"day", "1"},
                                     {"zqs", "T"},     {"ntn", "banid"}, {"z", thread}};
    // The cases point at the lists above instead of copying them, so the lists must outlive the
    // table. An empty ticket means a call without a session.
    struct Case {
        const char* path;
        const peer::NameValueList* params;
        const char* ticket;
        const char* code;
    };
    const char* ok = "0";
    const char* no = peer::ManagerCommands::kNoRightCode;
    // The assistant may delete and ban but not set top or good threads. The author may delete his
    // own post, yet not the thread it stands in.
    const Case kCases[] = {
        {peer::ManagerCommands::kTopPath, &top, kOwnerTicket, ok},
        {peer::ManagerCommands::kTopPath, &top, kAssistTicket, no},
        {peer::ManagerCommands::kTopPath, &top, kReaderTicket, no},
        {peer::ManagerCommands::kTopPath, &top, "", no},
        {peer::ManagerCommands::kGoodPath, &good, kOwnerTicket, ok},
        {peer::ManagerCommands::kGoodPath, &good, kAssistTicket, no},
        {peer::ManagerCommands::kDeleteThreadPath, &deleteThread, kOwnerTicket, ok},
        {peer::ManagerCommands::kDeleteThreadPath, &deleteThread, kAssistTicket, ok},
        {peer::ManagerCommands::kDeleteThreadPath, &deleteThread, kAuthorTicket, no},
        {peer::ManagerCommands::kDeletePostPath, &deleteAuthorsPost, kAssistTicket, ok},
        {peer::ManagerCommands::kDeletePostPath, &deleteAuthorsPost, kAuthorTicket, ok},
        {peer::ManagerCommands::kDeletePostPath, &deleteAuthorsPost, kReaderTicket, no},
        {peer::ManagerCommands::kBanPath, &ban, kAssistTicket, ok},
        {peer::ManagerCommands::kBanPath, &ban, kAuthorTicket, no},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.path) + " by " + (*c.ticket ? c.ticket : "nobody"));
        EXPECT_EQ(post(c.path, *c.params, c.ticket), c.code);
    }

    // Rights belong to one forum; a revoked one is gone.
    peer::NameValueList otherForum = deleteThread;
    // Index 2 is the "fid" entry of deleteThread, so reordering that list would change another
    // field here. The owner's grant is for forum 81570, and forum 1 must refuse him.
    otherForum[2].second = "1";
    EXPECT_EQ(post(peer::ManagerCommands::kDeleteThreadPath, otherForum, kOwnerTicket), no);
    // Revoked only after the table has run, because its cases need the assistant's grant. The next
    // call is one that returned "0" there, so the revocation is what changes its answer.
    rights_->revoke(kManagedForum, peer::ShellCommands::uidOfTicket(kAssistTicket));
    EXPECT_EQ(post(peer::ManagerCommands::kDeleteThreadPath, deleteThread, kAssistTicket), no);

    // A call without its parameters is told so before its rights count.
    EXPECT_EQ(post(peer::ManagerCommands::kDeletePostPath, deleteThread, kOwnerTicket),
              peer::ForumCommits::kMissingParamCode);
    EXPECT_EQ(post(peer::ManagerCommands::kGoodPath, top, kOwnerTicket), peer::ForumCommits::kMissingParamCode);
}

// The good classes are the forum owner's; a user mutes and unmutes only for
// the account of his own session.
TEST_F(ManagerCommandsTest, GoodClassesForTheOwnerAndMutesForTheSessionsOwnAccount) {
    // The sample forum takes the picture host and the media uploads by reference, so both are
    // installed first. It is not handed the fixture's rights_, which is why the grants below go to
    // its own rights().
    auto pictures = peer::PictureHost::install(server_);
    auto media = peer::MediaUploads::install(server_, kManagersSignSuffix);
    auto forum = peer::SampleForum::install(server_, kManagersSignSuffix, *pictures, *media);
    forum->rights()->grant(peer::SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kOwnerTicket), "manager");
    forum->rights()->grant(peer::SampleForum::kForumId, peer::ShellCommands::uidOfTicket(kAssistTicket), "assist");
    auto mutes = peer::UserMuteCommands::install(server_, kManagersSignSuffix);
    const peer::NameValueList goodList = {{"word", peer::SampleForum::kForumName}};
    const peer::NameValueList otherForum = {{"word", "天气"}};
    const peer::NameValueList muteUser = {{"mute_user", "77"}};
    struct Case {
        const char* path;
        const peer::NameValueList* params;
        const char* ticket;
        const char* code;
    };
    const char* ok = "0";
    const char* no = peer::ManagerCommands::kNoRightCode;
    const char* missing = peer::ForumCommits::kMissingParamCode;
    const peer::NameValueList none;
    // These calls are all refused, so the mutes are still empty afterwards. The owner is refused
    // for a forum named other than his, and a call without parameters gets the missing code
    // although its account is the owner or has a session.
    const Case kCases[] = {
        {peer::SampleForum::kGoodListPath, &goodList, kAssistTicket, no},
        {peer::SampleForum::kGoodListPath, &goodList, kReaderTicket, no},
        {peer::SampleForum::kGoodListPath, &goodList, "", no},
        {peer::SampleForum::kGoodListPath, &otherForum, kOwnerTicket, no},
        {peer::SampleForum::kGoodListPath, &none, kOwnerTicket, missing},
        {peer::UserMuteCommands::kAddPath, &muteUser, "", no},
        {peer::UserMuteCommands::kAddPath, &none, kReaderTicket, missing},
        {peer::UserMuteCommands::kDeletePath, &muteUser, "", no},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.path) + " by " + (*c.ticket ? c.ticket : "nobody"));
        EXPECT_EQ(post(c.path, *c.params, c.ticket), c.code);
    }
    // The mute sent without a session must not have been stored under an empty uid.
    EXPECT_FALSE(mutes->isMuted("", "77"));

    // This call comes directly before lastBody_ is parsed, because the next post() overwrites it.
    // ASSERT stops the test here, so a refusal is not read as a list.
    ASSERT_EQ(post(peer::SampleForum::kGoodListPath, goodList, kOwnerTicket), ok);
    const auto reply = base::Json::parse(lastBody_);
    const auto cates = reply.dictionary() ? reply.dictionary()->lookup("cates").arrayView() : nullptr;
    ASSERT_TRUE(cates);
    ASSERT_EQ(cates->count(), 2u) << "class 0 is the client's own";
    EXPECT_EQ((*cates)[0].dictionaryView()->lookup("class_name").stringOr(), "风光");

    const auto reader = peer::ShellCommands::uidOfTicket(kReaderTicket);
    EXPECT_EQ(post(peer::UserMuteCommands::kAddPath, muteUser, kReaderTicket), ok);
    EXPECT_TRUE(mutes->isMuted(reader, "77"));
    EXPECT_FALSE(mutes->isMuted(peer::ShellCommands::uidOfTicket(kOwnerTicket), "77")) << "only for its session";
    EXPECT_EQ(post(peer::UserMuteCommands::kDeletePath, muteUser, kReaderTicket), ok);
    EXPECT_FALSE(mutes->isMuted(reader, "77"));
}

// The sample forum's manager team holds its rights from the start, and its
// posts' authors are known to the deletion check.
TEST(SampleForumRights, TheManagerTeamAndThePostAuthors) {
    peer::SampleForum forum;
    const auto& rights = *forum.rights();
    EXPECT_EQ(rights.managerType(peer::SampleForum::kForumId, "5000000001"), 1);
    EXPECT_EQ(rights.managerType(peer::SampleForum::kForumId, "5000000002"), 2);
    EXPECT_EQ(rights.managerType(peer::SampleForum::kForumId, "5000000010"), 0);
    // The ids come from the forum itself, so the checks follow its content instead of fixed
    // numbers.
    const int64_t thread = forum.threadIds().front();
    const auto firstFloor = peer::SampleForumContent::floorPostId(thread, 1);
    // The notices are the owner's.
    EXPECT_EQ(rights.authorOf(thread, firstFloor), "5000000001");
    // Thread and post must fit together: an unknown post in a real thread has no author, and
    // neither has a real post asked for under thread 1.
    EXPECT_EQ(rights.authorOf(thread, firstFloor + 999), std::nullopt);
    EXPECT_EQ(rights.authorOf(1, firstFloor), std::nullopt);
}

} // namespace
