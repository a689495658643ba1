/*
 * Builds a full-width button row and switches it between a loading title and a no-more title.
 * Layout creates the button first and then enters the loading state, so both status setters need
 * layout to have run. A tap goes from the button through a weak reference to the cell, and from
 * there to the delegate if it is still alive.
 */
#include "app/thread/ZQCPBLoadMoreCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCPBLoadMoreCell> ZQCPBLoadMoreCell::createWithStyle(ui::TableViewCellStyle style,
                                                                      const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCPBLoadMoreCell>(
        cellClass().makeCell(ZQCCellInit::platform(style, reuseIdentifier)));
}

void ZQCPBLoadMoreCell::layoutUI() {
    loadNextPageBtn_ =
        ui::Button::create(ui::ButtonType::Custom, {0, 0, static_cast<double>(getZQCScreenWidth()), kRowHeight});
    loadNextPageBtn_->titleLabel()->setFont(ui::Font::systemFont(14));
    loadNextPageBtn_->setTitleColor(ZQCResColor::contColorForKey("D"));
    // The cell owns the button, so a strong capture in its handler would form a cycle and keep
    // both alive.
    std::weak_ptr<ZQCPBLoadMoreCell> weak = std::static_pointer_cast<ZQCPBLoadMoreCell>(sharedView());
    loadNextPageBtn_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto cell = weak.lock())
                cell->loadNextPageBtnPressed();
        },
        ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(loadNextPageBtn_);
    setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    setLoadingStatus();
}

void ZQCPBLoadMoreCell::setLoadingStatus() {
    isLoading_ = true;
    loadNextPageBtn_->setTitle(kLoadingTitle);
}

void ZQCPBLoadMoreCell::setNoMoreStatus() {
    isLoading_ = false;
    loadNextPageBtn_->setTitle(kNoMoreTitle);
}

void ZQCPBLoadMoreCell::loadNextPageBtnPressed() {
    if (auto owner = delegate())
        owner->pbLoadMoreCellTouched();
}
