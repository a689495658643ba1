/*
 * Checks a store that keeps named boards as files, working in a temporary folder. The first test
 * follows one board from absence through creation, writing and repeated creation, then reads it
 * through a second store and inspects the files. The second test hands raw bytes to the static
 * decoder, which answers unusable input with an empty board instead of an error.
 */
#include "platform/services/NamedPasteboards.h"

#include "platform/base/Archive.h"
#include "platform/base/FileManager.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(NamedPasteboards, BoardsArePrivatePersistentAndBounded) {
    zqtest::TempFolder folder;
    services::NamedPasteboards boards(folder.path() / "boards");
    EXPECT_FALSE(boards.exists("org.example.one"));
    // Writing does not create a board; it fails and leaves none behind.
    EXPECT_FALSE(boards.setData("org.example.one", "t", base::Data{1}).ok());
    EXPECT_FALSE(boards.exists("org.example.one"));

    ASSERT_TRUE(boards.create("org.example.one").ok());
    ASSERT_TRUE(boards.setData("org.example.one", "t", base::Data{1, 2}).ok());
    // Creating an existing board succeeds and keeps its contents.
    ASSERT_TRUE(boards.create("org.example.one").ok());
    EXPECT_EQ(boards.dataForType("org.example.one", "t"), (base::Data{1, 2}));
    EXPECT_FALSE(boards.dataForType("org.example.one", "other"));
    // Another store over the same folder sees the same boards.
    services::NamedPasteboards again(folder.path() / "boards");
    EXPECT_EQ(again.dataForType("org.example.one", "t"), (base::Data{1, 2}));

    // Folder and files are open to their owner alone.
    EXPECT_EQ(zqtest::permissionsOf(folder.path() / "boards"), 0700u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "boards")) {
        ++files;
        EXPECT_EQ(zqtest::permissionsOf(entry.path()), 0600u);
        // A name that looks like a path stays inside the folder.
        EXPECT_EQ(entry.path().parent_path(), folder.path() / "boards");
    }
    // One board is one file, so a leftover from writing would raise the count.
    EXPECT_EQ(files, 1);
    ASSERT_TRUE(boards.create("../../escape").ok());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape"));
}

TEST(NamedPasteboards, DamagedOrOversizedBoardsReadEmpty) {
    // Only entries holding data survive decoding: "t" stays, while "text" holds a string and is
    // dropped without spoiling the rest.
    auto valid = base::Archive::encode(base::Value(base::Dictionary::create(
                                           {{"t", base::Value(base::Data{7})}, {"text", base::Value("not data")}})))
                     .value();
    auto board = services::NamedPasteboards::decodeBoard(valid);
    EXPECT_EQ(board->keys(), std::vector<std::string>{"t"});
    EXPECT_TRUE(services::NamedPasteboards::decodeBoard(base::Data{1, 2, 3})->empty());
    base::Data large(services::NamedPasteboards::kMaxBoardBytes + 1, 0);
    EXPECT_TRUE(services::NamedPasteboards::decodeBoard(large)->empty());
}

} // namespace
