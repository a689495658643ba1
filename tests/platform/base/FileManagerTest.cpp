/*
 * Runs the file operations of base::FileManager against a real folder tree under a temporary app
 * home, which gtest builds anew with the fixture for each test. A test puts files in place through
 * write(), calls the operation and looks at the outcome through other FileManager calls, so
 * reading and listing have to work for the other tests to mean anything. Failures come back as
 * error values and are checked by code where their kind matters. FileAgeTest adds a virtual
 * process clock to the same fixture. The path test at the end handles strings alone and needs
 * neither.
 */
#include "platform/base/FileManager.h"

#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "support/TempAppHome.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/xattr.h>
#include <vector>

using base::Data;
using base::Date;
using base::Error;
using base::FileManager;
using zqtest::permissionsOf;

namespace {

class FileManagerTest : public testing::Test {
protected:
    // The argument must not begin with a slash: std::filesystem drops the left side of operator/
    // when the right side is absolute, and the result would lie outside the temporary home.
    std::filesystem::path path(const std::string& relative) const { return home_.root() / relative; }

    // Tests pass names such as "Documents/a/y/z" without making the folders first, so they count
    // on the helper to create missing parents.
    void write(const std::string& relative, std::string_view text) { zqtest::writeFile(path(relative), text); }

    // A failed read comes back as the error's text in angle brackets. The comparison in the test
    // then fails and prints the reason, with no separate check for success.
    std::string read(const std::string& relative) {
        auto bytes = FileManager::readFile(path(relative));
        return bytes ? std::string(bytes.value().begin(), bytes.value().end())
                     : "<" + bytes.error().localizedDescription() + ">";
    }

    zqtest::TempAppHome home_;
};

// AppHome::current() is process-wide state; the first check shows that it points at this fixture's
// home and not at a real one.
TEST_F(FileManagerTest, AppHomeHasItsFolders) {
    auto current = base::AppHome::current();
    EXPECT_EQ(current->root(), home_.root());
    for (const auto& folder : {current->documents(), current->library(), current->caches(), current->tmp()})
        EXPECT_TRUE(FileManager::isDirectory(folder)) << folder;
    EXPECT_EQ(current->caches(), home_.root() / "Library" / "Caches");
    // Mode 0700 leaves the home open to its owner alone.
    EXPECT_EQ(permissionsOf(home_.root()), 0700u);
}

TEST_F(FileManagerTest, AtomicWriteReplacesContentsAndLeavesNoTemporaryFile) {
    // The first text is longer on purpose. Writing "second" over it in place without truncating
    // would leave "second longer contents", which the read would show.
    write("Documents/value", "first, longer contents");
    write("Documents/value", "second");
    EXPECT_EQ(read("Documents/value"), "second");
    // The whole listing is compared, since checking only that "value" exists would miss a leftover
    // file next to it.
    EXPECT_EQ(FileManager::contentsOfDirectory(path("Documents")).value(), std::vector<std::string>{"value"});
    // Private unless asked otherwise.
    EXPECT_EQ(permissionsOf(path("Documents/value")), 0600u);

    ASSERT_TRUE(FileManager::writeFileAtomically(path("Documents/shared"), Data{1, 2, 3}, 0644).ok());
    EXPECT_EQ(permissionsOf(path("Documents/shared")), 0644u);
    EXPECT_EQ(FileManager::readFile(path("Documents/shared")).value(), (Data{1, 2, 3}));

    // Empty contents are a valid write and still have to produce a file, of size 0.
    ASSERT_TRUE(FileManager::writeFileAtomically(path("Documents/empty"), "").ok());
    EXPECT_EQ(FileManager::fileSize(path("Documents/empty")).value(), 0u);
}

// The write does not create the missing parent on the caller's behalf: it reports kNotFound, and
// the last check shows that no folder was left behind.
TEST_F(FileManagerTest, AtomicWriteIntoAMissingFolderFailsCleanly) {
    auto status = FileManager::writeFileAtomically(path("Documents/missing/value"), "x");
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().is(Error::kDomain, Error::kNotFound));
    EXPECT_FALSE(FileManager::exists(path("Documents/missing")));
}

// A folder stands at the target path, and a plain file cannot be renamed over a folder. The write
// therefore fails at its last step, when the temporary file already exists and has to be removed.
TEST_F(FileManagerTest, AtomicWriteThatCannotRenameRemovesItsTemporaryFile) {
    write("Documents/taken/inside", "kept");
    auto status = FileManager::writeFileAtomically(path("Documents/taken"), "x");
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().is(Error::kDomain, Error::kIo));
    // The message has to contain the operation and the full target path; text around them is left
    // open.
    EXPECT_NE(status.error().localizedDescription().find("write " + path("Documents/taken").string()),
              std::string::npos);
    EXPECT_EQ(FileManager::contentsOfDirectory(path("Documents")).value(), std::vector<std::string>{"taken"});
    EXPECT_EQ(read("Documents/taken/inside"), "kept");
}

TEST_F(FileManagerTest, ReadHonoursTheSizeBound) {
    write("Documents/ten", "0123456789");
    // An empty bound sets no limit. An empty error means that the read must succeed with ten
    // bytes, so a row that expects success has to use the ten-byte file.
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::optional<uint64_t> bound;
        std::optional<Error::Code> error;
    };
    // The bound is inclusive: 10 admits the ten-byte file and 9 refuses it with an error instead
    // of cutting the data short. A bound of 0 is a real limit of zero bytes and differs from
    // having none.
    const Case kCases[] = {
        {"no bound", path("Documents/ten"), std::nullopt, std::nullopt},
        {"bound equals size", path("Documents/ten"), 10, std::nullopt},
        {"bound one short", path("Documents/ten"), 9, Error::kInvalidArgument},
        {"empty bound", path("Documents/ten"), 0, Error::kInvalidArgument},
        {"missing file", path("Documents/none"), std::nullopt, Error::kNotFound},
        {"a folder", path("Documents"), std::nullopt, Error::kIo},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bytes = FileManager::readFile(c.file, c.bound);
        if (!c.error) {
            // ASSERT leaves the test at once, so value() is not reached on a failed result; the
            // remaining rows are then not run.
            ASSERT_TRUE(bytes.ok()) << bytes.error();
            EXPECT_EQ(bytes.value().size(), 10u);
        } else {
            ASSERT_FALSE(bytes.ok());
            EXPECT_EQ(bytes.error().code(), *c.error) << bytes.error();
        }
    }
}

TEST_F(FileManagerTest, CreateDirectoryMakesParentsAndRefusesAFileInTheWay) {
    EXPECT_TRUE(FileManager::createDirectory(path("Library/a/b/c")).ok());
    EXPECT_TRUE(FileManager::isDirectory(path("Library/a/b/c")));
    // Asking for a folder that already exists succeeds, so callers need not check first.
    EXPECT_TRUE(FileManager::createDirectory(path("Library/a/b")).ok());

    // A plain file blocks the call in both positions, as a parent of the new folder and as the
    // folder itself.
    write("Library/file", "x");
    EXPECT_FALSE(FileManager::createDirectory(path("Library/file/sub")).ok());
    EXPECT_FALSE(FileManager::createDirectory(path("Library/file")).ok());
}

TEST_F(FileManagerTest, EnumeratesEveryEntryFolderFirstInNameOrder) {
    // Files are made out of name order, "b" before "a", so a listing in order of creation would
    // not pass.
    write("Documents/b", "");
    write("Documents/a/y/z", "");
    write("Documents/a/x", "");
    write("Documents/c/.hidden", "");
    // The link leads to a folder that has entries; following it would add "link/x", "link/y" and
    // "link/y/z" to the result.
    std::filesystem::create_directory_symlink(path("Documents/a"), path("Documents/link"));

    std::vector<std::string> listed;
    auto entries = FileManager::enumerate(path("Documents"));
    ASSERT_TRUE(entries.ok());
    for (const auto& entry : entries.value())
        listed.push_back(entry.lexically_relative(path("Documents")).string());
    // The link is listed but not followed.
    EXPECT_EQ(listed, (std::vector<std::string>{"a", "a/x", "a/y", "a/y/z", "b", "c", "c/.hidden", "link"}));
    // Unlike enumerate, this lists direct children only, as bare names.
    EXPECT_EQ(FileManager::contentsOfDirectory(path("Documents")).value(),
              (std::vector<std::string>{"a", "b", "c", "link"}));
    EXPECT_FALSE(FileManager::enumerate(path("Documents/none")).ok());
}

TEST_F(FileManagerTest, ModificationDateIsSetAndReadBack) {
    write("Documents/f", "x");
    // The dates are the Unix epoch, one with a fraction and one before the epoch. The last is the
    // delicate one: in POSIX form, where nanoseconds cannot be negative, -86400.5 becomes -86401
    // seconds plus 500000000 nanoseconds.
    const Date dates[] = {Date::fromUnixSeconds(0), Date::fromAbsoluteSeconds(757382400.25),
                          Date::fromUnixSeconds(-86400.5)};
    for (auto date : dates) {
        SCOPED_TRACE(date.absoluteSeconds());
        ASSERT_TRUE(FileManager::setModificationDate(path("Documents/f"), date).ok());
        // The microsecond of tolerance allows for rounding between seconds held in a double and
        // the time stored by the file system.
        EXPECT_NEAR(FileManager::modificationDate(path("Documents/f")).value().absoluteSeconds(),
                    date.absoluteSeconds(), 1e-6);
    }
    EXPECT_FALSE(FileManager::modificationDate(path("Documents/none")).ok());
    EXPECT_FALSE(FileManager::setModificationDate(path("Documents/none"), dates[0]).ok());
}

// File ages under a clock the test moves.
class FileAgeTest : public FileManagerTest {
protected:
    void SetUp() override { base::Clock::setCurrent(clock_); }
    // The clock is process-wide, so it must be taken out again or later tests would run on it.
    // gtest calls TearDown even when an ASSERT ended the test body early.
    void TearDown() override { base::Clock::setCurrent(nullptr); }

    // The fixture keeps its own pointer so that a test can advance the very clock that FileManager
    // reads.
    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>();
};

TEST_F(FileAgeTest, TouchUsesTheProcessClock) {
    write("Documents/old", "x");
    write("Documents/new", "x");
    // No real waiting is needed: the first touch gives the clock's start value and the second one
    // lies exactly 90 seconds later, because only advance() moves this clock.
    ASSERT_TRUE(FileManager::touch(path("Documents/old")).ok());
    clock_->advance(90);
    ASSERT_TRUE(FileManager::touch(path("Documents/new")).ok());

    auto oldDate = FileManager::modificationDate(path("Documents/old")).value();
    auto newDate = FileManager::modificationDate(path("Documents/new")).value();
    EXPECT_DOUBLE_EQ(oldDate.absoluteSeconds(), base::VirtualClock::kDefaultStart);
    EXPECT_DOUBLE_EQ(newDate.secondsSince(oldDate), 90);
}

TEST_F(FileManagerTest, RemovesFilesAndTrees) {
    write("Library/tree/a/b", "x");
    write("Library/tree/c", "x");
    write("Library/file", "x");
    EXPECT_TRUE(FileManager::remove(path("Library/tree")).ok());
    EXPECT_TRUE(FileManager::remove(path("Library/file")).ok());
    EXPECT_FALSE(FileManager::exists(path("Library/tree")));
    EXPECT_FALSE(FileManager::exists(path("Library/file")));
    // A sibling of the removed tree must survive, which shows that removal stayed within the path
    // it was given.
    EXPECT_TRUE(FileManager::isDirectory(path("Library/Caches")));

    // Removing something already gone is reported as kNotFound and does not pass for success.
    auto missing = FileManager::remove(path("Library/tree"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), Error::kNotFound);
}

TEST_F(FileManagerTest, CopiesAndMoves) {
    write("Documents/tree/a", "a");
    write("Documents/tree/sub/b", "b");
    ASSERT_TRUE(FileManager::copy(path("Documents/tree"), path("Library/copy")).ok());
    EXPECT_EQ(read("Library/copy/sub/b"), "b");
    // A second copy to the same place fails, whereas the move below replaces the file that is
    // already there.
    EXPECT_FALSE(FileManager::copy(path("Documents/tree"), path("Library/copy")).ok());

    write("Documents/target", "old");
    ASSERT_TRUE(FileManager::move(path("Documents/tree/a"), path("Documents/target")).ok());
    EXPECT_EQ(read("Documents/target"), "a");
    EXPECT_FALSE(FileManager::exists(path("Documents/tree/a")));
    EXPECT_FALSE(FileManager::move(path("Documents/none"), path("Documents/x")).ok());
}

TEST_F(FileManagerTest, MarksFilesAsExcludedFromBackup) {
    write("Documents/f", "x");
    ASSERT_TRUE(FileManager::setExcludedFromBackup(path("Documents/f"), true).ok());

    // The buffer is larger than the one byte expected, so a slightly longer value shows up in the
    // size instead of making getxattr fail with ERANGE.
    char value[8] = {};
    ssize_t size = ::getxattr(path("Documents/f").c_str(), FileManager::kBackupExclusionAttribute, value, sizeof value);
    // Some file systems keep no user attributes. To get here the setter must still have reported
    // success, so callers do not see this as an error.
    if (size < 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    ASSERT_EQ(size, 1);
    EXPECT_EQ(value[0], 1);

    // Clearing the mark removes the attribute and does not store a zero, so getxattr has to fail
    // afterwards. Clearing it once more is no error.
    ASSERT_TRUE(FileManager::setExcludedFromBackup(path("Documents/f"), false).ok());
    EXPECT_LT(::getxattr(path("Documents/f").c_str(), FileManager::kBackupExclusionAttribute, value, sizeof value), 0);
    EXPECT_TRUE(FileManager::setExcludedFromBackup(path("Documents/f"), false).ok());

    auto missing = FileManager::setExcludedFromBackup(path("Documents/none"), true);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), Error::kNotFound);
}

// The figures depend on the machine, so only relations that hold on any disk are checked.
TEST_F(FileManagerTest, ReportsDiskSpace) {
    auto space = FileManager::diskSpace(home_.root());
    ASSERT_TRUE(space.ok());
    EXPECT_GT(space.value().total, 0u);
    EXPECT_LE(space.value().available, space.value().total);
    EXPECT_FALSE(FileManager::diskSpace(path("none")).ok());
}

TEST(FileManagerPaths, FollowThePlatformRules) {
    struct Case {
        const char* path;
        const char* last;
        const char* parent;
        const char* extension;
    };
    // A trailing slash is ignored, and the root is both its own last component and its own parent.
    // Only the text after the last dot counts as extension, so "archive.tar.gz" gives "gz". A
    // leading dot starts none: ".hidden" has no extension, while ".scratch.tiff" has "tiff".
    const Case kCases[] = {
        {"/tmp/scratch.tiff", "scratch.tiff", "/tmp", "tiff"},
        {"/tmp/lock/", "lock", "/tmp", ""},
        {"/tmp", "tmp", "/", ""},
        {"/", "/", "/", ""},
        {"scratch.tiff", "scratch.tiff", "", "tiff"},
        {"", "", "", ""},
        {"a//b", "b", "a", ""},
        {".scratch.tiff", ".scratch.tiff", "", "tiff"},
        {"/tmp/.hidden", ".hidden", "/tmp", ""},
        {"/tmp/archive.tar.gz", "archive.tar.gz", "/tmp", "gz"},
        {"/tmp/dots..tiff", "dots..tiff", "/tmp", "tiff"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileManager::lastPathComponent(c.path), c.last);
        EXPECT_EQ(FileManager::deletingLastPathComponent(c.path), c.parent);
        EXPECT_EQ(FileManager::pathExtension(c.path), c.extension);
    }

    struct JoinCase {
        const char* base;
        const char* component;
        const char* joined;
    };
    // Exactly one slash ends up between the parts, and slashes around the component are dropped:
    // "/tmp" with "/a/" gives "/tmp/a", where operator/ of std::filesystem would give "/a/". An
    // empty part adds no slash.
    const JoinCase kJoins[] = {
        {"/tmp", "scratch", "/tmp/scratch"}, {"/tmp/", "scratch", "/tmp/scratch"},
        {"/", "scratch", "/scratch"},        {"", "scratch", "scratch"},
        {"/tmp", "/a/", "/tmp/a"},           {"/tmp", "", "/tmp"},
    };
    for (const auto& c : kJoins) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.component);
        EXPECT_EQ(FileManager::join(c.base, c.component), c.joined);
    }
}

} // namespace
