#include "platform/services/Keychain.h"

#include "platform/base/FileManager.h"
#include "support/TempAppHome.h"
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

KeychainItem item(std::string service, std::string account, std::string_view data, std::string group = {}) {
    KeychainItem item;
    item.service = std::move(service);
    item.account = std::move(account);
    item.data = bytes(data);
    item.accessGroup = std::move(group);
    return item;
}

KeychainQuery query(std::string service, std::string account, std::optional<std::string> group = std::nullopt) {
    return {std::move(service), std::move(account), std::nullopt, std::move(group)};
}

class KeychainTest : public testing::Test {
protected:
    std::shared_ptr<Keychain> open(std::string ownGroup = kOwnGroup) {
        return std::make_shared<Keychain>(services::KeychainOptions{folder(), std::move(ownGroup), {kSharedGroup}});
    }
    std::filesystem::path folder() const { return home_.home().library() / "Keychain"; }

    // The secret stored for service and account, or the status that kept it.
    std::string read(Keychain& keychain, const KeychainQuery& query) {
        auto match = keychain.copyMatching(query);
        if (match.status != KeychainStatus::Success)
            return "status " + std::to_string(static_cast<int>(match.status));
        return text(match.item->data);
    }

    zqtest::TempAppHome home_;
    zqtest::VirtualTime time_;
    std::shared_ptr<Keychain> keychain_ = open();
};

TEST(KeychainStatus, HasThePlatformNumbers) {
    struct Case {
        KeychainStatus status;
        int number;
    };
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
            EXPECT_EQ(match.item.has_value(), step.data != nullptr);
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
    auto created = time_.clock().now();
    time_.clock().advance(60);
    ASSERT_EQ(keychain_->update(query("ZQClient", "OldIMEI"), {.data = bytes("changed")}), KeychainStatus::Success);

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

    EXPECT_EQ(keychain_->update(query("svc", "old"), {.account = "taken"}), KeychainStatus::DuplicateItem);
    EXPECT_EQ(read(*keychain_, query("svc", "old")), "a");
    EXPECT_EQ(read(*keychain_, query("svc", "taken")), "b");

    EXPECT_EQ(keychain_->update(query("svc", "old"), {.account = "new"}), KeychainStatus::Success);
    EXPECT_EQ(read(*keychain_, query("svc", "old")), "status -25300");
    EXPECT_EQ(read(*keychain_, query("svc", "new")), "a");
    EXPECT_EQ(keychain_->add(item("svc", "new", "c")), KeychainStatus::DuplicateItem);
}

TEST_F(KeychainTest, StoresPrivateFilesNamedByDigests) {
    ASSERT_EQ(keychain_->add(item("ZQClient", "OldIMEI", "secret")), KeychainStatus::Success);
    ASSERT_EQ(keychain_->add(item("ZQClient", "OldIMEI", "shared", kSharedGroup)), KeychainStatus::Success);

    EXPECT_EQ(permissionsOf(folder()), 0700u);
    auto entries = base::FileManager::enumerate(folder());
    ASSERT_TRUE(entries.ok());
    int files = 0;
    for (const auto& entry : entries.value()) {
        SCOPED_TRACE(entry.string());
        auto name = entry.filename().string();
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
    auto entries = base::FileManager::enumerate(folder()).ensureOk();
    for (const auto& entry : entries)
        ASSERT_EQ(::chmod(entry.c_str(), base::FileManager::isDirectory(entry) ? 0755 : 0644), 0);
    ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);

    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "secret");
    EXPECT_EQ(permissionsOf(folder()), 0700u);
    for (const auto& entry : entries)
        EXPECT_EQ(permissionsOf(entry), base::FileManager::isDirectory(entry) ? 0700u : 0600u) << entry;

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
            damaged = entry;
            ASSERT_TRUE(base::FileManager::writeFileAtomically(entry, std::string_view("not an archive"), 0600).ok());
        }
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "status -25300");
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "status -25300");
    std::string said = testing::internal::GetCapturedStderr();
    auto aside = damaged;
    aside += ".damaged-1";
    auto kept = base::FileManager::readFile(aside);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept.value(), bytes("not an archive"));
    EXPECT_FALSE(base::FileManager::exists(damaged));
    // Said once: the second read finds nothing to keep.
    EXPECT_NE(said.find("kept aside as " + aside.string()), std::string::npos) << said;
    EXPECT_EQ(said.find("kept aside"), said.rfind("kept aside")) << said;

    EXPECT_EQ(keychain_->add(item("svc", "acct", "again")), KeychainStatus::Success);
    EXPECT_EQ(read(*keychain_, query("svc", "acct")), "again");
}

TEST_F(KeychainTest, SharedGroupIsSeenByTheMakersOtherApplicationsOnly) {
    ASSERT_EQ(keychain_->add(item("login", "user", "own")), KeychainStatus::Success);
    ASSERT_EQ(keychain_->add(item("login", "user", "shared", kSharedGroup)), KeychainStatus::Success);

    // Its own group comes first when no group is asked for.
    EXPECT_EQ(read(*keychain_, query("login", "user")), "own");
    EXPECT_EQ(read(*keychain_, query("login", "user", kSharedGroup)), "shared");

    auto other = open("TEAM123.com.nuvex.other");
    EXPECT_EQ(read(*other, query("login", "user")), "shared");
    EXPECT_EQ(read(*other, query("login", "user", kOwnGroup)), "status -34018");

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
    Keychain::setShared(nullptr);
}

TEST_F(KeychainTest, ConcurrentCallersNeitherLoseNorDuplicateItems) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    std::atomic<int> addedShared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            if (keychain_->add(item("race", "same", std::to_string(t))) == KeychainStatus::Success)
                ++addedShared;
            auto account = "own" + std::to_string(t);
            EXPECT_EQ(keychain_->add(item("race", account, "0")), KeychainStatus::Success);
            for (int round = 1; round <= kRounds; ++round) {
                auto value = std::to_string(round);
                EXPECT_EQ(keychain_->update(query("race", account), {.data = bytes(value)}), KeychainStatus::Success);
                EXPECT_EQ(read(*keychain_, query("race", account)), value);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(addedShared, 1);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(read(*keychain_, query("race", "own" + std::to_string(t))), std::to_string(kRounds));
}

} // namespace
