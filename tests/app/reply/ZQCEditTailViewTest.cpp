/*
 * Checks the tail editor from the character count up to the saved result on the server. The
 * counting tests call the helper functions directly; the others open an editor in the fixture's
 * window, type or tap, and read the text, the counter, the HUD and the panels. Saving is
 * asynchronous, so those tests run the loop until a notification arrives or loading ends. The
 * editor reports through one notification name, which open() sorts into changed tails and
 * closings.
 */
#include "TailScreensFixture.h"

#include "app/items/ZQCTailItem.h"
#include "app/reply/ZQCColorArea.h"
#include "app/reply/ZQCColorPanel.h"
#include "app/reply/ZQCEditTailView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCTailCounting.h"
#include "app/reply/ZQCTailModel.h"
#include "app/themes/ZQCResColor.h"

#include "platform/base/Utf16.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"

namespace {

std::string times(const std::string& piece, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

// The limit is measured in UTF-16 units, except that a known emoticon counts as one. So 40
// characters and 10 emoticons make 50, although the emoticons alone are 50 units long. An unknown
// markup gets no discount: "#(" is 2, the four characters inside 4 and ")" 1, which gives 7.
TEST(ZQCTailCounting, KnownEmoticonsCountAsOneAndEverythingElseInUtf16Units) {
    struct Case {
        const char* name;
        std::string text;
        int32_t count;
    };
    const Case cases[] = {
        {"plain", times("a", 50), 50},
        {"forty and ten known emoticons", times("字", 40) + times("#(呵呵)", 10), 50},
        {"unknown markup counts whole", "#(不存在的)", 7},
        {"a pair of surrogates is two units", "😀", 2},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCTailCounting::count(c.text), c.count);
    }
}

// Both cuts remove a whole emoji or a whole markup, never half of one. They are separate functions
// because deleteBackwards has to tell a bracket that ends a markup from a stray one. The piece
// count of 3 is the leading "a" plus the two markups.
TEST(ZQCTailCounting, CutsTakeWholeCharactersAndWholeMarkups) {
    EXPECT_EQ(ZQCTailCounting::dropLast("ab😀"), "ab");
    EXPECT_EQ(ZQCTailCounting::dropLast("ab#(哈哈)"), "ab");
    EXPECT_EQ(ZQCTailCounting::deleteBackwards("x#(哈哈)"), "x");
    EXPECT_EQ(ZQCTailCounting::deleteBackwards("x)"), "x)") << "no markup: the text stays";
    EXPECT_EQ(ZQCTailCounting::deleteBackwards("#(哈哈) ok)"), "#(哈哈) ok") << "a stray bracket goes alone";
    EXPECT_EQ(ZQCTailCounting::deleteBackwards("x😀"), "x");
    EXPECT_EQ(ZQCTailCounting::markupPieces("a#(1)#(2)"), 3u);
}

class EditTailViewTest : public zqtest::TailScreensFixture {
protected:
    // Opens an editor as a screen would: list, mode and item are set before the two setup calls
    // that fill in text, font and colour. Without a list the colour has to come from the item or
    // the skin.
    std::shared_ptr<ZQCEditTailView> open(std::shared_ptr<ZQCTailItem> tail, bool update,
                                          std::shared_ptr<ZQCTailListIDL> list = nullptr) {
        auto editor = ZQCEditTailView::create();
        editor->setTailIDL(std::move(list));
        editor->setNeedUpdate(update);
        editor->setTailItem(std::move(tail));
        editor->setupTailText();
        editor->setupTailFontAndTextColor();
        window_->addSubview(editor);
        // Reset after the editor is set up, so a test that opens a second editor counts from zero
        // again.
        closings_ = 0;
        changes_.clear();
        base::NotificationCenter::defaultCenter().addObserver(observer_, ZQCTailPanel::kTailChangedNotification,
                                                              nullptr, [this](const base::Notification& n) {
                                                                  // The notification's object tells the cases apart: a
                                                                  // tail item means that tail was saved, no object
                                                                  // means the editor closed. An object of another type
                                                                  // is counted as neither.
                                                                  if (auto tail = n.objectAs<ZQCTailItem>())
                                                                      changes_.push_back(tail);
                                                                  else if (!n.object())
                                                                      ++closings_;
                                                              });
        return editor;
    }

    // Serves as the observer's identity for the notification center; the number in it is never
    // read.
    std::shared_ptr<int> observer_ = std::make_shared<int>();
    int closings_ = 0;
    // Holds the posted items themselves, so a test can compare pointers and not just contents.
    std::vector<std::shared_ptr<ZQCTailItem>> changes_;
};

TEST_F(EditTailViewTest, TypedTextIsCutBackToFiftyWithoutSplittingCharactersOrMarkups) {
    struct Case {
        const char* name;
        std::string pasted;
        std::string kept;
    };
    // The kept text may end below 50 when the piece that crosses the limit cannot be split. 49
    // letters and one emoji are 51 units, so both emoji go and 49 remain. The unknown markup is 9
    // units long, so 45 + 9 = 54 falls back to 45 instead of keeping five units of broken markup.
    const Case cases[] = {
        {"200 characters keep the first 50", times("a", 200), times("a", 50)},
        {"an emoji over the limit goes whole", times("a", 49) + "😀😀", times("a", 49)},
        {"a markup over the limit goes whole", times("a", 45) + "#(不存在的表情)", times("a", 45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = open(std::make_shared<ZQCTailItem>(), false);
        editor->textView()->insertText(c.pasted);
        EXPECT_EQ(editor->textView()->text(), c.kept);
        EXPECT_TRUE(base::isValidUtf8(editor->textView()->text()));
        editor->dismiss();
    }
}

// The emoticon is five units long but counts as one, which takes 49 to exactly 50. Reaching the
// limit, not passing it, turns the counter red, and from there a further emoticon leaves the text
// as it was.
TEST_F(EditTailViewTest, TheCounterTurnsRedAtFiftyAndNoEmoticonGoesIn) {
    auto editor = open(std::make_shared<ZQCTailItem>(), false);
    editor->textView()->insertText(times("a", 49));
    EXPECT_EQ(editor->limitLabel()->text(), "49/50");
    EXPECT_EQ(editor->limitLabel()->textColor(), ui::Color::hex(0xafb0b2));
    editor->selectEmoticonWithSymbol("#(呵呵)");
    EXPECT_EQ(editor->limitLabel()->text(), "50/50");
    EXPECT_EQ(editor->limitLabel()->textColor(), ui::Color::rgba(1, 0, 0));
    editor->selectEmoticonWithSymbol("#(哈哈)");
    EXPECT_EQ(editor->textView()->text(), times("a", 49) + "#(呵呵)");
}

// Ten known emoticons count as just 10 of the 50 units, so the length limit cannot be what stops
// the eleventh. This is a separate limit on the number of emoticons, and it tells the user so.
TEST_F(EditTailViewTest, AnEleventhEmoticonIsRefused) {
    auto editor = open(std::make_shared<ZQCTailItem>(), false);
    for (int i = 0; i < 10; ++i)
        editor->selectEmoticonWithSymbol("#(呵呵)");
    editor->selectEmoticonWithSymbol("#(哈哈)");
    EXPECT_EQ(editor->textView()->text(), times("#(呵呵)", 10));
    EXPECT_EQ(ZQCProgressHUD::current().text, "一次最多发送10个表情哦~");
}

TEST_F(EditTailViewTest, BackspaceAfterAShortMarkupRemovesItWhole) {
    auto editor = open(std::make_shared<ZQCTailItem>(), false);
    editor->textView()->insertText("ab#(呵呵)");
    editor->textView()->deleteBackward();
    EXPECT_EQ(editor->textView()->text(), "ab");
    editor->textView()->setText("");
    // Nine characters between the brackets make this markup too long to be treated as an emoticon,
    // so one backspace takes one character.
    editor->textView()->insertText("ab#(一二三四五六七八九)");
    editor->textView()->deleteBackward();
    EXPECT_EQ(editor->textView()->text(), "ab#(一二三四五六七八九") << "a long markup only loses its \")\"";
}

TEST_F(EditTailViewTest, OkChecksTheTextAndSendsOnlyAChange) {
    auto tail = std::make_shared<ZQCTailItem>();
    tail->tailId = "1";
    tail->tailContent = "原来的";
    tail->fontKeyName = "Helvetica Neue";
    tail->fontColor = "ff6600";
    auto editor = open(tail, true);
    // The text is still what setupTailText put in, so OK counts as "nothing to do": the editor
    // closes without a request.
    editor->addOrUpdateTail();
    EXPECT_EQ(closings_, 1) << "nothing changed: the editor closes";
    EXPECT_EQ(callsTo("/c/u/tail/updateTail"), 0u);

    // Opening this editor sets closings_ back to 0, so the check below speaks about the blank text
    // alone. Three spaces count as no input, and the editor stays open with a message.
    auto blank = open(std::make_shared<ZQCTailItem>(), false);
    blank->textView()->insertText("   ");
    blank->addOrUpdateTail();
    EXPECT_EQ(ZQCProgressHUD::current().text, "你还未输入任何内容");
    EXPECT_EQ(closings_, 0);
}

// The text is new and not blank, so neither of the checks in the previous test stops this save.
// What is absent is the tailId, without which an update has no target; loading must not start, or
// the spinner would have no answer to end it.
TEST_F(EditTailViewTest, AnUpdateWithoutATailIdSendsNothingAndShowsNoSpinner) {
    auto editor = open(std::make_shared<ZQCTailItem>(), true);
    editor->textView()->insertText("新的");
    editor->addOrUpdateTail();
    EXPECT_FALSE(editor->tailModel()->isLoading());
    EXPECT_NE(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
}

TEST_F(EditTailViewTest, AnUpdateReachesTheServerAndKeepsTheTailSwitchedOn) {
    auto list = loadList();
    ASSERT_TRUE(list);
    // This is the list's own item, not a copy, so the save is expected to show up in the list
    // without reloading it.
    auto tail = list->tails()[0];
    ASSERT_TRUE(tail->checked());
    auto editor = open(tail, true, list);
    // Clearing first makes the inserted text replace the old content instead of joining it.
    editor->textView()->setText("");
    editor->textView()->insertText("改写#(哈哈)");
    editor->addOrUpdateTail();
    // Checked before the loop runs, while the request is still on its way.
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    // An assertion and not an expectation, because changes_[0] is read below and must exist.
    ASSERT_TRUE(runUntil([&] { return !changes_.empty(); }));
    EXPECT_EQ(ZQCProgressHUD::current().text, "小尾巴更新成功");
    EXPECT_EQ(changes_[0], tail) << "the shared item itself";
    EXPECT_EQ(tail->tailContent, "改写#(哈哈)");
    EXPECT_TRUE(tail->checked());
    EXPECT_EQ(serverTails()[0].content, "改写#(哈哈)");
    EXPECT_EQ(closings_, 1);
}

TEST_F(EditTailViewTest, AFailedSaveSaysSoAndKeepsTheEditorOpen) {
    auto tail = std::make_shared<ZQCTailItem>();
    // The account has no tail with this id, so the update is sent but comes back as a failure.
    tail->tailId = "999";
    auto editor = open(tail, true, loadList());
    editor->textView()->insertText("没有这条");
    editor->addOrUpdateTail();
    // A failed save posts no changed tail to wait for, so the end of loading is the signal here.
    ASSERT_TRUE(runUntil([&] { return !editor->tailModel()->isLoading(); }));
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, "操作失败");
    EXPECT_EQ(closings_, 0);
    EXPECT_EQ(editor->textView()->text(), "没有这条");
}

// The colour is looked up in order: the item's own fontColor, then the default that came with the
// list, then the skin's colour for key "F". The index follows the colour: "3c8ce7" is entry 3 of
// the list's colours, and the default is entry 0.
TEST_F(EditTailViewTest, TheColourComesFromTheTailTheListOrTheSkin) {
    auto list = loadList();
    auto plain = open(std::make_shared<ZQCTailItem>(), false, list);
    EXPECT_EQ(plain->selectedTextColor(), peer::TailCommands::kDefaultColor);
    EXPECT_EQ(plain->selectedTextColorIndex(), 0);
    EXPECT_EQ(plain->selectedFontName(), "Helvetica Neue");

    auto tail = std::make_shared<ZQCTailItem>();
    tail->fontColor = "3c8ce7";
    auto coloured = open(tail, false, list);
    EXPECT_EQ(coloured->selectedTextColorIndex(), 3);

    auto bare = open(std::make_shared<ZQCTailItem>(), false);
    EXPECT_EQ(bare->selectedTextColor(), ZQCResColor::contColorHexForKey("F"));
}

TEST_F(EditTailViewTest, TheColourGridMarksTheChosenSwatchAndRecolorsTheText) {
    auto editor = open(std::make_shared<ZQCTailItem>(), false, loadList());
    editor->selectedColorPanel();
    auto panel = editor->colorPanel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->colorAreaArr().size(), 9u);
    EXPECT_EQ(panel->realAreaWidth(), 230);
    EXPECT_EQ(panel->realAreaMargin(), 29);
    // Swatches are 230 wide with 29 between them, a step of 259. Index 4 starts at 10 + 259 = 269,
    // the second column of the second row, which puts three swatches in a row.
    EXPECT_EQ(panel->colorAreaArr()[4]->frame(), (ui::Rect{10 + 259, 85, 230, 53}));
    EXPECT_TRUE(panel->colorAreaArr()[0]->isSelected());
    // Choosing a swatch has to clear the earlier mark, change the selected colour and repaint the
    // typed text together.
    tap(*panel->colorAreaArr()[2]->markButton());
    EXPECT_TRUE(panel->colorAreaArr()[2]->isSelected());
    EXPECT_FALSE(panel->colorAreaArr()[0]->isSelected());
    EXPECT_EQ(editor->selectedTextColor(), "e8505b");
    EXPECT_EQ(editor->textView()->textColor(), ZQCTailCounting::textColor("e8505b"));
    EXPECT_EQ(callsTo("/c/u/tail/addTail"), 0u) << "the colour goes only with OK";
}

TEST_F(EditTailViewTest, TheToolBarSwitchesBetweenKeyboardEmoticonsAndColours) {
    auto editor = open(std::make_shared<ZQCTailItem>(), false, loadList());
    editor->textView()->insertText("ab");
    // Puts the caret between "a" and "b". The emoticon must land there even though the emoticon
    // panel has taken the keyboard's place by then.
    editor->textView()->setSelectedRange({1, 0});
    editor->selectEmoji();
    ASSERT_TRUE(editor->emojiPanel());
    EXPECT_EQ(editor->emojiPanel()->emoticonPanelType(), ZQCEmoticonPanel::kTail);
    EXPECT_TRUE(editor->emojiButton()->isSelected());
    // The toolbar's lower edge rests on the panel's upper edge, so there is no gap or overlap.
    EXPECT_EQ(editor->toolbar()->frame().maxY(), editor->emojiPanel()->frame().origin.y);
    editor->selectEmoticonWithSymbol("#(哈哈)");
    EXPECT_EQ(editor->textView()->text(), "a#(哈哈)b") << "at the caret the keyboard left";

    editor->selectedColorPanel();
    EXPECT_FALSE(editor->emojiPanel());
    EXPECT_TRUE(editor->textColorButton()->isSelected());
    ASSERT_TRUE(editor->colorPanel());

    // The first call swaps the colour panel for the emoticon panel again; the second finds it open
    // and closes it.
    editor->selectEmoji();
    editor->selectEmoji();
    EXPECT_FALSE(editor->emojiPanel()) << "a second tap closes the emoticon keyboard";
    EXPECT_FALSE(editor->emojiButton()->isSelected());
}

} // namespace
