/*
 * Shows one main tab as a picture above a title. create() builds both subviews empty and places
 * them once from the given frame; setItemIndex() then fills them from a fixed table.
 */
#include "app/widgets/ZQCTabItemView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

struct MainTabFace {
    const char* title;
    const char* picture;
};

// The position in this table is the tab index that setItemIndex() takes, so the order of the rows
// matters.
constexpr MainTabFace kMainTabFaces[] = {
    {"进吧", "icon_tabbar_jinba_s"},
    {"看贴", "icon_tabbar_essence_s"},
    {"消息", "icon_tabbar_chaticon_s"},
    {"发现", "icon_tabbar_finding_s"},
};

} // namespace

std::shared_ptr<ZQCTabItemView> ZQCTabItemView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCTabItemView>(new ZQCTabItemView(frame));
    double width = frame.size.width;
    // The view is display only: touches go to whatever lies beneath it.
    view->setUserInteractionEnabled(false);
    view->setBackgroundColor(ui::Color::clear());
    // For a width of 80 the picture starts at x = (80 - 30) / 2 = 25 and spans y 4 to 34, where
    // the label begins.
    view->itemImageView_ = ui::ImageView::create({(width - kPictureSide) / 2, 4, kPictureSide, kPictureSide});
    view->itemLabel_ = ui::Label::create({0, 34, width, 15});
    view->itemLabel_->setFont(ZQCResFont::fontForKey("F"));
    view->itemLabel_->setBackgroundColor(ui::Color::clear());
    view->itemLabel_->setTextAlignment(ui::TextAlignment::Center);
    view->itemLabel_->setTextColor(ZQCResColor::linkTipColorForKey("A"));
    view->addSubview(view->itemImageView_);
    view->addSubview(view->itemLabel_);
    return view;
}

void ZQCTabItemView::setItemIndex(int32_t index) {
    // The table size is cast to a signed type so that the comparison with a negative index stays
    // signed.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kMainTabFaces)))
        return;
    itemLabel_->setText(kMainTabFaces[index].title);
    itemImageView_->setImage(ZQCSkinImage::imageForKey(kMainTabFaces[index].picture));
}
