/*
 * Checks how arrays of rich-text elements become one attributed string with its side records, and
 * how the producer for an element type is chosen. Most tests pass elements through build(), then
 * compare the text, its runs, and the arrays of pictures, voices and emoticons in the returned
 * object. Positions in those records are indices into the produced text, so the placeholder
 * characters and line breaks that producers insert are part of what is tested. The remaining tests
 * call the factory, the size helper and the style copy directly.
 */
#include "RichTextTestSupport.h"

#include "app/richtext/ZQCAttrProductors.h"
#include "app/richtext/ZQCBelow7RichTextParser.h"

#include "platform/base/Json.h"
#include "support/TestValues.h"

namespace {

using zqtest::element;
using zqtest::elements;
using zqtest::runNames;

class AttrProductorTest : public zqtest::RichTextTest {
protected:
    // The defaults, pictures on and a width of 300, are what the expected sizes below are worked
    // out from.
    std::shared_ptr<ZQRichTextVO> build(const ZQCRichTextElements& array, bool pictures = true, double width = 300) {
        return engine_.richTextVOWithArray(array, width, 0, 28, pictures);
    }
    // One parser serves a whole test, so a second build() also shows whether anything leaked from
    // the first.
    ZQCBelow7RichTextParser engine_;
};

// Element arrays in, text, runs and copy text out.
TEST_F(AttrProductorTest, ArraysBecomeTextRunsAndCopyText) {
    struct Case {
        const char* name;
        ZQCRichTextElements array;
        bool pictures;
        // The copy text is a separate result: where the text holds a placeholder, such as a space
        // for an emoticon, the copy holds words such as "#(微笑)".
        std::string text, runs, copy;
    };
    // Line breaks are the subtle part. A picture is one "\n", and after text that does not end in
    // a break it needs another to close the line, so "abc" gives "abc\n\n" with both breaks in the
    // picture's run. Text already ending in "\n" gets only one. An empty text element still counts
    // as text before the picture, hence two. Voices follow the same pattern after text. With
    // pictures off, the words "[图片]" enter the text as an ordinary run.
    const Case kCases[] = {
        {"plain", elements({element({{"type", 0}, {"text", "abc"}})}), true, "abc", "_default:3", "abc"},
        {"string type, missing type", elements({element({{"type", "1"}, {"text", "ln"}}), element({{"text", "x"}})}),
         true, "lnx", "_link:2 _default:1", "lnx"},
        {"non-dictionaries skipped", elements({base::Value("s"), base::Value(5), element({{"text", "a"}})}), true, "a",
         "_default:1", "a"},
        {"picture first", elements({element({{"type", 3}, {"bsize", "10,10"}})}), true, "\n", "_image:1", "[图片]"},
        {"picture after text", elements({element({{"text", "abc"}}), element({{"type", 3}, {"bsize", "10,10"}})}), true,
         "abc\n\n", "_default:3 _image:2", "abc[图片]"},
        {"two pictures", elements({element({{"type", 3}}), element({{"type", 3}})}), true, "\n\n", "_image:1 _image:1",
         "[图片][图片]"},
        {"empty text then picture", elements({element({{"text", ""}}), element({{"type", 3}})}), true, "\n\n",
         "_image:2", "[图片]"},
        {"types 6 and 8 add nothing",
         elements({element({{"text", "a\n"}}), element({{"type", 6}}), element({{"type", 8}}), element({{"type", 3}})}),
         true, "a\n\n", "_default:2 _image:1", "a\n[图片]"},
        {"pictures off", elements({element({{"type", 3}, {"src", "http://p.example.com/1.jpg"}})}), false, "[图片]",
         "_default:4", "[图片]"},
        {"known emoticon", elements({element({{"type", 2}, {"text", "smile"}, {"c", "微笑"}})}), true, " ", "_face:1",
         "#(微笑)"},
        {"unknown emoticon names no file", elements({element({{"type", 2}, {"text", "../x"}})}), true, "#()",
         "_default:3", "#()"},
        {"voice after text",
         elements({element({{"text", "a"}}), element({{"type", 10}, {"voice_md5", "m"}, {"during_time", 3000}})}), true,
         "a\n\n", "_default:1 _voice:2", "a[语音]"},
        {"big emoticon off", elements({element({{"type", 11}, {"c", "x"}})}), false, "[表情]", "_default:4", "#(x)"},
        {"mention, colour, telephone",
         elements({element({{"type", 4}, {"text", "@u"}, {"uid", 42}}), element({{"type", 7}, {"text", "c"}}),
                   element({{"type", 9}, {"text", "123"}})}),
         true, "@uc123", "_at:2 _color:1 _tel:3", "@uc123"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto vo = build(c.array, c.pictures);
        EXPECT_EQ(vo->attributedString.text(), c.text);
        EXPECT_EQ(runNames(vo->attributedString), c.runs);
        EXPECT_EQ(vo->richTextCopyString, c.copy);
    }
}

TEST_F(AttrProductorTest, RecordsCarryTheElementsValuesAndLocations) {
    auto vo = build(elements(
        {element({{"text", "abc"}}), element({{"type", 1}, {"text", "link"}, {"link", "http://l.example.com"}}),
         element({{"type", 3}, {"bsize", "1000,500"}, {"src", "s1"}, {"big_src", "b1"}, {"big_size", "9,9"}}),
         element({{"type", 3}, {"bsize", "200,100"}, {"src", "s2"}}),
         element({{"type", 10}, {"voice_md5", "0123456789abcdef0123456789abcdef"}, {"during_time", "2500"}})}));
    // "abc" 0-2, link 3-6, "\n\n" 7-8, "\n" 9, "\n" 10.
    auto link = zqtest::runData(vo->attributedString, 3);
    // The index 3 passed to runData is the link's first character, which also has to be the
    // location stored in its data.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->get("location").int64Value(), 3);
    EXPECT_EQ(link->get("length").int64Value(), 4);
    EXPECT_EQ(link->get("url").stringOr(), "http://l.example.com");
    // The share text takes the plain text and leaves out the link's.
    EXPECT_EQ(vo->shareText, "abc");
    EXPECT_EQ(vo->attributedString.attributesAt(3).underlineStyle, ui::UnderlineStyle::Single);

    ASSERT_EQ(vo->iImageArray.size(), 2u);
    const auto& first = vo->iImageArray[0];
    // The picture's run starts at 7, but that break only closes the text line; the record points
    // at the placeholder itself, at 8.
    EXPECT_EQ(first->get("location").int64Value(), 8);
    // Wider than the layout, so it is scaled down to 300 with its proportions kept: 500 × 300 /
    // 1000 = 150. The line height below adds 5 to that, giving 155.
    EXPECT_EQ(first->get("picsize").stringOr(), "{300, 150}");
    EXPECT_EQ(first->get("bigImageUrl").stringOr(), "b1");
    EXPECT_EQ(vo->attributedString.attributesAt(8).paragraphStyle->minimumLineHeight, 155);
    const auto& second = vo->iImageArray[1];
    // At 200 it fits into 300 and keeps its size; the line height is again 5 more, 105.
    EXPECT_EQ(second->get("picsize").stringOr(), "{200, 100}");
    // An element without big_src gets no key at all, so readers have to test for its presence.
    EXPECT_FALSE(second->contains("bigImageUrl"));
    EXPECT_EQ(vo->attributedString.attributesAt(9).paragraphStyle->minimumLineHeight, 105);

    ASSERT_EQ(vo->iVoiceArray.size(), 1u);
    // The voice follows a picture, whose break already ended the line, so there is no text before
    // it and it takes a single character at 10.
    EXPECT_EQ(vo->iVoiceArray[0]->get("textBeforeVoice").stringOr(), "0");
    EXPECT_EQ(vo->iVoiceArray[0]->get("location").int64Value(), 10);
    EXPECT_EQ(vo->lastLineVoiceTime, "2500");
}

TEST_F(AttrProductorTest, PictureWithoutSizeDoesNotInheritThePreviousOne) {
    auto vo =
        build(elements({element({{"type", 3}, {"bsize", "200,100"}}), element({{"type", 3}, {"bsize", "none"}})}));
    ASSERT_EQ(vo->iImageArray.size(), 2u);
    // A size that cannot be read gives zero, not the 200 × 100 of the picture before. The line
    // height is then 0 as well, without the usual extra 5.
    EXPECT_EQ(vo->iImageArray[1]->get("picsize").stringOr(), "{0, 0}");
    EXPECT_EQ(vo->attributedString.attributesAt(1).paragraphStyle->minimumLineHeight, 0);
}

TEST_F(AttrProductorTest, EmoticonBoxAndBigEmoticonScale) {
    auto vo = build(elements({element({{"type", 2}, {"text", "smile"}, {"c", "微笑"}}),
                              element({{"type", 11}, {"c", "big"}, {"width", "200"}, {"height", 240}})}));
    const auto& face = vo->attributedString.attributesAt(0);
    ASSERT_TRUE(face.inlineObject);
    // The box is 21 high, with three quarters above the baseline and one quarter below: 15.75 +
    // 5.25 = 21.
    EXPECT_DOUBLE_EQ(face.inlineObject->ascent, 15.75);
    EXPECT_DOUBLE_EQ(face.inlineObject->descent, 5.25);
    EXPECT_DOUBLE_EQ(face.inlineObject->width, 21);
    EXPECT_EQ(vo->iEmojiArray[0]->get("picsize").stringOr(), "{21, 21}");
    // Scale 2: line height 240 / 2 + 10, record height "120", after the
    // emoticon (no line break before) the record sits one further.
    ASSERT_EQ(vo->iBigEmojiArr.size(), 1u);
    // The width is given as the string "200" and the height as the number 240; both forms are
    // accepted, and both are halved and stored as text.
    EXPECT_EQ(vo->iBigEmojiArr[0]->get("height").stringOr(), "120");
    EXPECT_EQ(vo->iBigEmojiArr[0]->get("width").stringOr(), "100");
    EXPECT_EQ(vo->iBigEmojiArr[0]->get("location").int64Value(), 2);
    EXPECT_EQ(vo->attributedString.attributesAt(1).paragraphStyle->minimumLineHeight, 130);
}

// The first element carries keys that look like overrides inside its own dictionary and must keep
// the default alignment and size 16. Only the overrides field next to the value may change the
// style.
TEST_F(AttrProductorTest, OverridesLiveBesideTheElementNeverInIt) {
    ZQCRichTextElements array = elements(
        {element({{"text", "a"}, {"ZQCRICHTEXTALIGN", "2"}, {"ZQCRICHTEXTFONT", "x"}}), element({{"text", "b"}})});
    array[1].overrides.align = "2";
    array[1].overrides.font = ui::Font::systemFont(30);
    array[1].overrides.color = ui::Color::hex(0xff0000);
    auto vo = build(array);
    EXPECT_EQ(vo->attributedString.attributesAt(0).paragraphStyle->alignment, ui::TextAlignment::Left);
    EXPECT_EQ(vo->attributedString.attributesAt(0).font->pointSize(), 16);
    // The alignment "2" stands for centred.
    EXPECT_EQ(vo->attributedString.attributesAt(1).paragraphStyle->alignment, ui::TextAlignment::Center);
    EXPECT_EQ(vo->attributedString.attributesAt(1).font->pointSize(), 30);
    // Overrides apply to their element only; 7 is out of range and left.
    array[1].overrides.align = "7";
    // The same parser builds a new array without overrides. Size 16 shows that the 30 of the
    // previous build was not kept.
    auto again = build(elements({element({{"text", "c"}})}));
    EXPECT_EQ(again->attributedString.attributesAt(0).font->pointSize(), 16);
    // The lambda is called on the spot to build a style inside the macro's argument. An alignment
    // of "7" falls back to left.
    EXPECT_EQ(ZQCBaseAttrProductor::getTextAlignment([] {
                  ZQRichTextStyle style;
                  style.customAlign = "7";
                  return style;
              }()),
              ui::TextAlignment::Left);
}

TEST_F(AttrProductorTest, ClipSizesAndClipSwitch) {
    // The height follows the width: 360 × 320 / 640 = 180, and 30 more gives 210. Without any
    // dimensions the result is a fixed 130 rather than an empty size.
    EXPECT_EQ(ZQCXiaoYingClipSize(zqtest::dict({{"width", 640}, {"height", "360"}}), 320), (ui::Size{320, 210}));
    EXPECT_EQ(ZQCXiaoYingClipSize(zqtest::dict({}), 320), (ui::Size{320, 130}));
    // The same element is built twice. With the switch off, as the fixture leaves it, the clip is
    // an ordinary video; with it on, it gets its own run name and a record in xiaoYingArray. The
    // fixture's destructor turns the switch off again.
    const auto clip = element({{"type", 5}, {"e_type", "12"}, {"text", "http://v.example.com"}});
    EXPECT_EQ(runNames(build(elements({clip}))->attributedString), "_vedio:1");
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(true);
    auto vo = build(elements({clip}));
    EXPECT_EQ(runNames(vo->attributedString), "_xiaoying:1");
    EXPECT_EQ(vo->xiaoYingArray.size(), 1u);
}

// Each type has a producer of its own class, under the name it is known by.
template <class Producer> bool producedBy(int64_t type) {
    // A type without a producer gives a null pointer, and dynamic_cast keeps it null, so the
    // answer is false rather than a crash.
    return dynamic_cast<const Producer*>(ZQCAttProductorFactory::createAttProductor(type)) != nullptr;
}

TEST_F(AttrProductorTest, FactoryKnowsElevenTypesEachWithItsOwnProducer) {
    // The range reaches past both ends of the known types, and the gaps at 6 and 8 must give null
    // as well. These are the types that add nothing to the text in the array test. A new type has
    // to be added to the condition below.
    for (int64_t type = -1; type <= 13; ++type) {
        const bool known = type == 0 || type == 1 || type == 2 || type == 3 || type == 4 || type == 5 || type == 7 ||
                           type == 9 || type == 10 || type == 11 || type == 12;
        EXPECT_EQ(ZQCAttProductorFactory::createAttProductor(type) != nullptr, known) << type;
    }
    EXPECT_TRUE(producedBy<ZQCNormalAttrProductor>(0));
    EXPECT_TRUE(producedBy<ZQCLinkAttrProductor>(1));
    EXPECT_TRUE(producedBy<ZQCEmojiAttrProductor>(2));
    EXPECT_TRUE(producedBy<ZQCImageAttrProductor>(3));
    EXPECT_TRUE(producedBy<ZQCAtAttrProductor>(4));
    EXPECT_TRUE(producedBy<ZQCVedioAttrProductor>(5));
    EXPECT_TRUE(producedBy<ZQCColorAttrProductor>(7));
    EXPECT_TRUE(producedBy<ZQCTelAttrProductor>(9));
    EXPECT_TRUE(producedBy<ZQCAudioAttrProductor>(10));
    EXPECT_TRUE(producedBy<ZQCBigEmojiAttrProductor>(11));
    EXPECT_TRUE(producedBy<ZQCXiaoYingAttrProductor>(12));
}

// The copy takes the name, font, line height and leading, but starts without a link and with a
// zero image size. Values that belong to one element therefore cannot pass to another through a
// copied style.
TEST_F(AttrProductorTest, StyleCopyKeepsSharedSettingsOnly) {
    auto style = ZQRichTextStyle::styleWithName("_link");
    style->wordFont = ui::Font::systemFont(20);
    style->minLineHeight = 30;
    style->leading = 2;
    style->linkUrl = "u";
    style->imageSize = {5, 5};
    auto copy = style->copy();
    EXPECT_EQ(copy->styleName, "_link");
    EXPECT_EQ(copy->wordFont, style->wordFont);
    EXPECT_EQ(copy->minLineHeight, 30);
    EXPECT_EQ(copy->leading, 2);
    EXPECT_FALSE(copy->linkUrl);
    EXPECT_EQ(copy->imageSize, (ui::Size{}));
}

} // namespace
