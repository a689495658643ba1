/*
 * Exercises what the composer puts into and takes out of its text for the emoticon keyboard and
 * the mention picker. The tests set text and caret directly, then call the delegate held by the
 * emoticon panel or by the picker's configuration, and compare the whole text. The picker takes
 * two steps: a tap on the at button records the caret and opens it, then its answer is worked into
 * the text. Positions are counted in UTF-16 units, and emoticon codes have the form #(name).
 */
#include "ComposerToolBarTestSupport.h"

#include "app/items/ZQCUserItem.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonPanelDelegate.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/widgets/ZQCPeopleListItem.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

namespace {

using Composer = ZQCSendThreadViewController;

class ZQCSendThreadEmoticonsTest : public composertest::ComposerToolBarFixture {
protected:
    void SetUp() override {
        ComposerToolBarFixture::SetUp();
        openOnScreen(*forumParameters());
    }

    // The text with the caret at `caret`, as the person left it.
    void write(const std::string& text, size_t caret) {
        // The text goes in first, since the range refers to positions in it.
        composer_->contentView()->setText(text);
        composer_->contentView()->setSelectedRange({caret, 0});
    }
    std::string text() const { return composer_->contentView()->text(); }
    size_t caret() const { return composer_->contentView()->selectedRange().location; }

    // What the emoticon keyboard tells its owner.
    std::shared_ptr<ZQCEmoticonPanelDelegate> keyboard() {
        // The tap happens only while no panel exists, so a later call does not press the button
        // again for a panel already created.
        if (!composer_->emojiPanel())
            tap(composer_->emojiButton());
        EXPECT_TRUE(composer_->emojiPanel());
        return composer_->emojiPanel()->emoticonScrollView()->delegate();
    }

    static std::shared_ptr<ZQCUserItem> person(const std::string& name) {
        auto user = std::make_shared<ZQCUserItem>();
        user->uNameShow = name;
        return user;
    }

    // Builds distinct codes in a row, so codes(2) is #(哈0)#(哈1) and the count is the number of
    // emoticons the limit sees.
    static std::string codes(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "#(哈" + std::to_string(i) + ")";
        return text;
    }
};

TEST_F(ZQCSendThreadEmoticonsTest, EmoticonsGoInAtTheCaretUpToTen) {
    write("早上好", 2);
    auto panel = keyboard();
    ASSERT_TRUE(panel);
    panel->selectEmoticonWithSymbol("#(呵呵)");
    EXPECT_EQ(text(), "早上#(呵呵)好");
    // The code #(呵呵) is five units long and the caret moves behind it, which is why the next
    // emoticon lands after it and not before.
    EXPECT_EQ(caret(), 2u + 5u);
    auto info = std::make_shared<ZQCEmoticonInfo>();
    info->emotionTitle = "#(熊_抱)";
    panel->selectEmoticonWithEmoticonInfo(info);
    EXPECT_EQ(text(), "早上#(呵呵)#(熊_抱)好");

    struct Case {
        int already;
        // Ten is the most: with nine present one more fits, with ten the text stays as it is and
        // the toast appears.
        bool inserted;
    } const cases[] = {{8, true}, {9, true}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.already);
        // A toast left from an earlier step would be mistaken for this case's answer.
        ZQCProgressHUD::resetForTesting();
        write(codes(c.already), 0);
        panel->selectEmoticonWithSymbol("#(新)");
        EXPECT_EQ(text().starts_with("#(新)"), c.inserted);
        EXPECT_EQ(toast() == Composer::kTooManyEmoticonsText, !c.inserted);
    }
    // The limit holds for a mention as well.
    write(codes(10), 0);
    composer_->selectedPerson(person("carol"));
    EXPECT_EQ(text(), codes(10));
    // A mention goes in at the caret with an at sign in front and a space behind.
    write("hi ", 3);
    composer_->selectedPerson(person("carol"));
    EXPECT_EQ(text(), "hi @carol ");
}

// Deletion works on the end of the text and leaves the caret behind what remains, so hello becomes
// hell with the caret at 4. An empty text stays empty.
TEST_F(ZQCSendThreadEmoticonsTest, TheDeleteKeyTakesAWholeCodeOrOneCharacterFromTheEnd) {
    auto panel = keyboard();
    struct Case {
        const char* before;
        size_t caret;
        const char* after;
    } const cases[] = {
        {"hello #(开心)", 13, "hello "},
        {"hello", 5, "hell"},
        {"hello #(开心)", 2, "hello "},    // the caret plays no part
        {"#(a) and :)", 11, "#(a) and :"}, // a bracket closing no code goes alone
        {"a😀", 3, "a"},                    // a character, not half of one
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        write(c.before, c.caret);
        panel->deleteEmoticon();
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(caret(), base::utf16Length(c.after));
    }
}

TEST_F(ZQCSendThreadEmoticonsTest, AHeldEmoticonShowsItsPreviewAboveTheFinger) {
    auto panel = keyboard();
    // Collects the preview views in the composer's view, so a second one left behind by a move
    // would show up.
    auto previews = [&] {
        std::vector<std::shared_ptr<ui::View>> found;
        for (const auto& view : composer_->view()->subviews())
            if (std::dynamic_pointer_cast<ZQCEmoticonBubbleView>(view))
                found.push_back(view);
        return found;
    };
    panel->showBubbleViewAtPoint({100, 300}, (home_.root() / "missing.gif").string());
    ASSERT_EQ(previews().size(), 1u);
    // The preview starts at the finger's x and 64 points above its y, 300 - 64 = 236.
    EXPECT_EQ(previews()[0]->frame(), (ui::Rect{100, 236, 110, 120}));
    // Moving to the next emoticon moves the one preview.
    panel->showBubbleViewAtPoint({160, 300}, (home_.root() / "missing.gif").string());
    ASSERT_EQ(previews().size(), 1u);
    EXPECT_EQ(previews()[0]->frame().x(), 160);
    panel->removeBubbleImageView();
    EXPECT_TRUE(previews().empty());
}

TEST_F(ZQCSendThreadEmoticonsTest, TheShopAndAPackageOpenOverTheComposer) {
    composertest::ScreenCommandRecorder shop(ZQCEmoticonShopMessageDataConfig::kOpenCommand);
    composertest::ScreenCommandRecorder detail(ZQCEmojiDetailMessageDataConfig::kOpenCommand);
    composer_->goToEmojiStore();
    auto opened = shop.last<ZQCEmoticonShopMessageDataConfig>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->source, 1);
    EXPECT_EQ(opened->navigationController.lock(), navigation_);
    composer_->goToEmoticonDetail("12");
    auto package = detail.last<ZQCEmojiDetailMessageDataConfig>();
    ASSERT_TRUE(package);
    EXPECT_EQ(package->emojiID, "12");
}

TEST_F(ZQCSendThreadEmoticonsTest, TheAtButtonOpensThePickerAndItsAnswerBecomesWholeMentions) {
    composertest::ScreenCommandRecorder picker(ZQCPersonMultiAtMessageDataConfig::kOpenCommand);
    // Position 9 is right behind @annabel and its space, so the new mention will land there.
    write("@annabel 和 @bob 见 @bobby", 9);
    tap(composer_->aitaButton());
    auto config = picker.last<ZQCPersonMultiAtMessageDataConfig>();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->title, "选择联系人");
    EXPECT_EQ(config->strContent, text());
    EXPECT_EQ(config->listType, 2);
    EXPECT_EQ(composer_->contCurrRange().location, 9u);
    auto answer = config->delegate.lock();
    ASSERT_TRUE(answer);

    // anna is new although @annabel stands there; bob, listed and unticked,
    // goes without taking @bobby.
    auto row = ZQCPeopleListItem::initWithUserItem(person("anna"), {0, 0});
    // The chosen people mix a row object and a bare name; the second argument is everybody the
    // picker listed. Annabel is chosen but already mentioned, so nothing is added for her. Bob's
    // mention goes without its neighbouring spaces, which leaves two in a row.
    answer->selectedPersons(std::vector<ZQCChosenPerson>{row, std::string("annabel")},
                            {person("anna"), person("annabel"), person("bob")});
    EXPECT_EQ(text(), "@annabel @anna 和  见 @bobby");
}

TEST_F(ZQCSendThreadEmoticonsTest, WhereThePickersMentionsLand) {
    composertest::ScreenCommandRecorder picker(ZQCPersonMultiAtMessageDataConfig::kOpenCommand);
    struct Case {
        const char* name;
        const char* before;
        size_t caret;
        // An empty list and a missing one give the same result, a lone at sign at the caret, as in
        // h@i for a caret of 1. Chosen names go in at the caret too, except that a caret of 0 puts
        // them at the end.
        std::optional<std::vector<ZQCChosenPerson>> chosen;
        const char* after;
    } const cases[] = {
        {"inside the text", "你好世界", 2, std::vector<ZQCChosenPerson>{std::string("dan")}, "你好@dan 世界"},
        {"caret at the start appends", "你好", 0, std::vector<ZQCChosenPerson>{std::string("dan")}, "你好@dan "},
        {"already mentioned", "@dan hi", 3, std::vector<ZQCChosenPerson>{std::string("dan")}, "@dan hi"},
        {"nobody ticked", "hi", 2, std::vector<ZQCChosenPerson>{}, "hi@"},
        {"no list", "hi", 1, std::nullopt, "h@i"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.before, c.caret);
        tap(composer_->aitaButton());
        ASSERT_TRUE(picker.last<ZQCPersonMultiAtMessageDataConfig>());
        picker.last<ZQCPersonMultiAtMessageDataConfig>()->delegate.lock()->selectedPersons(c.chosen, {});
        EXPECT_EQ(text(), c.after);
    }
    // Closed without a choice: an empty text gives the title the focus.
    write("", 0);
    tap(composer_->aitaButton());
    // Cancelling inserts nothing, unlike an answer with nobody ticked, which leaves an at sign.
    picker.last<ZQCPersonMultiAtMessageDataConfig>()->delegate.lock()->cancelSelectedPersons();
    settle();
    EXPECT_TRUE(composer_->titleField()->isFirstResponder());
    EXPECT_EQ(text(), "");
}

} // namespace
