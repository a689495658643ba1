/*
 * Drives a text field through a simulated keyboard, taps and direct calls, and checks its text,
 * selection, focus, layout and drawing. A recording delegate and the field's control-event
 * handlers append to one shared log, so a single list shows the order of questions, callbacks and
 * events, even across two fields. Text-change notifications are gathered apart from it, in posts.
 * Editing tests start from a helper that focuses a field, fills it and then empties the log, so
 * what follows comes from the action under test. The drawing test at the end needs no window or
 * delegate and counts coloured pixels in a snapshot instead.
 */
#include "../TextInputFixture.h"

#include "platform/ui/text/TextField.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/Renderer.h"

#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <functional>

using base::Utf16Range;
using ui::ControlEvent;
using ui::Keyboard;
using ui::Rect;
using ui::TextField;
using ui::TextFieldViewMode;
using zqtest::rangeText;

namespace {

// Writes down what a field asks and tells, in order, into a shared log.
class FieldLog : public ui::TextFieldDelegate {
public:
    // The log is kept by reference, so the vector passed in must outlive this object.
    FieldLog(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    bool shouldBeginEditing(TextField&) override { return note("shouldBegin", allowBegin); }
    void didBeginEditing(TextField&) override { note("didBegin"); }
    bool shouldEndEditing(TextField&) override { return note("shouldEnd", allowEnd); }
    void didEndEditing(TextField&) override { note("didEnd"); }
    // The marked range is read while the question is being asked, so the entry shows the
    // composition before the edit. The entry is written before onChange runs, so a refused or
    // rewritten edit still leaves its question in the log.
    bool shouldChangeCharacters(TextField& field, Utf16Range range, const std::string& text) override {
        note("change " + rangeText(range) + " '" + text + "' marked " + rangeText(field.markedTextRange()));
        return onChange ? onChange(field, range, text) : true;
    }
    bool shouldClear(TextField&) override { return note("shouldClear", allowClear); }
    bool shouldReturn(TextField&) override { return note("shouldReturn", allowReturn); }

    bool allowBegin = true;
    bool allowEnd = true;
    bool allowClear = true;
    bool allowReturn = true;
    // Left empty, it lets each change through; a test sets it to refuse edits or to alter the
    // field from inside the question.
    std::function<bool(TextField&, Utf16Range, const std::string&)> onChange;

private:
    // Logs first and then hands back the answer, so a question and its reply fit in one
    // expression. Callbacks that return nothing ignore the default answer.
    bool note(const std::string& what, bool answer = true) {
        log_.push_back(name_ + " " + what);
        return answer;
    }

    std::string name_;
    std::vector<std::string>& log_;
};

class TextFieldTest : public zqtest::TextInputTest {
protected:
    // A field in the window whose delegate and editing events write to log.
    std::shared_ptr<TextField> addField(const std::string& name, Rect frame = Rect(10, 10, 300, 30)) {
        auto field = TextField::create(frame);
        auto delegate = std::make_shared<FieldLog>(name, log);
        // delegateOf returns a plain reference, which stays valid because the fixture holds each
        // delegate for the whole test.
        delegates_.push_back(delegate);
        field->setDelegate(delegate);
        struct Event {
            ui::ControlEvents event;
            const char* label;
        };
        for (auto [event, label] : {Event{ControlEvent::EditingDidBegin, "EditingDidBegin"},
                                    Event{ControlEvent::EditingChanged, "EditingChanged"},
                                    Event{ControlEvent::EditingDidEnd, "EditingDidEnd"}}) {
            // The name and label are copied into the handler because it runs long after this loop
            // has ended. The log is reached through this, so the handler must not fire once the
            // fixture is gone.
            field->addTarget([this, name, label = std::string(label)](
                                 ui::Control&, const ui::Event&) { log.push_back(name + " " + label); },
                             event);
        }
        window_->addSubview(field);
        return field;
    }
    // The cast is unchecked: it holds for fields made by addField, which installs a FieldLog, and
    // not for one built with TextField::create alone.
    FieldLog& delegateOf(const TextField& field) { return *std::static_pointer_cast<FieldLog>(field.delegate()); }

    // A first-responder field holding `text` with the caret at `selection`;
    // the log starts empty.
    std::shared_ptr<TextField> editingField(const std::string& text, Utf16Range selection) {
        auto field = addField("F");
        // Taking focus writes the begin question and events to the log, which is why the log is
        // cleared at the end of this helper.
        EXPECT_TRUE(field->becomeFirstResponder());
        // The text goes in before the selection because the range counts units of the new text.
        field->setText(text);
        field->setSelectedRange(selection);
        // Tests call this helper once per case in a loop; registering again would record each
        // notification twice.
        if (!observing_) {
            observing_ = true;
            // The returned string is the detail stored with the post, such as "'abn' marked
            // {2,1}". It is built during delivery, so it shows the text at that moment and not
            // after later listeners have changed it.
            observe(TextField::kTextDidChangeNotification, [](const base::Notification& note) {
                auto sender = note.objectAs<TextField>();
                return sender ? "'" + sender->text() + "' marked " + rangeText(sender->markedTextRange()) : "?";
            });
        }
        log.clear();
        return field;
    }

    // Shared by the fields of a test, so entries of A and B interleave in the order they happened.
    std::vector<std::string> log;

private:
    std::vector<std::shared_ptr<FieldLog>> delegates_;
    bool observing_ = false;
};

// Two regional indicators of two UTF-16 units each, which together form one composed character.
const char* kFlag = "\U0001F1E8\U0001F1F3";                         // 4 units
// Three emoji of two units each and two joiners of one unit: 3 * 2 + 2 = 8.
const char* kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // 8 units

// Ranges are {location, length} in UTF-16 units, and a backward delete takes a whole composed
// character. For "a" and a flag with the caret at 5, the question is {1,4}: the flag's four units
// go at once and the caret lands at 1.
TEST_F(TextFieldTest, EveryEditIsAskedWithItsUtf16Range) {
    enum class Key { Type, Paste, Delete };
    // The asked string is the log entry without its "F " prefix, and caret is the selection
    // expected after the key.
    struct Case {
        const char* name;
        std::string text;
        Utf16Range selection;
        Key key;
        std::string input;
        std::string asked; // empty: nothing asked, nothing changes
        std::string after;
        Utf16Range caret;
    };
    const Case kCases[] = {
        {"type at the end", "a", {1, 0}, Key::Type, "b", "change {1,0} 'b' marked none", "ab", {2, 0}},
        {"type after an emoji",
         "\U0001F600",
         {2, 0},
         Key::Type,
         "x",
         "change {2,0} 'x' marked none",
         "\U0001F600x",
         {3, 0}},
        {"type after a combining mark",
         "e\u0301",
         {2, 0},
         Key::Type,
         "x",
         "change {2,0} 'x' marked none",
         "e\u0301x",
         {3, 0}},
        {"typing over a selection",
         "abcd",
         {1, 2},
         Key::Type,
         "\u4E2D",
         "change {1,2} '\u4E2D' marked none",
         "a\u4E2Dd",
         {2, 0}},
        {"paste is one edit",
         "abc",
         {1, 1},
         Key::Paste,
         "x\U0001F600y",
         "change {1,1} 'x\U0001F600y' marked none",
         "ax\U0001F600yc",
         {5, 0}},
        {"delete a letter", "ab", {2, 0}, Key::Delete, "", "change {1,1} '' marked none", "a", {1, 0}},
        {"delete an emoji", "a\U0001F600", {3, 0}, Key::Delete, "", "change {1,2} '' marked none", "a", {1, 0}},
        {"delete a flag",
         std::string("a") + kFlag,
         {5, 0},
         Key::Delete,
         "",
         "change {1,4} '' marked none",
         "a",
         {1, 0}},
        {"delete a joined family",
         std::string(kFamily) + "b",
         {8, 0},
         Key::Delete,
         "",
         "change {0,8} '' marked none",
         "b",
         {0, 0}},
        {"delete a letter with its mark",
         "xe\u0301",
         {3, 0},
         Key::Delete,
         "",
         "change {1,2} '' marked none",
         "x",
         {1, 0}},
        {"delete the selection", "abcd", {1, 2}, Key::Delete, "", "change {1,2} '' marked none", "ad", {1, 0}},
        {"delete at the start", "ab", {0, 0}, Key::Delete, "", "", "ab", {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto field = editingField(c.text, c.selection);
        bool changed = false;
        switch (c.key) {
        case Key::Type:
            changed = keyboard().type(c.input);
            break;
        case Key::Paste:
            changed = keyboard().paste(c.input);
            break;
        case Key::Delete:
            changed = keyboard().deleteBackward();
            break;
        }
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(field->selectedRange(), c.caret);
        // Deleting at the start has nothing to remove, so the key reports no change and neither
        // the delegate nor the listeners hear of it.
        if (c.asked.empty()) {
            EXPECT_FALSE(changed);
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(posts.empty());
        } else {
            EXPECT_TRUE(changed);
            // The question must come before EditingChanged, and a paste of several characters
            // still gives just this one pair.
            EXPECT_EQ(log, (std::vector<std::string>{"F " + c.asked, "F EditingChanged"}));
            EXPECT_EQ(takePosts(), (std::vector<std::string>{std::string(TextField::kTextDidChangeNotification) + " '" +
                                                             c.after + "' marked none"}));
        }
        // Removing a focused field ends its editing and logs that; the next editingField call
        // clears those entries. It does not clear posts, so that is done here.
        field->removeFromSuperview();
        posts.clear();
    }
}

// Starting a composition is asked like any other edit, so a refusal must also leave no marked text
// behind.
TEST_F(TextFieldTest, ARefusalChangesNothingAndPostsNothing) {
    struct Case {
        const char* name;
        std::function<bool(Keyboard&)> key;
    };
    const Case kCases[] = {
        {"type",
         [](Keyboard& k) {
             return k.type("x");
         }},
        {"paste",
         [](Keyboard& k) {
             return k.paste("xy");
         }},
        {"delete",
         [](Keyboard& k) {
             return k.deleteBackward();
         }},
        {"compose",
         [](Keyboard& k) {
             return k.setMarkedText("n");
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto field = editingField("ab\U0001F600", {1, 1});
        delegateOf(*field).onChange = [](TextField&, Utf16Range, const std::string&) {
            return false;
        };
        EXPECT_FALSE(c.key(keyboard()));
        EXPECT_EQ(field->text(), "ab\U0001F600");
        EXPECT_EQ(field->selectedRange(), (Utf16Range{1, 1}));
        EXPECT_EQ(field->markedTextRange(), std::nullopt);
        // A second entry would be an EditingChanged for an edit that never took place.
        EXPECT_EQ(log.size(), 1u) << "only the question";
        EXPECT_TRUE(takePosts().empty());
        field->removeFromSuperview();
    }
}

TEST_F(TextFieldTest, ADelegateMayRewriteTheTextWhileItRefuses) {
    // A limit of 5 that keeps the cut of the would-be text and refuses the
    // edit itself, letting compositions through.
    auto field = editingField("abcd", {4, 0});
    // Typing two emoji after "abcd" would give 4 + 4 = 8 units. A cut at 5 would split the first
    // emoji, so it falls back to 4 and the text stays "abcd". Typing "e" and an emoji gives 4 + 1
    // + 2 = 7, and the cut at 5 keeps "abcde".
    delegateOf(*field).onChange = [](TextField& f, Utf16Range range, const std::string& text) {
        if (f.markedTextRange())
            return true;
        // Rebuilds the would-be text: what precedes the range, the new text, then what follows the
        // range. The field still holds the old text while it asks.
        std::string next =
            base::substringUtf16(f.text(), 0, range.location) + text + base::substringUtf16(f.text(), range.end());
        if (base::utf16Length(next) <= 5)
            return true;
        // The text is set from inside the question, so the answer must be false; true would let
        // the field apply the typed edit on top of the cut text.
        f.setText(base::cutAtComposedBoundary(next, 5));
        return false;
    };
    // The key reports false whenever the edit is refused, even when the delegate has replaced the
    // text itself, as in the second call.
    EXPECT_FALSE(keyboard().type("\U0001F600\U0001F600"));
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_FALSE(keyboard().type("e\U0001F600"));
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_EQ(field->selectedRange(), (Utf16Range{5, 0}));
    // Text set by code sends no change notification, so the rewrite stays silent.
    EXPECT_TRUE(posts.empty());
}

TEST_F(TextFieldTest, AnInputMethodComposesThenCommits) {
    auto field = editingField("ab", {2, 0});
    // What the text-did-change listeners of composers do: cut to 3 units,
    // but only once nothing is being composed.
    auto limit = base::NotificationCenter::defaultCenter().addObserver(
        TextField::kTextDidChangeNotification, field, [](const base::Notification& note) {
            auto sender = note.objectAs<TextField>();
            // "abni" already has 4 units but is left alone while "ni" is marked. After the commit,
            // "ab" and two Chinese characters also make 4 units, and the cut drops the last one.
            if (!sender->markedTextRange() && base::utf16Length(sender->text()) > 3)
                sender->setText(base::cutAtComposedBoundary(sender->text(), 3));
        });

    // Marked text goes in at the caret, so one letter after "ab" is marked as {2,1}.
    ASSERT_TRUE(keyboard().setMarkedText("n"));
    EXPECT_EQ(field->markedTextRange(), (Utf16Range{2, 1}));
    ASSERT_TRUE(keyboard().setMarkedText("ni"));
    EXPECT_EQ(field->markedText(), "ni");
    EXPECT_EQ(field->selectedRange(), (Utf16Range{4, 0}));
    // During a composition, delete shortens the marked text: the delegate is asked to replace
    // {2,2} with "n", and "n" stays marked.
    ASSERT_TRUE(keyboard().deleteBackward());
    EXPECT_EQ(field->text(), "abn");
    ASSERT_TRUE(keyboard().setMarkedText("ni hao"));
    // The commit replaces the whole composition, the six units of "ni hao" at {2,6}, and clears
    // the mark before listeners are told. That lets the limit above act on this notification.
    ASSERT_TRUE(keyboard().commitMarkedText("\u4F60\u597D"));
    EXPECT_EQ(field->markedTextRange(), std::nullopt);
    EXPECT_EQ(field->text(), "ab\u4F60");

    // Each step is asked with the composition as it stood before it.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "F change {2,0} 'n' marked none",
                       "F EditingChanged",
                       "F change {2,1} 'ni' marked {2,1}",
                       "F EditingChanged",
                       "F change {2,2} 'n' marked {2,2}",
                       "F EditingChanged",
                       "F change {2,1} 'ni hao' marked {2,1}",
                       "F EditingChanged",
                       "F change {2,6} '\u4F60\u597D' marked {2,6}",
                       "F EditingChanged",
                   }));
    // There is no further post for the limit's own cut, since it goes through setText.
    EXPECT_EQ(takePosts(), (std::vector<std::string>{
                               "UITextFieldTextDidChangeNotification 'abn' marked {2,1}",
                               "UITextFieldTextDidChangeNotification 'abni' marked {2,2}",
                               "UITextFieldTextDidChangeNotification 'abn' marked {2,1}",
                               "UITextFieldTextDidChangeNotification 'abni hao' marked {2,6}",
                               // The limit cut after this one.
                               "UITextFieldTextDidChangeNotification 'ab\u4F60\u597D' marked none",
                           }));

    // Return and the end of editing each commit a composition as it stands.
    ASSERT_TRUE(keyboard().setMarkedText("x"));
    keyboard().pressReturn();
    EXPECT_EQ(field->markedTextRange(), std::nullopt);
    EXPECT_TRUE(field->isFirstResponder()) << "return only committed";
    // Emptied so that the final text can come from nothing but the composition started next.
    field->setText("");
    ASSERT_TRUE(keyboard().setMarkedText("y"));
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(field->text(), "y");
    EXPECT_EQ(field->markedTextRange(), std::nullopt);
}

// The field about to gain focus is asked first, then the one holding it. The old field finishes
// ending before the new one is told it has begun, and either refusal stops the sequence where it
// stands.
TEST_F(TextFieldTest, FocusMovesBetweenFieldsInThePlatformsOrder) {
    auto first = addField("A");
    auto second = addField("B", Rect(10, 60, 300, 30));

    // The point lies inside A, which spans y 10 to 40; the later tap at y 70 falls in B, which
    // spans 60 to 90.
    touches_.tap(ui::Point{50, 20});
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_TRUE(first->isEditing());
    EXPECT_EQ(window_->firstResponder(), first);
    EXPECT_EQ(log, (std::vector<std::string>{"A shouldBegin", "A didBegin", "A EditingDidBegin"}));
    log.clear();

    touches_.tap(ui::Point{50, 70});
    EXPECT_EQ(log, (std::vector<std::string>{"B shouldBegin", "A shouldEnd", "A didEnd", "A EditingDidEnd",
                                             "B didBegin", "B EditingDidBegin"}));
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    log.clear();

    // A field that will not end keeps the focus; one that will not begin
    // never takes it.
    delegateOf(*second).allowEnd = false;
    // B is asked only after A has agreed to begin. Its refusal leaves A without a didBegin and B
    // without a didEnd.
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"A shouldBegin", "B shouldEnd"}));
    EXPECT_TRUE(second->isFirstResponder());
    log.clear();
    delegateOf(*second).allowEnd = true;
    delegateOf(*first).allowBegin = false;
    // A refuses for itself, so B is never asked to end and keeps editing.
    EXPECT_FALSE(first->becomeFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"A shouldBegin"}));
    EXPECT_TRUE(second->isEditing());
    log.clear();

    // Forced to end, a field is not asked but still told.
    delegateOf(*second).allowEnd = false;
    EXPECT_FALSE(window_->endEditing(false));
    EXPECT_TRUE(window_->endEditing(true));
    // The list covers both calls: the unforced one stops at B's refused question, and the forced
    // one adds the two end entries without asking again.
    EXPECT_EQ(log, (std::vector<std::string>{"B shouldEnd", "B didEnd", "B EditingDidEnd"}));
    EXPECT_FALSE(second->isEditing());
    EXPECT_FALSE(keyboard().isVisible());

    // Leaving the window ends editing too.
    delegateOf(*first).allowBegin = true;
    ASSERT_TRUE(first->becomeFirstResponder());
    log.clear();
    first->removeFromSuperview();
    // No shouldEnd appears: a field leaving the window cannot keep the focus, so it is told and
    // not asked.
    EXPECT_EQ(log, (std::vector<std::string>{"A didEnd", "A EditingDidEnd"}));
    EXPECT_FALSE(keyboard().isVisible());
}

// The delegate's consent alone does not end editing; there must also be a target for
// EditingDidEndOnExit. Without one, Return leaves the field focused, and in no case does it change
// the text.
TEST_F(TextFieldTest, ReturnKeyEndsOnExitWhenTheDelegateAgrees) {
    struct Case {
        const char* name;
        bool allowReturn;
        bool listensForExit;
        int exits;
        bool stillEditing;
    };
    const Case kCases[] = {
        {"refused", false, true, 0, true},
        {"agreed, nobody listens", true, false, 0, true},
        {"agreed and listened to", true, true, 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto field = editingField("abc", {3, 0});
        delegateOf(*field).allowReturn = c.allowReturn;
        int exits = 0;
        if (c.listensForExit)
            field->addTarget([&](ui::Control&, const ui::Event&) { ++exits; }, ControlEvent::EditingDidEndOnExit);
        keyboard().pressReturn();
        // Only the first entry is compared because the case that ends editing logs more after it.
        EXPECT_EQ(log.front(), "F shouldReturn");
        EXPECT_EQ(exits, c.exits);
        EXPECT_EQ(field->isEditing(), c.stillEditing);
        EXPECT_EQ(field->text(), "abc");
        field->removeFromSuperview();
    }
}

TEST_F(TextFieldTest, TheClearButtonShowsByModeAndAsksBeforeClearing) {
    struct Case {
        TextFieldViewMode mode;
        bool editing;
        bool shown;
    };
    const Case kCases[] = {
        {TextFieldViewMode::Never, true, false},         {TextFieldViewMode::WhileEditing, true, true},
        {TextFieldViewMode::WhileEditing, false, false}, {TextFieldViewMode::UnlessEditing, false, true},
        {TextFieldViewMode::UnlessEditing, true, false}, {TextFieldViewMode::Always, false, true},
    };
    auto field = addField("F");
    field->setText("abc");
    for (const auto& c : kCases) {
        // Gives each pair of mode and editing state its own number: a mode of value 1 traces as 2
        // when idle and 3 while editing.
        SCOPED_TRACE(static_cast<int>(c.mode) * 2 + c.editing);
        field->setClearButtonMode(c.mode);
        // Some cases repeat the state before them, so becoming first responder while focused and
        // resigning while unfocused must both return true.
        ASSERT_TRUE(c.editing ? field->becomeFirstResponder() : field->resignFirstResponder());
        EXPECT_EQ(field->isClearButtonShown(), c.shown);
        EXPECT_EQ(field->textRect().width(), c.shown ? 300 - TextField::kClearButtonWidth : 300);
    }
    // The last case left the mode at Always, so the empty text is what hides the button here.
    field->setText("");
    EXPECT_FALSE(field->isClearButtonShown()) << "nothing to clear";

    // This new field has the same frame as the first, which stays in the window; being added
    // later, it lies on top and takes the taps.
    field = editingField("abc", {1, 0});
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    // Taps use window coordinates, so the button's rectangle is converted out of the field's own.
    auto button = field->convertRectToView(field->clearButtonRect(), nullptr);
    delegateOf(*field).allowClear = false;
    touches_.tap(button.center());
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(posts.empty());

    delegateOf(*field).allowClear = true;
    // Drops the refused shouldClear entry so the next list holds just the accepted tap.
    log.clear();
    touches_.tap(button.center());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"F shouldClear", "F EditingChanged"})) << "no should-change question";
    EXPECT_EQ(takePosts(), (std::vector<std::string>{"UITextFieldTextDidChangeNotification '' marked none"}));
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextFieldTest, SideViewsFollowTheirModes) {
    auto field = addField("F");
    auto left = ui::View::create(Rect(0, 0, 20, 10));
    auto right = ui::View::create(Rect(0, 0, 40, 30));
    field->setLeftView(left);
    field->setLeftViewMode(TextFieldViewMode::Always);
    field->setRightView(right);
    field->setRightViewMode(TextFieldViewMode::UnlessEditing);
    // Side views get their frames during layout, so it is forced before they are read.
    field->layoutIfNeeded();
    // Side views are centred vertically: a 10-high view in a 30-high field sits at y (30 - 10) / 2
    // = 10. The right view starts at 300 - 40 = 260, which leaves the text 260 - 20 = 240 wide.
    EXPECT_EQ(left->frame(), Rect(0, 10, 20, 10));
    EXPECT_EQ(right->frame(), Rect(260, 0, 40, 30));
    EXPECT_EQ(field->textRect(), Rect(20, 0, 240, 30));

    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    EXPECT_TRUE(right->isHidden());
    EXPECT_FALSE(left->isHidden());
    // The hidden right view gives its space back to the text: 300 - 20 = 280.
    EXPECT_EQ(field->textRect(), Rect(20, 0, 280, 30));
}

TEST_F(TextFieldTest, SecureTextStaysOutOfTheDescription) {
    auto field = addField("F");
    field->setText("hunter2\U0001F1E8\U0001F1F3");
    EXPECT_NE(field->description().find("hunter2"), std::string::npos);
    EXPECT_EQ(field->displayedText(), field->text());

    field->setSecureTextEntry(true);
    EXPECT_EQ(field->description().find("hunter2"), std::string::npos);
    EXPECT_NE(field->description().find("secureTextEntry"), std::string::npos);
    // The seven plain characters and the flag give eight bullets, although the text is 11 UTF-16
    // units long.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022") << "one per character";
}

TEST_F(TextFieldTest, ADisabledFieldTakesNoFocusAndGivesItUp) {
    auto field = addField("F");
    ASSERT_TRUE(field->becomeFirstResponder());
    // Disabling must drop the focus at once; afterwards neither a direct request nor a tap inside
    // the frame may bring it back.
    field->setEnabled(false);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->becomeFirstResponder());
    touches_.tap(ui::Point{50, 20});
    EXPECT_FALSE(field->isFirstResponder());
}

// The field draws its background picture, then the placeholder while empty
// and the text, bullets for a secure one, in the text colour otherwise.
TEST_F(TextFieldTest, DrawsItsBackgroundThenThePlaceholderOrTheText) {
    auto field = TextField::create(Rect(0, 0, 120, 24));
    // The picture has just 16 pixels, so the blue count expected below can be reached only if it
    // is spread over the field.
    auto paper = ui::Bitmap::create(4, 4);
    ASSERT_TRUE(paper);
    paper->fill(ui::Color::rgba(0, 0, 1));
    field->setBackground(ui::Image::create(std::move(*paper)));
    field->setPlaceholder("find");
    field->setPlaceholderColor(ui::Color::rgba(0, 1, 0));
    field->setTextColor(ui::Color::rgba(1, 0, 0));
    struct Seen {
        int blue = 0;
        int green = 0;
        int red = 0;
    };
    // Counts nearly pure pixels of each colour, so the blended edges of glyphs fall into no group.
    // If the snapshot fails, the loop is skipped and the counts stay at zero.
    auto look = [&] {
        auto picture = ui::Renderer::snapshot(*field, 1);
        EXPECT_TRUE(picture);
        Seen seen;
        for (int y = 0; picture && y < picture->height(); ++y) {
            for (int x = 0; x < picture->width(); ++x) {
                const ui::Color c = picture->pixel(x, y);
                seen.blue += c.blue > 0.9 && c.red < 0.1 && c.green < 0.1;
                seen.green += c.green > 0.9 && c.red < 0.1 && c.blue < 0.1;
                seen.red += c.red > 0.9 && c.green < 0.1 && c.blue < 0.1;
            }
        }
        return seen;
    };
    struct Case {
        const char* name;
        const char* text;
        bool secure;
        bool placeholder;
        bool text_shown;
    };
    const Case kCases[] = {
        {"empty shows the placeholder", "", false, true, false},
        {"typed text replaces it", "lake", false, false, true},
        {"secure text shows bullets", "pass", true, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // One field serves all three cases, so both settings are written each time to leave
        // nothing over from the case before.
        field->setSecureTextEntry(c.secure);
        field->setText(c.text);
        const Seen seen = look();
        // More than half of the 2880 pixels must stay blue, which shows that the text is drawn
        // over the background without hiding it.
        EXPECT_GT(seen.blue, 120 * 24 / 2);
        EXPECT_EQ(seen.green > 0, c.placeholder);
        EXPECT_EQ(seen.red > 0, c.text_shown);
    }
}

} // namespace
