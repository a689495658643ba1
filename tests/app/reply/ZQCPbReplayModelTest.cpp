/*
 * Checks which fields a reply sends: each test fills a ZQCPbReplyContent, has buildForm turn it
 * into a dictionary, and reads that back as a plain string map through fieldsOf. What a form
 * leaves out counts as much as what it holds, so absence is tested as well as values. The code
 * signature depends on the process-wide server configuration, which the fixture sets before a test
 * and clears after it.
 */
#include "app/reply/ZQCPbReplayModel.h"

#include "app/items/ZQCLocationItem.h"
#include "app/settings/ZQCServerConfig.h"

#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Form = ZQCPbReplayModel::Form;
using Fields = std::map<std::string, std::string>;

// A map of strings keeps a field that is sent empty apart from one that is not sent: the first is
// found by contains, the second is not.
Fields fieldsOf(const base::Dictionary& form) {
    Fields fields;
    for (const auto& [key, value] : form)
        fields[key] = value.stringOr();
    return fields;
}

// Each part is optional so that a test can tell an unset part (nullopt) from one that is set but
// empty.
std::shared_ptr<ZQCLocationItem> place(std::optional<std::string> name, std::optional<std::string> lat,
                                       std::optional<std::string> lng, std::optional<std::string> sn) {
    auto item = std::make_shared<ZQCLocationItem>();
    item->name = std::move(name);
    item->lat = std::move(lat);
    item->lng = std::move(lng);
    item->sn = std::move(sn);
    return item;
}

// The current configuration outlives a test, so TearDown puts an empty value in its place. The
// signature test also clears it halfway; the next SetUp brings the suffix back.
class ZQCPbReplayModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZQCServerConfig::setCurrent(
            base::Value(base::Dictionary::create({{ZQCServerConfig::kSignSuffixKey, "0123456789abcd"}})));
    }
    void TearDown() override { ZQCServerConfig::setCurrent(base::Value()); }
};

TEST_F(ZQCPbReplayModelTest, EachFormSendsItsFieldsAndLeavesTheMissingOnesOut) {
    ZQCPbReplyContent thread;
    thread.threadId = "100";
    thread.barName = "摄影";
    thread.barId = "17";
    thread.content = "hi";
    thread.picStr = "#(pic,abc,1,2)";
    thread.reply = "5";
    thread.zqs = "Z";
    thread.isAddition = "0";

    // Dropping the picture string matters for the expected content: "hi" here, against
    // "hi#(pic,abc,1,2)" for the thread reply, where the string is joined to the text with nothing
    // between.
    ZQCPbReplyContent floor = thread;
    floor.floorNum = "0";
    floor.quote = "100001";
    floor.repost = "9";
    floor.picStr.reset();
    floor.voiceMD5 = "V";
    floor.voiceDuration = "3";

    // The repost id is set on purpose: the tail form must leave repostid out even when the content
    // has one.
    ZQCPbReplyContent hug = thread;
    hug.tailType = "1";
    hug.tailContent = "抱抱";
    hug.repost = "9";

    // st_type follows isAddition: "1" gives "conadd", while the floor reply, with the same quote
    // but isAddition "0", must not send it.
    ZQCPbReplyContent appended = thread;
    appended.isAddition = "1";
    appended.quote = "100001";

    struct Case {
        const char* name;
        Form form;
        ZQCPbReplyContent content;
        // Ends up in st_param: 0 gives "pb" and 3 gives "frs".
        int32_t replyFrom;
        // Compared as a subset: a field in neither this map nor the absent list goes unchecked, so
        // a new form field needs an entry to be covered.
        Fields present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"thread reply",
         Form::Full,
         thread,
         0,
         {{"anonymous", "0"},
          {"content", "hi#(pic,abc,1,2)"},
          {"fid", "17"},
          {"tid", "100"},
          {"kw", "摄影"},
          {"floor", "5"},
          {"vcode_tag", "11"},
          {"zqs", "Z"},
          {"new_vcode", "1"},
          {"is_addition", "0"},
          {"is_location", "1"},
          {"st_param", "pb"}},
         {"floor_num", "quote_id", "repostid", "vcode", "vcode_md5", "vcode_sign", "voice_md5", "during_time",
          "st_type", "tail_type", "name", "lat", "lng", "sn"}},
        {"floor reply with voice",
         Form::Full,
         floor,
         3,
         {{"floor_num", "0"},
          {"content", "hi"},
          {"quote_id", "100001"},
          {"repostid", "9"},
          {"voice_md5", "V"},
          {"during_time", "3"},
          {"st_param", "frs"}},
         {"st_type", "tail_content"}},
        {"hug picture on the tail form",
         Form::Tail,
         hug,
         0,
         {{"is_addition", "0"}, {"tail_type", "1"}, {"tail_content", "抱抱"}},
         {"repostid", "st_type"}},
        {"appended content", Form::Full, appended, 0, {{"is_addition", "1"}, {"st_type", "conadd"}}, {}},
    };
    for (const auto& c : cases) {
        // The null last argument means no place, which is why the thread reply expects is_location
        // "1" and no name, lat, lng or sn.
        const auto fields = fieldsOf(*ZQCPbReplayModel::buildForm(c.form, c.content, c.replyFrom, nullptr));
        for (const auto& [key, value] : c.present) {
            // Fatal, since at() on the next line would throw for a missing key.
            ASSERT_TRUE(fields.contains(key)) << c.name << ": " << key;
            EXPECT_EQ(fields.at(key), value) << c.name << ": " << key;
        }
        for (const auto& key : c.absent)
            EXPECT_FALSE(fields.contains(key)) << c.name << ": " << key;
    }
}

TEST_F(ZQCPbReplayModelTest, PicturesWithoutTextSendNoContent) {
    ZQCPbReplyContent content;
    content.picStr = "#(pic,abc,1,2)";
    const auto fields = fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, nullptr));
    // The picture string travels only behind a text, so without one the whole field is dropped.
    EXPECT_FALSE(fields.contains("content"));
}

TEST_F(ZQCPbReplayModelTest, APlaceGoesOnlyWithNameLatitudeAndLongitude) {
    ZQCPbReplyContent content;
    content.content = "hi";
    // With name and both coordinates present, is_location turns from "1" to "2". The sn goes along
    // but is not required, as the next form shows.
    auto withPlace = fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, place("桥", "1.5", "2.5", "S")));
    EXPECT_EQ(withPlace["is_location"], "2");
    EXPECT_EQ(withPlace["name"], "桥");
    EXPECT_EQ(withPlace["lat"], "1.5");
    EXPECT_EQ(withPlace["lng"], "2.5");
    EXPECT_EQ(withPlace["sn"], "S");
    const auto noSn =
        fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, place("桥", "1.5", "2.5", std::nullopt)));
    EXPECT_EQ(noSn.at("is_location"), "2");
    EXPECT_FALSE(noSn.contains("sn"));
    // An empty name counts as a missing one: although both coordinates are given, the form falls
    // back to is_location "1".
    const auto emptyName = fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, place("", "1.5", "2.5", "S")));
    EXPECT_EQ(emptyName.at("is_location"), "1");
    EXPECT_FALSE(emptyName.contains("name"));
    EXPECT_FALSE(emptyName.contains("lat"));
}

TEST_F(ZQCPbReplayModelTest, TheCodeSignatureIsTheIdSignedWithTheConfiguredSuffix) {
    ZQCPbReplyContent content;
    content.content = "hi";
    content.vcMd5 = "";
    content.vCode = "1234";
    auto fields = fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, nullptr));
    EXPECT_EQ(fields["vcode_md5"], "");
    EXPECT_EQ(fields["vcode_sign"], base::md5HexUpper("0123456789abcd"));
    // The signature is the upper-case MD5 hex of the id with the suffix straight after it, so a
    // new id must change the digest. vCode is no part of the signed text.
    content.vcMd5 = "ID";
    fields = fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, nullptr));
    EXPECT_EQ(fields["vcode_sign"], base::md5HexUpper("ID0123456789abcd"));
    // Without a configured suffix no signature is made up.
    ZQCServerConfig::setCurrent(base::Value());
    // The content still holds an id and a code, so the missing suffix is the only reason for the
    // field to go.
    fields = fieldsOf(*ZQCPbReplayModel::buildForm(Form::Full, content, 0, nullptr));
    EXPECT_FALSE(fields.contains("vcode_sign"));
}

} // namespace
