/*
 * Checks what the manager reads back from disk: the record file of downloaded packs, and the
 * map.txt from which a pack's emoticon list is built. The tests write these files under a
 * temporary home and query the static calls. Pack name and size come from the record, titles and
 * picture paths from the map, so a test that needs both writes both. Bad input shows up as an
 * empty list or a missing path.
 */
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"

#include "platform/base/FileManager.h"

#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class EmoticonListTest : public ::testing::Test {
protected:
    // Writes the map alone, without pictures or a record, so lists and paths are shown not to
    // depend on picture files. The pack path is dereferenced unchecked: pass only ids for which
    // the manager gives one.
    std::filesystem::path install(const std::string& packId, std::string_view map) {
        auto folder = *ZQCEmoticonManager::emoticonPackPathWithPackId(packId);
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(base::FileManager::writeFileAtomically(folder / "map.txt", map).ok());
        return folder;
    }

    zqtest::TempAppHome home_;
};

TEST_F(EmoticonListTest, RecordFileKeepsThePacksInOrder) {
    EXPECT_TRUE(ZQCEmoticonManager::downloadedEmoticon().empty());
    // The ids are out of numeric order, so sorting on write or read would fail the test. The
    // second pack has no name, which must come back as absent and not as an empty string.
    const std::vector<ZQCEmoticonPackInfo> packs = {{"7", 0, 120, 120, "兔子"}, {"3", 0, 60, 80, std::nullopt}};
    ASSERT_TRUE(ZQCEmoticonManager::writeDownloadedEmoticon(packs));
    const auto read = ZQCEmoticonManager::downloadedEmoticon();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].packId, "7");
    EXPECT_EQ(read[0].packName, "兔子");
    EXPECT_EQ(read[1].packId, "3");
    EXPECT_EQ(read[1].width, 60);
    EXPECT_EQ(read[1].height, 80);
    EXPECT_FALSE(read[1].packName);

    // A damaged record file records no packs.
    const auto file = home_.root() / "Library" / "ZQCEmoticonRoot" / "ZQCEmoticonPackResource.plist";
    // Replaces the file written above. The path is spelled out by hand, so the test also pins the
    // location: were the records kept elsewhere, the two packs would still be read.
    ASSERT_TRUE(base::FileManager::writeFileAtomically(file, std::string_view("not an archive")).ok());
    EXPECT_TRUE(ZQCEmoticonManager::downloadedEmoticon().empty());
}

TEST_F(EmoticonListTest, MapLinesOfTitleAndNameInFileOrder) {
    ASSERT_TRUE(ZQCEmoticonManager::writeDownloadedEmoticon({{"7", 0, 120, 120, "兔子"}}));
    // Seven lines give four entries. Dropped are the line without an equals sign, the one with two
    // (a=b=c) and the blank one; kept are hop, nap, again and the line whose title is empty.
    const auto folder = install("7", "#(兔_跳)=hop\nno equals\na=b=c\n\n#(兔_睡)=nap\r\n#(兔_跳)=again\n=empty title");
    const auto list = ZQCEmoticonManager::emoticonListWithPackId(std::string("7"));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->emotionTitle, "#(兔_跳)");
    EXPECT_EQ(list[0]->staticPath, (folder / "s_hop.png").string());
    EXPECT_EQ(list[0]->dynamicPath, (folder / "d_hop.gif").string());
    EXPECT_EQ(list[0]->emotionPackName, "兔子");
    EXPECT_EQ(list[0]->width, 120);
    EXPECT_EQ(list[0]->funEmojiType, 0);
    // Lines are split at the newline only, so the carriage return stays part of the name.
    EXPECT_EQ(list[1]->staticPath, (folder / "s_nap\r.png").string()) << "nothing is trimmed";
    EXPECT_EQ(list[2]->emotionTitle, "#(兔_跳)") << "a repeated title stays in the list";
    EXPECT_EQ(list[3]->emotionTitle, "");
}

TEST_F(EmoticonListTest, MissingPacksAndUnsafeNamesListNothing) {
    EXPECT_TRUE(ZQCEmoticonManager::emoticonListWithPackId(std::string("404")).empty());
    EXPECT_TRUE(ZQCEmoticonManager::emoticonListWithPackId(std::nullopt).empty());
    EXPECT_TRUE(ZQCEmoticonManager::emoticonListWithPackId(std::string("../7")).empty());
    // The line has the right form; its bytes FF and FE, which cannot occur in UTF-8, are what
    // rejects the map.
    install("8", "bad\xff\xfe=name\n");
    EXPECT_TRUE(ZQCEmoticonManager::emoticonListWithPackId(std::string("8")).empty()) << "not UTF-8";

    // A name that would leave the pack's folder gives no picture paths.
    install("9", "up=../../secret\nok=fine\n");
    const auto list = ZQCEmoticonManager::emoticonListWithPackId(std::string("9"));
    // The entry with the climbing name keeps its place in the list and loses only its paths; its
    // neighbour is unaffected.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0]->staticPath);
    EXPECT_FALSE(list[0]->dynamicPath);
    EXPECT_TRUE(list[1]->staticPath);
    // No panel picture was installed, so these paths are composed without looking for the file.
    EXPECT_EQ(ZQCEmoticonManager::panelPathWithEmoticonPackId(std::string("9"))->filename(), "panel.png");
    EXPECT_EQ(ZQCEmoticonManager::panelMomoPathWithEmoticonPackId(std::string("9"))->filename(), "panel_momo.png");
    EXPECT_FALSE(ZQCEmoticonManager::panelPathWithEmoticonPackId(std::nullopt));
}

} // namespace
