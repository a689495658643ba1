/*
 * Checks the store that keeps logins in the keychain: the enciphered list shared between
 * applications, the current login, the local list, the device items and the sealed login records.
 * Models come from accounts planted on the test server, so a ticket can be checked there before a
 * silent login is adopted. That check is asynchronous: a first read of the current login starts it
 * and later reads see its result. The last fixture switches between two applications that have
 * separate homes but one keychain folder, to follow a login from one to the other.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/AppHome.h"
#include "platform/base/Cipher.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/Keychain.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using paqitest::PassportTest;

// Records the silent logins the host hears of.
class SilenceDelegate : public PAQIMainManagerDelegate {
public:
    std::vector<std::shared_ptr<base::Dictionary>> silentLogins;
    void paqiManagerDidLoginSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    void paqiManagerDidLoginFail(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    void paqiManagerDidFillUnameSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    void paqiManagerDidRegistVerified(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    void paqiManagerDidOauthLoginSucceed(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    void paqiManagerDidLogOut(PAQIMainManager&, const std::optional<PAQILoginModel>&) override {}
    // Announces that this host takes the silent-login callback, which the other methods of the
    // delegate leave empty.
    bool respondsToSilenceLoginSucceed() const override { return true; }
    void paqiManagerSilenceLoginSucceedWithOptions(PAQIMainManager&,
                                                   const std::shared_ptr<base::Dictionary>& options) override {
        silentLogins.push_back(options);
    }
};

class PAQILoginShareServiceTest : public PassportTest {
protected:
    static std::shared_ptr<PAQILoginShareService> share() { return PAQILoginShareService::sharedInstance(); }
    PAQITOLoginModel account(const std::string& uid, const std::string& app = "zequa") {
        // The account is planted on the server first, so the ticket in the returned login is one
        // the server knows. Tests that need a bad ticket overwrite it afterwards.
        addAccount(uid, "user" + uid);
        auto login = transferLogin(uid);
        login.app = app;
        return login;
    }
    static std::vector<std::string> uids(const std::vector<PAQITOLoginModel>& models) {
        std::vector<std::string> list;
        // Keeps the order of the list, which several tests compare, and shows a missing uid as an
        // empty string.
        for (const auto& model : models)
            list.push_back(model.uid.value_or(""));
        return list;
    }
    // The shared list's item as the maker's other applications read it.
    base::Value decipheredSharedList() const {
        // Goes to the keychain directly, with the shared group named, so the stored format is
        // checked without help from the service that wrote it.
        auto match = keychain_->copyMatching({std::string(PAQILoginShareService::kShareService),
                                              std::string(PAQILoginShareService::kShareAccount), std::nullopt,
                                              std::string(paqitest::kSharedGroup)});
        if (match.status != services::KeychainStatus::Success)
            return {};
        // AES-256 takes a 32-byte key and CBC a 16-byte initial vector, hence the two lengths. A
        // missing item or a failed decryption gives an empty value, so callers check isArray
        // first.
        base::Data key(paqitest::kShareKey, paqitest::kShareKey + 32);
        base::Data iv(paqitest::kShareIv, paqitest::kShareIv + 16);
        auto clear = base::Cipher::decrypt(base::Cipher::Algorithm::Aes256Cbc, key, iv, match.item->data);
        if (!clear.ok())
            return {};
        return base::Json::parse(std::string(clear.value().begin(), clear.value().end()));
    }
};

TEST_F(PAQILoginShareServiceTest, SharedListKeepsTheFiveNewestEncipheredForTheOtherApplications) {
    // Adds 401 to 406 in turn. New logins go to the front and the list holds five, so 401 drops
    // off the end.
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(share()->addSharedLoginModel(account(std::to_string(400 + i))));
    EXPECT_EQ(uids(*share()->readAllSharedLoginModels()),
              (std::vector<std::string>{"406", "405", "404", "403", "402"}));
    // Adding a uid that is already listed replaces its entry and moves it to the front. 403 goes
    // from fourth place to first, and the list stays at five with nobody dropped.
    auto again = account("403");
    again.displayname = "renamed";
    share()->addSharedLoginModel(again);
    auto list = *share()->readAllSharedLoginModels();
    EXPECT_EQ(uids(list), (std::vector<std::string>{"403", "406", "405", "404", "402"}));
    EXPECT_EQ(list.front().displayname, "renamed");
    // What the item holds is enciphered with the key the applications share.
    auto deciphered = decipheredSharedList();
    ASSERT_TRUE(deciphered.isArray());
    EXPECT_EQ(deciphered.array()->count(), 5u);
    auto raw = keychain_->copyMatching(
        {std::string(PAQILoginShareService::kShareService), std::string(PAQILoginShareService::kShareAccount)});
    std::string bytes(raw.item->data.begin(), raw.item->data.end());
    // Tickets contain this prefix in clear, so finding it in the raw bytes would mean the list was
    // stored unenciphered.
    EXPECT_EQ(bytes.find("NXUSS-"), std::string::npos);
    // A model without any content is refused.
    EXPECT_FALSE(share()->addSharedLoginModel(PAQITOLoginModel()));
}

TEST_F(PAQILoginShareServiceTest, UpdateAndRemoveFollowTheAccountByItsNumber) {
    // An update without the item makes it; with the item (an empty
    // placeholder included) it only changes what is there.
    keychain_->remove({std::string(PAQILoginShareService::kShareService)});
    ASSERT_TRUE(share()->updateSharedLoginModel(account("0012")));
    ASSERT_TRUE(share()->readAllSharedLoginModels());
    EXPECT_EQ(uids(*share()->readAllSharedLoginModels()), std::vector<std::string>{"0012"});
    // The list exists now but has no 13, so the update changes nothing. Adding is what brings a
    // new account in.
    share()->updateSharedLoginModel(account("13"));
    EXPECT_EQ(uids(*share()->readAllSharedLoginModels()), std::vector<std::string>{"0012"});
    share()->addSharedLoginModel(account("13"));
    PAQITOLoginModel byNumber;
    // Only the uid is set. Uids compare as numbers, so "12" removes the entry stored as "0012" and
    // leaves 13 alone.
    byNumber.uid = "12";
    share()->removeSharedLoginModel(byNumber);
    EXPECT_EQ(uids(*share()->readAllSharedLoginModels()), std::vector<std::string>{"13"});
    EXPECT_TRUE(PAQILoginShareService::sameAccount(std::string("0012"), std::string("12")));
    EXPECT_FALSE(PAQILoginShareService::sameAccount(std::string("12"), std::string("13")));
}

TEST_F(PAQILoginShareServiceTest, MissingItemsBecomeEmptyPlaceholders) {
    keychain_->remove({std::string(PAQILoginShareService::kShareService)});
    PAQITOLoginModel model;
    model.uid = "1";
    // Removing from a list that does not exist counts as success, yet the list still reads as
    // absent afterwards.
    EXPECT_TRUE(share()->removeSharedLoginModel(model));
    EXPECT_FALSE(share()->readAllSharedLoginModels());
    EXPECT_EQ(share()->readSilenceLoginModel(), std::nullopt);
    // The item is there although no silent login was stored: a placeholder holds its place and
    // reads as nullopt. Code that tests only for the item's existence would take it for a login.
    auto placeholder = keychain_->copyMatching({std::string(PAQILoginShareService::kSilenceService)});
    EXPECT_EQ(placeholder.status, services::KeychainStatus::Success);
}

TEST_F(PAQILoginShareServiceTest, CurrentLoginTakesARefreshedSharedCopyButNeverABrokenOne) {
    auto mine = account("501");
    share()->updateCurrentLoginModel(mine);
    auto refreshed = mine;
    refreshed.nxuss = "NXUSS-refreshed-by-another-application";
    share()->addSharedLoginModel(refreshed);
    // The shared entry has the same uid but another ticket, and the read prefers it to the one
    // saved here.
    EXPECT_EQ(share()->readCurrentLoginModel()->nxuss, refreshed.nxuss);

    auto broken = refreshed;
    // An empty ticket must not replace a working one. The read still gives the refreshed ticket
    // and not the first, so the earlier refresh has lasted even though its shared copy is now
    // overwritten.
    broken.nxuss = "";
    share()->addSharedLoginModel(broken);
    EXPECT_EQ(share()->readCurrentLoginModel()->nxuss, refreshed.nxuss);
}

TEST_F(PAQILoginShareServiceTest, SilentLoginWaitsForTheServiceToAcceptTheTicket) {
    auto delegate = std::make_shared<SilenceDelegate>();
    PAQIMainManager::sharedManager()->setDelegate(delegate);
    // The app name is carried along so that the delegate can be told where the login came from.
    share()->addSharedLoginModel(account("601", "forum-app"));
    // Nothing is adopted on trust.
    EXPECT_FALSE(share()->readCurrentLoginModel());
    // The read above started the check with the server. Polling the same read shows the login once
    // the server has accepted its ticket.
    ASSERT_TRUE(waitFor([] { return PAQILoginShareService::sharedInstance()->readCurrentLoginModel().has_value(); }));
    // An adopted login also joins this application's local list.
    EXPECT_EQ(uids(share()->readLocalLoginModelList()), std::vector<std::string>{"601"});
    ASSERT_EQ(delegate->silentLogins.size(), 1u);
    EXPECT_EQ(delegate->silentLogins[0]->get("sourceAppName").stringOr(), "forum-app");
    // The statistics request goes out separately from the adoption and may arrive later, so it
    // gets a wait of its own.
    ASSERT_TRUE(waitFor([this] { return !server_.requestsTo("/v.gif").empty(); }));
    EXPECT_EQ(lastValue("/v.gif", "name"), "silent_login_share");
}

TEST_F(PAQILoginShareServiceTest, ForgedOrIncompleteSharedLoginsAreNeverAdopted) {
    struct Case {
        const char* name;
        // A function and not a ready model, because planting must happen after the state has been
        // reset for the case.
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a ticket the service does not know",
         [this] {
             auto forged = account("701");
             forged.nxuss = "NXUSS-planted";
             share()->addSharedLoginModel(forged);
         }},
        {"a ticket of another account",
         [this] {
             auto forged = account("702");
             // The ticket is genuine but belongs to 703 while the model claims 702. The server
             // knowing a ticket is therefore not enough; the account behind it has to match.
             forged.nxuss = transferLogin(addAccount("703").uid).nxuss;
             share()->addSharedLoginModel(forged);
         }},
        {"the newest without a display name",
         [this] {
             // 704 is complete, but 705 is added later and stands in front. Only the newest entry
             // is considered, so there is no falling back to 704.
             share()->addSharedLoginModel(account("704"));
             auto incomplete = account("705");
             incomplete.displayname = "";
             share()->addSharedLoginModel(incomplete);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since a login adopted or planted there would spoil
        // this one. The tpl has to be set again after the reset.
        paqitest::resetPassportState();
        PAQIMainManager::sharedManager()->setTpl("zq");
        c.plant();
        server_.clearRecords();
        // This read may start a check. After settling, the second read would show a login that had
        // been wrongly adopted.
        EXPECT_FALSE(share()->readCurrentLoginModel());
        settle();
        EXPECT_FALSE(share()->readCurrentLoginModel());
    }
}

TEST_F(PAQILoginShareServiceTest, AfterALogoutHereSilentSharingWaitsForTheReset) {
    // Puts the store in the state that follows a logout, in which shared logins are not adopted
    // silently.
    share()->openSelectShareMode();
    share()->addSharedLoginModel(account("801"));
    // Called for its side effect only: without the mode above, this read would start the ticket
    // check.
    share()->readCurrentLoginModel();
    settle();
    // No account query reached the server, so the check was never begun, as opposed to begun and
    // refused.
    EXPECT_TRUE(server_.requestsTo("/v2/paqi/center/getuinfo").empty());
    PAQIMainManager::sharedManager()->resetSilentShareLogin();
    // The same read starts the check after the reset, and the login shared earlier is then adopted
    // without being added again.
    share()->readCurrentLoginModel();
    ASSERT_TRUE(waitFor([] { return PAQILoginShareService::sharedInstance()->readCurrentLoginModel().has_value(); }));
}

TEST_F(PAQILoginShareServiceTest, OfferedLoginsAreThoseThisApplicationHasNotSeen) {
    // 901 is known here both from the local list and as the current login, so of the two shared
    // logins only 902 is left to offer.
    share()->addLocalLoginModel(account("901"));
    share()->addSharedLoginModel(account("901"));
    share()->addSharedLoginModel(account("902"));
    share()->saveCurrentLoginModel(account("901"));
    EXPECT_EQ(uids(share()->readSharedLoginModels()), std::vector<std::string>{"902"});
}

TEST_F(PAQILoginShareServiceTest, DeviceIdentifierAndTokenItems) {
    auto first = share()->PAQIUDID();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    EXPECT_EQ(first->find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // With the copy in the defaults gone, the identifier must be recovered from where else it is
    // kept. A newly made one would differ from first.
    base::UserDefaults::standard().removeObject(PAQILoginShareService::kUdidDefaultsKey);
    EXPECT_EQ(share()->PAQIUDID(), first);

    EXPECT_FALSE(share()->readDeviceToken());
    // Clearing reports false when no token was ever saved.
    EXPECT_FALSE(share()->clearDeviceToken());
    EXPECT_TRUE(share()->saveDeviceToken("DEVICE-1"));
    EXPECT_EQ(share()->readDeviceToken(), "DEVICE-1");
    EXPECT_TRUE(share()->clearDeviceToken());
    // A cleared token reads as an empty string, while one never saved reads as nullopt. Callers
    // that test only for a value will treat the two differently.
    EXPECT_EQ(share()->readDeviceToken(), "");
}

TEST_F(PAQILoginShareServiceTest, LoginActionRecordsAreSealedInTheApplicationsOwnGroup) {
    auto record = base::Dictionary::create(
        {{"uid", "1001"}, {"account", "ann"}, {"accounttype", "2"}, {"password", "c0ffee"}, {"ubi", "UBI-1001"}});
    // A copy, so that taking ubi away leaves the full record for the save below. A record lacking
    // this field is refused.
    auto partial = record->copy();
    partial->remove("ubi");
    EXPECT_FALSE(share()->saveLoginActionInfo(partial));
    ASSERT_TRUE(share()->saveLoginActionInfo(record));
    EXPECT_EQ(share()->readLoginActionInfoByUid(std::string("1001"))->get("account").stringOr(), "ann");
    EXPECT_FALSE(share()->readLoginActionInfoByUid(std::string("1002")));

    auto item = keychain_->copyMatching({std::string(PAQILoginShareService::kActionInfoService)});
    ASSERT_EQ(item.status, services::KeychainStatus::Success);
    // The record stays in the application's own group, out of reach of the others that share the
    // login list.
    EXPECT_EQ(item.item->accessGroup, paqitest::kOwnGroup);
    std::string bytes(item.item->data.begin(), item.item->data.end());
    EXPECT_EQ(bytes.find("c0ffee"), std::string::npos);
    EXPECT_EQ(bytes.find("ann"), std::string::npos);

    // Bytes changed behind the library's back read as nothing.
    auto tampered = item.item->data;
    // One flipped bit in the middle is enough. The seal has to notice it, so the reader gets
    // nothing instead of a damaged record.
    tampered[tampered.size() / 2] ^= 1;
    keychain_->update({std::string(PAQILoginShareService::kActionInfoService)}, {.data = tampered});
    EXPECT_FALSE(share()->readLoginActionInfoByUid(std::string("1001")));
}

TEST_F(PAQILoginShareServiceTest, ConcurrentReadsAndChangesKeepTheStoreWhole) {
    // Silent sharing stays out of it: only the store's own writes race.
    share()->openSelectShareMode();
    // Setting the current login also puts 1101 in the local list, which matters for the count at
    // the end.
    share()->updateCurrentLoginModel(account("1101"));
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 2; ++i) {
        readers.emplace_back([&stop] {
            // Forty reads at most, ending early once the writer has finished. The readers run
            // alongside the writes below.
            for (int read = 0; read < 40 && !stop; ++read)
                PAQILoginShareService::sharedInstance()->readLocalLoginModelList();
        });
    }
    for (int i = 0; i < 5; ++i) {
        share()->addLocalLoginModel(account(std::to_string(1200 + i)));
        share()->addSharedLoginModel(account(std::to_string(1200 + i)));
    }
    // Takes away the current login only; 1101 keeps its place in the local list.
    share()->removeCurrentLoginModel();
    stop = true;
    // The threads have to be joined before the vector goes, because destroying a joinable
    // std::thread ends the program.
    for (auto& reader : readers)
        reader.join();
    EXPECT_FALSE(share()->readCurrentLoginModel());
    // 1101 and the five from 1200 to 1204 make six, so no write was lost to a concurrent read.
    EXPECT_EQ(share()->readLocalLoginModelList().size(), 6u);
}

// Two applications of the maker: homes, own groups and defaults of their
// own, one keychain folder with the group they share.
class TwoApplicationsTest : public PassportTest {
protected:
    struct Application {
        std::shared_ptr<const base::AppHome> home;
        std::shared_ptr<services::Keychain> keychain;
        std::string bundle;
    };
    void SetUp() override {
        PassportTest::SetUp();
        // Opened after the base set-up, which provides the keychain and home that the first
        // application takes over below.
        other_.home = base::AppHome::open(otherFolder_.path()).ensureOk();
        services::KeychainOptions options;
        // Both keychains work on the same folder, and only the groups separate them. An item in
        // the shared group is seen by both, an item in an application's own group by that one
        // alone.
        options.folder = keychain_->folder();
        options.applicationGroup = std::string(paqitest::kTeam) + ".com.nuvex.forum";
        options.sharedGroups = {paqitest::kSharedGroup};
        other_.keychain = std::make_shared<services::Keychain>(options);
        other_.bundle = "com.nuvex.forum";
        zequa_ = {base::AppHome::current(), keychain_, "com.zequa.hd"};
    }
    void TearDown() override {
        // The current home goes back to the first application before the base fixture cleans up,
        // whichever application the test ended as.
        base::AppHome::setCurrent(zequa_.home);
        PassportTest::TearDown();
    }
    // Runs as `application`: its home, keychain, defaults and a library of
    // its own.
    void become(const Application& application) {
        // Writes out the defaults of the application being left, because the standard defaults are
        // reopened from another folder a few lines on.
        base::UserDefaults::standard().synchronize();
        // Drops the library's state in memory, so whatever the next application sees has to come
        // from its own storage or the shared group.
        paqitest::resetPassportState();
        base::AppHome::setCurrent(application.home);
        base::UserDefaults::openStandard((application.home->library() / "Preferences").string());
        services::Keychain::setShared(application.keychain);
        PAQISettings::setApplication({application.bundle, "1.0", ""});
        // The reset took the manager's identity with it, so tpl and app name are set anew at each
        // switch.
        PAQIMainManager::sharedManager()->setTpl("zq");
        PAQIMainManager::sharedManager()->setAppName(application.bundle);
    }

    zqtest::TempFolder otherFolder_;
    Application zequa_;
    Application other_;
};

TEST_F(TwoApplicationsTest, ALoginMadeInOneApplicationReachesTheOtherOnceAccepted) {
    addAccount("2001", "ann");
    become(other_);
    auto login = transferLogin("2001");
    login.app = "com.nuvex.forum";
    // Saves the login as the other application would, which also makes it available in the shared
    // list.
    PAQIMainManager::sharedManager()->persistentModel(login);
    const auto udid = PAQILoginShareService::sharedInstance()->PAQIUDID();

    become(zequa_);
    // The identifier is shared between the applications, so the second must find the first one's
    // and not make its own.
    EXPECT_EQ(PAQILoginShareService::sharedInstance()->PAQIUDID(), udid);
    // The repeated read starts the check of the shared ticket and then sees its outcome.
    ASSERT_TRUE(waitFor([] { return PAQIMainManager::sharedManager()->currentLoginModel().has_value(); }));
    auto current = PAQIMainManager::sharedManager()->currentLoginModel();
    EXPECT_EQ(current->uid, "2001");
    // The login keeps the name of the application it was made in, even after being adopted here.
    EXPECT_EQ(current->app, "com.nuvex.forum");

    // A logout here ends this application's login, not the other's.
    base::NotificationCenter::defaultCenter().post(kLogOutNotification, std::make_shared<PAQILoginModel>(*current));
    // Checked without a wait, so the logout must have taken effect by the time post returns. The
    // shared copy must not bring the login straight back either.
    EXPECT_FALSE(PAQIMainManager::sharedManager()->currentLoginModel());
    become(other_);
    EXPECT_EQ(PAQIMainManager::sharedManager()->currentLoginModel()->uid, "2001");
    // Neither reads the other's own items.
    EXPECT_EQ(other_.keychain
                  ->copyMatching({std::string(PAQILoginShareService::kDeviceTokenService), std::nullopt, std::nullopt,
                                  zequa_.keychain->applicationGroup()})
                  .status,
              services::KeychainStatus::MissingEntitlement);
}

} // namespace
