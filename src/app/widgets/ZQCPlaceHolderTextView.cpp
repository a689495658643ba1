/*
 * Keeps a placeholder label at the back of a text view, made when first needed. setPlaceholder()
 * and each layout go through placeLabel(), which fills, measures and places the label; setText()
 * and the change notification go through textChanged(), which only switches its alpha.
 */
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kPlaceholderInset = 8;

} // namespace

std::shared_ptr<ZQCPlaceHolderTextView> ZQCPlaceHolderTextView::create(const ui::Rect& frame) {
    auto view = finishCreating(std::shared_ptr<ZQCPlaceHolderTextView>(new ZQCPlaceHolderTextView(frame)));
    // Typing posts the change; the registration ends with the view.
    std::weak_ptr<ZQCPlaceHolderTextView> weak = view;
    // The block holds the view weakly, so the registration does not keep it alive.
    base::NotificationCenter::defaultCenter().addObserverSafely(weak, kTextDidChangeNotification, view,
                                                                [weak](const base::Notification&) {
                                                                    if (auto self = weak.lock())
                                                                        self->textChanged();
                                                                });
    return view;
}

void ZQCPlaceHolderTextView::setPlaceholder(std::string placeholder) {
    if (assignIfChanged(placeholder_, placeholder))
        placeLabel();
}

void ZQCPlaceHolderTextView::setPlaceholderColor(const ui::Color& color) {
    placeholderColor_ = color;
    if (placeHolderLabel_)
        placeHolderLabel_->setTextColor(color);
}

void ZQCPlaceHolderTextView::setText(std::string_view text) {
    ui::TextInput::setText(text);
    textChanged();
}

void ZQCPlaceHolderTextView::textChanged() {
    // Before the first placeLabel() there is no label to switch, and that call sets the alpha
    // itself.
    if (placeholder_.empty() || !placeHolderLabel_)
        return;
    placeHolderLabel_->setAlpha(text().empty() ? 1 : 0);
}

void ZQCPlaceHolderTextView::layoutSubviews() {
    TextView::layoutSubviews();
    placeLabel();
}

void ZQCPlaceHolderTextView::placeLabel() {
    // A cleared placeholder hides the label but keeps it for the next one.
    if (placeholder_.empty()) {
        if (placeHolderLabel_)
            placeHolderLabel_->setAlpha(0);
        return;
    }
    if (!placeHolderLabel_) {
        placeHolderLabel_ = ui::Label::create();
        placeHolderLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
        placeHolderLabel_->setNumberOfLines(0);
        placeHolderLabel_->setBackgroundColor(ui::Color::clear());
        placeHolderLabel_->setAlpha(0);
        addSubview(placeHolderLabel_);
    }
    // Font and text come before the measuring, since they decide the height.
    placeHolderLabel_->setFont(font());
    placeHolderLabel_->setTextColor(placeholderColor_);
    placeHolderLabel_->setText(placeholder_);
    // In a view 200 wide the label gets 200 - 16 = 184, and only the height of the measured size
    // is used.
    double width = bounds().width() - 2 * kPlaceholderInset;
    auto fits = placeHolderLabel_->sizeThatFits({width, 0});
    placeHolderLabel_->setFrame({kPlaceholderInset, kPlaceholderInset, width, fits.height});
    sendSubviewToBack(placeHolderLabel_);
    placeHolderLabel_->setAlpha(text().empty() ? 1 : 0);
}
