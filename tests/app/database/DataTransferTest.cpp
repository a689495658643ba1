/*
 * Builds legacy SQLite stores under the test home's Documents folder, runs the database service's
 * transfer over them, and checks both what arrived and which old files are gone. Where a test also
 * looks at the legacy reader, it does so before the transfer, because the transfer deletes the
 * files that reader needs. Results are then read back through the service's own getters. Two tests
 * need no legacy file: one covers the removal of accounts without a ticket, the other the size
 * limit of the error log.
 */
#include "app/database/DBCacheService.h"
#include "app/database/ZQCDBService.h"

#include "app/database/ZQCCredentialCipher.h"
#include "app/settings/SettingsTestHome.h"
#include "mxp/core/storage/MXPConfig.h"
#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/FileManager.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The third part between the bars is what the legacy reader returns as the token, here PASS-TOKEN,
// while the whole string is kept as the ticket.
constexpr const char* kLegacyTicket = "LEGACY-TICKET|part|PASS-TOKEN";

class DataTransferTest : public testing::Test {
protected:
    std::filesystem::path documents() const { return base::AppHome::current()->documents(); }

    // A legacy store: one SQLite file under Documents, built by `sql`, with
    // `blob` bound to the one "?" it may hold.
    void legacy(const std::string& name, const std::string& sql, const base::Data& blob = {}) {
        // Most stores lie directly in Documents, but the older login store sits two folders down,
        // and SQLite does not create missing folders.
        std::filesystem::create_directories((documents() / name).parent_path());
        auto db = base::SqliteDatabase::open(documents() / name).value();
        auto statements = sql;
        if (!blob.empty()) {
            // Cuts after the last semicolon before the question mark. For a CREATE followed by an
            // INSERT with the mark, the CREATE is executed as it is and the INSERT is prepared so
            // the blob can be bound. The statement with the mark must therefore be the last one in
            // the text.
            size_t split = sql.rfind(';', sql.find('?'));
            ASSERT_TRUE(db.exec(sql.substr(0, split + 1)).ok());
            auto insert = db.prepare(sql.substr(split + 1)).value();
            ASSERT_TRUE(insert.bindBlob(1, blob).ok());
            ASSERT_TRUE(insert.step().ok());
            return;
        }
        ASSERT_TRUE(db.exec(sql).ok()) << sql;
    }

    bool present(const char* name) const { return std::filesystem::exists(documents() / name); }

    // Gives the bytes a legacy CONFIGDATA column holds. Their size goes into DATALEN beside them,
    // and the reader checks one against the other.
    static base::Data archived(const std::shared_ptr<base::Object>& object) {
        return base::Archive::encode(base::Value(object)).value();
    }

    zqtest::SettingsTestHome home_;
    // Fetched after the home is set up, since members are initialized in the order they are
    // declared.
    std::shared_ptr<ZQCDBService> database_ = ZQCDBService::sharedInstance();
};

TEST_F(DataTransferTest, AFreshInstallationMovesNothing) {
    database_->dataTransfer();
    EXPECT_TRUE(database_->getAllUser()->empty());
    // Opening a missing SQLite database can create an empty file, so this shows that looking for
    // legacy data leaves none behind.
    EXPECT_FALSE(present("ZQLoginCache.plist"));
    EXPECT_FALSE(database_->loadClientId());
}

// Account 1 has a three-part ticket and a definition row; account 2 has a plain ticket and no
// definition. Together they show which accounts can move and that the files go in either case.
TEST_F(DataTransferTest, LegacyAccountsMoveProtectedAndTheirFilesGo) {
    auto def = std::make_shared<UserAccountDef>();
    def->uName = "alice";
    def->uZqs = "ZQS-A";
    legacy("ZQLoginCache.plist",
           std::string("CREATE TABLE LOGIN (UID TEXT PRIMARY KEY, NAME TEXT, PW TEXT, NXUSS TEXT);"
                       "INSERT INTO LOGIN VALUES ('1', 'alice', 'PASSWORD-IN-CLEAR', '") +
               kLegacyTicket + "');INSERT INTO LOGIN VALUES ('2', 'bob', 'PW2', 'TICKET-B');");
    auto blob = archived(def);
    legacy("ZQLoginDefCache.plist",
           "CREATE TABLE LOGINDEF (UID TEXT PRIMARY KEY, CONFIGDATA BLOB, DATALEN INTEGER);"
           "INSERT INTO LOGINDEF VALUES ('1', ?, " +
               std::to_string(blob.size()) + ")",
           blob);

    // Read before the transfer, which removes both files. The reader joins the two stores by UID:
    // alice gets ZQS-A from her archived definition, bob gets none.
    auto accounts = DBCacheService::dbCacheLoadUserLoginData();
    ASSERT_TRUE(accounts);
    ASSERT_EQ(accounts->size(), 2u);
    EXPECT_EQ((*accounts)[0]->pToken, "PASS-TOKEN");
    EXPECT_EQ((*accounts)[0]->uZqs, "ZQS-A");
    // TICKET-B has no bars and so no third part; the reader then answers a single space, not an
    // empty or missing token.
    EXPECT_EQ((*accounts)[1]->pToken, " ");
    EXPECT_FALSE((*accounts)[1]->uZqs);

    database_->dataTransfer();
    auto alice = database_->getUserInLogin("1");
    ASSERT_TRUE(alice);
    EXPECT_EQ(alice->get("NXUSS"), base::Value(kLegacyTicket));
    EXPECT_EQ(alice->get("ZQS"), base::Value("ZQS-A"));
    // Bob has no token and cannot move; his password and ticket still leave
    // the device with the legacy files.
    EXPECT_FALSE(database_->getUserInLogin("2"));
    EXPECT_FALSE(present("ZQLoginCache.plist"));
    EXPECT_FALSE(present("ZQLoginDefCache.plist"));
    // The ticket and ZQS-A were just read back through the service, so they are still stored.
    // Searching all bytes outside the keychain shows that they, and the discarded password and
    // ticket, do not lie there in readable form.
    std::string onDisk = home_.bytesOutsideKeychain();
    for (const char* secret : {"LEGACY-TICKET", "PASSWORD-IN-CLEAR", "TICKET-B", "ZQS-A"}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(onDisk.find(secret), std::string::npos);
    }
}

// The login cache and its definitions form a pair. With just the first present, the transfer
// leaves it where it is.
TEST_F(DataTransferTest, ALoginCacheWithoutItsDefinitionsStays) {
    legacy("ZQLoginCache.plist", "CREATE TABLE LOGIN (UID TEXT PRIMARY KEY, NAME TEXT, PW TEXT, NXUSS TEXT);");
    database_->dataTransfer();
    EXPECT_TRUE(present("ZQLoginCache.plist"));
}

TEST_F(DataTransferTest, TheOlderLoginStoreMovesAndIsRemoved) {
    // The row's last two values set valid and current to 1, which is why carol is expected as the
    // current user afterwards. Her uid is a BIGINT and comes back as the number 7, not as text.
    legacy("contents/zqcSettings/db.sqlite",
           "CREATE TABLE zq_new_login (uid BIGINT PRIMARY KEY,uname TEXT DEFAULT '',nxuss TEXT DEFAULT '',ptoken "
           "TEXT DEFAULT '',zqs TEXT DEFAULT '', valid INTEGER DEFAULT 1, current INTEGER DEFAULT 0);"
           "INSERT INTO zq_new_login VALUES (7, 'carol', 'NEW-TICKET', 'NEW-PASS', 'NEW-ZQS', 1, 1);");
    database_->dataTransfer();
    auto carol = database_->getCurrentUser();
    ASSERT_TRUE(carol);
    EXPECT_EQ(carol->get("UID"), base::Value(7));
    EXPECT_EQ(carol->get("PTOKEN"), base::Value("NEW-PASS"));
    EXPECT_FALSE(present("contents/zqcSettings/db.sqlite"));
    EXPECT_EQ(home_.bytesOutsideKeychain().find("NEW-TICKET"), std::string::npos);
}

TEST_F(DataTransferTest, DraftsAndSettingsMove) {
    legacy("ZQForumDraftCache.plist",
           "CREATE TABLE FORUM_DRAFT (TIME TEXT PRIMARY KEY, FID TEXT, CONTENT TEXT, TITLE TEXT);"
           "INSERT INTO FORUM_DRAFT VALUES ('1700000000', 'f1', 'body', 'title');");
    // This store and the mark cache hold a dummy table. Nothing from them is expected to arrive,
    // yet both files must be gone after the transfer.
    legacy("ZQPostDraftCache.plist", "CREATE TABLE x (a);");
    legacy("ZQMarkCache.plist", "CREATE TABLE x (a);");
    legacy("ZQClientInfo.plist",
           "CREATE TABLE CLIENT_INFO (CID TEXT PRIMARY KEY); INSERT INTO CLIENT_INFO VALUES ('cid-9');");
    legacy("ZQAppConfig.plist",
           "CREATE TABLE APPCONFIG (UID TEXT PRIMARY KEY, PBDATE INTEGER, FRIDATE INTEGER, CONTDATE INTEGER, USETIME "
           "INTEGER, USETOTALTIME INTEGER, NOTICETYPE INTEGER, NOTICEREPLY INTEGER, NOTICEAT INTEGER, NOTICEFANS "
           "INTEGER, UZQS TEXT); INSERT INTO APPCONFIG VALUES ('42', 1, 2, 3, 4, 5, 3, 0, 1, 0, 'zqs');");
    legacy("ZQNoticeConfig.plist", "CREATE TABLE NOTICECONFIG (CONFIGDATA BLOB, DATALEN INTEGER);");

    auto appConfig = DBCacheService::dbCacheLoadAppConfigData();
    ASSERT_TRUE(appConfig);
    // Notice values are translated on reading, not copied: the stored type 3 becomes 1, the reply
    // value 0 becomes 2, and the at value 1 stays 1.
    EXPECT_EQ(appConfig->noticeType, 1);
    EXPECT_EQ(appConfig->noticeReplyStatus, 2);
    EXPECT_EQ(appConfig->noticeAtStatus, 1);

    database_->dataTransfer();
    auto drafts = database_->loadForumDraft();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]->fid, "f1");
    EXPECT_EQ(drafts[0]->title, "title");
    EXPECT_EQ(database_->loadClientId(), "cid-9");
    EXPECT_EQ(database_->loadAppConfig()->currUserID, "42");
    // The count comes from USETIME, which is 4, and not from USETOTALTIME, which is 5.
    EXPECT_EQ(database_->loadAppConfig()->useAppCount, 4);
    EXPECT_EQ(database_->loadAppConfig()->currZQS, "zqs");
    // An empty notice table moves the defaults.
    auto notice = database_->loadNoticeConfig();
    EXPECT_EQ(notice->noticePicStatus, 2);
    EXPECT_EQ(notice->abstractOnStatus, 2);
    for (const char* gone : {"ZQForumDraftCache.plist", "ZQPostDraftCache.plist", "ZQMarkCache.plist",
                             "ZQClientInfo.plist", "ZQAppConfig.plist", "ZQNoticeConfig.plist"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(present(gone));
    }
}

TEST_F(DataTransferTest, UnreadableSettingsNeverOverwriteTheStoredOnes) {
    // The current values are saved first, so an overwrite by an empty or default object during the
    // transfer would show.
    database_->saveClientId("kept-id");
    ConfigData kept;
    kept.adUrl = "https://ad.example.com/kept.png";
    database_->saveConfigData(kept);
    auto notice = std::make_shared<NoticeConfig>();
    notice->noticeSoundStatus = 1;
    auto blob = archived(notice);
    // The stated length runs past the stored bytes: read as nothing.
    legacy("ZQNoticeConfig.plist",
           "CREATE TABLE NOTICECONFIG (CONFIGDATA BLOB, DATALEN INTEGER); INSERT INTO NOTICECONFIG VALUES (?, " +
               std::to_string(blob.size() + 100) + ")",
           blob);
    // One byte with a stated length of 0: a row exists, but there is nothing to decode.
    legacy("ZQConfigData.plist",
           "CREATE TABLE CONFIGDATA (CONFIG BLOB, DATALEN INTEGER); INSERT INTO CONFIGDATA VALUES (x'00', 0);");
    EXPECT_FALSE(DBCacheService::dbCacheLoadNoticeConfigData());
    EXPECT_FALSE(DBCacheService::dbCacheLoadConfigData());
    // One byte past the end is already refused, while the next line shows that the exact size is
    // accepted.
    EXPECT_FALSE(DBCacheService::archivedObject(blob, static_cast<int64_t>(blob.size()) + 1));
    EXPECT_TRUE(DBCacheService::objectFromBlob<NoticeConfig>(blob, static_cast<int64_t>(blob.size())));

    database_->dataTransfer();
    EXPECT_EQ(database_->loadConfigData()->adUrl, kept.adUrl);
    // There is no legacy client file in this test, and its absence must not clear the stored id.
    EXPECT_EQ(database_->loadClientId(), "kept-id");
    // Unreadable files are removed as well, so the next transfer does not meet them again.
    EXPECT_FALSE(present("ZQNoticeConfig.plist"));
    EXPECT_FALSE(present("ZQConfigData.plist"));
}

// All three accounts start with a name alone and only 2 and 3 receive a ticket. The transfer drops
// account 1, leaving two, and account 2 is then the current user. No legacy file is involved, so
// the tidying does not depend on one.
TEST_F(DataTransferTest, AccountsWithoutTicketAreTidiedAway) {
    database_->saveUnameToLogin("1", "first");
    database_->saveUnameToLogin("2", "second");
    database_->saveUnameToLogin("3", "third");
    ASSERT_TRUE(database_->saveUserToLoginWithUId("2", "T2", "P2", "Z2", "0"));
    ASSERT_TRUE(database_->saveUserToLoginWithUId("3", "T3", "P3", "Z3", "0"));
    database_->dataTransfer();
    auto all = database_->getAllUser();
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ(database_->getCurrentUser()->get("UID"), base::Value(2));
}

TEST_F(DataTransferTest, TheErrorLogStaysBounded) {
    auto log = *DBCacheService::dbCacheFilePath(DBCacheService::kErrorLog);
    std::filesystem::create_directories(log.parent_path());
    // Ten bytes over the limit, so the next save has to discard the old content before writing its
    // own line.
    zqtest::writeFile(log, std::string(DBCacheService::kMaxErrorLogBytes + 10, 'x'));
    EXPECT_TRUE(DBCacheService::dbCacheSaveLog("3", "db=create_failed", "DBCacheService.cpp", 7));
    // Fewer than 100 bytes means that only the new line is left, not a shortened tail of the old
    // log.
    EXPECT_LT(std::filesystem::file_size(log), 100u);
    // The log is now far below its limit, so this line is appended and the earlier one must
    // survive.
    EXPECT_TRUE(DBCacheService::dbCacheSaveLog("3", "db=open_failed type=6", "DBCacheService.cpp", 9));
    auto bytes = base::FileManager::readFile(log).value();
    std::string text(bytes.begin(), bytes.end());
    // Fields are separated by tabs in the order level, message, source file, line number, and each
    // entry ends with a newline. The leading tab shows that another field comes before the level.
    EXPECT_NE(text.find("\t3\tdb=create_failed\tDBCacheService.cpp\t7\n"), std::string::npos);
    EXPECT_NE(text.find("db=open_failed type=6"), std::string::npos);
}

} // namespace
