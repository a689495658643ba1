/*
 * Pins the fields of the form built for a new thread and the text rules for its title and body.
 * Contents and an optional place go into build, and the resulting dictionary is flattened to a
 * plain map and compared as a whole, so an extra field fails a test as surely as a missing one.
 * The title and body rules are tested on bare strings.
 */
#include "app/sendthread/ZQCSendThreadForm.h"

#include "app/items/ZQCLocationItem.h"
#include "app/sendthread/ZQCSendThreadText.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

std::map<std::string, std::string> fieldsOf(const base::Dictionary& form) {
    std::map<std::string, std::string> fields;
    for (const auto& key : form.keys()) {
        const auto value = form.lookup(key);
        // A value of another type becomes a marker instead of being skipped, so it shows up as a
        // mismatch.
        fields[key] = value.string() ? *value.string() : "<not text>";
    }
    return fields;
}

TEST(ZQCSendThreadFormTest, TheFormCarriesWhatTheThreadHolds) {
    ZQCSendThreadContent content;
    content.title = "【风光】日落";
    content.content = "好看#(pic,1,40,30)";
    content.fid = "2000000017";
    content.forumName = "摄影";
    content.zqs = "token";
    content.voiceMD5 = "abc";
    content.voiceDuration = "12";
    content.hugText = "抱抱";
    auto place = std::make_shared<ZQCLocationItem>();
    place->name = "西湖";
    place->lat = "30.25";
    place->lng = "120.15";
    place->sn = "sn-1";
    // The hug text brings in tail_type and tail_content, and a named place brings in name, lat,
    // lng and sn and turns is_location from 1 to 2.
    const std::map<std::string, std::string> expected = {
        {"anonymous", "0"},
        {"title", "【风光】日落"},
        {"content", "好看#(pic,1,40,30)"},
        {"fid", "2000000017"},
        {"kw", "摄影"},
        {"zqs", "token"},
        {"vcode_tag", "11"},
        {"new_vcode", "1"},
        {"voice_md5", "abc"},
        {"during_time", "12"},
        {"is_ntitle", "0"},
        {"tail_type", "1"},
        {"tail_content", "抱抱"},
        {"is_location", "2"},
        {"name", "西湖"},
        {"lat", "30.25"},
        {"lng", "120.15"},
        {"sn", "sn-1"},
    };
    EXPECT_EQ(fieldsOf(*ZQCSendThreadForm::build(content, place)), expected);
}

TEST(ZQCSendThreadFormTest, MissingValuesGoOutEmptyAndAnUntitledThreadSaysSo) {
    ZQCSendThreadContent content;
    content.content = "只有内容";
    // A place without a name is no place.
    auto place = std::make_shared<ZQCLocationItem>();
    place->lat = "1";
    place->lng = "2";
    // Plain text fields stay in the form with empty values, but the tail and place fields are left
    // out altogether. The missing title sets is_ntitle to 1 and adds st_type.
    const std::map<std::string, std::string> expected = {
        {"anonymous", "0"}, {"title", ""},        {"content", "只有内容"}, {"fid", ""},       {"kw", ""},
        {"zqs", ""},        {"vcode_tag", "11"},  {"new_vcode", "1"},      {"voice_md5", ""}, {"during_time", ""},
        {"is_ntitle", "1"}, {"is_location", "1"}, {"st_type", "notitle"},
    };
    EXPECT_EQ(fieldsOf(*ZQCSendThreadForm::build(content, place)), expected);
    EXPECT_EQ(fieldsOf(*ZQCSendThreadForm::build(content, nullptr)), expected);
}

struct TitleCase {
    const char* name;
    std::string title;
    std::string replacement;
    bool accepted;
};

// The limit is on the sum of both lengths in UTF-16 units: 29 letters and an emoji make 31 and
// pass, 30 and an emoji make 32 and are refused whole. An empty replacement passes even at the
// limit.
TEST(ZQCSendThreadFormTest, TheTitleTakesThirtyOneUnitsAndNeverAPartOfAnInsert) {
    const std::string thirty(30, 'a');
    const std::string thirtyOne(31, 'a');
    const TitleCase cases[] = {
        {"one more to 31", thirty, "b", true},
        {"a paste past the limit is refused whole", thirty, "bc", false},
        {"nothing past 31", thirtyOne, "b", false},
        {"deleting always works", thirtyOne, "", true},
        // An emoji is two units, as the service counts.
        {"an emoji takes two units", std::string(29, 'a'), "😀", true},
        {"an emoji does not fit in one", thirty, "😀", false},
        {"Chinese characters are one unit each", std::string("标题") + std::string(28, 'a'), "字", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQCSendThreadText::titleAccepts(c.title, c.replacement), c.accepted) << c.name;
}

TEST(ZQCSendThreadFormTest, OnlySpacesMakeABodyEmpty) {
    EXPECT_FALSE(ZQCSendThreadText::bodyHasText(""));
    EXPECT_FALSE(ZQCSendThreadText::bodyHasText("   "));
    // Line breaks count as text in a body, whereas trimming a title removes them along with the
    // spaces.
    EXPECT_TRUE(ZQCSendThreadText::bodyHasText("\n\n"));
    EXPECT_TRUE(ZQCSendThreadText::bodyHasText(" 字 "));
    EXPECT_EQ(ZQCSendThreadText::trimmedTitle(" \n 标题 \n"), "标题");
}

} // namespace
