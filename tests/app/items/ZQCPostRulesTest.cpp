/*
 * Pins the rules that decide how the pieces of a post are shown: the kind of a content element,
 * the bubble's measures, the tail, the signature style, and the handling of pictures and
 * emoticons. The tests share no state, and the rules with many combinations run through tables of
 * cases. Input that gives no usable result comes back as nullopt, false or a default style,
 * depending on the rule.
 */
#include "app/items/ZQCPostRules.h"

#include "platform/base/Value.h"

#include <gtest/gtest.h>

namespace {

using Kind = ZQCPostRules::ContentKind;

TEST(ZQCPostRules, ContentKindsAndClips) {
    struct Case {
        int64_t type, eType;
        bool clips;
        std::optional<Kind> kind;
    };
    // Type 5 becomes Clip only with eType 12 and clips on, and is Video otherwise. Type 12 is Clip
    // even with clips off.
    const Case kCases[] = {
        {0, 0, false, Kind::Text},    {1, 0, false, Kind::Link},    {2, 0, false, Kind::Emoticon},
        {3, 0, false, Kind::Picture}, {4, 0, false, Kind::Mention}, {5, 0, true, Kind::Video},
        {5, 12, true, Kind::Clip},    {5, 12, false, Kind::Video},  {7, 0, false, Kind::ColouredText},
        {9, 0, false, Kind::Phone},   {10, 0, false, Kind::Voice},  {11, 0, false, Kind::BigEmoticon},
        {12, 0, false, Kind::Clip},   {6, 0, false, std::nullopt},  {8, 0, false, std::nullopt},
        {13, 0, false, std::nullopt}, {-1, 0, false, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.eType << (c.clips ? " clips" : ""));
        EXPECT_EQ(ZQCPostRules::contentKind(c.type, c.eType, c.clips), c.kind);
    }
}

TEST(ZQCPostRules, BubbleFormats) {
    auto table = base::Dictionary::create({{"80_100_52_50_190", "80_100_52_50_190_100_306"}});
    using Bubble = ZQCPostRules::Bubble;
    struct Case {
        const char* url;
        const char* format;
        std::optional<Bubble> bubble;
    };
    // The numbers are halved, so 20_40_10_30_100_8_6 gives 10, 20, 5, 15, 50, 4 and 3. In the
    // second case the fifth number is 0, so the height is 10 + 20 + 30 = 60, and the eighth number
    // is ignored. The table's 100 and 306 become 50 and 153.
    const Case kCases[] = {
        {"http://b.example.com/1.png", "20_40_10_30_100_8_6", Bubble{10, 20, 5, 15, 50, 4, 3}},
        // An empty or non-positive number counts as 0; the height falls back
        // to top + bottom + 30 points.
        {"http://b.example.com/1.png", "20_40__-4_0_8_6_99", Bubble{10, 20, 0, 0, 60, 4, 3}},
        // A short form takes its sixth and seventh numbers from the table.
        {"http://b.example.com/1.png", "80_100_52_50_190", Bubble{40, 50, 26, 25, 95, 50, 153}},
        {"http://b.example.com/1.png", "80_100_52_50_191", std::nullopt},
        {"", "20_40_10_30_100_8_6", std::nullopt},
        {"http://b.example.com/1.png", "", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ZQCPostRules::bubble(c.url, c.format, table.get()), c.bubble);
    }
    // A short form cannot be completed without a table, so a null table gives no bubble.
    EXPECT_EQ(ZQCPostRules::bubble("u", "80_100_52_50_190", nullptr), std::nullopt);
}

TEST(ZQCPostRules, TailShowsOnlyWithHugPicturesAndSomethingSet) {
    const std::optional<std::string> none;
    EXPECT_TRUE(ZQCPostRules::showsTail(true, "1", none, none, none));
    EXPECT_TRUE(ZQCPostRules::showsTail(true, none, none, none, "抱抱"));
    EXPECT_TRUE(ZQCPostRules::showsTail(true, none, "http://i.example.com/t.png", none, none));
    EXPECT_FALSE(ZQCPostRules::showsTail(true, none, none, none, none));
    // A tail record read from a reply with nothing in it.
    EXPECT_FALSE(ZQCPostRules::showsTail(true, "0", "", "", ""));
    // The first argument is a precondition: with it false, even a full record shows no tail.
    EXPECT_FALSE(ZQCPostRules::showsTail(false, "1", "i", "l", "c"));
}

TEST(ZQCPostRules, SignatureNativeAppsAndPictures) {
    using Style = ZQCPostRules::SignatureStyle;
    EXPECT_EQ(ZQCPostRules::signatureStyle("Heiti", "ff0000", false), (Style{true, 1.0}));
    EXPECT_EQ(ZQCPostRules::signatureStyle("Heiti", "ff0000", true), (Style{true, 0.6}));
    // One empty string is enough to lose the custom style, and the 0.6 with it.
    EXPECT_EQ(ZQCPostRules::signatureStyle("", "ff0000", true), Style{});
    EXPECT_EQ(ZQCPostRules::signatureStyle("Heiti", "", false), Style{});

    EXPECT_TRUE(ZQCPostRules::opensNativeApp(1, "app://open", "http://d.example.com"));
    EXPECT_FALSE(ZQCPostRules::opensNativeApp(1, "", "http://d.example.com"));
    EXPECT_FALSE(ZQCPostRules::opensNativeApp(2, "app://open", "http://d.example.com"));

    EXPECT_EQ(ZQCPostRules::pictureSize("560,400"), (ZQCPostRules::PixelSize{560, 400}));
    EXPECT_EQ(ZQCPostRules::pictureSize("560"), std::nullopt);
    // The limit of 80 is inclusive, and a long side does not make up for a short one: 79 by 400
    // stays out. A first argument of "1" keeps out even an 800 by 800 picture.
    EXPECT_TRUE(ZQCPostRules::inPictureBrowser("0", "80,80"));
    EXPECT_FALSE(ZQCPostRules::inPictureBrowser("0", "79,400"));
    EXPECT_FALSE(ZQCPostRules::inPictureBrowser("1", "800,800"));
    EXPECT_FALSE(ZQCPostRules::inPictureBrowser("", ""));

    EXPECT_EQ(ZQCPostRules::emoticonCopyText("呵呵"), "#(呵呵)");
    // The pack id is the piece between the file name's two underscores, so b_77_3.gif gives 77 and
    // a name without underscores gives none.
    EXPECT_EQ(ZQCPostRules::bigEmoticonPackId("http://e.example.com/p/b_77_3.gif"), "77");
    EXPECT_EQ(ZQCPostRules::bigEmoticonPackId("http://e.example.com/p/b.gif"), std::nullopt);
    EXPECT_TRUE(ZQCPostRules::isMobileNumber("1"));
    EXPECT_FALSE(ZQCPostRules::isMobileNumber("2"));
}

} // namespace
