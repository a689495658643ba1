// A stored ticket whose sealed text was changed between runs: the account
// does not stay signed in on a ticket that opens as nothing; the damage is
// said once, without the secret, and the login is asked for.
#include "app/account/ZQCAccountSettings.h"

#include "app/database/ZQCCredentialCipher.h"
#include "app/database/ZQCDBService.h"
#include "app/support/AppTestHome.h"
#include "platform/base/Base64.h"
#include "platform/base/SqliteDatabase.h"

#include "support/NotificationRecorder.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The ticket starts with a text that is easy to search for, so the test can prove that it never
// reaches the error output.
constexpr const char* kTicket = "NXUSS-tampered-0123456789abcdef";
// This value is stored beside the ticket and left undamaged, to show that one bad field does not
// take the other with it.
constexpr const char* kPassToken = "PTOKEN-kept-0123456789";

// The virtual time is declared before the home, so it is built first and destroyed last.
class TamperedTicketTest : public testing::Test {
protected:
    std::filesystem::path databaseFile() const { return home_.home().documents() / "db.sqlite"; }

    // Changes one bit of the sealed text the login row holds for `column`.
    void flipABitOf(const char* column) {
        auto db = base::SqliteDatabase::open(databaseFile()).ensureOk();
        std::string stored;
        {
            // The inner scope ends the select before the update on the same row is prepared.
            auto select = db.prepare(std::string("SELECT ") + column + " FROM ZQCLogin WHERE UID = '1'").ensureOk();
            ASSERT_TRUE(select.step().ensureOk());
            stored = select.columnText(0);
        }
        ASSERT_TRUE(ZQCCredentialCipher::isProtected(stored));
        // The prefix is cut off and the rest decoded, so the bit changes in the sealed bytes.
        // Prefix and base64 stay well formed, and the damage shows only when the value is opened.
        auto sealed = base::base64Decode(stored.substr(ZQCCredentialCipher::kPrefix.size()));
        ASSERT_GT(sealed.size(), 20u);
        // The byte in the middle is changed: with 40 bytes that is index 20, and 0x41 would become
        // 0x40.
        sealed[sealed.size() / 2] ^= 0x01;
        const std::string tampered = std::string(ZQCCredentialCipher::kPrefix) + base::base64Encode(sealed);
        auto update = db.prepare(std::string("UPDATE ZQCLogin SET ") + column + " = ? WHERE UID = '1'").ensureOk();
        ASSERT_TRUE(update.bindText(1, tampered).ok());
        // An UPDATE yields no row, so a step that succeeds returns false here, where the select
        // returned true.
        ASSERT_FALSE(update.step().ensureOk());
    }

    zqtest::VirtualTime time_;
    zqtest::AppTestHome home_;
};

TEST_F(TamperedTicketTest, ATamperedTicketSignsOutSaidOnceWithoutTheSecret) {
    const auto& database = ZQCDBService::sharedInstance();
    ASSERT_TRUE(database->saveUserToLoginWithUId("1", kTicket, kPassToken, "anti-1", "1"));
    ASSERT_TRUE(database->saveUnameToLogin("1", "alice"));
    ASSERT_TRUE(database->sync());
    ASSERT_EQ(ZQCAccountSettings::sharedSettings()->getUserNXUSS(), kTicket);
    // Pending writes are finished and the shared service is reset before the file is opened
    // directly, so the edit is made to the row as it was stored.
    database->sync();
    ZQCDBService::resetForTesting();
    flipABitOf("NXUSS");

    zqtest::AppTestHome::restart();
    zqtest::NotificationRecorder asked({ZQCAccountSettings::kShowLoginNotification});
    // Recorder and capture are both running before the settings are made, because the damage may
    // be noticed while they are built or in the loop run that follows.
    testing::internal::CaptureStderr();
    auto settings = ZQCAccountSettings::sharedSettings();
    time_.runUntilIdle();
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(settings->getUserNXUSS());
    EXPECT_EQ(settings->getUserPtoken(), kPassToken) << "what still opens is kept";
    EXPECT_EQ(asked.count(ZQCAccountSettings::kShowLoginNotification), 1u);
    EXPECT_NE(said.find("damaged"), std::string::npos) << said;
    EXPECT_NE(said.find("signed out"), std::string::npos) << said;
    EXPECT_EQ(said.find("NXUSS-tampered"), std::string::npos) << said;
    // The sealed form must not be printed either, so its prefix may not appear.
    EXPECT_EQ(said.find(ZQCCredentialCipher::kPrefix), std::string::npos) << said;

    // Said once: the cleared value holds nothing to lose the next time.
    ZQCDBService::sharedInstance()->sync();
    zqtest::AppTestHome::restart();
    testing::internal::CaptureStderr();
    ZQCAccountSettings::sharedSettings();
    time_.runUntilIdle();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("signed out"), std::string::npos);
    EXPECT_EQ(asked.count(ZQCAccountSettings::kShowLoginNotification), 1u);
}

} // namespace
