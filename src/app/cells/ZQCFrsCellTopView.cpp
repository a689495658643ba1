/*
 * Adjusts the frames that the base class gives the author line and hangs the place text after the
 * time. bindLBSLocationData() reads the time label's frame, so it has to follow bindData().
 * adjustNameLabelWithMaxWidth() measures the bound name and item, so it comes after binding too.
 */
#include "app/cells/ZQCFrsCellTopView.h"

#include "app/cells/ZQCLBSLocationView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

using namespace FMExtension;

std::shared_ptr<ZQCFrsCellTopView> ZQCFrsCellTopView::create(const ui::Rect& frame) {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // The flag is false only when a notice config exists with titleShow equal to 1; without a
    // config it is true.
    std::shared_ptr<ZQCFrsCellTopView> view(new ZQCFrsCellTopView(frame, !(notice && notice->titleShow == 1)));
    view->setupSubViews();
    return view;
}

void ZQCFrsCellTopView::bindData(const std::shared_ptr<ZQCPBTopViewItem>& item, int64_t portraitWidth) {
    ZQCCellTopView::bindData(item, portraitWidth);
    if (!item)
        return;
    if (isShowProfileImage()) {
        setOrigin(*portraitImageView(), {12, 12});
        setTop(*nameLable(), top(*portraitImageView()));
    }
    // The name has its final top by now; the icon and the time are placed from it.
    setTop(*zshowIcon(), top(*nameLable()));
    setTop(*timeLable(), bottom(*nameLable()) + 3);
}

void ZQCFrsCellTopView::bindLBSLocationData(const std::shared_ptr<ZQCLocationItem>& location) {
    if (!location || !location->name || location->name->empty()) {
        if (lbsLocationView_)
            lbsLocationView_->setHidden(true);
        return;
    }
    if (!lbsLocationView_) {
        lbsLocationView_ = ZQCLBSLocationView::create({0, 0, 100, ZQCLBSLocationView::calHeight(-1)});
        lbsLocationView_->setUserInteractionEnabled(false);
        addSubview(lbsLocationView_);
    }
    setLeft(*lbsLocationView_, right(*timeLable()));
    setTop(*lbsLocationView_, top(*timeLable()));
    lbsLocationView_->setHidden(false);
    lbsLocationView_->setLocationText(" | " + *location->name, -1);
}

void ZQCFrsCellTopView::adjustNameLabelWithMaxWidth(double maxX) {
    auto& name = *nameLable();
    // With the name's left at 54 and maxX 200, the width becomes 141 and the name ends at 195.
    if (right(name) > maxX)
        setWidth(name, maxX - left(name) - 5);
    const auto& item = topItem();
    const bool hasMedals = item && item->userMedals && !item->userMedals->empty();
    if (ui::Screen::main().bounds().width() != 320 || !hasMedals)
        return;
    const double room = maxX - right(name);
    auto& medals = *medalBanner();
    if (room < 20)
        medals.setHidden(true);
    // Room of 35 gives 20, 55 gives 40 and 70 gives 70. A name narrowed above leaves just 5, so
    // the medals hide.
    setWidth(medals, room < 20 ? 20 : room < 40 ? 20 : room < 60 ? 40 : room);
}
