/*
 * Lays out a fixed row of icon, label, arrow and red point, centring the images vertically from
 * the frame's height. Text and red point are starting values that the owner adjusts through the
 * accessors.
 */
#include "app/forum/ZQCFrsTicketView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

// The constructor is private, so a caller only gets a view that has been through build.
std::shared_ptr<ZQCFrsTicketView> ZQCFrsTicketView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsTicketView>(new ZQCFrsTicketView(frame));
    view->build();
    return view;
}

// Leaves 40 points on each side: a 320-point row gives a label 240 wide.
ui::Rect ZQCFrsTicketView::fullLabelFrame() const {
    return {40, 0, bounds().size.width - 80, bounds().size.height};
}

void ZQCFrsTicketView::build() {
    const double width = frame().size.width;
    const double height = frame().size.height;
    setBackgroundColor(ui::Color::clear());
    ticketIcon_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_ticket"));
    ticketIcon_->setFrame({12, (height - 20) / 2, 20, 20});
    ticketLabel_ = ui::Label::create(fullLabelFrame());
    ticketLabel_->setText("票务中心");
    ticketLabel_->setFont(ui::Font::systemFont(14));
    ticketLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    ticketLabel_->setBackgroundColor(ui::Color::clear());
    arrow_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
    arrow_->setFrame({width - 24, (height - 17) / 2, 12, 17});
    redPointIcon_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_red_point"));
    // Starts 60 points into the label; ZQCFrsTicketsCell moves it behind the fitted text.
    redPointIcon_->setFrame({40 + 60, (height - kRedPointSize) / 2, kRedPointSize, kRedPointSize});
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{ticketIcon_, ticketLabel_, arrow_, redPointIcon_})
        addSubview(view);
}
