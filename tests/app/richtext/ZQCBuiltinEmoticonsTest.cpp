/*
 * Checks the built-in emoticon list and the lookups that must agree with it: name to key, key to
 * picture kind, the shipped JSON tables and the rendered pictures. A last test covers how a table
 * file's values are read. The bundle folder and the lookup instances are shared by the whole
 * process, so a test that changes the folder resets the instances after the change and restores
 * the state at its end.
 */
#include "app/richtext/ZQCBuiltinEmoticons.h"
#include "app/richtext/ZQCEmojiTable.h"
#include "app/support/AppTestHome.h"
#include "app/utils/ZQCMainBundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "app/richtext/ZQCEmojiInfo.h"
#include "app/richtext/ZQCZQCEmojiChange.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageLibrary.h"

#include <gtest/gtest.h>
#include <filesystem>

#include <set>

namespace {

// The tables follow one another in a single list: 50 + 70 + 63 + 46 + 12 = 241. In the rows below
// a key's number is its index minus the table's first index plus one, as in 119 − 50 + 1 = 70 for
// "ali_070".
TEST(ZQCBuiltinEmoticons, FiveTablesInKeyboardOrder) {
    const auto& all = ZQCBuiltinEmoticons::all();
    ASSERT_EQ(all.size(), 241u);
    struct Case {
        size_t index;
        const char* key;
        const char* name;
    };
    // The first and last entry of each table.
    const Case kCases[] = {
        {0, "image_editoricon1", "呵呵"},
        {49, "image_editoricon50", "OK"},
        {50, "ali_001", "赖皮"},
        {119, "ali_070", "杯具了"},
        {120, "B_0001", "HI"},
        {182, "B_0063", "吐痰"},
        {183, "yz_001", "焦糖舞"},
        {228, "yz_046", "光棍"},
        {229, "10th_001", "蹦蹦跳跳"},
        {239, "10th_011", "Zequa十周年"},
        {240, "10th_012", "十周年"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(all[c.index].key, c.key);
        EXPECT_EQ(all[c.index].name, c.name);
    }
    // Sets drop duplicates, so both reach 241 only if no key and no name occurs twice. A repeated
    // name would make the lookup from name to key ambiguous.
    std::set<std::string> keys, names;
    for (const auto& entry : all) {
        keys.insert(entry.key);
        names.insert(entry.name);
    }
    EXPECT_EQ(keys.size(), 241u);
    EXPECT_EQ(names.size(), 241u);
    // The name is wrapped in "#(" and ")" unchanged, here including its full-width exclamation
    // mark.
    EXPECT_EQ(ZQCBuiltinEmoticons::markupForName("顶！"), "#(顶！)");
}

// Posts, tails and the keyboard read the one list: a built-in name is an
// emoticon of the rich text without any table file.
TEST(ZQCBuiltinEmoticons, RichTextTablesKnowEveryBuiltInEmoticon) {
    zqtest::AppTestHome home;
    // An existing but empty folder holds no table file, so the answers below can come only from
    // the built-in list.
    const auto empty = home.home().tmp() / "no-tables";
    std::filesystem::create_directories(empty);
    ZQCMainBundle::setFolder(empty);
    // Reset after the folder is set, so that the instances made on next use start from the empty
    // folder.
    ZQCEmojiInfo::resetForTesting();
    ZQCZQCEmojiChange::resetForTesting();
    for (const auto& entry : ZQCBuiltinEmoticons::all()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ZQCZQCEmojiChange::sharedInstance()->emojiResourceNameForFace(entry.name), entry.key);
        // With no kind table to consult, a built-in key counts as "png".
        EXPECT_EQ(ZQCEmojiInfo::sharedInstance()->getEmojiType(entry.key), "png");
    }
    EXPECT_FALSE(ZQCZQCEmojiChange::sharedInstance()->emojiResourceNameForFace("不是表情"));
    // Puts the real bundle back and drops the instances made with the empty folder, which later
    // tests would otherwise go on using.
    ZQCMainBundle::resetForTesting();
    ZQCEmojiInfo::resetForTesting();
    ZQCZQCEmojiChange::resetForTesting();
}

// The program's bundle ships both tables: every emoticon the keyboard inserts
// is named there, and each one the kind table animates ships its GIF.
TEST(ZQCBuiltinEmoticons, TheShippedTablesNameEveryKeyboardEmoticonAndItsAnimation) {
    ZQCMainBundle::resetForTesting();
    ZQCEmojiInfo::resetForTesting();
    ZQCZQCEmojiChange::resetForTesting();
    // Uses EXPECT because ASSERT needs a function returning void. A missing file therefore goes on
    // as an error result and ends as an empty value, which the ASSERT on both dictionaries stops
    // before they are dereferenced.
    const auto read = [](const char* name) {
        auto path = ZQCMainBundle::pathForResource(name, "json");
        EXPECT_TRUE(path) << name << ".json does not ship";
        auto bytes = path ? base::FileManager::readFile(*path) : base::Result<base::Data>(base::Error::cancelled());
        return bytes.ok() ? base::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes.value().data()),
                                                               bytes.value().size()))
                          : base::Value();
    };
    const base::Value faces = read("ZQCFaceList");
    const base::Value kinds = read("emojiType");
    ASSERT_TRUE(faces.dictionary() && kinds.dictionary());
    size_t animated = 0;
    for (const auto& entry : ZQCBuiltinEmoticons::all()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(faces.dictionary()->get(entry.name).stringOr(), entry.key);
        const std::string kind = kinds.dictionary()->get(entry.key).stringOr();
        EXPECT_TRUE(kind == "png" || kind == "gif") << kind;
        // Compares the lookup with the file's own entry, so an animated emoticon answered with the
        // "png" fallback would fail here.
        EXPECT_EQ(ZQCEmojiInfo::sharedInstance()->getEmojiType(entry.key), kind);
        if (kind != "gif")
            continue;
        ++animated;
        auto gif = ZQCMainBundle::pathForResource(entry.key, "gif");
        ASSERT_TRUE(gif);
        auto bytes = base::FileManager::readFile(*gif);
        ASSERT_TRUE(bytes.ok());
        auto picture = ui::ImageDecoder::decode(bytes.value());
        ASSERT_TRUE(picture);
        // A GIF with a single frame would decode as well, so decoding alone does not prove that
        // there is an animation.
        EXPECT_TRUE(picture->isAnimated());
    }
    // Without any "gif" entry the checks on animations would be skipped and the test would pass
    // without having tested them.
    EXPECT_GT(animated, 0u);
    ZQCEmojiInfo::resetForTesting();
    ZQCZQCEmojiChange::resetForTesting();
}

// Each built-in emoticon has a picture of its own in the rendered set.
TEST(ZQCBuiltinEmoticons, EveryEmoticonHasItsOwnPicture) {
    std::set<std::vector<uint32_t>> seen;
    for (const auto& entry : ZQCBuiltinEmoticons::all()) {
        SCOPED_TRACE(entry.key);
        auto picture = ui::ImageLibrary::shared().imageNamedNoCache(entry.key);
        ASSERT_TRUE(picture);
        const ui::Bitmap& bitmap = picture->bitmap();
        // Rows are copied one by one at the bitmap's width, giving a plain list of pixel values
        // that the set can compare.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < bitmap.height(); ++y)
            pixels.insert(pixels.end(), bitmap.row(y), bitmap.row(y) + bitmap.width());
        // insert reports false in second when an equal pixel list is already there, which means
        // two keys share one drawing.
        EXPECT_TRUE(seen.insert(std::move(pixels)).second) << "drawn like another emoticon";
    }
}

} // namespace

TEST(ZQCEmojiTable, BundleValuesReadAsKeyPathTexts) {
    zqtest::AppTestHome home;
    const auto folder = home.home().tmp() / "bundle";
    std::filesystem::create_directories(folder);
    // One entry for each way of reading: a text, a number, and a name containing "/". The table is
    // then opened by the file's name without its extension, after the folder has been set.
    ASSERT_TRUE(base::FileManager::writeFileAtomically(folder / "TestFaceList.json",
                                                       std::string(R"({"兔":"face_rabbit","七":7,"a/b":"slashed"})"))
                    .ok());
    ZQCMainBundle::setFolder(folder);
    ZQCEmojiTable table("TestFaceList");
    EXPECT_EQ(table.find("兔"), "face_rabbit");
    EXPECT_EQ(table.find("七"), "7") << "a number answers as its decimal text";
    EXPECT_FALSE(table.find("a/b")) << "a name with \"/\" is a key path, which the flat table never holds";
    EXPECT_FALSE(table.find("无"));
    ZQCMainBundle::resetForTesting();
}
