/*
 * Drives an editable text view through taps, a simulated keyboard and direct calls, and checks
 * what it reports, how large its content is and where it scrolls. Delegate calls are written as
 * strings into the fixture's log and notifications into a separate list, so a test can compare
 * exact sequences. An edit is put to the delegate first; if accepted, the selection is reported
 * before the text change. Tests clear the log after their setup, since becoming first responder
 * writes to it too.
 */
#include "../TextInputFixture.h"

#include "platform/ui/text/TextView.h"
#include "platform/ui/image/Renderer.h"

#include <gtest/gtest.h>

using base::Utf16Range;
using ui::Rect;
using ui::TextView;
using zqtest::rangeText;

namespace {

class ViewLog : public ui::TextViewDelegate {
public:
    // Keeps a reference to the caller's vector, which must outlive this object.
    explicit ViewLog(std::vector<std::string>& log) : log_(log) {}

    bool shouldBeginEditing(TextView&) override { return note("shouldBegin"); }
    void didBeginEditing(TextView&) override { note("didBegin"); }
    bool shouldEndEditing(TextView&) override { return note("shouldEnd"); }
    void didEndEditing(TextView&) override { note("didEnd"); }
    // The request is logged before it is answered, so a refused edit still leaves a "change"
    // entry. Only a replacement equal to the whole of refused is turned down; longer text that
    // merely contains a line break goes through.
    bool shouldChangeText(TextView&, Utf16Range range, const std::string& text) override {
        note("change " + rangeText(range) + " '" + text + "'");
        return text != refused;
    }
    void didChange(TextView& view) override { note("didChange '" + view.text() + "'"); }
    void didChangeSelection(TextView& view) override { note("selection " + rangeText(view.selectedRange())); }

    // Like a chat composer that sends on return instead of breaking the line.
    std::string refused = "\n";

private:
    // Returns true so that the "should" callbacks can log and agree in one expression.
    bool note(const std::string& what) {
        log_.push_back(what);
        return true;
    }
    std::vector<std::string>& log_;
};

// Fixed metrics at 10 points: letters 5 wide, lines 10 high. The view is
// 100 wide, so the text container is 100 - 2 * 5 = 90 wide.
class TextViewTest : public zqtest::TextInputTest {
protected:
    TextViewTest() : view_(TextView::create(Rect(0, 0, 100, 46))), delegate_(std::make_shared<ViewLog>(log)) {
        view_->setFont(ui::Font::systemFont(10));
        view_->setDelegate(delegate_);
        window_->addSubview(view_);
        // The text is read while the notification is being delivered. That is how two edits in a
        // row leave two different texts in the list, not the final one twice.
        observe(TextView::kTextDidChangeNotification, [](const base::Notification& note) {
            auto sender = note.objectAs<TextView>();
            return sender ? "'" + sender->text() + "'" : "?";
        });
    }

    // Declared before delegate_, which refers to it, so it is destroyed after the fixture's hold
    // on the delegate is released.
    std::vector<std::string> log;
    std::shared_ptr<TextView> view_;
    std::shared_ptr<ViewLog> delegate_;
};

TEST_F(TextViewTest, EditsAreAskedThenReportedSelectionFirst) {
    // The view is empty, so the tap leaves the caret at 0 and no selection entry appears between
    // the editing callbacks.
    touches_.tap(ui::Point{50, 20});
    ASSERT_TRUE(view_->isFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"shouldBegin", "didBegin"}));
    log.clear();

    ASSERT_TRUE(keyboard().type("h\U0001F600"));
    // One backspace removes the range {1,2}, both halves of the emoji's surrogate pair, so no
    // broken character is left behind.
    ASSERT_TRUE(keyboard().deleteBackward());
    EXPECT_EQ(log, (std::vector<std::string>{"change {0,0} 'h\U0001F600'", "selection {3,0}", "didChange 'h\U0001F600'",
                                             "change {1,2} ''", "selection {1,0}", "didChange 'h'"}));
    EXPECT_EQ(takePosts(), (std::vector<std::string>{"UITextViewTextDidChangeNotification 'h\U0001F600'",
                                                     "UITextViewTextDidChangeNotification 'h'"}));
    log.clear();

    // The return key is an edit the delegate may refuse.
    keyboard().pressReturn();
    // A refused edit stops at the question: no selection entry, no didChange and no notification
    // follow.
    EXPECT_EQ(log, (std::vector<std::string>{"change {1,0} '\n'"}));
    EXPECT_EQ(view_->text(), "h");
    EXPECT_TRUE(posts.empty());
    // With refused empty the line break passes. A deletion, whose replacement text is empty, would
    // now be the edit that is turned down.
    delegate_->refused.clear();
    keyboard().pressReturn();
    EXPECT_EQ(view_->text(), "h\n");

    // Moving the caret is reported; setting it to where it is is not.
    log.clear();
    view_->setSelectedRange({0, 0});
    view_->setSelectedRange({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"selection {0,0}"}));
}

// The height is 10 per line plus 8 of inset above and below, and the width stays that of the view.
// Eighteen letters take 18 * 5 = 90 and just fit; two words of ten need 50 + 5 + 50 = 105 and
// wrap.
TEST_F(TextViewTest, ContentSizeFollowsTheLaidOutText) {
    struct Case {
        const char* name;
        std::string text;
        double height;
    };
    const Case kCases[] = {
        {"empty text keeps one line", "", 10 + 16},
        {"one short line", "abc", 10 + 16},
        {"18 letters fill the container", std::string(18, 'a'), 10 + 16},
        {"words wrap past it", "aaaaaaaaaa bbbbbbbbbb", 20 + 16},
        {"line breaks", "a\nb\nc", 30 + 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->setText(c.text);
        EXPECT_EQ(view_->contentSize(), (ui::Size{100, c.height}));
    }

    // A narrower view lays the text out again: 30 wide holds six letters.
    view_->setText("aaa bbb ccc");
    view_->setFrame(Rect(0, 0, 40, 46));
    // The new frame takes effect on the text in a layout pass, which is forced here before the
    // size is read. The container is now 40 - 10 = 30 wide, and "aaa bbb" would need 35, so each
    // word gets its own line.
    view_->layoutIfNeeded();
    EXPECT_EQ(view_->contentSize(), (ui::Size{40, 30 + 16}));
}

TEST_F(TextViewTest, ScrollsARangeIntoSight) {
    // Ten lines: 100 high plus 16 of insets, in a view 46 high.
    view_->setText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    ASSERT_EQ(view_->contentSize().height, 116);

    struct Case {
        const char* name;
        Utf16Range range;
        double offset;
    };
    // Line n spans 8 + 10n to 18 + 10n of the content.
    const Case kCases[] = {
        {"the last line, with the bottom inset", {18, 1}, 116 - 46},
        {"a line above the visible part comes to the top", {10, 1}, 58},
        {"the first line, with the top inset", {0, 1}, 0},
        {"a visible line does not move", {2, 1}, 0},
        {"a line below the visible part comes to the bottom", {8, 1}, 58 - 46},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        view_->scrollRangeToVisible(c.range);
        EXPECT_EQ(view_->contentOffset().y, c.offset);
    }

    // Typing at the end keeps the caret in sight.
    view_->setContentOffset({0, 0});
    ASSERT_TRUE(view_->becomeFirstResponder());
    // Typed as one piece, so it differs from the lone line break the delegate refuses. Eleven
    // lines make the content 110 + 16 = 126 high.
    ASSERT_TRUE(keyboard().type("\nx"));
    EXPECT_EQ(view_->contentOffset().y, 126 - 46);
}

// The second line starts at index 5, after four letters and the line break; two letters of 5
// further on gives 7.
TEST_F(TextViewTest, ATapPutsTheCaretAtTheCharacter) {
    view_->setText("abcd\nefgh");
    // Second line, between "f" and "g": container x 10 is the gap, y 15.
    touches_.tap(ui::Point{5 + 10, 8 + 15});
    EXPECT_TRUE(view_->isFirstResponder());
    EXPECT_EQ(view_->selectedRange(), (Utf16Range{7, 0}));
}

TEST_F(TextViewTest, AViewThatIsNotEditableTakesNoEdits) {
    view_->setText("abc");
    ASSERT_TRUE(view_->becomeFirstResponder());
    // Turning editing off while the view has the focus gives up first responder and hides the
    // keyboard at once.
    view_->setEditable(false);
    EXPECT_FALSE(view_->isFirstResponder());
    EXPECT_FALSE(keyboard().isVisible());
    EXPECT_FALSE(view_->becomeFirstResponder());
    log.clear();
    EXPECT_FALSE(view_->insertText("x"));
    EXPECT_EQ(view_->text(), "abc");
    EXPECT_TRUE(log.empty()) << "the delegate is not asked";

    // A selectable one still takes a caret from a tap.
    touches_.tap(ui::Point{5 + 5, 8 + 5});
    EXPECT_EQ(view_->selectedRange(), (Utf16Range{1, 0}));
}

// Composition reaches the delegate as ordinary replacements. The commit replaces the whole marked
// range {0,2} with one UTF-16 unit, so the caret ends at 1 and nothing stays marked.
TEST_F(TextViewTest, MarkedTextIsAskedAndReportedLikeAnyEdit) {
    ASSERT_TRUE(view_->becomeFirstResponder());
    log.clear();
    ASSERT_TRUE(keyboard().setMarkedText("ha"));
    ASSERT_TRUE(keyboard().commitMarkedText("\u54C8"));
    EXPECT_EQ(log, (std::vector<std::string>{"change {0,0} 'ha'", "selection {2,0}", "didChange 'ha'",
                                             "change {0,2} '\u54C8'", "selection {1,0}", "didChange '\u54C8'"}));
    EXPECT_EQ(view_->markedTextRange(), std::nullopt);
}

TEST_F(TextViewTest, DrawsItsTextInsideTheInsets) {
    view_->setTextColor(ui::Color::rgba(1, 0, 0));
    // Counts pixels that are almost pure red in rows top to bottom - 1, so blended glyph edges are
    // left out. EXPECT_TRUE does not end the lambda, hence the extra test of picture in the loop.
    // At a scale of 1, rows match the view's points.
    auto redPixels = [&](int top, int bottom) {
        auto picture = ui::Renderer::snapshot(*view_, 1);
        EXPECT_TRUE(picture);
        int red = 0;
        for (int y = top; picture && y < bottom && y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) {
                const ui::Color c = picture->pixel(x, y);
                red += c.red > 0.9 && c.green < 0.1 && c.blue < 0.1;
            }
        return red;
    };
    // Finding no red before there is text shows that later red pixels come from the glyphs.
    EXPECT_EQ(redPixels(0, 46), 0);
    view_->setText("WWWW");
    EXPECT_GT(redPixels(8, 18), 0) << "the first line, below the top inset";
    EXPECT_EQ(redPixels(0, 8), 0);
}

} // namespace
