/*
 * Checks how the string utilities answer device identifiers: a generated guid kept in the user
 * defaults, and ids taken from the maker's keychain item or, without one, from the shared
 * identifier. The tests plant or replace the maker's item through the test home's keychain, ask
 * for an id, and look at what was stored as a result.
 */
#include "app/utils/NSStringUtils.h"

#include "app/database/NSStringUtilsDevice.h"
#include "app/database/NuvexUDID.h"
#include "app/support/AppTestHome.h"

#include "platform/base/Archive.h"
#include "platform/base/UserDefaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// This item holds the id as plain bytes, unlike the maker's item below, which holds an archived
// value.
std::optional<std::string> legacyItem(const services::Keychain& keychain) {
    auto match = keychain.copyMatching({.service = "ZQClient", .account = "OldIMEI"});
    if (!match.item)
        return std::nullopt;
    return std::string(match.item->data.begin(), match.item->data.end());
}

void setMakerId(services::Keychain& keychain, const std::string& id) {
    auto data = base::Archive::encode(base::Value(id)).value();
    services::KeychainQuery query{.service = NuvexUDID::kKeychainService, .account = NuvexUDID::kKeychainAccount};
    // Updating comes first because one test sets the id twice, and adding an item that already
    // exists would fail. The add is reached when there is nothing to update yet.
    if (keychain.update(query, {.data = data}) == services::KeychainStatus::Success)
        return;
    services::KeychainItem item;
    item.service = NuvexUDID::kKeychainService;
    item.account = NuvexUDID::kKeychainAccount;
    item.data = data;
    ASSERT_EQ(keychain.add(item), services::KeychainStatus::Success);
}

class NSStringUtilsDeviceTest : public testing::Test {
protected:
    zqtest::AppTestHome home_;
};

TEST_F(NSStringUtilsDeviceTest, DefaultGuidIsMadeOnceAndStored) {
    auto guid = NSStringUtils::defaultGuid();
    ASSERT_TRUE(guid);
    // A 13-character prefix followed by a UUID of 36 characters, 49 in all.
    ASSERT_EQ(guid->size(), 13u + 36u);
    EXPECT_EQ(guid->substr(0, 13), "nuvexzequaapp");
    EXPECT_EQ(guid->find_first_not_of("0123456789ABCDEF-", 13), std::string::npos);
    EXPECT_EQ(NSStringUtils::defaultGuid(), guid);
    EXPECT_EQ(base::UserDefaults::standard().string("ZQC_DEFAULT_GUID_SERVICE>_<ZQC_DEFAULT_GUID"), guid);
}

TEST_F(NSStringUtilsDeviceTest, DeviceIdsPreferTheMakersId) {
    setMakerId(*home_.keychain(), "MAKER-ID");
    EXPECT_EQ(NSStringUtils::uniqueId(), "MAKER-ID");
    EXPECT_EQ(NSStringUtils::macAddressNew(), "MAKER-ID");
}

TEST_F(NSStringUtilsDeviceTest, LegacyIdFollowsTheChosenIdInTheKeychain) {
    setMakerId(*home_.keychain(), "FIRST");
    EXPECT_EQ(NSStringUtils::macaddress(), "FIRST");
    EXPECT_EQ(legacyItem(*home_.keychain()), "FIRST");

    // The legacy item already holds FIRST, so writing it just once, when missing, would leave an
    // outdated id here.
    setMakerId(*home_.keychain(), "SECOND");
    EXPECT_EQ(NSStringUtils::macaddress(), "SECOND");
    EXPECT_EQ(legacyItem(*home_.keychain()), "SECOND");
}

TEST_F(NSStringUtilsDeviceTest, WithoutAMakersItemTheSharedIdentifierIsUsed) {
    auto id = NSStringUtils::uniqueId();
    ASSERT_TRUE(id);
    // A maker's id of any form is passed on, but the shared identifier has a fixed length of 40.
    EXPECT_EQ(id->size(), 40u);
    EXPECT_EQ(NuvexUDID::value(), id);
    EXPECT_EQ(NSStringUtils::macaddress(), id);
}

} // namespace
