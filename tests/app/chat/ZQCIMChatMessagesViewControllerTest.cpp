// The chat base screen's input bar through touches: its modes, the emoticon
// panel, the keyboard, the parked text and the length limit.
#include "ChatScreenFixture.h"

#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/reply/ZQCEmoticonPanel.h"

#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"

#include "support/NotificationRecorder.h"

namespace chatmessagestest {

using chatscreentest::ChatScreenFixture;
using chatscreentest::kGroup;
using Screen = ZQCIMChatMessagesViewController;

// A group chat that writes down what it is asked to send.
class SendingChat : public ZQCIMChatViewController {
public:
    // The chat info is set before the caller gets the screen, so the view loads after the push
    // with its group already known.
    static std::shared_ptr<SendingChat> make() {
        std::shared_ptr<SendingChat> screen(new SendingChat());
        screen->setChatInfo(ZQCIMChatInfo::chatInfo(std::string(kGroup), ZQCIMChatInfo::kChatGroup));
        return screen;
    }
    // Records the text and does not call the base, so nothing goes out and nothing here clears the
    // input. The return key test relies on that when it finds its text still in place.
    void sendPressed(const std::shared_ptr<ui::View>&, const std::string& text) override { sent.push_back(text); }
    bool checkCanSend() override { return canSend; }

    std::vector<std::string> sent;
    // Read by checkCanSend at each call, so a test can flip it half way and have the next press
    // refused.
    bool canSend = true;
};

class ZQCIMChatMessagesViewControllerTest : public ChatScreenFixture {
protected:
    // The base set-up runs ahead of any use of navigation_. The settle at the end gives the push
    // time to finish, as the tests compare frames exactly.
    void SetUp() override {
        ChatScreenFixture::SetUp();
        screen_ = SendingChat::make();
        navigation_->pushViewController(screen_, false);
        settle();
    }
    void TearDown() override {
        screen_.reset();
        ChatScreenFixture::TearDown();
    }
    // Taps the middle of the button, converted with a null target view as for the other touches.
    // The wait lets panel, keyboard and bar come to rest before a test reads their frames.
    void tapButton(const std::shared_ptr<ui::Button>& button) {
        touches_.tap(
            button->convertPointToView({button->bounds().width() / 2, button->bounds().height() / 2}, nullptr));
        settle(0.6);
    }
    double viewHeight() const { return screen_->view()->frame().height(); }
    double barTop() const { return screen_->containerView()->frame().y(); }
    double bottomInset() const { return screen_->tableView()->contentInset().bottom; }
    // A panel that exists is not yet a panel that shows: it is null before its first use, and
    // later it counts as down once its top edge lies at or below the view's bottom.
    bool panelUp() const {
        const auto& panel = screen_->emojiKeyboardView();
        return panel && panel->frame().y() < viewHeight();
    }

    std::shared_ptr<SendingChat> screen_;
};

TEST_F(ZQCIMChatMessagesViewControllerTest, TheEmoticonButtonTogglesBetweenPanelAndKeyboard) {
    // Where the bar's top lies with neither panel nor keyboard up; the later positions are
    // measured from it.
    const double rest = viewHeight() - Screen::kInputBarHeight;
    EXPECT_EQ(barTop(), rest);
    EXPECT_FALSE(screen_->emojiKeyboardView());
    screen_->scrollToBottomAnimated(true);
    EXPECT_FALSE(screen_->isScrollToBottomming());

    tapButton(screen_->emotionButton());
    ASSERT_TRUE(panelUp());
    EXPECT_EQ(screen_->emojiKeyboardView()->frame().y(), viewHeight() - Screen::kPanelHeight);
    // The bar stands directly on the panel: its top moves up by the panel's height, so its bottom
    // edge meets the panel's top. The table's inset grows by the same amount.
    EXPECT_EQ(barTop(), rest - Screen::kPanelHeight);
    EXPECT_EQ(bottomInset(), Screen::kPanelHeight);
    EXPECT_TRUE(screen_->keyboardActivate());

    // A second press brings the keyboard, which sends the panel away.
    tapButton(screen_->emotionButton());
    EXPECT_TRUE(screen_->textView()->isFirstResponder());
    EXPECT_FALSE(panelUp());
    // Read while the keyboard is up. The bar must now follow this height and no longer the
    // panel's.
    const double keyboard = ui::Keyboard::shownFrame().height();
    EXPECT_EQ(barTop(), rest - keyboard);
    EXPECT_EQ(bottomInset(), keyboard);

    tapButton(screen_->emotionButton());
    EXPECT_TRUE(panelUp());
    EXPECT_FALSE(screen_->textView()->isFirstResponder());
    EXPECT_EQ(barTop(), rest - Screen::kPanelHeight);

    // A tap on the table puts the bar back to rest and says so.
    zqtest::NotificationRecorder recorder{{Screen::kKeyBoardHideCompleteNotification}};
    // The recorder starts just before this tap, so the count of one belongs to this hide alone and
    // not to the switches between panel and keyboard above.
    touches_.tap(screen_->tableView()->convertPointToView({200, 100}, nullptr));
    settle(0.6);
    EXPECT_FALSE(panelUp());
    EXPECT_EQ(barTop(), rest);
    EXPECT_EQ(bottomInset(), 0);
    EXPECT_FALSE(screen_->keyboardActivate());
    EXPECT_EQ(recorder.count(Screen::kKeyBoardHideCompleteNotification), 1u);
}

TEST_F(ZQCIMChatMessagesViewControllerTest, VoiceModeParksTheTypedText) {
    touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
    settle(0.6);
    ASSERT_TRUE(screen_->textView()->isFirstResponder());
    ui::Keyboard::shared().type("hello");
    // The button on show in text mode is keyBoardButton, and pressing it enters voice mode. There
    // voiceButton takes its place and leads back to the text.
    tapButton(screen_->keyBoardButton());
    EXPECT_TRUE(screen_->textView()->isHidden());
    EXPECT_TRUE(screen_->keyBoardButton()->isHidden());
    EXPECT_FALSE(screen_->voiceButton()->isHidden());
    EXPECT_FALSE(screen_->recoderButton()->isHidden());
    EXPECT_EQ(screen_->recoderButton()->titleForState(ui::ControlState::Normal), Screen::kTalkTitle);
    // The text view is really emptied, not just hidden; the screen keeps "hello" aside until voice
    // mode ends.
    EXPECT_EQ(screen_->textView()->text(), "");
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(barTop(), viewHeight() - Screen::kInputBarHeight);

    tapButton(screen_->voiceButton());
    EXPECT_EQ(screen_->textView()->text(), "hello");
    EXPECT_TRUE(screen_->textView()->isFirstResponder());
    EXPECT_TRUE(screen_->recoderButton()->isHidden());

    // The panel also brings the parked text back.
    tapButton(screen_->keyBoardButton());
    tapButton(screen_->emotionButton());
    EXPECT_EQ(screen_->textView()->text(), "hello");
    EXPECT_FALSE(screen_->textView()->isHidden());
    EXPECT_TRUE(panelUp());

    // Refused, the microphone changes nothing.
    screen_->canSend = false;
    // With checkCanSend now false, the text view and the panel must stay as the emoticon press
    // left them.
    tapButton(screen_->keyBoardButton());
    EXPECT_FALSE(screen_->textView()->isHidden());
    EXPECT_TRUE(panelUp());
}

TEST_F(ZQCIMChatMessagesViewControllerTest, TypingAndPastingStopAtThreeThousandWholeCharacters) {
    struct Case {
        const char* name;
        std::string before;
        std::string pasted;
        // Counted in UTF-16 units, while tail is compared as UTF-8 bytes.
        size_t length;
        std::string tail;
    };
    const std::string a2990(2990, 'a');
    // With 2990 units in place, ten of the twenty pasted fit, and the tail's leading "a" shows
    // they follow the old text directly. At 2999 one unit is free but the emoji needs two, so it
    // is dropped whole, and the "z" behind it does not slip into the gap.
    const Case cases[] = {
        {"ten of twenty", a2990, "0123456789ABCDEFGHIJ", 3000, "a0123456789"},
        {"full", std::string(3000, 'a'), "x", 3000, "aa"},
        {"no half emoji", std::string(2999, 'a'), "\xF0\x9F\x98\x80z", 2999, "aa"},
        {"within", "ab", "cd", 4, "abcd"},
    };
    touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
    settle(0.6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen_->textView()->setText(c.before);
        // Puts the caret at the end, in UTF-16 units, so the paste appends whatever setText did
        // with the selection.
        screen_->textView()->internalTextView()->setSelectedRange({base::utf16Length(c.before), 0});
        ui::Keyboard::shared().paste(c.pasted);
        const std::string text = screen_->textView()->text();
        EXPECT_EQ(base::utf16Length(text), c.length);
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail);
        EXPECT_TRUE(base::isValidUtf8(text));
    }
    // Deleting always works.
    screen_->textView()->setText(std::string(3000, 'a'));
    screen_->textView()->internalTextView()->setSelectedRange({3000, 0});
    // A full field refuses an insertion but must still let a deletion through, or the user could
    // not get back under the limit.
    EXPECT_TRUE(ui::Keyboard::shared().deleteBackward());
    EXPECT_EQ(screen_->textView()->text().size(), 2999u);
}

TEST_F(ZQCIMChatMessagesViewControllerTest, TheReturnKeySendsTextButNeverBlanks) {
    touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
    settle(0.6);
    ui::Keyboard::shared().type("   ");
    ui::Keyboard::shared().pressReturn();
    // Spaces alone count as blank: sendPressed is not reached, and the spaces stay in the field.
    EXPECT_TRUE(screen_->sent.empty());
    EXPECT_EQ(screen_->textView()->text(), "   ");
    screen_->textView()->setText("");
    ui::Keyboard::shared().type("hi there");
    ui::Keyboard::shared().pressReturn();
    EXPECT_EQ(screen_->sent, (std::vector<std::string>{"hi there"}));
    // The return key never breaks the line.
    EXPECT_EQ(screen_->textView()->text(), "hi there");
}

TEST_F(ZQCIMChatMessagesViewControllerTest, ATallerInputRaisesTheBarAndTheTableFollows) {
    touches_.tap(screen_->textView()->convertPointToView({20, 10}, nullptr));
    settle(0.6);
    // Measured with the keyboard already up, so the differences below come from the growing text
    // alone.
    const double top = barTop();
    const double inset = bottomInset();
    const double oneLine = screen_->textView()->frame().height();
    ui::Keyboard::shared().type(std::string(400, 'w'));
    settle(0.6);
    const double grown = screen_->textView()->frame().height() - oneLine;
    ASSERT_GT(grown, 0);
    // The bar grows upwards: its top rises by the added height while its bottom edge stays where
    // it was on the keyboard.
    EXPECT_EQ(barTop(), top - grown);
    EXPECT_EQ(screen_->containerView()->frame().maxY(), top + Screen::kInputBarHeight);
    EXPECT_EQ(bottomInset(), inset + grown);
    // Four lines at most.
    ui::Keyboard::shared().type(std::string(2000, 'w'));
    settle(0.6);
    // One line plus three more line heights makes the four; half a point is left for rounding.
    EXPECT_NEAR(screen_->textView()->frame().height(), oneLine + 3 * ui::Font::systemFont(15).lineHeight(), 0.5);
}

} // namespace chatmessagestest
