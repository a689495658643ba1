#include "app/database/NuvexUDID.h"

#include "app/database/SharedDeviceIdentifier.h"
#include "app/support/AppTestHome.h"

#include "platform/base/Archive.h"
#include "platform/base/FileManager.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

services::KeychainQuery makerItem() {
    return {.service = NuvexUDID::kKeychainService, .account = NuvexUDID::kKeychainAccount};
}

void storeMakerId(services::Keychain& keychain, const std::string& id) {
    services::KeychainItem item;
    item.service = NuvexUDID::kKeychainService;
    item.account = NuvexUDID::kKeychainAccount;
    item.data = base::Archive::encode(base::Value(id)).value();
    ASSERT_EQ(keychain.add(item), services::KeychainStatus::Success);
}

std::optional<std::string> storedMakerId(const services::Keychain& keychain) {
    auto match = keychain.copyMatching(makerItem());
    if (!match.item)
        return std::nullopt;
    auto decoded = base::Archive::decode(match.item->data);
    const std::string* text = decoded.string();
    return text ? std::optional(*text) : std::nullopt;
}

class NuvexUDIDTest : public testing::Test {
protected:
    zqtest::AppTestHome home_;
};

TEST_F(NuvexUDIDTest, AnswersTheIdInTheMakersItem) {
    storeMakerId(*home_.keychain(), "MAKER-ID");
    EXPECT_EQ(NuvexUDID::value(), "MAKER-ID");
}

TEST_F(NuvexUDIDTest, FillsAMissingOrEmptyItemWithTheSharedIdentifier) {
    for (bool emptyItem : {false, true}) {
        SCOPED_TRACE(emptyItem ? "empty item" : "no item");
        zqtest::AppTestHome home;
        if (emptyItem)
            storeMakerId(*home.keychain(), "");
        auto shared = SharedDeviceIdentifier::value();
        ASSERT_TRUE(shared);
        EXPECT_EQ(NuvexUDID::value(), shared);
        EXPECT_EQ(storedMakerId(*home.keychain()), shared);
        auto match = home.keychain()->copyMatching(makerItem());
        ASSERT_TRUE(match.item);
        EXPECT_EQ(match.item->accessible, services::KeychainAccessibility::AfterFirstUnlock);
        EXPECT_EQ(NuvexUDID::value(), shared);
    }
}

TEST_F(NuvexUDIDTest, SharedIdentifierIsMadeOnceAndKeptPrivate) {
    auto first = SharedDeviceIdentifier::value();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 40u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SharedDeviceIdentifier::value(), first);

    auto file = home_.home().library() / SharedDeviceIdentifier::kFileName;
    EXPECT_EQ(zqtest::permissionsOf(file), 0600u);

    // A damaged file gives way to a new identifier.
    ASSERT_TRUE(base::FileManager::writeFileAtomically(file, std::string_view("not an id")));
    auto remade = SharedDeviceIdentifier::value();
    ASSERT_TRUE(remade);
    EXPECT_NE(remade, first);
    EXPECT_EQ(remade->size(), 40u);
}

} // namespace
