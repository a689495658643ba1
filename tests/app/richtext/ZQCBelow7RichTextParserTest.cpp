#include "RichTextTestSupport.h"

#include "app/richtext/ZQCBelow7RichTextParser.h"

#include "app/themes/ZQCResColor.h"

#include "platform/base/NotificationCenter.h"

namespace {

using zqtest::element;
using zqtest::elements;

// Heights by the formula on the fixed-metric engine: the system font of 16
// has ascent 12.8 and descent 3.2, a Latin letter is 8 wide, and "_default"
// puts 8 points between lines. H = trunc(descent) + 100001 − trunc(100000 − T)
// for the last baseline T.
class LayoutEngineTest : public zqtest::RichTextTest {
protected:
    std::shared_ptr<ZQRichTextVO> build(const ZQCRichTextElements& array, double width = 300, bool pictures = true) {
        return engine_.richTextVOWithArray(array, width, 0, 28, pictures);
    }
    ZQCBelow7RichTextParser engine_;
};

TEST_F(LayoutEngineTest, HeightsFollowTheFormula) {
    struct Case {
        const char* name;
        ZQCRichTextElements array;
        double width;
        double height, realWidth, lastLineYos;
    };
    const Case kCases[] = {
        // One line: T = 12.8, H = 3 + 100001 − 99987.
        {"one line", elements({element({{"text", "abc"}})}), 300, 17, 24, 12.8},
        // 40 letters at 12 a line: four lines, tops 0, 24, 48, 72.
        {"wrapped", elements({element({{"text", std::string(40, 'a')}})}), 100, 89, 100, 84.8},
        // Second line 105 high from top 24: T = 125.8.
        {"picture", elements({element({{"text", "abc"}}), element({{"type", 3}, {"bsize", "200,100"}})}), 300, 130,
         300, 125.8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto vo = build(c.array, c.width);
        EXPECT_EQ(engine_.richTextHightWithVO(*vo, std::nullopt), c.height);
        EXPECT_EQ(vo->coreTextHight, c.height);
        EXPECT_DOUBLE_EQ(vo->richRealWidth, c.realWidth);
        EXPECT_NEAR(vo->lastLineYos, c.lastLineYos, 1e-9);
    }
}

TEST_F(LayoutEngineTest, APictureFarTallerThanTheFrameMeasuresItsWholeHeight) {
    // The last line's origin lies billions of points below the frame's
    // bottom: the formula must not wrap in 32 bits.
    auto vo = build(elements({element({{"text", "abc"}}), element({{"type", 3}, {"bsize", "200,3000000000"}})}), 300);
    EXPECT_GT(engine_.richTextHightWithVO(*vo, std::nullopt), 2e9);
}

TEST_F(LayoutEngineTest, ObjectPositionsAreMeasuredFromTheTop) {
    auto vo = build(elements({element({{"type", 2}, {"text", "smile"}, {"c", "微笑"}}), element({{"text", "a"}}),
                              element({{"type", 10}, {"voice_md5", "m"}, {"during_time", "3000"}}),
                              element({{"type", 5}, {"text", "http://v.example.com"}}),
                              element({{"type", 3}, {"bsize", "200,100"}}),
                              element({{"type", 11}, {"height", "100"}, {"width", "100"}})}));
    engine_.richTextHightWithVO(*vo, std::nullopt);
    // Line 1: the emoticon box sets ascent 15.75, descent 5.25 (21 high).
    EXPECT_EQ(vo->iEmojiArray[0]->get("xyposition").stringOr(), "{0, 0}");
    EXPECT_TRUE(vo->firstLineHaveFace);
    // Line 2, top 29, 28 high: T = 53.8; after text on the line: −18.
    EXPECT_EQ(vo->iVoiceArray[0]->get("xyposition").stringOr(), "{0, 23}");
    // Line 3 ("\n" of the video), top 65, 148 high: T = 209.8.
    EXPECT_FLOAT_EQ(static_cast<float>(vo->iVedioArray[0]->get("ypositon").doubleValue()), 209.8f - 148);
    // Line 4, top 221, 105 high: T = 322.8.
    EXPECT_FLOAT_EQ(static_cast<float>(vo->iImageArray[0]->get("ypositon").doubleValue()), 322.8f - 100);
    // Line 5, big emoticon 50 high at scale 2 (line 60): top 334, T = 390.8.
    EXPECT_FLOAT_EQ(static_cast<float>(vo->iBigEmojiArr[0]->get("ypositon").doubleValue()), 390.8f - 50 - 5);
}

TEST_F(LayoutEngineTest, EmoticonOnSecondLineIsNotOnTheFirst) {
    auto vo = build(elements({element({{"text", "abc\n"}}), element({{"type", 2}, {"text", "smile"}})}));
    engine_.richTextHightWithVO(*vo, std::nullopt);
    EXPECT_EQ(vo->iEmojiArray[0]->get("xyposition").stringOr(), "{0, 24}");
    EXPECT_FALSE(vo->firstLineHaveFace);
}

TEST_F(LayoutEngineTest, PicturesOffGetNoPosition) {
    auto vo = build(elements({element({{"type", 3}, {"bsize", "200,100"}})}), 300, false);
    engine_.richTextHightWithVO(*vo, std::nullopt);
    EXPECT_TRUE(vo->iImageArray.empty());
}

TEST_F(LayoutEngineTest, ThreadMeasureCachesWhateverTheFontChatMeasurePerSize) {
    auto vo = build(elements({element({{"text", "abc"}})}));
    EXPECT_EQ(engine_.richTextHightWithVO(*vo, ui::Font::systemFont(16)), 17);
    EXPECT_EQ(engine_.richTextHightWithVO(*vo, ui::Font::systemFont(30)), 17);
    auto chat = build(elements({element({{"text", "abc"}})}));
    EXPECT_EQ(engine_.richTextHightForIMWithVO(*chat, ui::Font::systemFont(16)), 17);
    // 20 points: ascent 16, descent 4: H = 4 + 100001 − 99984.
    EXPECT_EQ(engine_.richTextHightForIMWithVO(*chat, ui::Font::systemFont(20)), 21);
    EXPECT_EQ(chat->richTextFont, 20);
    EXPECT_EQ(chat->attributedString.attributesAt(0).font->pointSize(), 20);
}

TEST_F(LayoutEngineTest, EmptyTextMeasuresZeroAndStaysUnmeasured) {
    auto vo = build(elements({base::Value("x"), base::Value(3)}));
    EXPECT_EQ(engine_.richTextHightWithVO(*vo, std::nullopt), 0);
    EXPECT_EQ(vo->richTextHight, -1);
}

TEST_F(LayoutEngineTest, LastVoiceTimeOnlyForTheLastObject) {
    const auto voice = element({{"type", 10}, {"voice_md5", "m"}, {"during_time", "4000"}});
    EXPECT_EQ(build(elements({element({{"text", "a"}}), voice}))->lastLineVoiceTime, "4000");
    EXPECT_FALSE(build(elements({voice, element({{"text", "a"}})}))->lastLineVoiceTime);
}

TEST_F(LayoutEngineTest, VeryLongPostKeepsEveryLine) {
    // 800 pictures of 150 points: far beyond the 100,000-point frame.
    ZQCRichTextElements array;
    for (int i = 0; i < 800; ++i)
        array.push_back({element({{"type", 3}, {"bsize", "300,145"}}), {}});
    auto vo = build(array);
    const double height = engine_.richTextHightWithVO(*vo, std::nullopt);
    EXPECT_GT(height, 100000);
    EXPECT_GT(vo->iImageArray.back()->get("ypositon").doubleValue(), 100000);
}

} // namespace
