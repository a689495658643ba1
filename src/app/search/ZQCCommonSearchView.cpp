/*
 * Lays out a search bar and a cancel button from one stored offset, cancelRight_. create() calls
 * build() only once a shared_ptr owns the view, because build() takes a weak reference to it.
 * layoutSubviews() turns the offset into both frames, and openingAnimation() changes the offset
 * and lays out again.
 */
#include "app/search/ZQCCommonSearchView.h"

#include "app/search/ZQCSearchBar.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"

std::shared_ptr<ZQCCommonSearchView> ZQCCommonSearchView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCCommonSearchView>(new ZQCCommonSearchView(frame));
    view->build();
    return view;
}

void ZQCCommonSearchView::build() {
    cancelBtn_ = ui::Button::create(ui::ButtonType::System);
    cancelBtn_->setTitle(std::string("取消"));
    cancelBtn_->titleLabel()->setFont(ZQCResFont::fontForKey("D"));
    searchBar_ = ZQCSearchBar::create();
    addSubview(searchBar_);
    addSubview(cancelBtn_);
    resetSkin();
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCResColor::kResSwitchNotification, nullptr,
        [this](const base::Notification&) { resetSkin(); });
    layoutSubviews();
}

void ZQCCommonSearchView::resetSkin() {
    cancelBtn_->setTitleColor(ZQCResColor::linkTipColorForKey("A"));
}

void ZQCCommonSearchView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto own = bounds();
    // In a view 320 wide, the starting offset of 46 puts the button at 320, just out of sight; at
    // -10 it spans 264 to 310 and the bar 2 to 265.
    const double cancelLeft = own.width() + cancelRight_ - kCancelWidth;
    cancelBtn_->setFrame({cancelLeft, (own.height() - kCancelHeight) / 2, kCancelWidth, kCancelHeight});
    // The bar ends one point past the button's left edge.
    searchBar_->setFrame({2, 0, cancelLeft + 1 - 2, own.height()});
}

void ZQCCommonSearchView::openingAnimation(double duration) {
    // Places both controls at the old offset first, so the animation has a starting position.
    layoutSubviews();
    cancelRight_ = -10;
    auto self = base::sharedFrom(*this);
    ui::ViewAnimation::animate(duration, [self] { self->layoutSubviews(); });
}
