/*
 * Builds a view around one button and passes its taps on. create() lays the button out once;
 * setPBRorAvaTailItem() then stores an item and puts its content in the title, and may be called
 * again with another. A tap runs tapHandle(), which hands the delegate the item stored last.
 */
#include "app/cells/ZQCPBRorAvaTailView.h"

#include "app/items/ZQCPBTailInfoItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCPBRorAvaTailView> ZQCPBRorAvaTailView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCPBRorAvaTailView>(new ZQCPBRorAvaTailView(frame));
    // layoutUI() runs here and not in the constructor because it takes a weak reference to the
    // view, which needs the owning shared_ptr to exist.
    view->layoutUI();
    return view;
}

void ZQCPBRorAvaTailView::layoutUI() {
    setBackgroundColor(ui::Color::clear());
    const ui::Rect frame = this->frame();
    roravaButton_ = ui::Button::create(ui::ButtonType::Custom, {0, -5, frame.width(), frame.height() + 10});
    roravaButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    auto icon = ZQCSkinImage::imageForKey("icon_footer_rorava");
    roravaButton_->setImage(icon);
    // Icon and title colour stay the same when pressed, so only the background set below shows the
    // press.
    roravaButton_->setImage(icon, ui::ControlState::Highlighted);
    roravaButton_->setImageEdgeInsets({0, -9, 0, 0});
    roravaButton_->setTitleEdgeInsets({2, 0, 0, 0});
    const ui::Color link = ZQCResColor::linkTipColorForKey("C");
    roravaButton_->setTitleColor(link);
    roravaButton_->setTitleColor(link, ui::ControlState::Highlighted);
    roravaButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_frs_list_bottom_s"), {1, 5, 5, 5}),
        ui::ControlState::Highlighted);
    roravaButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { tapHandle(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(roravaButton_);
}

void ZQCPBRorAvaTailView::setPBRorAvaTailItem(const std::shared_ptr<ZQCPBTailInfoItem>& item) {
    if (!item)
        return;
    roravaTailItem_ = item;
    roravaButton_->setTitle(item->content);
}

// Does nothing before the first item is bound or once the delegate is gone.
void ZQCPBRorAvaTailView::tapHandle() {
    auto delegate = deleagate_.lock();
    if (delegate && roravaTailItem_)
        delegate->roravaTailViewTapDelegate(roravaTailItem_);
}
