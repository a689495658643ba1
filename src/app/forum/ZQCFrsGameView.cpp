/*
 * Builds a single row whose label takes the space between an icon on the left and an arrow on the
 * right. The label starts with the bare title, and setGameName writes the whole text anew from
 * that title, so repeated calls replace the name instead of adding to it.
 */
#include "app/forum/ZQCFrsGameView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCFrsGameView> ZQCFrsGameView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsGameView>(new ZQCFrsGameView(frame));
    view->build();
    return view;
}

void ZQCFrsGameView::build() {
    const double width = frame().size.width;
    const double height = frame().size.height;
    gameIcon_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_game"));
    // Icon and arrow are centred by height: in a row 44 high they sit at 12 and 13.5.
    gameIcon_->setFrame({12, (height - 20) / 2, 20, 20});
    gameLabel_ = ui::Label::create({40, 0, width - 80, height});
    gameLabel_->setText(kTitle);
    gameLabel_->setFont(ui::Font::systemFont(14));
    gameLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    gameLabel_->setBackgroundColor(ui::Color::clear());
    gameLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    arrow_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
    arrow_->setFrame({width - 24, (height - 17) / 2, 12, 17});
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{gameIcon_, gameLabel_, arrow_})
        addSubview(view);
}

void ZQCFrsGameView::setGameName(const std::optional<std::string>& name) {
    gameLabel_->setText(std::string(kTitle) + name.value_or(""));
}
