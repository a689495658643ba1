/*
 * Follows the device identifier through the places it can live: the current keychain item, an
 * earlier keychain item, an earlier private file, the application's own record in the user
 * defaults, and numbered pasteboard slots shared with other applications. Each test fills some of
 * these, asks for the value, and checks the answer and what was written back. A current keychain
 * item ends the search; otherwise the id found or made is stored there for the next call.
 */
#include "app/database/NuvexUDID.h"

#include "app/database/SharedDeviceIdentifier.h"
#include "app/support/AppTestHome.h"

#include "platform/base/Archive.h"
#include "platform/base/FileManager.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/NamedPasteboards.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kIdA = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr const char* kIdB = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

std::string slot(int n) {
    return SharedDeviceIdentifier::kSlotPrefix + std::to_string(n);
}

// Adds and never updates, so each service and account pair can be stored once per keychain.
void storeItem(services::Keychain& keychain, const char* service, const char* account, const std::string& id) {
    services::KeychainItem item;
    item.service = service;
    item.account = account;
    item.data = base::Archive::encode(base::Value(id)).value();
    ASSERT_EQ(keychain.add(item), services::KeychainStatus::Success);
}

// Gives no value both for a missing item and for one whose archive does not hold a text.
std::optional<std::string> itemId(const services::Keychain& keychain) {
    auto match =
        keychain.copyMatching({.service = NuvexUDID::kKeychainService, .account = NuvexUDID::kKeychainAccount});
    if (!match.item)
        return std::nullopt;
    base::Value decoded = base::Archive::decode(match.item->data);
    const std::string* text = decoded.string();
    return text ? std::optional(*text) : std::nullopt;
}

class NuvexUDIDTest : public testing::Test {
protected:
    // The shared pasteboards are global. They point to this test's folder while it runs and are
    // reset afterwards, so no later test writes into a folder that is gone.
    NuvexUDIDTest() { services::NamedPasteboards::setShared(pasteboards_); }
    ~NuvexUDIDTest() override { services::NamedPasteboards::setShared(nullptr); }

    // Another application's record in a slot.
    void writeSlot(int n, const base::Value& id) {
        // The board has to be created before data can be set on it, and a slot never created
        // counts as free.
        ASSERT_TRUE(pasteboards_->create(slot(n)).ok());
        auto record = base::Dictionary::create(
            {{"OpenUDID", id}, {"OpenUDID_appUID", base::Value("OTHER-APP")}, {"OpenUDID_slot", base::Value(slot(n))}});
        ASSERT_TRUE(pasteboards_
                        ->setData(slot(n), SharedDeviceIdentifier::kPasteboardType,
                                  base::Archive::encode(base::Value(record)).value())
                        .ok());
    }

    // Null means that the slot is empty or that its record was refused by the decoder.
    std::shared_ptr<base::Dictionary> slotRecord(int n) {
        auto data = pasteboards_->dataForType(slot(n), SharedDeviceIdentifier::kPasteboardType);
        return data ? SharedDeviceIdentifier::decodeSlotRecord(*data) : nullptr;
    }

    zqtest::AppTestHome home_;
    // Must stay above the pasteboards, whose initializer uses its path.
    zqtest::TempFolder boards_{"zequa-boards"};
    std::shared_ptr<services::NamedPasteboards> pasteboards_ =
        std::make_shared<services::NamedPasteboards>(boards_.path());
};

TEST_F(NuvexUDIDTest, AnItemAnotherApplicationStoredIsAnsweredAndNoSlotIsTouched) {
    storeItem(*home_.keychain(), NuvexUDID::kKeychainService, NuvexUDID::kKeychainAccount, "MAKER-ID");
    EXPECT_EQ(NuvexUDID::value(), "MAKER-ID");
    // The keychain answer comes first, so no slot may even be created on the way.
    EXPECT_FALSE(pasteboards_->exists(slot(0)));
}

TEST_F(NuvexUDIDTest, AnEmptyDeviceMakesAFreshIdentifierEverywhere) {
    auto id = NuvexUDID::value();
    ASSERT_TRUE(id);
    EXPECT_TRUE(SharedDeviceIdentifier::isIdentifier(*id));
    EXPECT_EQ(itemId(*home_.keychain()), id);
    auto match = home_.keychain()->copyMatching(
        {.service = NuvexUDID::kKeychainService, .account = NuvexUDID::kKeychainAccount});
    // Readable once the device has been unlocked after a start, including while it is locked again
    // later.
    EXPECT_EQ(match.item->accessible, services::KeychainAccessibility::AfterFirstUnlock);
    auto local = base::UserDefaults::standard().dictionary(SharedDeviceIdentifier::kLocalRecordKey);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->get("OpenUDID"), base::Value(*id));
    // With every slot free the first one is taken, and the local record remembers which.
    EXPECT_EQ(local->get("OpenUDID_slot"), base::Value(slot(0)));
    EXPECT_TRUE(local->get("OpenUDID_createdTS").isDate());
    ASSERT_TRUE(slotRecord(0));
    EXPECT_EQ(slotRecord(0)->get("OpenUDID"), base::Value(*id));
    // The second call finds the stored item and must not make another identifier.
    EXPECT_EQ(NuvexUDID::value(), id);
}

// Slot 0 votes for one identifier, slots 5 and 6 for another, slots 1 to 4 hold text of the wrong
// form and slot 7 a number. Counting before checking the form would let the wrong text win by 4 to
// 2; with the check, the identifier with two votes wins over the one with one.
TEST_F(NuvexUDIDTest, SlotsAdoptOnlyTheIdentifierFormHeldByMost) {
    writeSlot(0, base::Value(kIdB));
    for (int n : {1, 2, 3, 4})
        writeSlot(n, base::Value("NOT-AN-ID; planted by another application"));
    writeSlot(5, base::Value(kIdA));
    writeSlot(6, base::Value(kIdA));
    writeSlot(7, base::Value(42));
    EXPECT_EQ(NuvexUDID::value(), kIdA);
    EXPECT_EQ(itemId(*home_.keychain()), kIdA);
    // The first slot without an identifier takes this application's record.
    EXPECT_EQ(slotRecord(1)->get("OpenUDID"), base::Value(kIdA));
}

// Three slots agree on another identifier, yet the one in the local record is answered. Slots 0 to
// 2 are taken, so the local record is copied to slot 3, the first free one.
TEST_F(NuvexUDIDTest, TheOwnRecordOutweighsTheSlots) {
    ASSERT_TRUE(base::UserDefaults::standard()
                    .setObject(SharedDeviceIdentifier::kLocalRecordKey,
                               base::Value(base::Dictionary::create(
                                   {{"OpenUDID", base::Value(kIdB)}, {"OpenUDID_appUID", base::Value("ME")}})))
                    .ok());
    for (int n : {0, 1, 2})
        writeSlot(n, base::Value(kIdA));
    // Asks the shared identifier directly, so no keychain item takes part in the answer.
    EXPECT_EQ(SharedDeviceIdentifier::value(), kIdB);
    EXPECT_EQ(slotRecord(3)->get("OpenUDID_appUID"), base::Value("ME"));
}

TEST_F(NuvexUDIDTest, EmptyOrEarlierItemsAndTheEarlierFile) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // No value means that any non-empty identifier will do, as for a freshly made one.
        std::optional<std::string> expected;
    };
    const Case kCases[] = {
        {"an item holding an empty text is replaced",
         [] { storeItem(*services::Keychain::shared(), NuvexUDID::kKeychainService, NuvexUDID::kKeychainAccount, ""); },
         std::nullopt},
        {"the earlier item is carried over",
         [] {
             storeItem(*services::Keychain::shared(), NuvexUDID::kEarlierService, NuvexUDID::kEarlierAccount,
                       "EARLIER");
         },
         "EARLIER"},
        {"the earlier private file is carried over",
         [] {
             ASSERT_TRUE(base::FileManager::writeFileAtomically(base::AppHome::current()->library() /
                                                                    SharedDeviceIdentifier::kFileName,
                                                                std::string_view(kIdB), 0600)
                             .ok());
         },
         kIdB},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own home and keychain, which the arranging functions reach through
        // the shared instance. The pasteboards belong to the fixture and are not renewed, so an
        // identifier left in a slot by the first case may still be there when the later ones run;
        // the earlier item and the earlier file must win over it.
        zqtest::AppTestHome home;
        c.arrange();
        auto id = NuvexUDID::value();
        ASSERT_TRUE(id);
        EXPECT_FALSE(id->empty());
        if (c.expected) {
            EXPECT_EQ(id, c.expected);
        }
        EXPECT_EQ(itemId(*home.keychain()), id);
        // Once its id is in the current item, the earlier item must be gone, or two sources could
        // disagree later.
        EXPECT_FALSE(home.keychain()
                         ->copyMatching({.service = NuvexUDID::kEarlierService, .account = NuvexUDID::kEarlierAccount})
                         .item);
    }
}

// Other applications can write to the slots, so the decoder keeps just the texts and dates of a
// record: of the four entries here, the dictionary and the number are dropped without refusing the
// rest.
TEST_F(NuvexUDIDTest, SlotRecordsKeepOnlyTextsAndDatesWithinTheirBound) {
    auto record = base::Dictionary::create({{"OpenUDID", base::Value(kIdA)},
                                            {"OpenUDID_createdTS", base::Value(base::Date::fromAbsoluteSeconds(1))},
                                            {"nested", base::Value(base::Dictionary::create())},
                                            {"n", base::Value(1)}});
    auto decoded = SharedDeviceIdentifier::decodeSlotRecord(base::Archive::encode(base::Value(record)).value());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->keys(), (std::vector<std::string>{"OpenUDID", "OpenUDID_createdTS"}));
    // One byte above the limit, which is enough for the whole record to be refused.
    base::Data large(SharedDeviceIdentifier::kMaxRecordBytes + 1, 0);
    EXPECT_FALSE(SharedDeviceIdentifier::decodeSlotRecord(large));
    // A well-formed archive is refused too when its top value is not a dictionary.
    EXPECT_FALSE(SharedDeviceIdentifier::decodeSlotRecord(base::Archive::encode(base::Value("text")).value()));
}

} // namespace
