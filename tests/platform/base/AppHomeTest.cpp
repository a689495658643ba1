/*
 * Checks how the client's home folder is chosen, opened, locked and tidied, by looking at what is
 * really on disk. Apart from the default root, which depends on environment variables and the
 * account, the tests open homes inside temporary folders. They set up files, links, modes and
 * owners around them with direct system calls, run one operation and compare the results. A
 * refused or limited operation is checked for what it must leave alone as well as for its outcome.
 */
#include "platform/base/AppHome.h"
#include "platform/base/FileManager.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using base::AppHome;

TEST(AppHome, DefaultRootIsNeverUnderTheCurrentFolder) {
    // Asks the account database, not HOME, so the expected folder is known even in the cases where
    // HOME is of no use. The record lives in storage that a later call may overwrite, so its path
    // is copied out below before the code under test runs.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_dir && *account->pw_dir == '/');
    const std::filesystem::path accountRoot = std::filesystem::path(account->pw_dir) / ".local/share/zequa";
    struct Case {
        const char* name;
        const char* dataHome; // null: unset
        const char* home;
        std::filesystem::path root;
    };
    // The order of choice is the data folder, then HOME, then the account's folder. A relative or
    // empty value counts as if it were unset: "data" falls through to /users/a, and a HOME of "."
    // falls through to the account.
    const Case kCases[] = {
        {"data folder", "/data", "/users/a", "/data/zequa"},
        {"relative data folder", "data", "/users/a", "/users/a/.local/share/zequa"},
        {"home", nullptr, "/users/a", "/users/a/.local/share/zequa"},
        {"no HOME", nullptr, nullptr, accountRoot},
        {"empty HOME", "", "", accountRoot},
        {"relative HOME", nullptr, ".", accountRoot},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both variables are set in each round, so values from the environment the tests run in
        // cannot decide a case.
        zqtest::ScopedEnvironment data("XDG_DATA_HOME", c.dataHome);
        zqtest::ScopedEnvironment home("HOME", c.home);
        auto root = AppHome::defaultRoot();
        ASSERT_TRUE(root) << root.error();
        EXPECT_EQ(root.value(), c.root);
    }
}

TEST(AppHome, LockIsHeldByOneOpenAtATime) {
    zqtest::TempFolder folder;
    auto home = AppHome::open(folder.path() / "home").ensureOk();
    // A second home beside the first shows that a lock covers one home and not the whole process.
    auto other = AppHome::open(folder.path() / "other").ensureOk();

    auto held = home->lock();
    ASSERT_TRUE(held) << held.error();
    // Not passed on to programs the process starts.
    EXPECT_NE(::fcntl(held.value()->file().get(), F_GETFD) & FD_CLOEXEC, 0);
    // A second open of the lock file conflicts, as another process's would.
    auto refused = home->lock();
    ASSERT_FALSE(refused);
    // The message has to name the home that is taken.
    EXPECT_NE(refused.error().localizedDescription().find(home->root().string()), std::string::npos) << refused.error();
    EXPECT_TRUE(other->lock());

    // Destroying the held object is what releases the lock; the same home can then be locked
    // again.
    held.value().reset();
    EXPECT_TRUE(home->lock());
}

TEST(AppHome, TidyLeavesWhatLinksLeadToAlone) {
    zqtest::TempFolder folder;
    auto home = AppHome::open(folder.path() / "home").ensureOk();
    auto outside = folder.path() / "outside";
    // Named like the temporary file that tidy() removes from a home in the last test, so if tidy()
    // followed the link, this file could be taken for a leftover.
    auto leftover = outside / ".draft.txt.A1b2C3.zqtmp";
    zqtest::writeFile(leftover, "kept");
    zqtest::writeFile(outside / "shared.txt", "kept");
    // The modes are set outright, so the umask has no say, and they are open enough that a
    // tightening to owner-only would show.
    ASSERT_EQ(::chmod(outside.c_str(), 0755), 0);
    ASSERT_EQ(::chmod((outside / "shared.txt").c_str(), 0644), 0);
    // The two links test different slips: walking through the first would reach the leftover, and
    // a chmod on the second would change the file behind it, since chmod follows links.
    std::filesystem::create_directory_symlink(outside, home->documents() / "linked");
    std::filesystem::create_symlink(outside / "shared.txt", home->documents() / "shared.txt");

    ASSERT_TRUE(home->tidy());
    EXPECT_TRUE(base::FileManager::exists(leftover));
    EXPECT_EQ(zqtest::permissionsOf(outside), 0755u);
    EXPECT_EQ(zqtest::permissionsOf(outside / "shared.txt"), 0644u);
}

// The lock file can go while a client runs (a user tidying up, a cleaner):
// the home stays taken.
TEST(AppHome, ADeletedLockFileDoesNotFreeTheHome) {
    zqtest::TempFolder folder;
    auto home = AppHome::open(folder.path() / "home").ensureOk();
    auto held = home->lock();
    ASSERT_TRUE(held) << held.error();
    ASSERT_TRUE(base::FileManager::remove(home->root() / AppHome::kLockFileName));
    // A new file made at the same path would not conflict with a lock on the deleted one, so the
    // home must be known as taken by more than the lock file's name.
    auto refused = home->lock();
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().localizedDescription().find("in use"), std::string::npos) << refused.error();
    // Releasing still works with the lock file gone, and the next lock succeeds.
    held.value().reset();
    EXPECT_TRUE(home->lock());
}

// A folder given as the home is taken only when the client made it or it is
// empty; anything else is refused before anything in it changes.
TEST(AppHome, OnlyANewEmptyOrMarkedFolderBecomesAHome) {
    zqtest::TempFolder folder;
    struct Case {
        const char* name;
        // Paths below the root; each is created as an empty file.
        std::vector<const char*> entries;
        bool taken;
    };
    // What decides is the marker or the lock file. A Documents folder alone proves nothing, and
    // neither does a leftover with a fitting name, while ".lock" is enough for a home that has no
    // marker yet.
    const Case kCases[] = {
        {"missing", {}, true},
        {"empty", {}, true},
        {"someone's files", {"notes.txt"}, false},
        {"someone's files and a leftover that looks like ours", {"notes.txt", ".notes.txt.A1b2C3.zqtmp"}, false},
        {"folders named like a home's, without its lock", {"Documents/a.txt"}, false},
        {"a home an earlier client made", {".lock", "Documents/a.txt", "Library/b", "tmp/c"}, true},
        {"a marked home", {".zequa-home", "Documents/a.txt", "Music/song"}, true},
    };
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own numbered folder, so nothing carries over from the one before.
        auto root = folder.path() / std::to_string(index++);
        // The case is recognised by its name, so the text here and in the table must stay the
        // same; otherwise the folder would be created and the case would repeat "empty".
        if (std::string_view(c.name) != "missing") {
            ASSERT_TRUE(std::filesystem::create_directory(root));
            // A shared folder: open to all, sticky.
            ASSERT_EQ(::chmod(root.c_str(), 01777), 0);
        }
        for (const char* entry : c.entries) {
            zqtest::writeFile(root / entry, "");
            // A fixed starting mode, so the check after a refusal can tell whether it was changed.
            ASSERT_EQ(::chmod((root / entry).c_str(), 0644), 0);
        }
        auto opened = AppHome::open(root);
        ASSERT_EQ(opened.ok(), c.taken) << (opened.ok() ? std::string() : opened.error().localizedDescription());
        // A folder that is taken gets the marker, also when only the lock file vouched for it, and
        // its mode goes from 01777 to 0700.
        if (c.taken) {
            EXPECT_TRUE(base::FileManager::exists(root / AppHome::kMarkerFileName));
            EXPECT_EQ(zqtest::permissionsOf(root), 0700u);
            continue;
        }
        // A refusal names the folder and leaves no trace: the root keeps its mode, no marker
        // appears, and each entry is still there with mode 0644.
        EXPECT_NE(opened.error().localizedDescription().find(root.string()), std::string::npos);
        EXPECT_EQ(zqtest::permissionsOf(root), 01777u);
        EXPECT_FALSE(base::FileManager::exists(root / AppHome::kMarkerFileName));
        for (const char* entry : c.entries) {
            EXPECT_TRUE(base::FileManager::exists(root / entry)) << entry;
            EXPECT_EQ(zqtest::permissionsOf(root / entry), 0644u) << entry;
        }
    }
}

// Run as root (a shared machine's cleaner, a container), the tidy at start
// must not take what other users keep in the home.
TEST(AppHome, TidyTouchesOnlyTheUsersOwnEntries) {
    // Only root may give a file to another user, and root is also the case that matters: its
    // rights would let the tidy change or remove anything.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    zqtest::TempFolder folder;
    auto home = AppHome::open(folder.path() / "home").ensureOk();
    // It only has to differ from the id the test runs under.
    const uid_t other = 65534;
    auto theirs = home->tmp() / ".upload.bin.Q1w2E3.zqtmp";
    auto theirFolder = home->documents() / "shared";
    // Same folder and same form of name as the other user's file, so the owner is what decides
    // that this one goes and that one stays.
    auto ours = home->tmp() / ".draft.txt.A1b2C3.zqtmp";
    zqtest::writeFile(theirs, "theirs");
    zqtest::writeFile(ours, "ours");
    ASSERT_TRUE(std::filesystem::create_directory(theirFolder));
    ASSERT_EQ(::chmod(theirs.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(theirFolder.c_str(), 01777), 0);
    ASSERT_EQ(::chown(theirs.c_str(), other, other), 0);
    ASSERT_EQ(::chown(theirFolder.c_str(), other, other), 0);

    ASSERT_TRUE(home->tidy());
    EXPECT_TRUE(base::FileManager::exists(theirs));
    // Modes are compared as well, because a tidy that kept the entries but made them private would
    // still take them from their owner's other users.
    EXPECT_EQ(zqtest::permissionsOf(theirs), 0644u);
    EXPECT_EQ(zqtest::permissionsOf(theirFolder), 01777u);
    EXPECT_FALSE(base::FileManager::exists(ours));
}

} // namespace
