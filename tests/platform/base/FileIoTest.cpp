/*
 * Checks, on a real file system, how files get replaced: the names of temporaries, the permission
 * bits of the result, and that nothing is left behind. Scoped umasks vary the process setting that
 * permissions depend on, and temporary folders keep the tests apart. The last test extends the
 * permission check to atomic writes and SQLite databases.
 */
#include "platform/base/FileIo.h"
#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using base::FileIo::isTemporaryName;
using base::FileIo::temporaryPathFor;

TEST(FileIo, TemporaryNamesAreFreshAndRecognisedAndNothingElseIs) {
    for (const char* target : {"standard.defaults", "a", "x.tar.gz", ".hidden", "页面.html"}) {
        SCOPED_TRACE(target);
        auto first = temporaryPathFor(std::filesystem::path("/data/Library") / target);
        auto second = temporaryPathFor(std::filesystem::path("/data/Library") / target);
        EXPECT_EQ(first.parent_path(), "/data/Library");
        EXPECT_TRUE(isTemporaryName(first.filename().string())) << first;
        // Two writers of the same target must not end up sharing one temporary file.
        EXPECT_NE(first, second);
    }
    // The accepted form is a dot, the target name, a dot, six letters or digits, then .zqtmp. The
    // near misses break it in one place, for example four or seven characters, a dash among them,
    // or no target name.
    for (const char* name : {"draft.txt", ".draft.txt.A1b2C3", "draft.txt.A1b2C3.zqtmp", ".draft.txt.A1b2.zqtmp",
                             ".draft.txt.A1b2C3D.zqtmp", ".draft.txt.A1b-C3.zqtmp", ".draft.txtA1b2C3.zqtmp",
                             "..A1b2C3.zqtmp", ".draft.txt.A1b2C3.zqtmp~", ".zqtmp", ""}) {
        EXPECT_FALSE(isTemporaryName(name)) << name;
    }
}

TEST(FileIo, ReplacedFilesHaveTheModeLessTheUmaskAndNoTemporaryStays) {
    struct Case {
        unsigned umask;
        unsigned mode;
        unsigned expected;
    };
    // The result is the mode with the umask bits cleared: 0644 under 077 gives 0600, while 0644
    // under 022 stays 0644.
    const Case kCases[] = {{022, 0644, 0644}, {077, 0644, 0600}, {077, 0600, 0600}, {022, 0600, 0600}};
    zqtest::TempFolder folder;
    // One path serves the whole table, so from the second row on an existing file is replaced and
    // its old mode must not carry over.
    auto path = folder.path() / "notes.txt";
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.mode));
        zqtest::ScopedUmask umask(c.umask);
        const std::vector<uint8_t> bytes{1, 2, 3};
        // The result converts to true on error, the reverse of writeFileAtomically below.
        EXPECT_FALSE(base::FileIo::replaceFile(path, bytes, c.mode));
        EXPECT_EQ(zqtest::permissionsOf(path), c.expected);
        EXPECT_EQ(base::FileManager::contentsOfDirectory(folder.path()).value(), std::vector<std::string>{"notes.txt"});
    }
}

// A file the stores make is private by itself: another program of the
// project, or a tool with the usual umask, must not leave it readable.
TEST(FileIo, StoreFilesArePrivateUnderAnOpenUmask) {
    // This umask would let 0644 through, so the 0600 expected below has to come from the mode the
    // files are created with.
    zqtest::ScopedUmask umask(022);
    zqtest::TempFolder folder;
    const std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(base::FileIo::replaceFile(folder.path() / "replaced", bytes));
    ASSERT_TRUE(base::FileManager::writeFileAtomically(folder.path() / "written", std::string_view("text")));
    auto databasePath = folder.path() / "store.db";
    {
        auto database = base::SqliteDatabase::open(databasePath);
        ASSERT_TRUE(database) << database.error();
        ASSERT_TRUE(database.value().exec("CREATE TABLE t (x INTEGER)"));
        ASSERT_TRUE(database.value().begin());
        // SQLite creates the journal at the first write, so beginning the transaction would not be
        // enough for the check that follows.
        ASSERT_TRUE(database.value().exec("INSERT INTO t VALUES (1)"));
        // The rollback journal exists while the transaction is open.
        EXPECT_EQ(zqtest::permissionsOf(folder.path() / "store.db-journal"), 0600u);
        ASSERT_TRUE(database.value().commit());
    }
    for (const char* name : {"replaced", "written", "store.db"})
        EXPECT_EQ(zqtest::permissionsOf(folder.path() / name), 0600u) << name;
}

} // namespace
