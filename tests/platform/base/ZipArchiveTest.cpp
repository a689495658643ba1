/*
 * Zips and unzips real files in a temporary folder and checks both the returned result and what is
 * left on disk. Round trips use the class's own zipping calls, while archives with odd names, link
 * modes or chosen sizes are built entry by entry with minizip. The unpack target lies inside the
 * temporary folder, so listing that folder also reveals files that land outside the target. The
 * last test touches no files and checks the entry-name rules by themselves.
 */
#include "platform/base/ZipArchive.h"

#include "platform/base/Random.h"
#include "support/TestFiles.h"

#include <minizip/zip.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using base::Data;
using base::ZipArchive;
using zqtest::writeFile;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RawEntry {
    std::string name;
    std::string content;
    // Holds the file type bits as well as the permissions. With S_IFLNK instead of S_IFREG the
    // entry is a symbolic link and its content is the link's target.
    uint32_t unixMode = S_IFREG | 0644;
};

// Writes entries exactly as named, the way a hostile archive would be made.
void writeRawArchive(const fs::path& path, const std::vector<RawEntry>& entries) {
    // Creating starts a fresh archive at the path. A failed ASSERT returns from this helper only:
    // the calling test is marked failed but carries on.
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr);
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes: 0100644 is
        // 0x81A4, stored as 0x81A40000.
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        // The "made by" value 3 << 8 | 20 names Unix as the host system, which tells a reader that
        // the upper attribute bits are a Unix mode. Without it the link case could pass for a
        // plain file. Negative window bits give the raw deflate stream that zip expects.
        ASSERT_EQ(zipOpenNewFileInZip4_64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          Z_DEFLATED, 6, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8 | 20,
                                          0, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(archive, entry.content.data(), static_cast<unsigned>(entry.content.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(archive), ZIP_OK);
    }
    // Closing writes the central directory, without which a reader finds no entries.
    ASSERT_EQ(zipClose(archive, nullptr), ZIP_OK);
}

// Everything below `root`, as relative paths, links not followed.
std::vector<std::string> listTree(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(root))
        names.push_back(item.path().lexically_relative(root).generic_string());
    // Directory iteration has no specified order, so the names are sorted to compare with fixed
    // lists. A folder sorts ahead of its contents, as "sub" before "sub/b.bin".
    std::sort(names.begin(), names.end());
    return names;
}

class ZipArchiveTest : public testing::Test {
protected:
    // Must stay declared first: members are initialised in declaration order, root_ reads folder_
    // and target_ reads root_.
    zqtest::TempFolder folder_{"zip-test"};
    const fs::path root_ = folder_.path();
    // The target sits one level down, so an escape would land in root_.
    const fs::path target_ = root_ / "box" / "out";
};

TEST_F(ZipArchiveTest, FolderRoundTrips) {
    // Random bytes barely compress and include values that text lacks, so this checks binary
    // content and a file of 102,400 bytes.
    const Data binary = base::randomBytes(100 * 1024);
    const fs::path source = root_ / "source";
    writeFile(source / "a.txt", "alpha");
    writeFile(source / "sub" / "b.bin", binary);
    writeFile(source / "sub" / "deeper" / "c.txt", "");
    fs::create_directories(source / "empty");
    fs::create_symlink("/etc/passwd", source / "link");

    ASSERT_TRUE(ZipArchive::zipFolder(source, root_ / "tree.zip").ok());
    // Neither target_ nor its parent "box" exists yet, so unpacking has to create both.
    auto unpacked = ZipArchive::unzipToFolder(root_ / "tree.zip", target_);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error();

    // "empty" shows that a folder without files survives the trip. The missing "link" shows that
    // symbolic links are left out without making zipFolder fail.
    EXPECT_EQ(listTree(target_),
              (std::vector<std::string>{"a.txt", "empty", "sub", "sub/b.bin", "sub/deeper", "sub/deeper/c.txt"}));
    EXPECT_EQ(readFile(target_ / "a.txt"), "alpha");
    EXPECT_EQ(readFile(target_ / "sub" / "b.bin"), std::string(binary.begin(), binary.end()));
}

TEST_F(ZipArchiveTest, ZipFilesUsesTheGivenNames) {
    writeFile(root_ / "x.txt", "x");
    ASSERT_TRUE(ZipArchive::zipFiles({{root_ / "x.txt", "inner/y.txt"}}, root_ / "files.zip").ok());
    ASSERT_TRUE(ZipArchive::unzipToFolder(root_ / "files.zip", target_).ok());
    EXPECT_EQ(readFile(target_ / "inner" / "y.txt"), "x");

    // Both a refused entry name and an unreadable source must fail without leaving an archive at
    // the destination.
    EXPECT_FALSE(ZipArchive::zipFiles({{root_ / "x.txt", "../y.txt"}}, root_ / "bad.zip").ok());
    EXPECT_FALSE(fs::exists(root_ / "bad.zip"));
    EXPECT_FALSE(ZipArchive::zipFiles({{root_ / "missing.txt", "m.txt"}}, root_ / "missing.zip").ok());
    EXPECT_FALSE(fs::exists(root_ / "missing.zip"));
}

TEST_F(ZipArchiveTest, ReplacesSameNamedFilesUnlessToldToKeepThem) {
    writeRawArchive(root_ / "a.zip", {{"a.txt", "new"}, {"b.txt", "fresh"}});
    writeFile(target_ / "a.txt", "old");
    writeFile(target_ / "other.txt", "untouched");

    // Keeping an existing file is not an error: the call succeeds, skips a.txt and still unpacks
    // b.txt.
    ASSERT_TRUE(ZipArchive::unzipToFolder(root_ / "a.zip", target_, /*overwrite=*/false).ok());
    EXPECT_EQ(readFile(target_ / "a.txt"), "old");
    EXPECT_EQ(readFile(target_ / "b.txt"), "fresh");

    // Overwriting is the default. It works per file, so other.txt, which the archive does not
    // name, stays.
    ASSERT_TRUE(ZipArchive::unzipToFolder(root_ / "a.zip", target_).ok());
    EXPECT_EQ(readFile(target_ / "a.txt"), "new");
    EXPECT_EQ(readFile(target_ / "other.txt"), "untouched");
}

TEST_F(ZipArchiveTest, RefusesTheWholeArchiveForAnEscapingOrLinkEntry) {
    struct Case {
        const char* name;
        RawEntry hostile;
    };
    const Case kCases[] = {
        {"parent", {"../evil.txt", "evil"}},
        {"absolute", {"/abs.txt", "evil"}},
        {"parent after a folder", {"sub/../../evil.txt", "evil"}},
        {"backslash parent", {"..\\evil.txt", "evil"}},
        {"drive letter", {"C:/evil.txt", "evil"}},
        {"symbolic link", {"link", "../../evil.txt", S_IFLNK | 0777}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const fs::path zip = root_ / "hostile.zip";
        // The harmless entry comes first on purpose: an unpacker that checked each entry just
        // before writing it would already have left good.txt behind. Every entry has to be checked
        // before the first write.
        writeRawArchive(zip, {{"good.txt", "good"}, c.hostile});
        auto result = ZipArchive::unzipToFolder(zip, target_);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), base::Error::kCorrupt);
        // Nothing at all was written, inside or outside.
        EXPECT_FALSE(fs::exists(target_));
        EXPECT_EQ(listTree(root_), (std::vector<std::string>{"hostile.zip"}));
        fs::remove(zip);
    }
}

TEST_F(ZipArchiveTest, DoesNotFollowLinksAlreadyInTheFolder) {
    const fs::path outside = root_ / "outside";
    fs::create_directories(outside);
    writeFile(outside / "kept.txt", "kept");
    fs::create_directories(target_);
    fs::create_directory_symlink(outside, target_ / "dir");
    fs::create_symlink(outside / "kept.txt", target_ / "file");

    // A file entry replaces the link itself.
    writeRawArchive(root_ / "file.zip", {{"file", "replaced"}});
    // Opening "file" for writing in place would follow the link and change kept.txt, so the link
    // has to be replaced, not written through.
    ASSERT_TRUE(ZipArchive::unzipToFolder(root_ / "file.zip", target_).ok());
    EXPECT_FALSE(fs::is_symlink(target_ / "file"));
    EXPECT_EQ(readFile(target_ / "file"), "replaced");
    EXPECT_EQ(readFile(outside / "kept.txt"), "kept");

    // A path through the linked folder is refused.
    writeRawArchive(root_ / "dir.zip", {{"dir/planted.txt", "evil"}});
    // The name "dir/planted.txt" is acceptable by itself. Only a look at the folder on disk shows
    // that "dir" leads elsewhere.
    EXPECT_FALSE(ZipArchive::unzipToFolder(root_ / "dir.zip", target_).ok());
    EXPECT_FALSE(fs::exists(outside / "planted.txt"));
}

TEST_F(ZipArchiveTest, RefusesArchivesOverTheSizeBound) {
    writeRawArchive(root_ / "big.zip", {{"a.bin", std::string(1000, 'a')}, {"b.bin", std::string(1000, 'b')}});
    // The bound covers the unpacked total: each file's 1000 bytes fit in 1500, but 2000 together
    // do not, although the deflated archive is far smaller. A total equal to the bound is
    // accepted, as the call with 2000 shows.
    EXPECT_FALSE(ZipArchive::unzipToFolder(root_ / "big.zip", target_, true, 1500).ok());
    EXPECT_FALSE(fs::exists(target_));
    EXPECT_TRUE(ZipArchive::unzipToFolder(root_ / "big.zip", target_, true, 2000).ok());
}

TEST_F(ZipArchiveTest, RefusesWhatIsNotAnArchive) {
    writeFile(root_ / "plain.zip", "not a zip archive");
    EXPECT_FALSE(ZipArchive::unzipToFolder(root_ / "plain.zip", target_).ok());
    EXPECT_FALSE(ZipArchive::unzipToFolder(root_ / "absent.zip", target_).ok());
    EXPECT_FALSE(fs::exists(target_));
}

TEST(ZipArchive, SafeEntryPath) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
    };
    // Backslashes count as separators, and "." and empty parts are dropped, so "./sub//b.txt"
    // becomes "sub/b.txt". A ".." part is refused even where the path would stay inside, as in
    // "sub/../b.txt", but dots within a longer name are fine. A name with nothing left is refused
    // too.
    const Case kCases[] = {
        {"a.txt", "a.txt"},
        {"sub/b.txt", "sub/b.txt"},
        {"sub\\b.txt", "sub/b.txt"},
        {"./sub//b.txt", "sub/b.txt"},
        {"folder/", "folder"},
        {"a..b/c..", "a..b/c.."},
        {"", std::nullopt},
        {"./", std::nullopt},
        {"/abs.txt", std::nullopt},
        {"\\abs.txt", std::nullopt},
        {"..", std::nullopt},
        {"../evil.txt", std::nullopt},
        {"sub/../b.txt", std::nullopt},
        {"sub\\..\\..\\b.txt", std::nullopt},
        {"c:evil.txt", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto path = ZipArchive::safeEntryPath(c.name);
        // Has to be an ASSERT: past it, a value in path guarantees one in c.path, which is
        // dereferenced below.
        ASSERT_EQ(path.has_value(), c.path.has_value());
        if (path) {
            EXPECT_EQ(path->generic_string(), *c.path);
        }
    }
}

} // namespace
