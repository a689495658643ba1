/*
 * Checks how a tail's text turns into runs and emoticons, how its colour reaches them, and how
 * items filled from JSON lay themselves out. The markup tests call ZQCTailRichText directly, while
 * the item tests go through initWithData(), which fills the fields and then does the layout. The
 * list tests cover the selected flag and the colours offered. The last test switches the shared
 * skin manager to the night skin and back, since the tail's alpha depends on it.
 */
#include "app/items/ZQCTailListIDL.h"
#include "app/items/ZQRichTextVO.h"
#include "app/reply/ZQCTailRichText.h"
#include "app/reply/ZQCTailUtility.h"
#include "app/richtext/ZQCZQCEmojiChange.h"
#include "app/themes/ZQCResManager.h"

#include "platform/base/Value.h"

#include "app/support/AppTestHome.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "0:<text>" for a text run, "2:<picture>/<name>" for an emoticon.
std::vector<std::string> elementShapes(const ZQCRichTextElements& elements) {
    std::vector<std::string> out;
    for (const auto& element : elements) {
        auto dict = element.value.dictionary();
        const std::string type = dict->get("type").stringOr();
        out.push_back(type + ":" + dict->get("text").stringOr() +
                      (type == "2" ? "/" + dict->get("c").stringOr() : std::string()));
    }
    return out;
}

TEST(ZQCTailRichText, MarkupBecomesEmoticonsTheTableKnows) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V expected;
    };
    // Markup the table doesn't know stays as text in a run of its own, so "a#(不认识)b" gives three
    // runs and not one. In "#(#(酷)" the first "#(" is left as text and the match starts at the
    // second. Joined emoticons give no empty run between them.
    const Case kCases[] = {
        {"", {}},
        {"只有文字", {"0:只有文字"}},
        {"#(呵呵)", {"2:image_editoricon1/呵呵"}},
        {"#(呵呵)#(十周年)", {"2:image_editoricon1/呵呵", "2:10th_012/十周年"}},
        {"a#(不认识)b", {"0:a", "0:#(不认识)", "0:b"}},
        // One match runs to the last ")" before the next "(".
        {"#(呵呵) x)", {"0:#(呵呵) x)"}},
        {"#(呵呵) x)#(哈哈)", {"0:#(呵呵) x)", "2:image_editoricon2/哈哈"}},
        {"#(#(酷)", {"0:#(", "2:image_editoricon5/酷"}},
        {"#(没有结尾", {"0:#(没有结尾"}},
        {"尾巴😀#(OK)", {"0:尾巴😀", "2:image_editoricon50/OK"}},
    };
    // The colour is needed for the call but is not part of the shapes, and the next test covers
    // it.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(elementShapes(ZQCTailRichText::elementsOf(c.text, ui::Color::hex(0xff6600))), c.expected);
    }
}

TEST(ZQCTailRichText, EveryRunCarriesTheTailsColour) {
    const auto colour = ui::Color::hex(0x3c8ce7);
    const auto elements = ZQCTailRichText::elementsOf("a#(呵呵)#(没有)b", colour);
    // The four are "a", the known emoticon, the unknown markup kept as text, and "b".
    ASSERT_EQ(elements.size(), 4u);
    for (const auto& element : elements)
        EXPECT_EQ(element.overrides.color, colour);
    // Without a colour the override stays unset, so the run doesn't force one.
    EXPECT_FALSE(ZQCTailRichText::elementsOf("a", std::nullopt).front().overrides.color);
}

TEST(ZQCTailRichText, FilledTailsAreLaidOutInTheirColour) {
    // The id arrives as the number 7 and is kept as the text "7". Both layouts exist as soon as
    // the fill returns.
    auto tail = ZQCBaseItem::initWithData<ZQCTailItem>(zqtest::jsonDictionary(
        R"json({"tailId": 7, "is_selected": 1, "tailContent": "来自#(呵呵)", "fontColor": "ff6600"})json"));
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->tailId, "7");
    EXPECT_TRUE(tail->checked());
    ASSERT_TRUE(tail->iRichTextVO);
    ASSERT_TRUE(tail->editRichTextVO);
    EXPECT_GT(tail->iRichTextVO->richTextHight, 0);

    // The second part of the style is the colour, read from the hex text in fontColor.
    auto style = ZQCTailRichText::styleOf(*tail);
    EXPECT_EQ(style.second, ui::Color::hex(0xff6600));
    tail->fontColor = "not hex";
    EXPECT_EQ(ZQCTailRichText::styleOf(*tail).second, ui::Color::hex(0)) << "\"0xnot hex\" reads as the number 0";

    // An empty text keeps what was laid out.
    const auto panel = tail->iRichTextVO;
    // The step that normally follows a fill is run by hand here, and comparing pointers shows that
    // the earlier layout object was neither replaced nor cleared.
    tail->tailContent = "";
    tail->handleDataAfterParse();
    EXPECT_EQ(tail->iRichTextVO, panel);
    // With no text from the start there was never a layout to keep, so the pointer is null.
    auto empty = ZQCBaseItem::initWithData<ZQCTailItem>(zqtest::jsonDictionary(R"({"tailId": 8})"));
    EXPECT_FALSE(empty->iRichTextVO);
}

TEST(ZQCTailListIDL, SelectedTailIsTheOneSwitchedOn) {
    struct Case {
        const char* json;
        bool selected;
    };
    // A missing list and an empty one both count as nothing selected, and a flag of 0 means off
    // whether it comes as a number or as text.
    const Case kCases[] = {
        {R"({})", false},
        {R"({"tailList": []})", false},
        {R"({"tailList": [{"tailId": 1, "is_selected": 0}, {"tailId": 2, "is_selected": "0"}]})", false},
        {R"({"tailList": [{"tailId": 1, "is_selected": 0}, {"tailId": 2, "is_selected": 1}]})", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.json);
        auto list = ZQCBaseItem::initWithData<ZQCTailListIDL>(zqtest::jsonDictionary(c.json));
        EXPECT_EQ(list->hasSelectedTail(), c.selected);
    }
    auto list = ZQCBaseItem::initWithData<ZQCTailListIDL>(zqtest::jsonDictionary(
        R"({"tailList": [{"tailId": 1}], "colorList": [{"fontColor": "ff6600"}, {"fontColor": "333333"}],
            "default_color": "333333"})"));
    // Stops the test before index 1 is read from a list that is too short.
    ASSERT_EQ(list->colors().size(), 2u);
    EXPECT_EQ(list->colors()[1]->fontColor, "333333");
    EXPECT_EQ(list->defaultColor, "333333");
}

TEST(ZQCTailUtility, TailsAreDimmedInTheNightSkin) {
    // The temporary home and the virtual time come before the skin manager is used, and they
    // outlive the reset at the end.
    zqtest::AppTestHome home;
    zqtest::VirtualTime time;
    auto& skins = *ZQCResManager::sharedInstance();
    // The manager is shared by the whole process, so it is reset before and after, or the night
    // skin would leak into other tests.
    skins.resetForTesting();
    EXPECT_EQ(ZQCTailUtility::textColorAlpha(), 1.0);
    skins.changeStyle(ZQCResManager::kNightBundleName, [](bool, const std::optional<base::Error>&) {});
    // The change finishes on the loop, so the skin name is only read after this has run.
    time.runUntilIdle();
    // Without this check a failed skin change would look like a wrong alpha.
    ASSERT_EQ(skins.bundleName(), ZQCResManager::kNightBundleName);
    EXPECT_EQ(ZQCTailUtility::textColorAlpha(), 0.6);
    skins.resetForTesting();
}

} // namespace
