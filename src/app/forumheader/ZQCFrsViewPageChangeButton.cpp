/*
 * Adds a spinner to a custom button: the first startAnimation() creates it, later calls reuse it,
 * and stopAnimation() or the destructor stops it.
 */
#include "app/forumheader/ZQCFrsViewPageChangeButton.h"

#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/controls/ActivityIndicatorView.h"

std::shared_ptr<ZQCFrsViewPageChangeButton> ZQCFrsViewPageChangeButton::create(const ui::Rect& frame) {
    auto button =
        std::shared_ptr<ZQCFrsViewPageChangeButton>(new ZQCFrsViewPageChangeButton(ui::ButtonType::Custom, frame));
    button->build();
    return button;
}

ZQCFrsViewPageChangeButton::~ZQCFrsViewPageChangeButton() {
    if (indicatorView_)
        indicatorView_->stopAnimating();
}

void ZQCFrsViewPageChangeButton::startAnimation() {
    if (!indicatorView_) {
        indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
        // Placed from the screen's width, not the button's: 10 points right of the middle, so x =
        // 170 on a 320-point screen.
        indicatorView_->setCenter({static_cast<double>(ZQCScreenWidth() / 2 + 10), 20});
        indicatorView_->setHidesWhenStopped(true);
        addSubview(indicatorView_);
    }
    setTitle(std::string(kLoadingTitle));
    indicatorView_->startAnimating();
}

void ZQCFrsViewPageChangeButton::stopAnimation() {
    if (indicatorView_)
        indicatorView_->stopAnimating();
}
