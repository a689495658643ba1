/*
 * Checks how ZQCDBService keeps accounts and purchases: what its getters hand back, and what the
 * database file holds underneath. The credential tests write through the service, read the values
 * back in clear text, then look at the raw cell with storedCell() or search the bytes outside the
 * keychain for the same secrets. Those raw looks depend on committed data, so a sync() comes
 * before them. One test instead plants a row past the service and restarts, to see what a fresh
 * service makes of it.
 */
#include "app/database/ZQCDBService.h"

#include "app/database/ZQCCredentialCipher.h"
#include "app/settings/SettingsTestHome.h"
#include "platform/base/AppHome.h"

#include <gtest/gtest.h>

namespace {

// Long and distinct texts, so that finding one in the searched bytes cannot be a chance match.
constexpr const char* kTicketA = "NXUSS-account-a-0123456789";
constexpr const char* kTicketB = "NXUSS-account-b-9876543210";
constexpr const char* kPass = "PTOKEN-secret-pass";
constexpr const char* kZqs = "ZQS-secret-post";

class ZQCDBServiceAccountsTest : public testing::Test {
protected:
    // The stored cell, as the file holds it.
    std::string storedCell(const char* column, const char* uid) {
        // The read below uses a connection of its own, and SQLite shows such a connection
        // committed rows only; without the commit it would miss the service's latest writes.
        database_->sync();
        auto db = base::SqliteDatabase::open(database_->getZQCDataBasePath()).value();
        // SQL cannot bind a column name as a parameter, so it is joined into the text and must be
        // a literal of the test; the user id is bound.
        auto statement = db.prepare(std::string("SELECT ") + column + " FROM ZQCLogin WHERE UID = ?").value();
        (void)statement.bindText(1, uid);
        // The marker tells a deleted row from a cleared cell, which reads as an empty text.
        return statement.step().value() ? statement.columnText(0) : std::string("(no row)");
    }

    // Members are built in the order they are declared: the test home has to stand before
    // sharedInstance() runs, so keep it first.
    zqtest::SettingsTestHome home_;
    std::shared_ptr<ZQCDBService> database_ = ZQCDBService::sharedInstance();
};

TEST_F(ZQCDBServiceAccountsTest, SaveLoadAndDeleteWithProtectedCredentials) {
    EXPECT_TRUE(database_->insertUserToLoginWithUId("1", "alice", kTicketA, kPass, kZqs));
    // An existing row is refused and left alone.
    EXPECT_FALSE(database_->insertUserToLoginWithUId("1", "mallory", kTicketB, kPass, kZqs));
    // The empty last token is enough to refuse the insert; user 2 is put together by the setters
    // below instead.
    EXPECT_FALSE(database_->insertUserToLoginWithUId("2", "bob", kTicketB, kPass, ""));

    database_->saveUnameToLogin("2", "bob");
    // Succeeds on a row that already has a name and leaves that name alone: "bob" is still read
    // back below, not "ignored".
    EXPECT_TRUE(database_->saveUserToLoginWithUIdUname("2", "ignored", kTicketB, kPass));
    database_->saveZqsToLogin("2", kZqs);

    auto alice = database_->getUserInLogin("1");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->get("UNAME"), base::Value("alice"));
    EXPECT_EQ(alice->get("NXUSS"), base::Value(kTicketA));
    EXPECT_EQ(alice->get("PTOKEN"), base::Value(kPass));
    EXPECT_EQ(alice->get("ZQS"), base::Value(kZqs));
    auto ticket = database_->getNxussInLogin("2");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->count(), 1u);
    EXPECT_EQ(ticket->get("NXUSS"), base::Value(kTicketB));
    EXPECT_EQ(database_->getUnameInLogin("2")->get("UNAME"), base::Value("bob"));
    // The id went in as the text "2" and comes back as a number.
    EXPECT_EQ(database_->getCurrentUser()->get("UID"), base::Value(2));

    // In the file only the protected forms, each with its own nonce.
    for (const char* column : {"NXUSS", "PTOKEN", "ZQS"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(ZQCCredentialCipher::isProtected(storedCell(column, "1")));
    }
    // Both users were given the same pass token, so equal cells would mean the protected form
    // depends on the text alone.
    EXPECT_NE(storedCell("PTOKEN", "1"), storedCell("PTOKEN", "2"));
    std::string onDisk = home_.bytesOutsideKeychain();
    // Proves the search reaches the login row; otherwise the searches for secrets below would also
    // pass on bytes that never held it.
    EXPECT_NE(onDisk.find("alice"), std::string::npos);
    for (const char* secret : {kTicketA, kTicketB, kPass, kZqs}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(onDisk.find(secret), std::string::npos);
    }

    auto all = database_->getAllUser();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[1]->get("NXUSS"), base::Value(kTicketB));
    auto logins = database_->loadUserLoginData();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0]->uZqs, kZqs);

    database_->clearCurrentUserInfo();
    EXPECT_FALSE(database_->getCurrentUser());
    database_->delInLogin("1");
    EXPECT_FALSE(database_->getUserInLogin("1"));
    EXPECT_EQ(storedCell("NXUSS", "1"), "(no row)");
}

TEST_F(ZQCDBServiceAccountsTest, ClearValuesAreReprotectedAndForgedOnesReadAsMissing) {
    // The key exists: a value that fails under it was tampered with (without
    // any key, every protected value is lost instead).
    ASSERT_TRUE(ZQCCredentialCipher::protect("made the key"));
    {
        // An earlier version left the ticket in the clear, and a stored value
        // was tampered with.
        auto db = ZQCDB::open(database_->getZQCDataBasePath());
        // Written through ZQCDB, since the service would protect the ticket on its way in and
        // leave nothing to convert.
        ASSERT_TRUE(
            db->addRowInLogin(*base::Dictionary::create({{"UID", "5"},
                                                         {"UNAME", "old"},
                                                         {"NXUSS", kTicketA},
                                                         {"ZQS", "zqp1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}})));
        ASSERT_TRUE(db->sync());
    }
    // The row must be met by a newly made service, as at the start of a run; database_ keeps
    // pointing to the earlier one until it is assigned again.
    zqtest::AppTestHome::restart();
    database_ = ZQCDBService::sharedInstance();
    auto row = database_->getUserInLogin("5");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->get("NXUSS"), base::Value(kTicketA));
    // The forged value is cleared, never read as a token.
    EXPECT_EQ(row->get("ZQS").stringOr(), "");
    // The file itself is looked at: the bad value has been removed there, not just hidden by the
    // getter.
    EXPECT_EQ(storedCell("ZQS", "5"), "");
    EXPECT_TRUE(ZQCCredentialCipher::isProtected(storedCell("NXUSS", "5")));
    EXPECT_EQ(home_.bytesOutsideKeychain().find(kTicketA), std::string::npos);
}

TEST_F(ZQCDBServiceAccountsTest, RefusedArgumentsAndTheNewLoginCheck) {
    struct Case {
        const char* name;
        std::function<bool()> call;
    };
    // Each call spoils a single argument and keeps the others usable, so a case that returns true
    // points at the one check that let it through.
    const Case kCases[] = {
        {"no user id",
         [&] {
             return database_->saveUserToLoginWithUId(std::nullopt, kTicketA, kPass, kZqs, "1");
         }},
        {"empty ticket",
         [&] {
             return database_->saveUserToLoginWithUId("3", "", kPass, kZqs, "1");
         }},
        {"no pass token",
         [&] {
             return database_->saveUserToLoginWithUIdUname("3", "n", kTicketA, std::nullopt);
         }},
        {"no zqs",
         [&] {
             return database_->saveUserToLoginWithUIdUname("3", "n", kTicketA, kPass, "");
         }},
        {"facts without user",
         [&] {
             return database_->saveUserToLoginWithUId("", base::Dictionary::create());
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
    }
    // Three of the refused calls named user 3, so a partial write by one of them would show up
    // here as a row.
    EXPECT_FALSE(database_->getUserInLogin("3"));
    EXPECT_FALSE(database_->isNewLoginProcess("3"));
    // Leaving out the last argument is accepted, unlike leaving out the user id or the pass token.
    ASSERT_TRUE(database_->saveUserToLoginWithUId("3", kTicketA, kPass, kZqs, std::nullopt));
    // The empty default name counts.
    EXPECT_TRUE(database_->isNewLoginProcess("3"));
}

TEST_F(ZQCDBServiceAccountsTest, AccountFactsMergeIntoTheUsersOwnRow) {
    database_->saveUnameToLogin("1", "current");
    database_->saveUnameToLogin("2", "other");
    ASSERT_TRUE(database_->saveUserToLoginWithUId(
        "2", base::Dictionary::create({{"isMem", base::Value("2")}, {"kept", base::Value("yes")}})));
    // Saved between the two writes for user 2, so facts kept in one shared place would mix here.
    ASSERT_TRUE(database_->saveUserToLoginWithUId("1", base::Dictionary::create({{"isMem", base::Value("1")}})));
    ASSERT_TRUE(database_->saveUserToLoginWithUId("2", base::Dictionary::create({{"isMem", base::Value("1")}})));
    auto other = database_->userInfoOfLogin("2");
    // Merging goes key by key: isMem went from "2" to "1", while "kept", absent from the second
    // save, stayed.
    EXPECT_EQ(other->get("isMem"), base::Value("1"));
    EXPECT_EQ(other->get("kept"), base::Value("yes"));
    EXPECT_FALSE(database_->userInfoOfLogin("1")->contains("kept"));
}

TEST_F(ZQCDBServiceAccountsTest, PurchasesKeepTheirTicketProtected) {
    database_->saveInfoToPMem(*base::Dictionary::create({{"tid", "t1"}, {"pid", "p1"}, {"nxuss", kTicketA}}));
    // Without a tid nothing is stored, which is why one row is expected below and not two.
    database_->saveInfoToPMem(*base::Dictionary::create({{"pid", "no tid"}}));
    database_->saveInfoToGiftPay(*base::Dictionary::create({{"tid", "g1"}, {"nxuss", kTicketB}, {"gid", "7"}}));
    // An empty dictionary sets no condition, so every stored purchase comes back.
    auto rows = database_->getInfoInPMem(base::Dictionary());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->get("nxuss"), base::Value(kTicketA));
    EXPECT_EQ(database_->getOneInfoInGiftPay(base::Dictionary())->get("nxuss"), base::Value(kTicketB));
    // Commits both purchases before the bytes are searched, so that the search covers their rows.
    database_->sync();
    std::string onDisk = home_.bytesOutsideKeychain();
    EXPECT_EQ(onDisk.find(kTicketA), std::string::npos);
    EXPECT_EQ(onDisk.find(kTicketB), std::string::npos);
    database_->delInfoInPMem(*base::Dictionary::create({{"tid", "t1"}}));
    EXPECT_TRUE(database_->getInfoInPMem(base::Dictionary()).empty());
}

} // namespace
