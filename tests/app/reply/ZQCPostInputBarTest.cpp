/*
 * Checks the reply input bar on its own, with a recording delegate in place of the reply box.
 * Tests set the text with setContent, offer edits through shouldChangeText or press buttons, and
 * then read the text, the frames, the owner's counters or the shared progress HUD. An edit offered
 * this way is only a question: the bar may change the text itself and answer false, or answer true
 * and leave the change to the input.
 */
#include "app/reply/ZQCPostInputBar.h"

#include "app/reply/ZQCPostInputBarDelegate.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/ui/image/ImageView.h"

#include "support/TempAppHome.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Agrees to every send and counts what the bar asks of it. The heights are differences from the
// height before, not absolute values.
class RecordingBarOwner : public ZQCPostInputBarDelegate {
public:
    bool zqcPostInputBarShouldSend(ZQCPostInputBar&) override {
        ++sends;
        return true;
    }
    void zqcPostInputBarWillChangeHeight(ZQCPostInputBar&, float difference) override { heights.push_back(difference); }
    void zqcPostInputBarShouldShowAtViewController(ZQCPostInputBar&, bool) override { ++pickers; }

    int sends = 0;
    int pickers = 0;
    std::vector<float> heights;
};

class ZQCPostInputBarTest : public zqtest::UiTest {
protected:
    void SetUp() override {
        zqtest::UiTest::SetUp();
        // The HUD is shared by the process, so a text left by an earlier test could satisfy a
        // check here. It is reset on both sides of each test.
        ZQCProgressHUD::resetForTesting();
        bar_ = ZQCPostInputBar::initWithFrame({0, 0, 768, 59}, 0);
        bar_->setDelagate(owner_);
        window_->addSubview(bar_);
    }
    void TearDown() override {
        // The fixture lets go of the bar before the base class takes its own set-up down.
        bar_.reset();
        ZQCProgressHUD::resetForTesting();
        zqtest::UiTest::TearDown();
    }

    // The input asks the bar before an edit, as typing does.
    bool edit(base::Utf16Range range, const std::string& replacement) {
        // True means the input may apply the edit. No input does so here, so after a true answer
        // the text is still what setContent put in.
        return bar_->shouldChangeText(*bar_->growingTextView(), range, replacement);
    }

    // Declared first, so it is built before the owner and the bar and destroyed after them.
    zqtest::TempAppHome home_;
    std::shared_ptr<RecordingBarOwner> owner_ = std::make_shared<RecordingBarOwner>();
    std::shared_ptr<ZQCPostInputBar> bar_;
};

TEST_F(ZQCPostInputBarTest, ABackspaceOnAnEmoticonsBracketTakesTheWholeUnit) {
    bar_->setContent("ab#(smile)");
    // The text is 10 units long with ")" at 9. The bar removes units 2 to 9 itself, leaves the
    // caret at 2 and answers false, so that the input does not delete once more.
    EXPECT_FALSE(edit({9, 1}, ""));
    EXPECT_EQ(bar_->contentString(), "ab");
    EXPECT_EQ(bar_->growingTextView()->selectedRange(), (base::Utf16Range{2, 0}));
    // A mention has no unit delete: only the space goes.
    bar_->setContent("@Ann ");
    EXPECT_TRUE(edit({4, 1}, ""));
    EXPECT_EQ(bar_->contentString(), "@Ann ");
}

TEST_F(ZQCPostInputBarTest, TypingAtAsksForThePickerUnlessItFollowsALetterOrDigit) {
    const std::vector<std::pair<std::string, int>> cases = {{"abc", 0}, {"x1", 0}, {"", 1}, {"hi ", 1}, {"好", 1}};
    for (const auto& [text, pickers] : cases) {
        owner_->pickers = 0;
        bar_->setContent(text);
        // The range is {0, 0} each time, yet "abc" and "x1" open no picker: the end of the text
        // decides, not the character before the range. A Chinese character does not count as a
        // letter.
        EXPECT_TRUE(edit({0, 0}, "@"));
        EXPECT_EQ(owner_->pickers, pickers) << text;
    }
    // The picker's answer replaces what followed the "@".
    bar_->setContent("ab 你");
    edit({3, 0}, "@");
    // edit() did not insert the "@", so the test writes it in at position 3, where it was typed.
    bar_->setContent("ab @你");
    // Only the first list is inserted: Bob, who is in the second list alone, does not appear.
    bar_->atFriends({"Ann"}, {"Ann", "Bob"});
    EXPECT_EQ(bar_->contentString(), "ab @Ann 你");
    bar_->setContent("ab 你");
    edit({3, 0}, "@");
    bar_->fitNuvexInput();
    bar_->cancelAtFriend();
    // After cancelling, the plain "@" stands at the end of the text, not at position 3 where it
    // was typed.
    EXPECT_EQ(bar_->contentString(), "ab 你@");
}

TEST_F(ZQCPostInputBarTest, TheEleventhEmoticonIsRefusedAndAStalePointAppends) {
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += "#(a)";
    bar_->setContent(nine);
    // A point at 0 appends instead of inserting at the front, so "#(b)" lands after the nine
    // others as the tenth. The next one is refused, and the text stays unchanged.
    bar_->setCurSelectedRange({0, 0});
    bar_->addExpressionFlag(std::string("#(b)"));
    EXPECT_EQ(bar_->contentString(), nine + "#(b)");
    bar_->addExpressionFlag(std::string("#(c)"));
    EXPECT_EQ(bar_->contentString(), nine + "#(b)");
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPostInputBar::kTooManyEmoticonsText);
    // An insertion point left past an emptied text still takes the emoticon.
    bar_->setContent("");
    bar_->setCurSelectedRange({25, 0});
    bar_->addExpressionFlag(std::string("#(d)"));
    EXPECT_EQ(bar_->contentString(), "#(d)");
    bar_->setContent("xy");
    bar_->setCurSelectedRange({1, 0});
    bar_->addExpressionFlag(std::string("#(e)"));
    EXPECT_EQ(bar_->contentString(), "x#(e)y");
    // The point moves past the inserted emoticon: 1 plus the 4 units of "#(e)" is 5.
    EXPECT_EQ(bar_->curSelectedRange().location, 5u);
}

TEST_F(ZQCPostInputBarTest, SendAsksTheOwnerOnlyWithSomethingToSend) {
    bar_->sendButtonTapped();
    EXPECT_EQ(owner_->sends, 0);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPostInputBar::kWriteSomethingText);
    // The text is empty both times; the active flag alone lets the tap through to the owner.
    bar_->setActive(true);
    bar_->sendButtonTapped();
    EXPECT_EQ(owner_->sends, 1);
}

TEST_F(ZQCPostInputBarTest, TheTextInputTakesTheRoomTheButtonsLeave) {
    const double width = bar_->frame().width();
    EXPECT_EQ(bar_->growingTextView()->frame().x(), 73);
    // With a width of 768 the input is 646 wide and runs from 73 to 719, leaving 49 on the right.
    EXPECT_EQ(bar_->growingTextView()->frame().width(), width - 122);
    bar_->removeEmoticonButton();
    bar_->removeMoreButton();
    bar_->setFlagOfTextFrame(false);
    bar_->setFlagOfBgFrame(false);
    // Comes after the buttons are removed and both flags are cleared. The input then runs from 5
    // to 685 and its background from 8 to 715.
    bar_->setStyleOptions(0, std::nullopt);
    EXPECT_EQ(bar_->growingTextView()->frame().x(), 5);
    EXPECT_EQ(bar_->growingTextView()->frame().width(), width - 88);
    EXPECT_EQ(bar_->growingTextBgImageView()->frame().x(), 8);
    EXPECT_EQ(bar_->growingTextBgImageView()->frame().width(), width - 61);
    EXPECT_FALSE(bar_->moreButton());
}

TEST_F(ZQCPostInputBarTest, TheOwnerHearsEachNewHeightOnce) {
    bar_->setContent("one");
    const size_t first = owner_->heights.size();
    EXPECT_GE(first, 1u);
    bar_->setContent("two");
    // "two" needs the same single line as "one", so the height does not change and nothing is
    // reported.
    EXPECT_EQ(owner_->heights.size(), first);
    bar_->setContent("1\n2\n3");
    ASSERT_GT(owner_->heights.size(), first);
    // Three lines need more room, so the last reported difference is positive.
    EXPECT_GT(owner_->heights.back(), 0);
}

} // namespace
