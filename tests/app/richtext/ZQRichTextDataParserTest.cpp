/*
 * Checks the facades that turn arrays of rich text elements into laid-out text, and above all the
 * table of named styles each one carries. The tests merge styles, switch skins and change colours,
 * then read the table back or lay out a short text to see which colour arrives. Tables are often
 * compared by style pointer, which tells a kept style from an equal new one. Some facades are
 * shared instances, so a test that changes one puts it back, and two tests use one from two
 * threads at once.
 */
#include "RichTextTestSupport.h"

#include "app/richtext/ZQCBarDetailRichTextParser.h"
#include "app/richtext/ZQCMyReplyFirstContentRichTextDataParser.h"
#include "app/richtext/ZQCMyReplyRichTextDataParser.h"
#include "app/richtext/ZQRichTextDataParser.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"

#include "platform/base/NotificationCenter.h"

#include <thread>

namespace {

using zqtest::element;
using zqtest::elements;

using FacadeTest = zqtest::RichTextTest;

TEST_F(FacadeTest, VoiceHeightIsAtLeast28) {
    auto facade = ZQRichTextDataParser::create();
    const auto voice = elements({element({{"type", 10}, {"voice_md5", "m"}, {"during_time", "1"}})});
    // The fourth argument is the wanted voice height: 20 is raised to 28, while 36 is above the
    // minimum and kept.
    EXPECT_EQ(facade->richTextVOWithArray(voice, 300, 0, 20, true)->voiceHeight, 28);
    EXPECT_EQ(facade->richTextVOWithArray(voice, 300, 0, 36, true)->voiceHeight, 36);
}

TEST_F(FacadeTest, SingletonsAndTheirEngines) {
    EXPECT_EQ(ZQRichTextDataParser::sharedZQRichTextDataParser(), ZQRichTextDataParser::sharedZQRichTextDataParser());
    // The chat facade is a separate shared instance with its own engine, so styles set on one do
    // not reach the other.
    EXPECT_NE(ZQCIMRichTextDataParser::sharedZQRichTextDataParser(),
              ZQRichTextDataParser::sharedZQRichTextDataParser());
    EXPECT_TRUE(ZQCIMRichTextDataParser::sharedZQRichTextDataParser()->usesChatEngine());
    EXPECT_FALSE(ZQRichTextDataParser::sharedZQRichTextDataParser()->usesChatEngine());
}

TEST_F(FacadeTest, MergedStylesReplaceOnlyTheirNames) {
    auto facade = ZQRichTextDataParser::create();
    auto mine = ZQRichTextStyle::styleWithName("_default");
    mine->wordFont = ui::Font::systemFont(14);
    facade->setRichTextStyleWithDic({{"_default", mine}});
    const auto styles = facade->richTextStyles();
    // Still eleven styles: a merge under an existing name replaces that entry and adds none.
    EXPECT_EQ(styles.size(), 11u);
    EXPECT_EQ(styles.at("_default"), mine);
    // A skin switch brings the base set back.
    base::NotificationCenter::defaultCenter().post(ZQCResColor::kResSwitchNotification);
    // Styles merged into this plain facade do not survive the switch, unlike the forum-information
    // facade's own styles, which a later test expects to stay.
    EXPECT_NE(facade->richTextStyles().at("_default"), mine);
    EXPECT_EQ(facade->richTextStyles().at("_link")->wordColor, ZQCResColor::linkTipColorForKey("C"));
}

TEST_F(FacadeTest, ChatTextKeepsTheDaySkinsColourUnderAnotherSkin) {
    const ui::Color day = *ui::Color::fromHexString("#333333");
    ZQCResManager::sharedInstance()->switchToBundle(ZQCResManager::kNightBundleName);
    const ui::Color night = ZQCResColor::contColorForKey("B");
    ASSERT_NE(night, day);
    // Created after the switch to the night skin, so its base set is built from the night colours.
    auto thread = ZQRichTextDataParser::create();
    const auto& chat = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    // Lays the text out anew on each call, so a colour changed by a skin switch shows up in the
    // first character's attributes.
    auto text = [](const std::shared_ptr<ZQRichTextDataParser>& facade) {
        auto vo = facade->richTextVOWithArray(elements({element({{"text", "abc"}})}), 300, 0, 36, true);
        return *vo->attributedString.attributesAt(0).foregroundColor;
    };
    EXPECT_EQ(text(thread), night);
    EXPECT_EQ(text(chat), day);
    // The chat's other styles follow the skin.
    EXPECT_EQ(chat->richTextStyles().at("_link")->wordColor, ZQCResColor::linkTipColorForKey("C"));
    // The night link colour has to differ from the one looked up with the last argument set; if
    // the two were equal, the check above could not tell which skin was followed.
    EXPECT_NE(ZQCResColor::linkTipColorForKey("C"), ZQCResColor::colorForKey("C", ZQCResColor::ColorType::LinkTip, 1, true));
    ZQCResManager::sharedInstance()->switchToBundle(ZQCResManager::kDefaultBundleName);
    EXPECT_EQ(text(thread), day);
    EXPECT_EQ(text(chat), day);
    // The skin manager is shared, so its state is reset for the tests that follow.
    ZQCResManager::sharedInstance()->resetForTesting();
}

// The chat facade serves the main loop and the chat queue at once; under the
// sanitizers a missing lock shows as a race or a damaged style table.
TEST_F(FacadeTest, ChatFacadeIsSafeFromTwoThreads) {
    const auto& facade = ZQCIMRichTextDataParser::sharedZQRichTextDataParser();
    const auto array = elements({element({{"text", "abc"}}), element({{"type", 1}, {"text", "l"}, {"link", "u"}}),
                                 element({{"type", 3}, {"bsize", "10,10"}})});
    // Run by the second thread and by this one. The image element adds the two line breaks at the
    // end of the expected text, and the height asked for afterwards must match the one stored
    // while laying out.
    auto work = [&] {
        for (int i = 0; i < 200; ++i) {
            auto vo = facade->richTextVOWithArray(array, 200, 0, 36, true);
            EXPECT_EQ(vo->attributedString.text(), "abcl\n\n");
            EXPECT_EQ(facade->richTextHightForIMWithVO(*vo, ui::Font::systemFont(16)), vo->richTextHight);
        }
    };
    std::thread queue(work);
    work();
    // The thread uses the facade and the array by reference, so it must end before they go out of
    // scope.
    queue.join();
}

} // namespace

namespace {

TEST_F(FacadeTest, OwnRepliesStyleSets) {
    auto replies = ZQCMyReplyRichTextDataParser::create();
    const auto styles = replies->richTextStyles();
    EXPECT_EQ(styles.at("_default")->wordFont.pointSize(), 14);
    EXPECT_EQ(styles.at("_default")->wordColor, ZQCResColor::contColorForKey("F"));
    EXPECT_EQ(styles.at("_tel")->wordColor, ui::Color::rgba(0.44, 0.44, 0.44));
    EXPECT_TRUE(styles.contains("_audio"));
    // "_bigEmoji" and "_xiaoying" stay those of the base set.
    EXPECT_EQ(styles.at("_bigEmoji")->leading, 0);
    // The table is copied out, so it stays usable although the facade that made it is a temporary.
    auto quoted = ZQCMyReplyFirstContentRichTextDataParser::create()->richTextStyles();
    EXPECT_EQ(quoted.at("_default")->wordFont.pointSize(), 16);
    EXPECT_EQ(quoted.at("_color")->wordColor, ui::Color::rgb255(38, 38, 38));
    EXPECT_FALSE(quoted.contains("_audio"));
}

} // namespace

namespace {

using StyleFacadeTest = zqtest::RichTextTest;

// Each facade's style set as a table: every style's font size and colour.
TEST_F(StyleFacadeTest, FacadeStyleSetsAsTables) {
    // Skin colours are read here under the same skin in which the facades are checked; a switch in
    // between would make the rows disagree.
    const ui::Color link = ZQCResColor::linkTipColorForKey("C");
    const ui::Color black = ui::Color::black();
    const ui::Color grey44 = ui::Color::rgba(0.44, 0.44, 0.44);
    const ui::Color grey38 = ui::Color::rgb255(38, 38, 38);
    struct Row {
        const char* style;
        double fontSize;
        ui::Color color;
    };
    struct Facade {
        const char* name;
        std::shared_ptr<ZQRichTextDataParser> facade;
        size_t count;
        std::vector<Row> rows;
    };
    // The own replies count twelve styles: the eleven names of the base set plus "_audio". The
    // other two only replace names that already exist, so they stay at eleven. Rows list the
    // styles worth pinning, not the whole table.
    const Facade kFacades[] = {
        {"own replies",
         ZQCMyReplyRichTextDataParser::create(),
         12,
         {{"_default", 14, ZQCResColor::contColorForKey("F")},
          {"_image", 16, black},
          {"_link", 16, link},
          {"_at", 16, link},
          {"_audio", 16, ui::Color::rgba(0, 0, 1)},
          {"_tel", 16, grey44},
          {"_color", 16, grey44},
          {"_voice", 16, black}}},
        {"quoted first content",
         ZQCMyReplyFirstContentRichTextDataParser::create(),
         11,
         {{"_default", 16, ZQCResColor::contColorForKey("B")},
          {"_link", 16, link},
          {"_at", 16, link},
          {"_tel", 16, grey38},
          {"_color", 16, grey38},
          {"_face", 16, black}}},
        {"forum information",
         ZQCBarDetailRichTextParser::sharedInstance(),
         11,
         {{"_default", 16, ZQCResColor::contColorForKey("C")},
          {"_color", 16, ZQCResColor::contColorForKey("C")},
          {"_link", 16, link}}},
    };
    for (const auto& f : kFacades) {
        SCOPED_TRACE(f.name);
        const auto styles = f.facade->richTextStyles();
        EXPECT_EQ(styles.size(), f.count);
        for (const auto& row : f.rows) {
            SCOPED_TRACE(row.style);
            // Stops the test at a missing name, since at() below would otherwise throw.
            ASSERT_TRUE(styles.contains(row.style));
            EXPECT_EQ(styles.at(row.style)->wordFont.pointSize(), row.fontSize);
            EXPECT_EQ(styles.at(row.style)->wordColor, row.color);
        }
        // The base set's own styles stay.
        EXPECT_EQ(styles.at("_bigEmoji")->leading, 0);
        EXPECT_EQ(styles.at("_bigEmoji")->textAlignement, 2);
        EXPECT_FALSE(f.facade->usesChatEngine());
    }
    // The forum information sets its own alignment on "_default", while "_bigEmoji" above keeps
    // the base value 2.
    EXPECT_EQ(ZQCBarDetailRichTextParser::sharedInstance()->richTextStyles().at("_default")->textAlignement, 3);
    EXPECT_NE(ZQCMyReplyRichTextDataParser::create(), ZQCMyReplyRichTextDataParser::create());
}

TEST_F(StyleFacadeTest, ForumInformationColourReplacesOnlyColouredText) {
    const auto& facade = ZQCBarDetailRichTextParser::sharedInstance();
    EXPECT_EQ(facade, ZQCBarDetailRichTextParser::sharedInstance());
    const ui::Color original = facade->textColor();
    const auto before = facade->richTextStyles();
    facade->setTextColor(original);
    // Setting the colour already in use leaves the same style object in place, which the pointer
    // comparison shows.
    EXPECT_EQ(facade->richTextStyles().at("_color"), before.at("_color"));

    const ui::Color red = ui::Color::rgba(1, 0, 0);
    facade->setTextColor(red);
    const auto after = facade->richTextStyles();
    EXPECT_EQ(facade->textColor(), red);
    EXPECT_EQ(after.at("_color")->wordColor, red);
    // Only "_color" is exchanged; "_default" is still the same object although it began with the
    // same colour.
    EXPECT_EQ(after.at("_default"), before.at("_default"));
    EXPECT_EQ(after.size(), before.size());
    // The type 7 element takes its colour from "_color", so its first character shows that the new
    // style reaches the laid-out text.
    auto vo = facade->richTextVOWithArray(
        elements({element({{"type", 7}, {"text", "红字"}}), element({{"type", 0}, {"text", "正文"}})}), 300, 1000, 28,
        false);
    EXPECT_EQ(vo->attributedString.attributesAt(0).foregroundColor, red);

    // A skin switch rebuilds the base set but keeps the page's own styles.
    base::NotificationCenter::defaultCenter().post(ZQCResColor::kResSwitchNotification);
    const auto switched = facade->richTextStyles();
    // The red set by the page and its "_default" object both outlast the switch, while "_link" is
    // taken from the skin again.
    EXPECT_EQ(switched.at("_color")->wordColor, red);
    EXPECT_EQ(switched.at("_default"), before.at("_default"));
    EXPECT_EQ(switched.at("_link")->wordColor, ZQCResColor::linkTipColorForKey("C"));
    // The facade outlives this test, so the colour is put back for whoever uses it next.
    facade->setTextColor(original);
}

} // namespace

namespace {

using SharedFacadeRaceTest = zqtest::RichTextTest;

// The forum-information facade is shared: a colour change on one thread
// while another lays text out must neither race nor tear the style table.
TEST_F(SharedFacadeRaceTest, ColourChangesWhileLayingOut) {
    const auto& facade = ZQCBarDetailRichTextParser::sharedInstance();
    const ui::Color original = facade->textColor();
    const auto array = elements({element({{"type", 7}, {"text", "彩"}}), element({{"text", "字"}})});
    // Blue and red alternate, so each step from the second on is a real change and replaces the
    // style instead of keeping it.
    std::thread painter([&] {
        for (int i = 0; i < 200; ++i)
            facade->setTextColor(i % 2 ? ui::Color::rgba(1, 0, 0) : ui::Color::rgba(0, 0, 1));
    });
    // Only the text is compared, because either colour may be in force at the moment of layout.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(facade->richTextVOWithArray(array, 300, 1000, 28, false)->attributedString.text(), "彩字");
    // The painter has to finish first, or it could overwrite the colour restored on the next line.
    painter.join();
    facade->setTextColor(original);
}

} // namespace
