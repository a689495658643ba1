/*
 * Checks the voice calls of the login service against the fixture's test passport server: looking
 * up a voice identity by name, account type or ticket, logging in and signing up with a voice
 * hash, and storing a luck number. A test plants accounts, starts a call, waits until a callback
 * has set a flag, then checks the answer along with what the server recorded or what the share
 * service stored. Two generations of methods are covered. The newer one reports through typed
 * models and base::Error, the older one returns a bool and hands dictionaries to an Answers
 * collector.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/share/PAQILoginShareService.h"

#include <gtest/gtest.h>

namespace {

using paqitest::Answers;
using paqitest::PassportTest;

class PAQILoginServiceVoiceTest : public PassportTest {
protected:
    // Asked of the manager at each use, so no test keeps a service of its own.
    static std::shared_ptr<PAQILoginService> service() { return PAQIMainManager::sharedManager()->loginService(); }
    static std::shared_ptr<PAQILoginShareService> share() { return PAQILoginShareService::sharedInstance(); }

    // The voice identity the service answers for `username`.
    std::optional<PAQIVoiceInfo> voiceOf(const std::string& username) {
        std::optional<PAQIVoiceInfo> info;
        bool done = false;
        service()->getVoiceUidWithUserNameSuccess(
            username, false, true,
            [&](PAQIVoiceInfo answer) {
                info = answer;
                // Both callbacks set done, so a refused lookup ends the wait at once and comes
                // back as an empty optional. Callers have to assert on the result before they read
                // it.
                done = true;
            },
            [&](base::Error) { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return info;
    }
};

TEST_F(PAQILoginServiceVoiceTest, VoiceIdsDecipherUnderTheVoiceKeyWithoutTouchingTheProcessKey) {
    addAccount("4321", "singer");
    // Taken before the lookup, because the point is that deciphering voice ids leaves this shared
    // key as it was. The comparison after the call would prove nothing if the key were read only
    // then.
    const std::string processKey = PAQIEncryptionHelper::sharedInstance()->getAESKey();
    auto info = voiceOf("singer");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->voiceUid, "4321");
    EXPECT_EQ(info->voiceAuthsid, "AUTHSID-4321");
    EXPECT_EQ(info->luckNumber, 0);
    EXPECT_TRUE(info->isVoiceUser);
    EXPECT_EQ(PAQIEncryptionHelper::sharedInstance()->getAESKey(), processKey);
    // The newer generation sends the device's shared identifier as cuid.
    EXPECT_EQ(lastValue("/v2/paqi/getvoiceid", "cuid"), share()->PAQIUDID());
    EXPECT_EQ(lastValue("/v2/paqi/getvoiceid", "merge"), "1");
    // Counts the requests the server turned down for their signature, so zero means the lookup was
    // signed the way the server expects.
    EXPECT_EQ(passport_->signatureRefusals(), 0);
}

TEST_F(PAQILoginServiceVoiceTest, AccountTypeChoosesThePhoneFlag) {
    // The account is looked up by its phone number below, with the same text for every account
    // type. Only the type can therefore account for the differing parameters.
    addAccount("4321", "singer", "secret", "13800000000");
    struct Case {
        int64_t accountType;
        std::optional<std::string> isphone;
        std::optional<std::string> merge;
    };
    // Type 2 sends isphone=0, type 1 sends isphone=1, and type 0 sends no isphone but merge=1
    // instead. A nullopt here means the request must not carry the parameter at all, which is
    // different from carrying it empty.
    const Case cases[] = {{2, "0", std::nullopt}, {1, "1", std::nullopt}, {0, std::nullopt, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accountType);
        // Declared inside the loop so that an answer to the previous case cannot satisfy this one.
        bool done = false;
        std::optional<PAQIVoiceInfo> info;
        service()->getVoiceUidWithUserNameAccountType(
            "13800000000", c.accountType,
            [&](PAQIVoiceInfo answer) {
                info = answer;
                done = true;
            },
            [&](base::Error) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->voiceUid, "4321");
        EXPECT_EQ(lastValue("/v2/paqi/getvoiceid", "isphone"), c.isphone);
        EXPECT_EQ(lastValue("/v2/paqi/getvoiceid", "merge"), c.merge);
    }
}

TEST_F(PAQILoginServiceVoiceTest, MissingNamesAndTicketsAreRefusedWithoutARequest) {
    std::vector<base::Error> errors;
    // One recorder serves all five calls, so the position in errors tells which call was refused.
    auto record = [&errors](base::Error error) {
        errors.push_back(error);
    };
    service()->getVoiceUidWithUserNameSuccess("", false, false, nullptr, record);
    service()->getVoiceUidWithUserNameAccountType(std::nullopt, 1, nullptr, record);
    service()->getVoiceUidWithNxussSuccess(std::nullopt, nullptr, record);
    // The false flag is for a user who already has an account, and then an empty ticket is
    // refused. With true, as in the sign-up test further down, no ticket is needed.
    service()->signUpWithVoiceHashSuccess("hash", "sid", "", false, nullptr, record);
    service()->updateVoiceLuckNumber(7, std::nullopt, nullptr, record);
    // There is no wait before this check, so the refusals must reach the error block before each
    // method returns. It is an ASSERT because the lines below index into the vector.
    ASSERT_EQ(errors.size(), 5u);
    // An empty name and a missing one give the same code, 130005. A missing or empty ticket gives
    // 160102.
    EXPECT_EQ(errors[0].code(), 130005);
    EXPECT_EQ(errors[1].code(), 130005);
    EXPECT_EQ(errors[2].code(), 160102);
    EXPECT_EQ(errors[3].code(), 160102);
    EXPECT_EQ(errors[4].code(), 160102);
    // The older generation answers false instead.
    EXPECT_FALSE(service()->getVoiceUidWithUserName("", false, false, nullptr, nullptr));
    EXPECT_FALSE(service()->getVoiceUidWithNxuss(std::nullopt, nullptr, nullptr));
    EXPECT_FALSE(service()->signUpWithVoiceHash("hash", "sid", std::nullopt, false, nullptr, nullptr));
    EXPECT_FALSE(service()->syncLoginModelWithNxuss("T", std::nullopt, "app", nullptr, nullptr));
    // Gives a request sent by mistake time to arrive, since otherwise the empty record below could
    // pass too early.
    settle();
    EXPECT_TRUE(server_.requestsTo("/v2/paqi/getvoiceid").empty());
}

TEST_F(PAQILoginServiceVoiceTest, UnknownNamesComeBackAsTheServicesError) {
    std::optional<base::Error> error;
    service()->getVoiceUidWithUserNameSuccess(
        "nobody", false, false, [](PAQIVoiceInfo) {}, [&](base::Error e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    // Only a nonzero code is required; the exact value is the server's to choose.
    EXPECT_NE(error->code(), 0);
}

TEST_F(PAQILoginServiceVoiceTest, VoiceLoginWithTheEncipheredIdLogsIn) {
    addAccount("4321", "singer");
    auto info = voiceOf("singer");
    // The login takes the enciphered uid that the lookup returned beside the readable one, so the
    // lookup has to come first.
    ASSERT_TRUE(info && info->voiceEncryptedUid);
    std::optional<PAQILoginModel> model;
    // No error block is given, so a failed login shows up as a wait that runs out.
    service()->loginWithVoiceHashSuccess(
        "d41d8cd98f00b204e9800998ecf8427e", info->voiceEncryptedUid, [&](PAQILoginModel m) { model = m; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return model.has_value(); }));
    EXPECT_EQ(model->uid, "4321");
    auto current = share()->readCurrentLoginModel();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->uid, "4321");
    // Asks the server whose ticket was stored, which proves the stored login is usable and not
    // merely labelled with the right uid.
    EXPECT_EQ(passport_->uidOfTicket(current->nxuss.value_or("")), "4321");
}

TEST_F(PAQILoginServiceVoiceTest, VoiceAnswersWithoutACompleteLoginAreErrorsAndStoreNothing) {
    // An errno of 0 is not enough. This answer has a uid and a ticket but lacks other parts of a
    // login, so it must end in the error block.
    server_.script("/v2/paqi/voicelogin",
                   peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 0, "uid": "4321", "nxuss": "T"})")));
    std::optional<base::Error> error;
    bool logged = false;
    service()->loginWithVoiceHashSuccess(
        "hash", "id", [&](PAQILoginModel) { logged = true; }, [&](base::Error e) { error = e; });
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_FALSE(logged);
    EXPECT_FALSE(share()->readCurrentLoginModel());
    // The older generation hands the answer to its error block.
    server_.script("/v2/paqi/voicelogin",
                   peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 0, "uid": "4321"})")));
    Answers answers;
    ASSERT_TRUE(service()->loginWithVoiceHash("hash", "id", answers.completion(), answers.error()));
    ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }));
    EXPECT_EQ(answers.errors.size(), 1u);
    EXPECT_FALSE(share()->readCurrentLoginModel());
}

TEST_F(PAQILoginServiceVoiceTest, SignUpAndLuckNumberReachTheService) {
    addAccount("4321", "singer");
    auto login = loggedIn("4321");
    std::optional<PAQILoginModel> model;
    // An existing user signs up with a ticket, and the model that comes back belongs to the
    // ticket's account.
    service()->signUpWithVoiceHashSuccess(
        "hash", "AUTHSID-4321", login.nxuss, false, [&](PAQILoginModel m) { model = m; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return model.has_value(); }));
    EXPECT_EQ(model->uid, "4321");

    bool updated = false;
    service()->updateVoiceLuckNumber(
        271828, login.nxuss, [&] { updated = true; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return updated; }));
    // Checked twice: here in the server's own account, then through a fresh lookup, so both the
    // writing and the reading of the number are covered.
    EXPECT_EQ(passport_->luckNumber("4321"), 271828);
    auto info = voiceOf("singer");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->luckNumber, 271828);

    // A new voice user gets an account of its own.
    std::optional<PAQILoginModel> created;
    service()->signUpWithVoiceHashSuccess(
        "hash", "sid", std::nullopt, true, [&](PAQILoginModel m) { created = m; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return created.has_value(); }));
    EXPECT_TRUE(created->isComplete());
    EXPECT_NE(created->uid, "4321");
}

TEST_F(PAQILoginServiceVoiceTest, OlderGenerationAnswersCarryTheDecipheredUid) {
    addAccount("4321", "singer");
    auto login = loggedIn("4321");
    Answers byName;
    ASSERT_TRUE(service()->getVoiceUidWithUserName("singer", false, false, byName.completion(), byName.error()));
    ASSERT_TRUE(waitFor([&] { return byName.count() == 1; }));
    ASSERT_EQ(byName.completions.size(), 1u);
    // The older generation hands the deciphered text on as it comes out,
    // with the cipher's blank padding.
    const std::string padded = "4321" + std::string(12, ' ');
    EXPECT_EQ(byName.completions[0]->get("uid").stringOr(), padded);

    Answers byTicket;
    ASSERT_TRUE(service()->getVoiceUidWithNxuss(login.nxuss, byTicket.completion(), byTicket.error()));
    ASSERT_TRUE(waitFor([&] { return byTicket.count() == 1; }));
    ASSERT_EQ(byTicket.completions.size(), 1u);
    EXPECT_EQ(byTicket.completions[0]->get("uid").stringOr(), padded);

    // Syncing a ticket reads the account's names from the service.
    Answers sync;
    // The ptoken is required as well: the refusal test passes none and gets false.
    ASSERT_TRUE(service()->syncLoginModelWithNxuss(login.nxuss, login.ptoken, "app", sync.completion(), sync.error()));
    ASSERT_TRUE(waitFor([&] { return sync.count() == 1; }));
    ASSERT_EQ(sync.completions.size(), 1u) << sync.firstError();
    EXPECT_EQ(sync.completions[0]->get("uid").stringOr(), "4321");
    EXPECT_EQ(sync.completions[0]->get("uname").stringOr(), "singer");
}

} // namespace
