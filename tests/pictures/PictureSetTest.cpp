// The client's own picture set (resources/pictures, one SVG per name) against
// the names the sources ask for, and the pictures the build renders from it.
#include "pictures/PictureNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both folders come from macros set when the test is compiled: the source tree, and the folder
// with the rendered PNGs.
const fs::path kSourceRoot = ZQ_SOURCE_DIR;
const fs::path kRendered = ZQ_PICTURE_FOLDER;

// Binary mode keeps the bytes as they are, which pngSize() needs for its offsets. A file that
// cannot be opened gives an empty text, which pngSize() reports as nothing.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A width or height left at 0 means no size was found in the SVG; the rendering test reports that.
struct SetPicture {
    std::string name;
    double width = 0;
    double height = 0;
};

std::vector<SetPicture> pictureSet() {
    // Built once, as compiling a regex is slow. It wants width before height in the <svg> tag, and
    // plain numbers: width="24" matches and width="24px" does not.
    static const std::regex size(R"re(<svg\b[^>]*\bwidth="([0-9.]+)"[^>]*\bheight="([0-9.]+)")re");
    std::vector<SetPicture> set;
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "resources/pictures")) {
        if (entry.path().extension() != ".svg")
            continue;
        SetPicture picture{entry.path().stem().string()};
        std::smatch found;
        auto text = readText(entry.path());
        if (std::regex_search(text, found, size)) {
            picture.width = std::stod(found[1]);
            picture.height = std::stod(found[2]);
        }
        set.push_back(picture);
    }
    // A directory is walked in no defined order; sorting makes the order of reported failures
    // repeatable.
    std::sort(set.begin(), set.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return set;
}

std::vector<std::string> namesOf(const std::vector<SetPicture>& set) {
    std::vector<std::string> names;
    for (const auto& picture : set)
        names.push_back(picture.name);
    return names;
}

// Width and height from a PNG's header; nothing for anything else.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const fs::path& path) {
    auto bytes = readText(path);
    // A PNG opens with an 8-byte signature, then the IHDR chunk: its length at 8, its type at 12,
    // the width at 16 and the height at 20. That takes 24 bytes.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    // PNG numbers have their highest byte first: 0, 0, 1, 44 gives 1 * 256 + 44 = 300. The cast to
    // an unsigned byte keeps values from 128 up from being sign-extended over the higher bits.
    auto word = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
        return value;
    };
    return std::pair{word(16), word(20)};
}

TEST(PictureNames, FindsTheFormsTheSourcesUse) {
    struct Case {
        const char* name;
        const char* source;
        std::vector<std::string> found;
        bool lookupsOnly = false;
    };
    // Names are expected in the order they stand in the source. The wire key case sets
    // lookupsOnly; without it "icon_url" would be found, since icon is one of the listed first
    // words.
    const std::vector<Case> cases = {
        {"a look-up's text", R"(view->setImage(ZQCSkinImage::imageForKey("pic_word"));)", {"pic_word"}},
        {"both names of a choice, not the compared text",
         R"(imageForKey(item.type == "manager" ? "forum_manager" : "forum_manager_associate"))",
         {"forum_manager", "forum_manager_associate"}},
        {"a type suffix dropped", R"(library.imageOrPlaceholder("thumb.png", size))", {"thumb"}},
        {"a name in a table",
         R"(constexpr Row kRows[] = {{"精品区", "icon_frs_jing"}, {"历史", "icon_frs_time"}};)",
         {"icon_frs_jing", "icon_frs_time"}},
        {"a statistics key is no picture", R"(logStat("frs_refresh_click", 2); params->set("forum_id", id);)", {}},
        {"a wire key looks like a name", R"({"iconUrl", "icon_url"},)", {}, true},
        {"a comment is no use", "// icon_old was here\n/* \"btn_gone\" */ imageForKey(\"icon_new\")", {"icon_new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (const auto& use : pictures::pictureNamesIn(c.source, c.lookupsOnly))
            names.push_back(use.name);
        EXPECT_EQ(names, c.found);
    }
}

TEST(PictureNames, NamesTheCodeCompletesArePrefixes) {
    auto uses = pictures::pictureNamesIn(R"(
        return (type == 1 ? "icon_grade_lv" : "icon_small_grade_lv") + std::to_string(level);
        imageForKey(base::format("icon_tips_grade%@", level));
        imageForKey("icon_single");)");
    // Fatal on a wrong count, because the checks below index into the list.
    ASSERT_EQ(uses.size(), 4u);
    EXPECT_TRUE(uses[0].prefix) << "both choices of a bracket the code extends";
    EXPECT_TRUE(uses[1].prefix);
    EXPECT_EQ(uses[2].name, "icon_tips_grade");
    EXPECT_TRUE(uses[2].prefix);
    EXPECT_EQ(uses[3].line, 4);

    // The last name is exactly the prefix of uses[1], which does not satisfy it;
    // "icon_tips_grade1" does satisfy uses[2], being one character longer.
    const std::vector<std::string> set = {"icon_tips_grade1", "icon_single", "icon_small_grade_lv"};
    EXPECT_TRUE(pictures::setHolds(set, uses[2]));
    EXPECT_FALSE(pictures::setHolds(set, uses[1])) << "a prefix needs a longer name";
    EXPECT_TRUE(pictures::setHolds(set, uses[3]));
}

// Every picture name used in src/ has its SVG in the set.
TEST(PictureSet, HoldsEveryNameTheSourcesAskFor) {
    const auto set = namesOf(pictureSet());
    ASSERT_FALSE(set.empty());
    // Missing names are gathered over the whole walk, so one run reports them all with file and
    // line.
    std::vector<std::string> missing;
    size_t found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / "src")) {
        const auto& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h")
            continue;
        // Written with forward slashes on every platform, which the folder comparisons below
        // depend on.
        const auto relative = fs::relative(path, kSourceRoot).generic_string();
        // Wire records and statistics name keys, not pictures.
        const bool keysOnly = relative.starts_with("src/app/items/") || relative.starts_with("src/app/telemetry/");
        for (const auto& use : pictures::pictureNamesIn(readText(path), keysOnly)) {
            ++found;
            if (!pictures::setHolds(set, use))
                missing.push_back(use.name + (use.prefix ? "<...>" : "") + " (" + relative + ":" +
                                  std::to_string(use.line) + ")");
        }
    }
    // Without this check a walk that met no sources would leave nothing missing, and the test
    // would pass.
    EXPECT_GT(found, 200u) << "the walk found too few names to be reading the sources";
    std::string list;
    for (const auto& name : missing)
        list += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << "draw resources/pictures/<name>.svg for:" << list;
}

TEST(PictureSet, EveryPictureIsRenderedAtItsSize) {
    const auto set = pictureSet();
    for (const auto& picture : set) {
        SCOPED_TRACE(picture.name);
        EXPECT_GT(picture.width, 0) << "the <svg> element needs a width and a height";
        EXPECT_GT(picture.height, 0);
        // Pictures are rendered at double scale, so the PNG should have twice the SVG's width and
        // height.
        auto size = pngSize(kRendered / (picture.name + "@2x.png"));
        ASSERT_TRUE(size) << "not rendered into " << kRendered;
        // Adding 0.5 before the cast rounds to the nearest pixel: a width of 12.3 gives 24.6, then
        // 25.1, and so 25.
        EXPECT_EQ(size->first, static_cast<uint32_t>(picture.width * 2 + 0.5));
        EXPECT_EQ(size->second, static_cast<uint32_t>(picture.height * 2 + 0.5));
    }
}

} // namespace
