/*
 * Builds a text box with a placeholder and a counter, and carries its text into and out of the
 * parameters passed along the steps of creating a group. Changes arrive in textViewValueChanged,
 * which trims the text and then lets updateButtonAndCounter derive the button and the counter from
 * it. The page must be laid out before a stored introduction is restored, because the restore
 * writes to the views made there. Going on checks the minimum and stores the trimmed text before
 * the next step is pushed.
 */
#include "app/groups/ZQCGroupIntroduceViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCCreateGroupInput.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/Notification.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"

#include <cmath>

namespace {

constexpr double kInputHeight = 90;
constexpr double kTextInset = 2;
constexpr double kPlaceholderLeft = 8;
constexpr double kPlaceholderTop = 2;
constexpr double kPlaceholderHeight = 30;
constexpr double kCounterRight = 10;
constexpr double kCounterBottom = 7;

// Counts UTF-16 units, not visible characters: an emoji outside the basic plane counts as two, so
// 150 of them already reach 300.
size_t lengthOf(const std::string& text) {
    return base::utf16Length(text);
}

} // namespace

std::shared_ptr<ZQCGroupIntroduceViewController> ZQCGroupIntroduceViewController::create() {
    return std::shared_ptr<ZQCGroupIntroduceViewController>(new ZQCGroupIntroduceViewController());
}

std::string ZQCGroupIntroduceViewController::cutToLimit(const std::string& text) {
    // The result can be shorter than the limit: 299 letters and a two-unit emoji make 301, the
    // emoji goes as a whole and 299 units stay.
    return lengthOf(text) > kMaxLength ? base::cutAtComposedBoundary(text, kMaxLength) : text;
}

void ZQCGroupIntroduceViewController::viewDidLoad() {
    ZQCCreateGroupFlowBaseViewController::viewDidLoad();
    setTitle("填写群介绍(3/4)");
    layoutPage();
    setTextViewNotification();
    // Null when there are no parameters or the entry holds no string; both are treated like an
    // empty introduction.
    const std::string* intro = paramDic() ? paramDic()->fields->lookup("intro").string() : nullptr;
    if (intro && !intro->empty()) {
        placeholderLabel_->setHidden(true);
        introTextView_->setText(*intro);
        updateButtonAndCounter();
    } else {
        placeholderLabel_->setHidden(false);
        if (auto button = rightItemButton())
            button->setSelected(false);
    }
}

void ZQCGroupIntroduceViewController::layoutPage() {
    inputBackground_ = ZQCCreateGroupInput::addInputBelowPicture(*view(), "pic_found_introduce", kInputHeight);
    const ui::Rect inputBounds = inputBackground_->bounds();
    const ui::Font font = ZQCResFont::fontForKey("D");

    // The placeholder sits in the background view, not in the text view, so the text inset is
    // added: x is 2 + 8 = 10, and the width loses 10 on each side.
    placeholderLabel_ =
        ui::Label::create({kTextInset + kPlaceholderLeft, kTextInset + kPlaceholderTop,
                           inputBounds.width() - 2 * (kTextInset + kPlaceholderLeft), kPlaceholderHeight});
    placeholderLabel_->setFont(font);
    placeholderLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    placeholderLabel_->setBackgroundColor(ui::Color::clear());
    placeholderLabel_->setText(base::format("填写群介绍(%d-%d字)", int(kMinLength), int(kMaxLength)));
    inputBackground_->addSubview(placeholderLabel_);

    introTextView_ = ui::TextView::create(
        {kTextInset, kTextInset, inputBounds.width() - 2 * kTextInset, inputBounds.height() - 2 * kTextInset});
    // Must stay clear: the text view is added after the placeholder and lies above it, so an
    // opaque background would hide the hint.
    introTextView_->setBackgroundColor(ui::Color::clear());
    introTextView_->setAutocorrectionType(ui::TextAutocorrection::No);
    introTextView_->setFont(font);
    introTextView_->setTextColor(ZQCResColor::contColorForKey("B"));
    // Weak, because this controller already owns the text view.
    introTextView_->setDelegate(base::weakFrom(*this));
    inputBackground_->addSubview(introTextView_);

    textNumCountLabel_ = ui::Label::create();
    textNumCountLabel_->setFont(font);
    // Measured once with three digits. The counter later shows at most "50", so it fits without
    // another layout and stays at the right edge.
    textNumCountLabel_->setText("300");
    const ui::Size counter = textNumCountLabel_->sizeThatFits({1000, 1000});
    const ui::Rect textFrame = introTextView_->frame();
    textNumCountLabel_->setFrame({textFrame.maxX() - kCounterRight - std::ceil(counter.width),
                                  textFrame.maxY() - kCounterBottom - std::ceil(counter.height),
                                  std::ceil(counter.width), std::ceil(counter.height)});
    textNumCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    textNumCountLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    textNumCountLabel_->setBackgroundColor(ui::Color::clear());
    textNumCountLabel_->setHidden(true);
    inputBackground_->addSubview(textNumCountLabel_);
}

void ZQCGroupIntroduceViewController::updateButtonAndCounter() {
    const size_t length = lengthOf(introTextView_->text());
    if (auto button = rightItemButton())
        button->setSelected(length >= kMinLength && length <= kMaxLength);
    // Compared before subtracting, since the lengths are unsigned and 300 - 301 would wrap to a
    // huge number. With 249 units 51 are left and the counter stays hidden; with 250 it shows 50.
    const size_t left = length >= kMaxLength ? 0 : kMaxLength - length;
    if (left > kCounterFrom) {
        textNumCountLabel_->setHidden(true);
        return;
    }
    textNumCountLabel_->setHidden(false);
    textNumCountLabel_->setText(std::to_string(left));
    textNumCountLabel_->setTextColor(length == kMaxLength ? ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other)
                                                          : ZQCResColor::contColorForKey("D"));
}

void ZQCGroupIntroduceViewController::textViewValueChanged(const base::Notification& notification) {
    auto textView = notification.objectAs<ui::TextView>();
    if (!textView || textView != introTextView_)
        return;
    placeholderLabel_->setHidden(textView->hasText());
    // An input method is still composing. Replacing the text now would break the composition, so
    // trimming, button and counter wait for the change that ends it; the placeholder has already
    // been updated.
    if (textView->markedTextRange())
        return;
    if (lengthOf(textView->text()) > kMaxLength)
        textView->setText(cutToLimit(textView->text()));
    updateButtonAndCounter();
}

void ZQCGroupIntroduceViewController::didEndEditing(ui::TextView& textView) {
    // Text still being composed is skipped by the change handler, so the limit is applied again
    // here.
    if (lengthOf(textView.text()) > kMaxLength)
        textView.setText(cutToLimit(textView.text()));
    textView.resignFirstResponder();
}

void ZQCGroupIntroduceViewController::navRightItemButtonClick(ui::Button&) {
    const std::string text = introTextView_ ? introTextView_->text() : std::string();
    // Checked again on the click, as the button's selected state only shows whether the length
    // fits.
    if (lengthOf(text) < kMinLength) {
        ZQCProgressHUD::showErrorWithStatus(base::format("群介绍最少%d个字", int(kMinLength)));
        return;
    }
    paramDic()->fields->set("intro", cutToLimit(text));
    ZQCCreateGroupFlowController::pushNextStep(ZQCCreateGroupFlowController::kStepUploadHeader, paramDic(),
                                               navigationController(), finishFlowBlock());
}

void ZQCGroupIntroduceViewController::viewWillDisappear(bool animated) {
    if (paramDic())
        paramDic()->fields->set("intro", introTextView_ ? introTextView_->text() : std::string());
    ZQCCreateGroupFlowBaseViewController::viewWillDisappear(animated);
}

void ZQCGroupIntroduceViewController::resignAllFirstResponder() {
    if (introTextView_)
        introTextView_->resignFirstResponder();
}

double ZQCGroupIntroduceViewController::keyboardWillShow() {
    // Before the page is laid out there is nothing to keep visible, so the offset is 0.
    return inputBackground_ ? offsetKeepingAboveKeyboard(*inputBackground_) : 0;
}
