/*
 * Runs real hosts on a temporary app home and checks what a start does to that folder: it takes
 * the home for itself, narrows the modes of what is already there and clears away leftover
 * temporary files. Each test lays out its files under home_, starts a host built from options(),
 * which passes the same folder as --home, and reads the outcome from the file system. The fixture
 * sets the umask to 022 beforehand, so the private modes seen later do not depend on the shell
 * that ran the tests.
 */
#include "host/HostRunTest.h"
#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

using HostHomeTest = zqtest::HostRunTest;

TEST_F(HostHomeTest, ASecondClientOnTheHomeIsRefusedUntilTheFirstEnds) {
    auto first = std::make_unique<host::Host>(options());
    ASSERT_TRUE(first->start());

    host::Host second(options());
    auto started = second.start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().localizedDescription().find(root_), std::string::npos) << started.error();
    EXPECT_NE(started.error().localizedDescription().find("in use"), std::string::npos) << started.error();

    // The second host is still in scope here, so taking the lock directly also shows that its
    // refused start kept no hold on the home.
    first->finish();
    first.reset();
    EXPECT_TRUE(home_.home().lock());
}

TEST_F(HostHomeTest, StartMakesAnExistingHomePrivateAndNewFilesStayPrivate) {
    auto notes = home_.home().documents() / "Notes";
    zqtest::writeFile(notes / "today.txt", "text");
    zqtest::writeFile(home_.home().caches() / "page.html", "<p>");
    // A link may lead out of the home: what it points at is not the home's.
    zqtest::TempFolder outside;
    zqtest::writeFile(outside.path() / "shared.txt", "text");
    fs::create_symlink(outside.path() / "shared.txt", home_.home().documents() / "shared.txt");
    // Modes wider than private are set by hand, so that the 0700 and 0600 expected below can only
    // come from the start.
    for (const auto& path : {home_.root(), home_.home().documents(), notes})
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    for (const auto& path : {notes / "today.txt", home_.home().caches() / "page.html", outside.path() / "shared.txt"})
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

    host::Host host(options());
    ASSERT_TRUE(host.start());
    for (const auto& folder : {home_.root(), home_.home().documents(), home_.home().library(), home_.home().caches(),
                               home_.home().tmp(), notes})
        EXPECT_EQ(zqtest::permissionsOf(folder), 0700u) << folder;
    EXPECT_EQ(zqtest::permissionsOf(notes / "today.txt"), 0600u);
    EXPECT_EQ(zqtest::permissionsOf(home_.home().caches() / "page.html"), 0600u);
    // chmod follows links, so a walk that took the link for a plain file would have turned this
    // 0644 into 0600.
    EXPECT_EQ(zqtest::permissionsOf(outside.path() / "shared.txt"), 0644u);

    // What components make afterwards, with the modes they ask for.
    auto written = home_.home().documents() / "draft.txt";
    ASSERT_TRUE(base::FileManager::writeFileAtomically(written, std::string_view("draft")));
    auto folder = home_.home().caches() / "Images";
    ASSERT_TRUE(base::FileManager::createDirectory(folder));
    auto databasePath = home_.home().library() / "store.db";
    {
        // Making a table forces SQLite to write the file, and the block closes the database before
        // its mode is read.
        auto database = base::SqliteDatabase::open(databasePath);
        ASSERT_TRUE(database) << database.error();
        ASSERT_TRUE(database.value().exec("CREATE TABLE t (x INTEGER)"));
    }
    EXPECT_EQ(zqtest::permissionsOf(written), 0600u);
    EXPECT_EQ(zqtest::permissionsOf(folder), 0700u);
    EXPECT_EQ(zqtest::permissionsOf(databasePath), 0600u);
    host.finish();
}

TEST_F(HostHomeTest, StartRemovesWhatInterruptedWritesLeftAndNothingElse) {
    struct Case {
        const char* path;
        bool removed;
    };
    // The removed names share one shape: a dot, a name, a dot, six letters or digits, then .zqtmp.
    // Those that stay lack a part of it: the tail, the leading dot, two of the six characters, a
    // letter where the dash stands, the name between the dots, or all but the tail.
    const Case kCases[] = {
        {"Library/Preferences/.standard.defaults.q7Rt2x.zqtmp", true}, // the journal's compaction
        {"Documents/.draft.txt.A1b2C3.zqtmp", true},                   // an atomic save
        {"Library/Caches/deep/.page.html.zzzzzz.zqtmp", true},
        {"Documents/.draft.txt.A1b2C3", false}, // no fixed tail: could be anyone's
        {"Documents/draft.txt.A1b2C3.zqtmp", false},
        {"Documents/.draft.txt.A1b2.zqtmp", false},
        {"Documents/.draft.txt.A1b-C3.zqtmp", false},
        {"Documents/..A1b2C3.zqtmp", false},
        {"Documents/notes.zqtmp", false},
    };
    for (const auto& c : kCases)
        zqtest::writeFile(home_.root() / c.path, "left");

    host::Host host(options());
    ASSERT_TRUE(host.start());
    for (const auto& c : kCases)
        EXPECT_EQ(base::FileManager::exists(home_.root() / c.path), !c.removed) << c.path;
    EXPECT_TRUE(base::FileManager::exists(home_.root() / base::AppHome::kLockFileName));
    host.finish();
}

} // namespace
