/*
 * Shows a count on a red, round-ended background and hides itself when there is nothing to count.
 * Both setters go through refresh, which picks text and visibility and asks for layout;
 * layoutSubviews then fits the label and corners to the bounds.
 */
#include "app/widgets/ZQCBadgeView.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {
constexpr double kFontSize = 11;
const ui::Color kBadgeRed{0.96, 0.26, 0.21, 1};
} // namespace

std::shared_ptr<ZQCBadgeView> ZQCBadgeView::create(const ui::Rect& frame) {
    auto badge = std::shared_ptr<ZQCBadgeView>(new ZQCBadgeView(frame));
    badge->label_ = ui::Label::create(badge->bounds());
    badge->label_->setFont(ui::Font::boldSystemFont(kFontSize));
    badge->label_->setTextColor(ui::Color::opaqueWhite());
    badge->label_->setTextAlignment(ui::TextAlignment::Center);
    badge->addSubview(badge->label_);
    // Hides the new badge at once; setBadge(0) would return early, as badge_ is already 0.
    badge->refresh();
    return badge;
}

ZQCBadgeView::ZQCBadgeView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(kBadgeRed);
    setUserInteractionEnabled(false);
}

void ZQCBadgeView::setBadge(int64_t badge) {
    if (badge == badge_)
        return;
    badge_ = badge;
    refresh();
}

void ZQCBadgeView::setMaxNumber(int64_t maxNumber) {
    if (maxNumber == maxNumber_)
        return;
    maxNumber_ = maxNumber;
    refresh();
}

const std::string& ZQCBadgeView::text() const {
    return label_->text();
}

void ZQCBadgeView::refresh() {
    setHidden(badge_ <= 0);
    // The limit itself still shows in full: at 99, 99 reads "99" and 100 reads "99+".
    label_->setText(badge_ <= 0           ? ""
                    : badge_ > maxNumber_ ? base::format("%lld+", maxNumber_)
                                          : std::to_string(badge_));
    setNeedsLayout();
}

void ZQCBadgeView::layoutSubviews() {
    ui::View::layoutSubviews();
    label_->setFrame(bounds());
    // A 30 by 18 badge gets radius 9.
    layer().setCornerRadius(std::min(bounds().size.width, bounds().size.height) / 2);
}
