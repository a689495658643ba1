/*
 * Checks what ZQCDBService stores for settings, logins and drafts, and what it gives back.
 * Settings forms go through MXPConfig as dictionaries of texts, which stored() reads raw so that a
 * test can compare the saved form with the loaded object. Logins and drafts go to the database and
 * are checked through the service's own loaders. Tickets and tokens take a third way, the
 * keychain, and must not show up in either of the other two. Some tests plant a dictionary
 * straight into MXPConfig to give the loader a form that saving would not produce.
 */
#include "app/database/ZQCDBService.h"

#include "app/database/ZQCSecretStore.h"

#include "app/settings/SettingsTestHome.h"
#include "mxp/core/storage/MXPConfig.h"
#include "support/TestFiles.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Each secret has its own text, so a failed search names the one that leaked and a mixed-up field
// shows in the comparisons.
constexpr const char* kTicket = "TICKET-5ecret-NXUSS";
constexpr const char* kToken = "TOKEN-5ecret-ZQS";
constexpr const char* kPassToken = "PASS-5ecret-PTOKEN";
constexpr const char* kPassword = "PASSWORD-5ecret";

class ZQCDBServiceTest : public ::testing::Test {
protected:
    // Reads the dictionary without the service's conversion back to typed fields. The result is
    // null when nothing is stored under the key, so callers assert it before use.
    static std::shared_ptr<base::Dictionary> stored(const char* key) {
        return MXPConfig(ZQCDBService::kConfigNameSpace).dictionaryForKey(key);
    }

    // Declared before database_ and therefore built before it: the service must not be asked for
    // until the test home is in place.
    zqtest::SettingsTestHome home_;
    std::shared_ptr<ZQCDBService> database_ = ZQCDBService::sharedInstance();
};

// Covers a text, an integer, a floating-point number and a flag, plus a field left unset, since
// each is turned into text in its own way.
TEST_F(ZQCDBServiceTest, ConfigDataIsStoredAsTextAndReadBack) {
    ConfigData config;
    config.adUrl = "https://ad.test/a.png";
    config.adEnabled = 1;
    config.adStartTime = 1.5;
    config.adImageDownloaded = true;
    config.showPicOptSwitch = 0;
    database_->saveConfigData(config);

    auto dict = stored(ZQCDBService::kConfigDataKey);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("adEnabled"), base::Value("1"));
    // Six decimals are written. 1.5 has an exact binary form, so the plain equality after loading
    // holds; a value with more decimals would come back rounded.
    EXPECT_EQ(dict->get("adStartTime"), base::Value("1.500000"));
    EXPECT_EQ(dict->get("adImageDownloaded"), base::Value("1"));
    EXPECT_EQ(dict->get("showPicOptSwitch"), base::Value("0"));
    // An unset field is left out instead of being stored as an empty text, which is how it can
    // load as unset again below.
    EXPECT_FALSE(dict->contains("refreshImgUrl"));

    auto loaded = database_->loadConfigData();
    EXPECT_EQ(loaded->adUrl, config.adUrl);
    EXPECT_EQ(loaded->adEnabled, 1);
    EXPECT_EQ(loaded->adStartTime, 1.5);
    EXPECT_TRUE(loaded->adImageDownloaded);
    EXPECT_EQ(loaded->showPicOptSwitch, 0);
    EXPECT_FALSE(loaded->refreshImgUrl);
}

TEST_F(ZQCDBServiceTest, AppConfigKeepsTheAccountAndResetsTheNoticeSettings) {
    // With nothing stored yet, 2 is the default of the notice fields.
    EXPECT_EQ(database_->loadAppConfig()->noticeType, 2);
    EXPECT_EQ(database_->loadAppConfig()->noticeReplyStatus, 2);

    AppConfigData config;
    config.currUserID = "42";
    config.currUserName = "reader";
    config.currUserNXUSS = kTicket;
    config.currZQS = kToken;
    config.useAppCount = 3;
    config.useAppTotalCount = 7;
    config.noticeType = 5;
    config.noticeAtStatus = 1;
    database_->saveAppConfig(config);

    auto dict = stored(ZQCDBService::kAppConfigKey);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("useAppCount"), base::Value("3"));
    // The 5 does reach the store, yet loading gives 2 below: the reset of noticeType happens on
    // the way in, not when saving.
    EXPECT_EQ(dict->get("noticeType"), base::Value("5"));

    auto loaded = database_->loadAppConfig();
    EXPECT_EQ(loaded->currUserID, "42");
    EXPECT_EQ(loaded->currUserName, "reader");
    EXPECT_EQ(loaded->currUserNXUSS, kTicket);
    EXPECT_EQ(loaded->currZQS, kToken);
    EXPECT_EQ(loaded->useAppCount, 3);
    EXPECT_EQ(loaded->useAppTotalCount, 7);
    EXPECT_EQ(loaded->noticeType, 2);
    EXPECT_EQ(loaded->noticeAtStatus, 2);
    EXPECT_EQ(loaded->noticeReplyStatus, 2);
    EXPECT_EQ(loaded->noticeFansStatus, 2);
}

// One stored entry feeds two fields: noticeReplyStatus gets a number and replyMeStatus the text.
// They part on "0", which counts as unset for the number and becomes 2, while the text stays "0".
TEST_F(ZQCDBServiceTest, StoredNoticeSwitchTextsAreReadIntoBothForms) {
    struct Case {
        const char* name;
        base::Value stored;
        int32_t value;
        std::optional<std::string> text;
    };
    const Case kCases[] = {
        {"on", base::Value("1"), 1, "1"},
        {"unset zero", base::Value("0"), 2, "0"},
        {"number from an older version", base::Value(3), 3, "3"},
        {"missing", base::Value(), 2, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto dict = base::Dictionary::create();
        // The "missing" case has to leave the key out altogether; storing an empty value would
        // test something else.
        if (c.stored.hasValue())
            dict->set("noticeReplyStatus", c.stored);
        // Replaces the whole dictionary under the key, so no case sees the entry of the one before
        // it.
        ASSERT_TRUE(
            MXPConfig(ZQCDBService::kConfigNameSpace).setObject(base::Value(dict), ZQCDBService::kAppConfigKey).ok());
        auto loaded = database_->loadAppConfig();
        EXPECT_EQ(loaded->noticeReplyStatus, c.value);
        EXPECT_EQ(loaded->replyMeStatus, c.text);
    }
}

TEST_F(ZQCDBServiceTest, NoticeConfigDefaultsAndRoundTrip) {
    auto fresh = database_->loadNoticeConfig();
    // The defaults differ by field: the notice switch starts at 2, the sound at 0.
    EXPECT_EQ(fresh->noticeOnStatus, 2);
    EXPECT_EQ(fresh->noticeSoundStatus, 0);

    NoticeConfig config;
    config.noticeOnStatus = 1;
    config.noticeSoundStatus = 1;
    config.abstractOnStatus = 2;
    config.versionStr = "6.8.0.1";
    config.mohuArray = base::Array::create({base::Value("a")});
    database_->saveNoticeConfig(config);
    // The notice switch is not part of the settings form.
    EXPECT_FALSE(stored(ZQCDBService::kNoticeConfigKey)->contains("noticeOnStatus"));
    EXPECT_EQ(stored(ZQCDBService::kNoticeConfigKey)->get("noticeSoundStatus"), base::Value("1"));

    auto loaded = database_->loadNoticeConfig();
    // Saved as 1 but never part of the stored form, so loading falls back to the default 2. The
    // fields after it do survive the round trip.
    EXPECT_EQ(loaded->noticeOnStatus, 2);
    EXPECT_EQ(loaded->noticeSoundStatus, 1);
    EXPECT_EQ(loaded->abstractOnStatus, 2);
    EXPECT_EQ(loaded->versionStr, "6.8.0.1");
    ASSERT_TRUE(loaded->mohuArray);
    EXPECT_EQ(loaded->mohuArray->count(), 1u);
}

// The same ticket and token enter by two ways, the app config and the login table, and each could
// leak them on its own.
TEST_F(ZQCDBServiceTest, SecretsNeverReachTheDefaultsOrTheDatabase) {
    AppConfigData config;
    config.currUserID = "42";
    config.currUserNXUSS = kTicket;
    config.currZQS = kToken;
    database_->saveAppConfig(config);

    auto account = std::make_shared<UserAccountData>();
    account->uID = "42";
    account->uName = "reader";
    account->NXUSS = kTicket;
    account->uZqs = kToken;
    account->pToken = kPassToken;
    account->uPW = kPassword;
    ASSERT_TRUE(database_->saveUserLoginData({account}).ok());
    // Pushes the defaults out to disk; without it the search below could miss a secret still
    // waiting in memory.
    base::UserDefaults::standard().synchronize();

    auto dict = stored(ZQCDBService::kAppConfigKey);
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->get("currUserID"), base::Value("42"));
    EXPECT_FALSE(dict->contains("currUserNXUSS"));
    EXPECT_FALSE(dict->contains("currZQS"));

    std::string onDisk = home_.bytesOutsideKeychain();
    // Only the login row carries this name here, as the config sets no user name. Finding it shows
    // that the search covers the database.
    EXPECT_NE(onDisk.find("reader"), std::string::npos);
    for (const char* secret : {kTicket, kToken, kPassToken, kPassword}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(onDisk.find(secret), std::string::npos);
    }

    // The keychain holds them, privately.
    auto folder = services::Keychain::shared()->folder();
    // The iterator visits what is inside the folder but not the folder itself, so the mode of the
    // top folder is not checked here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        EXPECT_EQ(zqtest::permissionsOf(entry.path()), entry.is_directory() ? 0700u : 0600u) << entry.path();
    auto logins = database_->loadUserLoginData();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]->NXUSS, kTicket);
    EXPECT_EQ(logins[0]->uZqs, kToken);
    EXPECT_EQ(logins[0]->pToken, kPassToken);
}

TEST_F(ZQCDBServiceTest, TicketLeftInTheClearByAnOlderVersionMovesToTheKeychain) {
    // Planted past the service, because saveAppConfig() would keep both secrets out of this
    // dictionary.
    auto dict = base::Dictionary::create(
        {{"currUserID", base::Value("42")}, {"currUserNXUSS", base::Value(kTicket)}, {"currZQS", base::Value(kToken)}});
    ASSERT_TRUE(
        MXPConfig(ZQCDBService::kConfigNameSpace).setObject(base::Value(dict), ZQCDBService::kAppConfigKey).ok());

    // A plain load does the move: it returns the secrets and, in the same call, rewrites the
    // stored dictionary without them.
    auto loaded = database_->loadAppConfig();
    EXPECT_EQ(loaded->currUserNXUSS, kTicket);
    EXPECT_EQ(loaded->currZQS, kToken);
    auto rewritten = stored(ZQCDBService::kAppConfigKey);
    // The rewrite takes out the secrets and keeps the other entries.
    EXPECT_EQ(rewritten->get("currUserID"), base::Value("42"));
    EXPECT_FALSE(rewritten->contains("currUserNXUSS"));
    EXPECT_FALSE(rewritten->contains("currZQS"));
    // The dictionary no longer holds the ticket, so this second load has to find it in its new
    // place.
    EXPECT_EQ(database_->loadAppConfig()->currUserNXUSS, kTicket);
}

TEST_F(ZQCDBServiceTest, LoginTableKeepsOrderAndDropsSecretsOfRemovedLogins) {
    auto make = [](const char* uid, const char* ticket) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid;
        account->NXUSS = ticket;
        return account;
    };
    ASSERT_TRUE(database_->saveUserLoginData({make("2", "t2"), make("1", "t1"), make("3", "t3")}).ok());
    ASSERT_TRUE(database_->setUserInfoToLogin("1", *base::Dictionary::create({{"isMem", base::Value("1")}})).ok());
    // The list given is the whole table: login 3 is not in it and is removed. The order changes as
    // well, since keeping that of the first save would put 2 before 1.
    ASSERT_TRUE(database_->saveUserLoginData({make("1", "t1"), make("2", "t2")}).ok());

    auto logins = database_->loadUserLoginData();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0]->uID, "1");
    EXPECT_EQ(logins[1]->uID, "2");
    // The accounts of the second save carry no such facts, so they are still here only if saving a
    // login leaves those of an existing row alone.
    EXPECT_EQ(database_->userInfoOfLogin("1")->get("isMem"), base::Value("1"));

    EXPECT_EQ(logins[0]->NXUSS, "t1");
    EXPECT_EQ(logins[1]->NXUSS, "t2");
    // The dropped login's row, ticket included, is gone.
    EXPECT_FALSE(database_->getUserInLogin("3"));
}

TEST_F(ZQCDBServiceTest, ABadDraftCostsOnlyItselfAndADeletedOneLeavesTheStore) {
    auto draft = [](std::optional<std::string> fid, const char* title) {
        auto d = std::make_shared<EditorDraftData>();
        d->date = 100;
        d->fid = std::move(fid);
        d->title = title;
        return d;
    };
    // The draft without a forum comes first, so stopping at the first failure would lose the two
    // after it. Those two also share the date 100, and both must still be there.
    EXPECT_FALSE(database_->saveForumDraft({draft(std::nullopt, "x"), draft("f1", "one"), draft("f2", "two")}));
    EXPECT_EQ(database_->loadForumDraft().size(), 2u);
    // Marked deleted: its rows go, and its old text is never written back.
    auto gone = draft("f1", "old text");
    gone->itemType = EditorDraftData::kDeleted;
    // Deleting is not a failure: the call answers true and handles the edited draft of the same
    // list too.
    EXPECT_TRUE(database_->saveForumDraft({gone, draft("f2", "two, edited")}));
    const auto drafts = database_->loadForumDraft();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]->fid, "f2");
    EXPECT_EQ(drafts[0]->title, "two, edited");
}

TEST_F(ZQCDBServiceTest, DraftsAreKeptPerTimeStampAndDeletedByForum) {
    auto draft = [](int64_t date, std::optional<std::string> fid, const char* content) {
        auto d = std::make_shared<EditorDraftData>();
        d->date = date;
        d->fid = std::move(fid);
        d->content = content;
        d->title = "title";
        return d;
    };
    // A draft without a forum fails the call; the others are still written.
    EXPECT_FALSE(database_->saveForumDraft(
        {draft(200, "f2", "second"), draft(100, "f1", "first"), draft(300, std::nullopt, "x")}));
    // The same forum with a later time: f1 moves from 100 to 150 and still has one draft, so two
    // rows are expected below.
    EXPECT_TRUE(database_->saveForumDraft({draft(150, "f1", "first, edited")}));

    // Newest first; a forum's draft is overwritten in place, its time included.
    auto drafts = database_->loadForumDraft();
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0]->fid, "f2");
    EXPECT_EQ(drafts[1]->date, 150);
    EXPECT_EQ(drafts[1]->content, "first, edited");

    // No forum given is refused, and must not be taken as a wish to delete every draft.
    EXPECT_FALSE(database_->deleteForumDraftByFid(std::nullopt));
    EXPECT_TRUE(database_->deleteForumDraftByFid("f1"));
    drafts = database_->loadForumDraft();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]->fid, "f2");

    // Two forums stamped in the same second both keep their draft; a draft
    // without content or title never shows the forum's earlier text.
    auto untitled = draft(200, "f3", "third");
    // Takes away the texts the helper always sets, leaving a draft with neither content nor title.
    untitled->content.reset();
    untitled->title.reset();
    EXPECT_TRUE(database_->saveForumDraft({untitled}));
    EXPECT_TRUE(database_->saveForumDraft({draft(500, "f2", "fresh")}));
    // Sets up a second clash: f2 has just been saved at 500 and f3 now asks for the same time.
    untitled->date = 500;
    EXPECT_TRUE(database_->saveForumDraft({untitled}));
    drafts = database_->loadForumDraft();
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0]->fid, "f3");
    // 500 was taken by f2, so f3 was moved on to the next second, 501. That also makes it the
    // newest and puts it first in the list.
    EXPECT_EQ(drafts[0]->date, 501);
    // A text that was never set loads as an empty one, not as unset.
    EXPECT_EQ(drafts[0]->content, "");
    EXPECT_EQ(drafts[0]->title, "");
    EXPECT_EQ(drafts[1]->date, 500);
}

} // namespace
