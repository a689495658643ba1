/*
 * Shows an editor for a tail over the key window: a text box, a toolbar, and below it the
 * keyboard, the emoticon panel or the colour picker. show() fills in the tail and the offered
 * colours, then derives text, font and colour from them. Edits made by code go through setText,
 * which also places the caret and refreshes the counter. OK sends the text, font name and colour
 * through the tail model, whose completion either updates the tail, announces it and closes, or
 * reports the error and leaves the editor open.
 */
#include "app/reply/ZQCEditTailView.h"

#include "app/reply/ZQCColorPanel.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/reply/ZQCTailCounting.h"
#include "app/reply/ZQCTailModel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/reply/ZQCTailUtility.h"

#include "app/items/ZQCTailListIDL.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCFontManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionColor.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kToolbarHeight = 44;
// Both panels have this height, and moveToolbarAbovePanel leaves the same space free below the
// toolbar.
constexpr double kLowerAreaHeight = 216;
// Text in this font is shown at 15 points instead of 14, see setupTailFontAndTextColor.
constexpr const char* kFixedSizeFont = "FZYingBiKaiShu-S15S";

double editorWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

double editorHeight() {
    return static_cast<double>(ZQCScreenHeight());
}

std::shared_ptr<ui::Button> editorButton(const ui::Rect& frame, const char* normal, const char* highlighted) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(ZQCSkinImage::imageForKey(normal), ui::ControlState::Normal);
    button->setImage(ZQCSkinImage::imageForKey(highlighted), ui::ControlState::Highlighted);
    return button;
}

} // namespace

// The steps hand out weak or shared references to the editor, so they run here, where a shared_ptr
// already owns it, and not in the constructor.
std::shared_ptr<ZQCEditTailView> ZQCEditTailView::create() {
    auto editor = std::shared_ptr<ZQCEditTailView>(new ZQCEditTailView());
    editor->observe();
    editor->setupSubViews();
    editor->setupToolbar();
    editor->setupModel();
    return editor;
}

std::shared_ptr<ZQCEditTailView> ZQCEditTailView::show(const std::shared_ptr<ui::NavigationController>& navigation,
                                                       std::shared_ptr<ZQCTailListIDL> tailIDL, bool needUpdate,
                                                       std::shared_ptr<ZQCTailItem> tail) {
    auto editor = create();
    editor->setNavigation(navigation);
    editor->setTailIDL(std::move(tailIDL));
    editor->setNeedUpdate(needUpdate);
    editor->setTailItem(std::move(tail));
    // This call and the next read the tail and the colour list, so the setters above have to come
    // first.
    editor->setupTailText();
    editor->setupTailFontAndTextColor();
    if (auto window = ui::Application::shared().keyWindow())
        window->addSubview(editor);
    return editor;
}

// Looks for an editor of this type among the window's direct subviews, not for one particular
// instance.
bool ZQCEditTailView::isShownOnKeyWindow() {
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return false;
    const auto& subviews = window->subviews();
    return std::any_of(subviews.begin(), subviews.end(), [](const std::shared_ptr<ui::View>& view) {
        return std::dynamic_pointer_cast<ZQCEditTailView>(view) != nullptr;
    });
}

// Does nothing while an editor is on the key window, even if it is another one, so two are not
// stacked this way.
void ZQCEditTailView::showAgain() {
    if (isShownOnKeyWindow())
        return;
    if (auto window = ui::Application::shared().keyWindow())
        window->addSubview(sharedView());
    textView_->becomeFirstResponder();
}

ZQCEditTailView::ZQCEditTailView() : ui::View(ui::Rect{0, 0, editorWidth(), editorHeight()}) {
}

ZQCEditTailView::~ZQCEditTailView() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
    // The completion block finds no editor from here on, so a request still running has nobody
    // left to answer.
    if (tailModel_)
        tailModel_->cancel();
}

void ZQCEditTailView::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    // Wraps a handler so that the notification centre holds the editor only weakly, while the
    // locked reference keeps it alive until the handler returns.
    auto on = [&](const char* name, std::function<void(ZQCEditTailView&, const base::Notification&)> action) {
        center.addObserverSafely(weak, name, nullptr, [weak, action](const base::Notification& notification) {
            if (auto self = weak.lock())
                action(*self, notification);
        });
    };
    on(ui::Keyboard::kWillShowNotification,
       [](ZQCEditTailView& self, const base::Notification& n) { self.keyboardWillShow(n); });
    on(ui::Keyboard::kWillHideNotification,
       [](ZQCEditTailView& self, const base::Notification&) { self.keyboardWillHide(); });
    // Text views elsewhere in the application may post this too, so only changes of the editor's
    // own text view count.
    on(ui::TextView::kTextDidChangeNotification, [](ZQCEditTailView& self, const base::Notification& n) {
        if (n.objectAs<ui::TextView>().get() == self.textView_.get())
            self.textViewEditChanged();
    });
    on(ui::kApplicationDidBecomeActiveNotification,
       [](ZQCEditTailView& self, const base::Notification&) { self.becomeActive(); });
    on(ZQCTailPanel::kShowTailViewNotification,
       [](ZQCEditTailView& self, const base::Notification&) { self.keyboardBecomeFirstResponder(); });
}

void ZQCEditTailView::setupSubViews() {
    const double width = editorWidth();
    const double height = editorHeight();
    // The dimming is a view of its own, since an alpha on the editor would fade the text box and
    // toolbar as well.
    auto dim = ui::View::create(bounds());
    dim->setBackgroundColor(ui::Color::black());
    dim->setAlpha(0.4);
    addSubview(dim);

    // On an iPad the box, 165 high, sits in the middle: a height of 1024 gives 430. Elsewhere it
    // starts 460 above the bottom edge, so a height of 568 gives 108, unless the fixed 159 below
    // replaces it.
    double top = Hardware::isIpad() ? std::floor(height / 2 - 82) : height - 460;
    if (Hardware::isIphone6OrPlus())
        top = 159;
    tailView_ = ui::View::create(ui::Rect{15, top, width - 30, 165});
    tailView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    tailView_->layer().setCornerRadius(10);
    addSubview(tailView_);
    const double boxWidth = tailView_->frame().size.width;
    auto weak = base::weakFrom(*this);

    auto cancel = editorButton(ui::Rect{0, 0, 50, 43}, "alert_view_input_cancel_n", "alert_view_input_cancel_s");
    cancel->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->dismiss();
        },
        ui::ControlEvent::TouchUpInside);
    tailView_->addSubview(cancel);
    auto title = ui::Label::create(ui::Rect{0, 7, boxWidth, 30});
    title->setText("小尾巴");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(ui::Font::boldSystemFont(18));
    title->setTextColor(ZQCResColor::contColorForKey("B"));
    title->setBackgroundColor(ui::Color::clear());
    tailView_->addSubview(title);
    auto ok = editorButton(ui::Rect{boxWidth - 50, 0, 50, 43}, "alert_view_input_ok_n", "alert_view_input_ok_s");
    ok->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->addOrUpdateTail();
        },
        ui::ControlEvent::TouchUpInside);
    tailView_->addSubview(ok);
    auto line = ui::View::create(ui::Rect{12, 41, boxWidth - 24, ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    tailView_->addSubview(line);

    // The text view starts at the hairline under the title and is 98 high; the counter's 20 points
    // follow, ending near 159 inside the box of 165.
    textView_ = ui::TextView::create(ui::Rect{10, line->frame().maxY(), boxWidth - 20, 98});
    textView_->setFont(ui::Font::systemFont(14));
    textView_->setBackgroundColor(ui::Color::clear());
    textView_->setDelegate(std::static_pointer_cast<ZQCEditTailView>(sharedView()));
    tailView_->addSubview(textView_);
    limitLabel_ = ui::Label::create(ui::Rect{boxWidth - 70, textView_->frame().maxY(), 60, 20});
    limitLabel_->setTextAlignment(ui::TextAlignment::Right);
    limitLabel_->setFont(ui::Font::systemFont(12));
    limitLabel_->setTextColor(ui::Color::hex(0xafb0b2));
    limitLabel_->setBackgroundColor(ui::Color::clear());
    tailView_->addSubview(limitLabel_);
    // Needs limitLabel_, so it comes after the label is made; it puts up the counter for the text
    // view's initial text.
    checkTailLimit(textView_->text());
    textView_->becomeFirstResponder();
}

void ZQCEditTailView::setupToolbar() {
    const double width = editorWidth();
    // A starting place only: the keyboard handlers and moveToolbarAbovePanel move the toolbar
    // later.
    toolbar_ = ui::View::create(ui::Rect{0, editorHeight() - 108, width, kToolbarHeight});
    toolbar_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    addSubview(toolbar_);
    auto weak = base::weakFrom(*this);
    emojiButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect{10, 3, 34, 34});
    emojiButton_->setImage(ZQCSkinImage::imageForKey("icon_input_expression"), ui::ControlState::Normal);
    emojiButton_->setImage(ZQCSkinImage::imageForKey("icon_input_expression_blue"), ui::ControlState::Highlighted);
    emojiButton_->setImage(ZQCSkinImage::imageForKey("icon_input_expression_blue"), ui::ControlState::Selected);
    emojiButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->selectEmoji();
        },
        ui::ControlEvent::TouchUpInside);
    toolbar_->addSubview(emojiButton_);
    textColorButton_ =
        ui::Button::create(ui::ButtonType::Custom, ui::Rect{emojiButton_->frame().maxX() + 10, 5, 29, 29});
    textColorButton_->setImage(ZQCSkinImage::imageForKey("icon_post_word_s"), ui::ControlState::Normal);
    textColorButton_->setImage(ZQCSkinImage::imageForKey("icon_post_word"), ui::ControlState::Highlighted);
    textColorButton_->setImage(ZQCSkinImage::imageForKey("icon_post_word"), ui::ControlState::Selected);
    textColorButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->selectedColorPanel();
        },
        ui::ControlEvent::TouchUpInside);
    toolbar_->addSubview(textColorButton_);
}

void ZQCEditTailView::setupModel() {
    tailModel_ = ZQCTailModel::create();
    // The editor owns the model, so a strong capture here would form a cycle and neither would be
    // freed.
    tailModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->tailModel_->isNetworkRequestSuccessful())
            self->onRequestSuccess();
        else
            self->onRequestFail();
    });
}

void ZQCEditTailView::setupTailText() {
    // SIZE_MAX stands for the end of the text, because setText limits the caret to the text's
    // length. Without a tail the editor starts empty.
    setText(tailItem_ ? tailItem_->tailContent.value_or("") : std::string(), SIZE_MAX);
}

// Derives what is shown and what will be saved. Font and colour are kept as text in
// selectedFontName_ and selectedTextColor_, which addOrUpdateTail compares with the tail and
// sends.
void ZQCEditTailView::setupTailFontAndTextColor() {
    const auto fontName = tailItem_ ? tailItem_->fontKeyName.value_or("") : std::string();
    if (!fontName.empty()) {
        auto font = ZQCFontManager::loadFont(fontName);
        textView_->setFont(font.withSize(fontName == kFixedSizeFont ? 15 : 14));
        selectedFontName_ = fontName;
    } else {
        textView_->setFont(ui::Font::systemFont(14));
        // The system font is shown, but a name is still recorded, since addOrUpdateTail sends
        // nothing without one.
        selectedFontName_ = "Helvetica Neue";
    }
    std::string color = tailItem_ ? tailItem_->fontColor.value_or("") : std::string();
    // The tail's own colour comes first, then the service's default, then the theme's. The theme's
    // colour is only recorded here; the text view's colour is not touched.
    if (color.empty() && tailIDL_)
        color = tailIDL_->defaultColor.value_or("");
    if (!color.empty()) {
        textView_->setTextColor(ZQCTailCounting::textColor(color));
        selectedTextColor_ = color;
    } else {
        selectedTextColor_ = ZQCResColor::contColorHexForKey("F");
    }
    // Finds the swatch the colour picker marks when it opens. The first match wins, so a match on
    // the third colour gives 2; with no match the index stays 0 and the first swatch is marked.
    selectedTextColorIndex_ = 0;
    if (tailIDL_) {
        int32_t index = 0;
        for (const auto& offered : tailIDL_->colors()) {
            if (offered->fontColor == selectedTextColor_) {
                selectedTextColorIndex_ = index;
                break;
            }
            ++index;
        }
    }
}

// Refreshes the counter and returns the count, so that callers can test the limit with the same
// call. It only reports and cuts nothing.
int32_t ZQCEditTailView::checkTailLimit(const std::string& text) {
    const int32_t count = ZQCTailCounting::count(text);
    // Two 32-bit numbers of at most 11 characters each, the slash and the end mark need 24 bytes,
    // so 32 are enough.
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d/%d", count, kMaxCount);
    limitLabel_->setText(counter);
    // The counter turns red on reaching the limit, although a text of exactly that count is still
    // accepted.
    limitLabel_->setTextColor(count < kMaxCount ? ui::Color::hex(0xafb0b2) : ui::Color::rgba(1, 0, 0));
    return count;
}

// Replaces the whole text. The caret counts UTF-16 units, as the text view's ranges do, and is set
// after the text because the range must lie within the new content.
void ZQCEditTailView::setText(const std::string& text, size_t caret) {
    textView_->setText(text);
    const size_t end = base::utf16Length(text);
    const size_t at = std::min(caret, end);
    textView_->setSelectedRange(base::Utf16Range{at, 0});
    checkTailLimit(text);
}

void ZQCEditTailView::textViewEditChanged() {
    // Marked text is still being composed in an input method, and cutting it would break the
    // composition. The counter may therefore pass the limit until the composition ends.
    if (!textView_->markedTextRange() && ZQCTailCounting::count(textView_->text()) > kMaxCount)
        deleteLastChar();
    // Reads the text view again, because deleteLastChar may have just shortened the text.
    checkTailLimit(textView_->text());
}

// Brings a text that is too long back under the limit. From 121 UTF-16 units on it is first cut in
// one step, so a long paste is not taken apart piece by piece; a shorter one loses its last piece.
// The loop then drops more pieces until the count fits.
void ZQCEditTailView::deleteLastChar() {
    std::string text = textView_->text();
    if (text.empty())
        return;
    // Cuts fall between whole characters, and a markup goes as a whole.
    if (base::utf16Length(text) < 121)
        text = ZQCTailCounting::dropLast(text);
    else
        text = base::cutAtComposedBoundary(text, 121);
    while (!text.empty() && ZQCTailCounting::count(text) > kMaxCount)
        text = ZQCTailCounting::dropLast(text);
    // Cutting happens at the end of the text, and the caret goes there too, even if the typing was
    // in the middle.
    setText(text, SIZE_MAX);
}

// Makes a backspace on the closing bracket of an emoticon markup remove the whole markup. In
// "ab#(笑)c" deleting the bracket at 5 finds "#(" at 2, keeps "abc" without the markup and puts the
// caret at 2. Any other change is left to the text view by returning true.
bool ZQCEditTailView::shouldChangeText(ui::TextView&, base::Utf16Range range, const std::string& replacement) {
    currentRange_ = range;
    // Only the deletion of a single unit qualifies. The shortest markup with a name, such as
    // "#(笑)", has its closing bracket at 3, so an earlier position is an ordinary deletion.
    if (range.length != 1 || range.location < 3 || !replacement.empty())
        return true;
    const std::u16string text = base::toUtf16(textView_->text());
    if (range.location >= text.size() || text[range.location] != u')')
        return true;
    const auto open = text.rfind(u"#(", range.location);
    // The bracket may stand at most 10 units after the "#", which leaves room for a name of up to
    // 8 units.
    if (open == std::u16string::npos || range.location - open > 10)
        return true;
    // A bracket in between has already closed the markup. In "#(笑)a)" the one at 5 is plain text,
    // because the search from 0 stops at 3.
    if (text.find(u')', open) < range.location)
        return true;
    const std::u16string kept = text.substr(0, open) + text.substr(range.end());
    setText(base::fromUtf16(kept), open);
    // The text has been replaced already, so the text view must not delete as well.
    return false;
}

// Puts an emoticon's markup at the caret, unless the text has reached the limit or holds too many
// markup pieces.
void ZQCEditTailView::insertContentWithString(const std::string& markup) {
    const std::string text = textView_->text();
    if (checkTailLimit(text) > kMaxCount - 1)
        return;
    // A stale caret goes to the end rather than losing the emoticon.
    const size_t position = std::min(textView_->selectedRange().location, base::utf16Length(text));
    if (ZQCTailCounting::markupPieces(text) > static_cast<size_t>(kMaxEmoticons)) {
        ZQCProgressHUD::showAttentionWithStatus("一次最多发送10个表情哦~");
        return;
    }
    // Position and markup length both count UTF-16 units. With "ab", the caret at 1 and "#(笑)" of
    // 4 units, the result is "a#(笑)b" with the caret at 5, right behind the emoticon.
    const std::string joined = base::substringUtf16(text, 0, position) + markup + base::substringUtf16(text, position);
    const size_t caret = position + base::utf16Length(markup);
    setText(joined, caret);
}

void ZQCEditTailView::selectEmoticonWithSymbol(const std::string& symbol) {
    insertContentWithString(symbol);
}

// An emoticon without a title has no markup to insert and is ignored.
void ZQCEditTailView::selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) {
    if (info && info->emotionTitle)
        insertContentWithString(*info->emotionTitle);
}

void ZQCEditTailView::deleteEmoticon() {
    const std::string text = textView_->text();
    if (text.empty())
        return;
    // deleteBackwards gets only the text, not the caret, so the deletion is at the end of the text
    // wherever the caret stood.
    const std::string kept = ZQCTailCounting::deleteBackwards(text);
    setText(kept, SIZE_MAX);
}

// Switches between the emoticon panel and the keyboard. A set emojiPanel_ means the panel is open,
// so closing it has to reset the pointer as well as remove the view.
void ZQCEditTailView::selectEmoji() {
    if (emojiPanel_) {
        removeEmojiPanel();
        emojiButton_->setSelected(false);
        textView_->becomeFirstResponder();
        return;
    }
    emojiButton_->setSelected(true);
    textColorButton_->setSelected(false);
    // The picker is hidden and not dropped, so its marked swatch is still there if the user goes
    // straight back to it.
    if (colorPanel_)
        colorPanel_->setHidden(true);
    contCurrRange_ = textView_->selectedRange();
    textView_->resignFirstResponder();
    // Follows the keyboard's dismissal, because keyboardWillHide may send the toolbar to the
    // bottom edge while no panel exists. It precedes the panel's creation, which takes its top
    // from the toolbar.
    moveToolbarAbovePanel();
    emojiPanel_ = ZQCEmoticonPanel::create(
        ui::Rect{0, toolbar_->frame().maxY(), ui::Screen::main().bounds().size.width, kLowerAreaHeight});
    emojiPanel_->setEmoticonPanelType(ZQCEmoticonPanel::kTail);
    emojiPanel_->setupUI();
    emojiPanel_->emoticonScrollView()->setDelegate(std::static_pointer_cast<ZQCEditTailView>(sharedView()));
    addSubview(emojiPanel_);
}

bool ZQCEditTailView::removeEmojiPanel() {
    if (!emojiPanel_)
        return false;
    emojiPanel_->removeFromSuperview();
    emojiPanel_.reset();
    return true;
}

// Opens the colour picker in place of the keyboard or the emoticon panel. The picker is built on
// first use and then reused until the keyboard shows again.
void ZQCEditTailView::selectedColorPanel() {
    removeEmojiPanel();
    emojiButton_->setSelected(false);
    textColorButton_->setSelected(true);
    if (!colorPanel_) {
        colorPanel_ =
            ZQCColorPanel::create(ui::Rect{0, toolbar_->frame().maxY(), editorWidth(), kLowerAreaHeight},
                                  tailIDL_ ? tailIDL_->colors() : std::vector<std::shared_ptr<ZQCTailColorItem>>{});
        colorPanel_->setDelegate(std::static_pointer_cast<ZQCEditTailView>(sharedView()));
        addSubview(colorPanel_);
        colorPanel_->changeSelectedColor(selectedTextColorIndex_);
    }
    colorPanel_->setHidden(false);
    // colorPanel_ is set by now, so keyboardWillHide returns early and does not pull the toolbar
    // down to the bottom edge.
    textView_->resignFirstResponder();
    moveToolbarAbovePanel();
    // The picker may have been built while the toolbar was higher, above the keyboard, so its top
    // is taken again after the move.
    auto frame = colorPanel_->frame();
    frame.origin.y = toolbar_->frame().maxY();
    colorPanel_->setFrame(frame);
    // Adding it again puts the picker in front of the editor's other subviews.
    colorPanel_->removeFromSuperview();
    addSubview(colorPanel_);
}

void ZQCEditTailView::moveToolbarAbovePanel() {
    // On a screen 568 high the toolbar goes to 568 - 216 - 44 = 308, and the panel fills the space
    // from 352 to the bottom.
    toolbar_->setFrame(ui::Rect{0, editorHeight() - kLowerAreaHeight - kToolbarHeight, editorWidth(), kToolbarHeight});
}

// Called by the colour picker. The text is recoloured at once and the colour kept for saving; a
// swatch without a colour text changes nothing.
void ZQCEditTailView::changeTextColor(const std::string& color) {
    if (color.empty())
        return;
    selectedTextColor_ = color;
    textView_->setTextColor(ZQCTailCounting::textColor(color));
}

void ZQCEditTailView::keyboardWillShow(const base::Notification& notification) {
    emojiButton_->setSelected(false);
    textColorButton_->setSelected(false);
    removeEmojiPanel();
    // Dropped and not just hidden, because keyboardWillHide takes a set colorPanel_ to mean that a
    // panel still holds the toolbar up.
    if (colorPanel_) {
        colorPanel_->removeFromSuperview();
        colorPanel_.reset();
    }
    toolbar_->setHidden(false);
    // The end frame gives the height at which the keyboard comes to rest. With 253 on a screen 568
    // high, the toolbar goes to 568 - 253 - 44 = 271.
    const double keyboard = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey).size.height;
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(0.25, [weak, keyboard] {
        if (auto self = weak.lock()) {
            auto frame = self->toolbar_->frame();
            frame.origin.y = editorHeight() - keyboard - frame.size.height;
            self->toolbar_->setFrame(frame);
        }
    });
}

void ZQCEditTailView::keyboardWillHide() {
    // A panel is taking the keyboard's place, and the toolbar has to stay above it. Otherwise it
    // slides to the bottom edge, to 524 on a screen 568 high.
    if (emojiPanel_ || colorPanel_)
        return;
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(0.25, [weak] {
        if (auto self = weak.lock()) {
            auto frame = self->toolbar_->frame();
            frame.origin.y = editorHeight() - frame.size.height;
            self->toolbar_->setFrame(frame);
        }
    });
}

void ZQCEditTailView::becomeActive() {
    // An open emoticon panel stays when the application returns. An open colour picker is not
    // spared: the keyboard comes back and keyboardWillShow removes the picker.
    if (!emojiButton_->isSelected())
        textView_->becomeFirstResponder();
}

void ZQCEditTailView::keyboardBecomeFirstResponder() {
    textView_->becomeFirstResponder();
}

// Checks the input and starts the request; the outcome arrives later in onRequestSuccess or
// onRequestFail. Text of white space alone is refused, but other text is sent untrimmed.
void ZQCEditTailView::addOrUpdateTail() {
    const std::string text = textView_->text();
    if (MXPExtension::trimWhitespace(text).empty()) {
        ZQCProgressHUD::showAttentionWithStatus("你还未输入任何内容");
        return;
    }
    // An unchanged tail closes without a request. One stored without a font name or colour does
    // not match, since the selected values were filled with defaults, so it is sent even if the
    // user changed nothing.
    if (tailItem_ && tailItem_->tailContent.value_or("") == text && tailItem_->fontKeyName == selectedFontName_ &&
        tailItem_->fontColor == selectedTextColor_) {
        dismiss();
        return;
    }
    if (!selectedFontName_ || !selectedTextColor_)
        return;
    // Read before the call: afterwards a loading model alone would not tell a new request from one
    // that was already running.
    const bool wasLoading = tailModel_->isLoading();
    if (needUpdate_) {
        // An update names its tail by id, so without one there is nothing to send.
        if (!tailItem_ || !tailItem_->tailId)
            return;
        tailModel_->updateTailWithParams(base::Dictionary::create({{"tailId", *tailItem_->tailId},
                                                                   {"tailContent", text},
                                                                   {"fontColor", *selectedTextColor_},
                                                                   {"fontKeyName", *selectedFontName_}}));
    } else {
        tailModel_->addTailWithParams(base::Dictionary::create(
            {{"tailContent", text}, {"fontColor", *selectedTextColor_}, {"fontKeyName", *selectedFontName_}}));
    }
    // The spinner only for a request that went out.
    if (!wasLoading && tailModel_->isLoading())
        ZQCProgressHUD::show();
}

void ZQCEditTailView::onRequestSuccess() {
    ZQCProgressHUD::showSuccessWithStatus(needUpdate_ ? "小尾巴更新成功" : "小尾巴添加成功");
    // A newly added tail has no item yet; it is made here and filled from the answer's id and the
    // editor's own values.
    if (!tailItem_)
        tailItem_ = std::make_shared<ZQCTailItem>();
    if (const auto& answer = tailModel_->tailItem())
        tailItem_->tailId = answer->tailId;
    tailItem_->tailContent = textView_->text();
    tailItem_->fontKeyName = selectedFontName_;
    tailItem_->fontColor = selectedTextColor_;
    // An update keeps the tail's selection; a new tail starts switched off.
    if (!needUpdate_)
        tailItem_->isChecked = "0";
    // Runs after the fields are filled and before the tail is announced, so observers receive it
    // already processed.
    tailItem_->handleDataAfterParse();
    // Carries the tail as the notification's object. dismiss() then posts the same name without an
    // object, so observers must handle both forms.
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification, tailItem_);
    dismiss();
}

// Leaves the editor and its text in place, so the user can press OK again. A general message
// stands in when the answer brings no error text.
void ZQCEditTailView::onRequestFail() {
    ZQCProgressHUD::dismiss();
    const std::string message = tailModel_->errorText("errmsg");
    ZQCProgressHUD::showErrorWithStatus(message.empty() ? "操作失败" : message);
}

void ZQCEditTailView::dismiss() {
    // Leaving the window may release the last reference, so this one keeps the editor alive to the
    // end of the method.
    auto protector = sharedView();
    // Comes before the keyboard goes, so that keyboardWillHide does not animate the toolbar of an
    // editor that is closing.
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
    textView_->resignFirstResponder();
    removeFromSuperview();
    // Posted on each close, after cancelling as well as after saving.
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification);
}
