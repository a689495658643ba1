/*
 * Tests the keychain against real files: items live in a folder of a temporary app home, and the
 * key that seals them in a second temporary folder outside it. The fixture's open() builds
 * keychains over that same item folder, so a second instance shows what was really stored, and one
 * with another group or key folder shows what a different application or user would see. Most
 * tests add items through the public operations, then check either the returned status or the
 * files, their modes and their bytes. Several tamper with the files between two operations, so the
 * order of steps matters.
 */
#include "platform/services/Keychain.h"

#include "platform/base/FileManager.h"
#include "platform/services/KeychainItemArchive.h"
#include "support/SecretTraces.h"
#include "support/TempAppHome.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

using services::Keychain;
using services::KeychainAccessibility;
using services::KeychainChanges;
using services::KeychainItem;
using services::KeychainQuery;
using services::KeychainStatus;
using zqtest::bytes;
using zqtest::permissionsOf;
using zqtest::text;

namespace {

constexpr const char* kOwnGroup = "TEAM123.com.zequa.hd";
constexpr const char* kSharedGroup = "TEAM123.com.nuvex.shareLoginAccount";

// Leaving the group empty stores the item in the keychain's own group, which is what most tests
// rely on.
KeychainItem item(std::string service, std::string account, std::string_view data, std::string group = {}) {
    KeychainItem item;
    item.service = std::move(service);
    item.account = std::move(account);
    item.data = bytes(data);
    item.accessGroup = std::move(group);
    return item;
}

// A missing group searches every group the keychain holds. That is different from an empty group,
// which is answered with BadParameter.
KeychainQuery query(std::string service, std::string account, std::optional<std::string> group = std::nullopt) {
    return {std::move(service), std::move(account), std::nullopt, std::move(group)};
}

class KeychainTest : public testing::Test {
protected:
    std::shared_ptr<Keychain> open(std::string ownGroup = kOwnGroup) { return open(std::move(ownGroup), keyFolder()); }
    std::shared_ptr<Keychain> open(std::string ownGroup, const std::filesystem::path& keyFolder) {
        // Every keychain opened here holds the shared group besides its own. The key is set to
        // live as a file under keyFolder, where the tests can read or replace it.
        return std::make_shared<Keychain>(
            services::KeychainOptions{folder(), std::move(ownGroup), {kSharedGroup}, {false, keyFolder}});
    }
    std::filesystem::path folder() const { return home_.home().library() / "Keychain"; }
    // Nothing in the fixture creates this subfolder, so the keychain must make it, and the tests
    // can check the mode it chose.
    std::filesystem::path keyFolder() const { return keys_.path() / "zequa"; }
    // The item files, in name order.
    std::vector<std::filesystem::path> itemFiles() const {
        // Folders are left out because the keychain's folder may hold directories of its own
        // besides the items.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : base::FileManager::enumerate(folder()).ensureOk())
            if (!base::FileManager::isDirectory(entry))
                files.push_back(entry);
        return files;
    }

    // The secret stored for service and account, or the status that kept it.
    std::string read(Keychain& keychain, const KeychainQuery& query) {
        // Both outcomes become one string, so a test can compare with "secret" or "status -25300"
        // in a single expectation. The item is touched only after Success, when it is present.
        auto match = keychain.copyMatching(query);
        if (match.status != KeychainStatus::Success)
            return "status " + std::to_string(static_cast<int>(match.status));
        return text(match.item->data);
    }

    zqtest::TempAppHome home_;
    // Outside the app home, as the user's configuration folder is.
    zqtest::TempFolder keys_{"zequa-keys"};
    zqtest::VirtualTime time_;
    // Declared last because open() uses home_ and keys_, which have to be constructed first. It is
    // also released first, while both folders still exist.
    std::shared_ptr<Keychain> keychain_ = open();
};

TEST(KeychainStatus, HasThePlatformNumbers) {
    struct Case {
        KeychainStatus status;
        int number;
    };
    // These are the OSStatus values of the Security framework. The strings that read() returns
    // contain them, so "status -25300" elsewhere means ItemNotFound and "status -34018"
    // MissingEntitlement.
    for (const auto& c : {Case{KeychainStatus::Success, 0}, Case{KeychainStatus::BadParameter, -50},
                          Case{KeychainStatus::DuplicateItem, -25299}, Case{KeychainStatus::ItemNotFound, -25300},
                          Case{KeychainStatus::MissingEntitlement, -34018}})
        EXPECT_EQ(static_cast<int>(c.status), c.number);
}

TEST_F(KeychainTest, OperationsAnswerWithTheirStatus) {
    enum class Op { Add, Copy, Update, Delete };
    struct Step {
        const char* name;
        Op op;
        KeychainItem item;
        KeychainQuery query;
        KeychainChanges changes;
        KeychainStatus status;
        const char* data = nullptr; // what a successful copy reads
    };
    // The steps share one keychain and build on each other, so they can't be reordered. The copy
    // after "add again" still reads "first", which shows that a refused add overwrites nothing.
    // Fields left unset in a query match anything, as the copy by service shows, and an item added
    // after a delete starts anew with "third".
    const Step steps[] = {
        {"copy before anything", Op::Copy, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::ItemNotFound},
        {"add", Op::Add, item("ZQClient", "OldIMEI", "first"), {}, {}, KeychainStatus::Success},
        {"add again", Op::Add, item("ZQClient", "OldIMEI", "other"), {}, {}, KeychainStatus::DuplicateItem},
        {"copy", Op::Copy, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::Success, "first"},
        {"copy by service only", Op::Copy, {}, {"ZQClient"}, {}, KeychainStatus::Success, "first"},
        {"copy other account", Op::Copy, {}, query("ZQClient", "Other"), {}, KeychainStatus::ItemNotFound},
        {"update", Op::Update, {}, query("ZQClient", "OldIMEI"), {.data = bytes("second")}, KeychainStatus::Success},
        {"copy updated", Op::Copy, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::Success, "second"},
        {"update nothing", Op::Update, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::BadParameter},
        {"update missing",
         Op::Update,
         {},
         query("ZQClient", "Nobody"),
         {.data = bytes("x")},
         KeychainStatus::ItemNotFound},
        {"copy with empty group", Op::Copy, {}, query("ZQClient", "OldIMEI", ""), {}, KeychainStatus::BadParameter},
        {"add to a group not held",
         Op::Add,
         item("ZQClient", "OldIMEI", "x", "OTHER.group"),
         {},
         {},
         KeychainStatus::MissingEntitlement},
        {"copy from a group not held",
         Op::Copy,
         {},
         query("ZQClient", "OldIMEI", "OTHER.group"),
         {},
         KeychainStatus::MissingEntitlement},
        {"delete", Op::Delete, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::Success},
        {"copy deleted", Op::Copy, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::ItemNotFound},
        {"delete again", Op::Delete, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::ItemNotFound},
        {"add after delete", Op::Add, item("ZQClient", "OldIMEI", "third"), {}, {}, KeychainStatus::Success},
        {"copy re-added", Op::Copy, {}, query("ZQClient", "OldIMEI"), {}, KeychainStatus::Success, "third"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        switch (step.op) {
        case Op::Add:
            EXPECT_EQ(keychain_->add(step.item), step.status);
            break;
        case Op::Update:
            EXPECT_EQ(keychain_->update(step.query, step.changes), step.status);
            break;
        case Op::Delete:
            EXPECT_EQ(keychain_->remove(step.query), step.status);
            break;
        case Op::Copy: {
            auto match = keychain_->copyMatching(step.query);
            EXPECT_EQ(match.status, step.status);
            // An item must be present exactly when the step names data, so a copy step that
            // expects Success has to fill in `data`.
            EXPECT_EQ(match.item.has_value(), step.data != nullptr);
            // Guards the comparison when the expectation above has already failed, since either
            // side could then be missing.
            if (match.item && step.data) {
                EXPECT_EQ(text(match.item->data), step.data);
            }
            break;
        }
        }
    }
}

TEST_F(KeychainTest, CopyGivesAttributesAndUpdateKeepsTheCreationDate) {
    auto added = item("ZQClient", "OldIMEI", "secret");
    added.generic = bytes("tag");
    added.accessible = KeychainAccessibility::AfterFirstUnlock;
    ASSERT_EQ(keychain_->add(added), KeychainStatus::Success);
    // The clock is virtual and moves when the test advances it, so the time read after the add
    // equals the item's creation date exactly.
    auto created = time_.clock().now();
    // Separates the two dates by 60 seconds; without this step an update that reset the creation
    // date would go unnoticed.
    time_.clock().advance(60);
    ASSERT_EQ(keychain_->update(query("ZQClient", "OldIMEI"), {.data = bytes("changed")}), KeychainStatus::Success);

    // Only the generic tag is given, so this finds the item without its service or account.
    auto match = keychain_->copyMatching({.generic = bytes("tag")});
    ASSERT_EQ(match.status, KeychainStatus::Success);
    EXPECT_EQ(match.item->service, "ZQClient");
    EXPECT_EQ(match.item->account, "OldIMEI");
    EXPECT_EQ(match.item->generic, bytes("tag"));
    EXPECT_EQ(match.item->accessible, KeychainAccessibility::AfterFirstUnlock);
    // Added without a group, it lands in the application's own: callers read
    // their team id from it.
    EXPECT_EQ(match.item->accessGroup, kOwnGroup);
    EXPECT_EQ(match.item->creationDate, created);
    EXPECT_EQ(match.item->modificationDate, created.addingSeconds(60));
    EXPECT_EQ(keychain_->copyMatching({.generic = bytes("other tag")}).status, KeychainStatus::ItemNotFound);
}

TEST_F(KeychainTest, UpdateMovesAnItemToItsNewIdentityUnlessTaken) {
    ASSERT_EQ(keychain_->add(item("svc", "old", "a")), KeychainStatus::Success);
    ASSERT_EQ(keychain_->add(item("svc", "taken", "b")), KeychainStatus::Success);

    // Renaming onto an occupied identity is refused as a whole: the two reads that follow find
    // both items with their own data.
    EXPECT_EQ(keychain_->update(query("svc", "old"), {.account = "taken"}), KeychainStatus::DuplicateItem);
    EXPECT_EQ(read(*keychain_, query("svc", "old")), "a");
    EXPECT_EQ(read(*keychain_, query("svc", "taken")), "b");

    // A successful move frees the old identity and occupies the new one, so "old" is no longer
    // found and adding "new" is a duplicate.
    EXPECT_EQ(keychain_->update(query("svc", "old"), {.account = "new"}), KeychainStatus::Success);
    EXPECT_EQ(read(*keychain_, query("svc", "old")), "status -25300");
    EXPECT_EQ(read(*keychain_, query("svc", "new")), "a");
    EXPECT_EQ(keychain_->add(item("svc", "new", "c")), KeychainStatus::DuplicateItem);
}

TEST_F(KeychainTest, StoresPrivateFilesNamedByDigests) {
    ASSERT_EQ(keychain_->add(item("ZQClient", "OldIMEI", "secret")), KeychainStatus::Success);
    // Same service and account as the item before, in another group. The group is part of an
    // item's identity, so this is not a duplicate and the count below is 2.
    ASSERT_EQ(keychain_->add(item("ZQClient", "OldIMEI", "shared", kSharedGroup)), KeychainStatus::Success);

    EXPECT_EQ(permissionsOf(folder()), 0700u);
    auto entries = base::FileManager::enumerate(folder());
    ASSERT_TRUE(entries.ok());
    int files = 0;
    for (const auto& entry : entries.value()) {
        SCOPED_TRACE(entry.string());
        auto name = entry.filename().string();
        // File names are visible to anyone who can list the folder, so no part of the service,
        // account or group may appear in them.
        for (const char* plain : {"ZQClient", "OldIMEI", "TEAM123", "shareLoginAccount", "com."})
            EXPECT_EQ(name.find(plain), std::string::npos);
        if (base::FileManager::isDirectory(entry))
            EXPECT_EQ(permissionsOf(entry), 0700u);
        else {
            EXPECT_EQ(permissionsOf(entry), 0600u);
            ++files;
        }
    }
    EXPECT_EQ(files, 2);
}

TEST_F(KeychainTest, NarrowsOpenModesAndRefusesALinkedFolder) {
    ASSERT_EQ(keychain_->add(item("svc", "acct", "secret")), KeychainStatus::Success);
    // Listed before the modes change, so the same paths can be checked again after the read.
    auto entries = base::FileManager::enumerate(folder()).ensureOk();
    for (const auto& entry : entries)
        ASSERT_EQ(::chmod(entry.c_str(), base::FileManager::isDirectory(entry) ? 0755 : 0644), 0);
    ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);

    // One ordinary read is enough to bring the folder, its subfolders and the files back to
    // private modes, and it still returns the secret.
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "secret");
    EXPECT_EQ(permissionsOf(folder()), 0700u);
    for (const auto& entry : entries)
        EXPECT_EQ(permissionsOf(entry), base::FileManager::isDirectory(entry) ? 0700u : 0600u) << entry;

    // The link leads to the same contents the keychain has just read, so only the link itself can
    // explain the refusal. The new place is under the same home because rename() can't cross file
    // systems.
    auto elsewhere = home_.root() / "elsewhere";
    ASSERT_EQ(::rename(folder().c_str(), elsewhere.c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), folder().c_str()), 0);
    EXPECT_EQ(keychain_->copyMatching(query("svc", "acct")).status, KeychainStatus::NotAvailable);
    EXPECT_EQ(keychain_->add(item("svc", "other", "x")), KeychainStatus::NotAvailable);
}

TEST_F(KeychainTest, DamagedItemIsKeptAsideOnceAndCanBeAddedAgain) {
    ASSERT_EQ(keychain_->add(item("svc", "acct", "secret")), KeychainStatus::Success);
    std::filesystem::path damaged;
    for (const auto& entry : base::FileManager::enumerate(folder()).ensureOk()) {
        if (!base::FileManager::isDirectory(entry)) {
            // Remembers the item's path, since its file name is a digest that the test doesn't
            // work out itself.
            damaged = entry;
            ASSERT_TRUE(base::FileManager::writeFileAtomically(entry, std::string_view("not an archive"), 0600).ok());
        }
    }
    testing::internal::CaptureStderr();
    // The first read meets the damaged bytes and moves them away; the second finds no file at all.
    // Both answer ItemNotFound, so a caller sees damage as a missing item.
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "status -25300");
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "status -25300");
    std::string said = testing::internal::GetCapturedStderr();
    auto aside = damaged;
    // For a path, += appends to the file name itself, whereas / would add a new component.
    aside += ".damaged-1";
    auto kept = base::FileManager::readFile(aside);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept.value(), bytes("not an archive"));
    EXPECT_FALSE(base::FileManager::exists(damaged));
    // Said once: the second read finds nothing to keep.
    EXPECT_NE(said.find("kept aside as " + aside.string()), std::string::npos) << said;
    // Equal first and last positions mean a single occurrence; the line above rules out the case
    // where both are npos.
    EXPECT_EQ(said.find("kept aside"), said.rfind("kept aside")) << said;

    // Works because the damaged file no longer occupies the item's name; had it stayed there, the
    // identity could have looked taken.
    EXPECT_EQ(keychain_->add(item("svc", "acct", "again")), KeychainStatus::Success);
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "again");
}

TEST_F(KeychainTest, SharedGroupIsSeenByTheMakersOtherApplicationsOnly) {
    ASSERT_EQ(keychain_->add(item("login", "user", "own")), KeychainStatus::Success);
    ASSERT_EQ(keychain_->add(item("login", "user", "shared", kSharedGroup)), KeychainStatus::Success);

    // Its own group comes first when no group is asked for.
    EXPECT_EQ(read(*keychain_, query("login", "user")), "own");
    EXPECT_EQ(read(*keychain_, query("login", "user", kSharedGroup)), "shared");

    // Another application of the same team: it holds the shared group but not kOwnGroup. Without a
    // group it finds the shared item, and asking for the foreign group gives MissingEntitlement
    // and not ItemNotFound, although an item exists there.
    auto other = open("TEAM123.com.nuvex.other");
    EXPECT_EQ(read(*other, query("login", "user")), "shared");
    EXPECT_EQ(read(*other, query("login", "user", kOwnGroup)), "status -34018");

    // Without a group, remove deletes the matches in every group the keychain holds. Both items
    // go, which is why the other application no longer finds the shared one.
    EXPECT_EQ(keychain_->remove(query("login", "user")), KeychainStatus::Success);
    EXPECT_EQ(read(*other, query("login", "user")), "status -25300");
}

TEST_F(KeychainTest, DefaultFolderIsInTheAppHomeLibrary) {
    Keychain keychain;
    EXPECT_EQ(keychain.folder(), folder());
    Keychain::setShared(keychain_);
    EXPECT_EQ(Keychain::shared(), keychain_);
    Keychain::setShared(nullptr);
    EXPECT_NE(Keychain::shared(), keychain_);
    // The shared instance is process-wide, so it is cleared once more to keep one made during this
    // test from outliving its temporary home.
    Keychain::setShared(nullptr);
}

TEST_F(KeychainTest, ConcurrentCallersNeitherLoseNorDuplicateItems) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    std::atomic<int> addedShared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Eight threads race to add the same identity, and exactly one may win. Which one is left
        // to chance, so only the number of successes is checked and not the stored value.
        threads.emplace_back([&, t] {
            if (keychain_->add(item("race", "same", std::to_string(t))) == KeychainStatus::Success)
                ++addedShared;
            // Each thread then works on an account of its own. Nobody else writes there, so every
            // read must return the value just written, even while the other threads change files
            // in the same folder.
            auto account = "own" + std::to_string(t);
            EXPECT_EQ(keychain_->add(item("race", account, "0")), KeychainStatus::Success);
            for (int round = 1; round <= kRounds; ++round) {
                auto value = std::to_string(round);
                EXPECT_EQ(keychain_->update(query("race", account), {.data = bytes(value)}), KeychainStatus::Success);
                EXPECT_EQ(read(*keychain_, query("race", account)), value);
            }
        });
    }
    // All threads must finish before the final reads, and before the locals they hold by reference
    // go away. Destroying a std::thread that is still joinable would end the process.
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(addedShared, 1);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(read(*keychain_, query("race", "own" + std::to_string(t))), std::to_string(kRounds));
}

// A copy of the keychain's folder alone discloses nothing: every item file
// is sealed under the key kept outside the home, so the secret shows in no
// form, and another key (the copy opened elsewhere) reads no item.
TEST_F(KeychainTest, ItemFilesAreSealedUnderAKeyKeptOutsideTheHome) {
    const std::string secret = "NXUSS-0123456789abcdefghijklmnopqrstuvwxyz";
    ASSERT_EQ(keychain_->add(item("ZQCAccountSecrets", "ZQCExtensionTicket", secret)), KeychainStatus::Success);
    ASSERT_EQ(keychain_->add(item("svc", "shared", secret, kSharedGroup)), KeychainStatus::Success);

    EXPECT_EQ(zqtest::tracesUnder(home_.root(), secret), std::vector<std::string>{});
    const auto key = base::FileManager::readFile(keyFolder() / services::KeychainKey::kFileName).ensureOk();
    EXPECT_EQ(key.size(), 32u);
    // The key must not turn up under the home either, or a copy of the home would carry the means
    // to open its items.
    EXPECT_EQ(zqtest::tracesUnder(home_.root(), key), std::vector<std::string>{});
    EXPECT_EQ(permissionsOf(keyFolder()), 0700u);
    EXPECT_EQ(permissionsOf(keyFolder() / services::KeychainKey::kFileName), 0600u);
    // Each write seals afresh: the same item written twice differs.
    const auto before = base::FileManager::readFile(itemFiles().front()).ensureOk();
    ASSERT_EQ(keychain_->update(query("svc", "shared"), {.data = bytes(secret)}), KeychainStatus::Success);
    ASSERT_EQ(keychain_->update(query("ZQCAccountSecrets", "ZQCExtensionTicket"), {.data = bytes(secret)}),
              KeychainStatus::Success);
    EXPECT_NE(base::FileManager::readFile(itemFiles().front()).ensureOk(), before);

    // The same key, later: everything reads.
    EXPECT_EQ(read(*open(), query("ZQCAccountSecrets", "ZQCExtensionTicket")), secret);
    // The home under another key: nothing opens, each file goes aside once.
    zqtest::TempFolder otherKeys("zequa-other-keys");
    // This keychain has a usable key, just not the one the items were sealed with. It therefore
    // answers ItemNotFound for each item, as for damage, and not NotAvailable.
    auto elsewhere = open(kOwnGroup, otherKeys.path());
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(*elsewhere, query("ZQCAccountSecrets", "ZQCExtensionTicket")), "status -25300");
    EXPECT_EQ(read(*elsewhere, query("svc", "shared")), "status -25300");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept aside"), std::string::npos) << said;
    // The notice about a file kept aside goes to standard error, so it must not carry the secret.
    EXPECT_EQ(said.find(secret), std::string::npos) << said;
}

// A home from before sealing: its clear item files are read once and
// sealed in place, keeping every attribute.
TEST_F(KeychainTest, AnEarlierClearItemIsReadOnceAndSealed) {
    auto added = item("ZQCAccountSecrets", "ZQCCredentialKey", "clear-key-bytes-0123456789");
    added.generic = bytes("tag");
    ASSERT_EQ(keychain_->add(added), KeychainStatus::Success);
    // Copied back to get the item complete with its dates. Encoding this copy makes a clear file
    // that differs from the stored item only in not being sealed.
    auto stored = keychain_->copyMatching(query("ZQCAccountSecrets", "ZQCCredentialKey"));
    ASSERT_EQ(stored.status, KeychainStatus::Success);
    // Only one item exists at this point, so the first file is its file.
    const auto file = itemFiles().front();
    ASSERT_TRUE(
        base::FileManager::writeFileAtomically(file, services::KeychainItemArchive::encode(*stored.item).value(), 0600)
            .ok());
    // Shows that the search does find the clear text when it is there; without this, the empty
    // result after the read would prove nothing.
    ASSERT_NE(zqtest::tracesUnder(folder(), "clear-key-bytes-0123456789"), std::vector<std::string>{});

    auto match = open()->copyMatching(query("ZQCAccountSecrets", "ZQCCredentialKey"));
    ASSERT_EQ(match.status, KeychainStatus::Success);
    EXPECT_EQ(text(match.item->data), "clear-key-bytes-0123456789");
    EXPECT_EQ(match.item->generic, bytes("tag"));
    EXPECT_EQ(match.item->creationDate, stored.item->creationDate);
    EXPECT_EQ(zqtest::tracesUnder(folder(), "clear-key-bytes-0123456789"), std::vector<std::string>{});
    // The item is sealed under its old name: no second file appears and nothing is kept aside as
    // damaged.
    EXPECT_EQ(itemFiles(), std::vector<std::filesystem::path>{file});
    EXPECT_EQ(read(*keychain_, query("ZQCAccountSecrets", "ZQCCredentialKey")), "clear-key-bytes-0123456789");
}

// Without a session bus the key is a file in the user's private
// configuration folder; a damaged one goes aside for a fresh key.
TEST_F(KeychainTest, WithoutASessionBusTheKeyIsAPrivateFileInTheUsersConfigFolder) {
    zqtest::TempFolder config("zequa-config-home");
    zqtest::ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().c_str());
    // A null value removes the variable for the length of the test, so a session bus on the test
    // machine can't supply the key.
    zqtest::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    services::KeychainOptions options{folder(), kOwnGroup, {}, {}};
    // The default options ask for the secret service. This makes sure the key file below comes
    // from the fallback and not from an option that chose a file.
    ASSERT_TRUE(options.key.secretService);
    auto keychain = std::make_shared<Keychain>(options);
    ASSERT_EQ(keychain->add(item("svc", "acct", "secret")), KeychainStatus::Success);

    const auto keyFile = config.path() / "zequa" / services::KeychainKey::kFileName;
    EXPECT_EQ(permissionsOf(config.path() / "zequa"), 0700u);
    EXPECT_EQ(permissionsOf(keyFile), 0600u);
    EXPECT_EQ(base::FileManager::readFile(keyFile).ensureOk().size(), 32u);
    // A new instance over the same options has to find the stored key again; a key made anew would
    // leave the item unreadable.
    EXPECT_EQ(read(*std::make_shared<Keychain>(options), query("svc", "acct")), "secret");

    // Five bytes can't be a 32-byte key. The damaged file is set aside and a fresh key written,
    // but the item was sealed under the lost key and so reads as not found.
    ASSERT_TRUE(base::FileManager::writeFileAtomically(keyFile, std::string_view("short"), 0600).ok());
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(*std::make_shared<Keychain>(options), query("svc", "acct")), "status -25300");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("damaged key file"), std::string::npos) << said;
    EXPECT_EQ(base::FileManager::readFile(keyFile).ensureOk().size(), 32u);
    auto aside = keyFile;
    aside += ".damaged-1";
    EXPECT_TRUE(base::FileManager::exists(aside));
}

// No key can be kept: nothing is answered and no item file is touched.
TEST_F(KeychainTest, WithoutAKeyEveryOperationIsRefusedAndTheFilesStay) {
    ASSERT_EQ(keychain_->add(item("svc", "acct", "secret")), KeychainStatus::Success);
    const auto file = itemFiles().front();
    const auto sealed = base::FileManager::readFile(file).ensureOk();
    const auto blocked = keys_.path() / "not-a-folder";
    // A regular file now stands at the key folder's path, so no folder can be made there and no
    // key can be stored.
    zqtest::writeFile(blocked, std::string_view("a file where the key's folder should be"));

    // Opening succeeds even so; the missing key shows in the operations, each of which answers
    // NotAvailable.
    auto keyless = open(kOwnGroup, blocked);
    testing::internal::CaptureStderr();
    // An existing item gives NotAvailable and not ItemNotFound, so a caller can tell "can't look
    // now" from "isn't there" and won't take the secret for lost.
    EXPECT_EQ(keyless->copyMatching(query("svc", "acct")).status, KeychainStatus::NotAvailable);
    EXPECT_EQ(keyless->add(item("svc", "other", "x")), KeychainStatus::NotAvailable);
    EXPECT_EQ(keyless->remove(query("svc", "acct")), KeychainStatus::NotAvailable);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("not available"), said.rfind("not available")) << "said once: " << said;
    EXPECT_NE(said.find("not available"), std::string::npos) << said;
    // Unlike a wrong key, a missing one must not send the item aside as damaged: the same single
    // file stays, byte for byte, and can be read once the key is back.
    EXPECT_EQ(itemFiles(), std::vector<std::filesystem::path>{file});
    EXPECT_EQ(base::FileManager::readFile(file).ensureOk(), sealed);
}

} // namespace
