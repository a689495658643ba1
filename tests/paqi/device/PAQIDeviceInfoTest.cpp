/*
 * Checks the device record sent with requests, the device UID and its file, and the older keychain
 * slot for the device token. The record is taken apart again by decrypting it and splitting it
 * into fields, which are then checked by position. The UID cases read it through the manager and
 * compare it with the file, which is made on first use and again when damaged.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQIUtils.h"
#include "paqi/device/KeychainAssistant.h"
#include "paqi/device/PAQIDeviceInfoHelper.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/services/Keychain.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

// Empty fields are kept, since the tests address fields by position: "a", two separators and "b"
// give three fields. The text after the last separator is always added, so twelve separators give
// thirteen fields even when the last one is empty.
std::vector<std::string> fieldsOf(const std::string& record) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at = record.find('\x01'); at != std::string::npos; at = record.find('\x01', start)) {
        fields.push_back(record.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(record.substr(start));
    return fields;
}

class PAQIDeviceInfoTest : public PassportTest {};

TEST_F(PAQIDeviceInfoTest, DeviceInformationIsTheRecordUnderTheSettingsKey) {
    const auto text = PAQIDeviceInfoHelper::generateSystemInfoWithInterface("/v2/paqi/login");
    ASSERT_TRUE(text);
    // The text is the 16-character vector, an underscore and then the Base64 cipher text from
    // position 17. The vector travels in clear because the reader needs it to decrypt.
    const std::string iv = text->substr(0, 16);
    ASSERT_EQ((*text)[16], '_');
    auto clear = base::Cipher::decrypt(
        base::Cipher::Algorithm::Aes128Cbc, base::Data(paqitest::kDeviceInfoKey, paqitest::kDeviceInfoKey + 16),
        base::Data(iv.begin(), iv.end()), base::base64Decode(text->substr(17)), base::Cipher::Padding::None);
    ASSERT_TRUE(clear.ok());
    std::string record(clear.value().begin(), clear.value().end());
    // Blanks fill the last block and must go before splitting. The record's last field is empty,
    // so trimming stops at the separator before it and the field count stays right.
    record.erase(record.find_last_not_of(' ') + 1);
    auto fields = fieldsOf(record);
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[0], "com.zequa.hd");
    EXPECT_EQ(fields[2], "6.11.2");
    EXPECT_EQ(fields[3], "iPad 4(WiFi)");
    EXPECT_EQ(fields[5], "ios");
    EXPECT_EQ(fields[6], PAQILoginShareService::sharedInstance()->PAQIUDID());
    EXPECT_EQ(fields[7], "zq");
    EXPECT_EQ(fields[8], "0");
    EXPECT_EQ(fields[10], "/v2/paqi/login");
    EXPECT_EQ(fields[12], "");

    // Each build counts; the vectors differ (time and a random part).
    auto next = PAQIDeviceInfoHelper::plainDeviceInfoWithInterface("x");
    // Field 11 is a running count that goes up with each record, so no other record may be built
    // between the two compared here.
    EXPECT_EQ(std::stoi(fieldsOf(*next)[11]), std::stoi(fields[11]) + 1);
    EXPECT_EQ(PAQIDeviceInfoHelper::generateIV().size(), 16u);
}

TEST_F(PAQIDeviceInfoTest, SharedLoginsAreCountedAndAtMostFiveNamed) {
    auto share = PAQILoginShareService::sharedInstance();
    // Six logins, 301 to 306, go into a store that keeps five. The newest comes first, so 301 is
    // the one dropped and the list starts with 306.
    for (int i = 1; i <= 6; ++i) {
        auto login = transferLogin(std::to_string(300 + i));
        login.displayname = "n";
        share->addSharedLoginModel(login);
    }
    // The store keeps five; the count reads the list it offers.
    auto fields = fieldsOf(*PAQIDeviceInfoHelper::plainDeviceInfoWithInterface("i"));
    EXPECT_EQ(fields[8], "5");
    EXPECT_EQ(fields[9], "306,305,304,303,302");
}

TEST_F(PAQIDeviceInfoTest, WithoutATemplateNothingIsBuilt) {
    // The reset drops the settings the fixture put in place, so no value comes back instead of a
    // record with gaps.
    paqitest::resetPassportState();
    EXPECT_EQ(PAQIDeviceInfoHelper::generateSystemInfoWithInterface("i"), std::nullopt);
}

TEST_F(PAQIDeviceInfoTest, PaddingAndDeviceTypes) {
    EXPECT_EQ(PAQIDeviceInfoHelper::paddingBlock(base::Data(32, 'a')).size(), 32u);
    // 33 bytes are filled with blanks to 48, while a length that is already a multiple of 16 gets
    // no extra block.
    auto padded = PAQIDeviceInfoHelper::paddingBlock(base::Data(33, 'a'));
    EXPECT_EQ(padded.size(), 48u);
    EXPECT_EQ(padded.back(), ' ');
    struct Case {
        const char* machine;
        std::optional<std::string> type;
    };
    // A machine with its own entry gets a precise name, as iPad3,3 does. One known only by its
    // family, such as iPad6,7, gets the family name, and an unknown family gives no value.
    const Case cases[] = {{"iPad3,3", "iPad 3(GSM)"},     {"iPad6,7", "iPad"},       {"iPhone8,1", "iPhone"},
                          {"x86_64", "iPhone Simulator"}, {"iPod7,1", "iPod Touch"}, {"AppleTV5,3", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(PAQIDeviceInfoHelper::deviceTypeForMachine(c.machine), c.type);
    }
}

TEST_F(PAQIDeviceInfoTest, UidIsMadeOnceAndKeptInItsFile) {
    // Reading is what creates the file, so it comes before the check that the file exists.
    auto uid = PaqiUIDManager::sharedInstance()->readUIDValue();
    const std::string path = PaqiUIDManager::sharedInstance()->getUIDFilePath();
    EXPECT_EQ(path, PAQIUtils::defaultPAQIPath() + "/uid.dat");
    ASSERT_TRUE(base::FileManager::exists(path));
    EXPECT_EQ(uid.size(), 32u);
    EXPECT_EQ(PaqiUIDManager::sharedInstance()->readUIDValue(), uid);
    auto address = PaqiUIDManager::sharedInstance()->getMACAddress();
    // The UID is the MD5 of the hardware address, or of a fixed text when there is none. It has no
    // random part, so making it again on the same device gives the same value.
    EXPECT_EQ(uid, base::md5Hex(address ? *address : "paqi-device-without-address"));
}

// A damaged UID file is made afresh (the same UID, from the same source)
// rather than sent as the device's id.
TEST_F(PAQIDeviceInfoTest, ADamagedUidFileIsMadeAfresh) {
    auto manager = PaqiUIDManager::sharedInstance();
    const auto uid = manager->readUIDValue();
    const std::string path = manager->getUIDFilePath();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each row defeats a simpler check. The junk has the right length of 32, so the characters
    // must be checked too, and the last row has only valid hexadecimal digits, so just its length
    // gives it away.
    const Case kCases[] = {
        {"emptied", ""},
        {"cut in half", uid.substr(0, 16)},
        {"overwritten with junk", std::string(32, '\xff')},
        {"larger than any UID", std::string(8192, 'a')},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::FileManager::writeFileAtomically(path, c.bytes, 0600).ok());
        EXPECT_EQ(manager->readUIDValue(), uid);
        auto kept = base::FileManager::readFile(path);
        ASSERT_TRUE(kept.ok());
        // The file itself must be repaired, not just the returned value, or every later read would
        // have to make the UID again.
        EXPECT_EQ(std::string(kept.value().begin(), kept.value().end()), uid);
    }
}

TEST_F(PAQIDeviceInfoTest, OlderTokenSlotKeepsItsTokenAsItemData) {
    KeychainAssistant::writeDeviceToken(std::string("token-1"));
    // Writing an empty token is ignored and does not erase the stored one; removal goes through
    // deleteDeviceToken.
    KeychainAssistant::writeDeviceToken(std::string(""));
    EXPECT_EQ(KeychainAssistant::readDeviceToken(), "token-1");
    // The item is fetched from the keychain directly to show that the token lies in its data,
    // where other readers of the slot would look.
    auto match = keychain_->copyMatching({std::string(KeychainAssistant::kItemIdentifier)});
    ASSERT_EQ(match.status, services::KeychainStatus::Success);
    EXPECT_EQ(std::string(match.item->data.begin(), match.item->data.end()), "token-1");
    KeychainAssistant::deleteDeviceToken();
    // After deletion the read gives an empty text, not a missing value.
    EXPECT_EQ(KeychainAssistant::readDeviceToken(), "");
}

} // namespace
