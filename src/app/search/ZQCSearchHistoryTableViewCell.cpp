/*
 * Shows one history text in a single label. setupUI() must create the label before it calls
 * resetSkin(), which dereferences it; the skin switch notification runs resetSkin() again.
 * setObject() changes only the text, and layoutSubviews() derives the frame from the content view.
 */
#include "app/search/ZQCSearchHistoryTableViewCell.h"

#include "app/items/ZQCSearchHistoryTableViewItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/text/Label.h"

void ZQCSearchHistoryTableViewCell::setupUI() {
    nameLabel_ = ui::Label::create();
    nameLabel_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(nameLabel_);
    resetSkin();
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), ZQCResColor::kResSwitchNotification, nullptr,
        [this](const base::Notification&) { resetSkin(); });
}

void ZQCSearchHistoryTableViewCell::resetSkin() {
    setCommonBackgroundColor();
    nameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    nameLabel_->setFont(ZQCResFont::fontForKey("C"));
    setupCellSeparator();
}

void ZQCSearchHistoryTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    // A row without text clears the label, so a reused cell doesn't keep its former text; an
    // object of another type leaves the label as it was.
    if (auto row = std::dynamic_pointer_cast<ZQCSearchHistoryTableViewItem>(object))
        nameLabel_->setText(row->text.value_or(""));
}

void ZQCSearchHistoryTableViewCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    const auto content = contentView()->bounds();
    nameLabel_->setFrame({10, 0, content.width() - 20, content.height()});
}
