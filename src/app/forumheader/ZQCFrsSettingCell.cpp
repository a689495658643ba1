/*
 * Lays out a dark setting row once, with fixed frames made for a height of 49. The owner then
 * fills the labels through the accessors.
 */
#include "app/forumheader/ZQCFrsSettingCell.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

void ZQCFrsSettingCell::setupUI() {
    auto label = [](const ui::Rect& frame, double size) {
        auto made = ui::Label::create(frame);
        made->setFont(ui::Font::systemFont(size));
        made->setBackgroundColor(ui::Color::clear());
        return made;
    };
    titleLabel_ = label({20, 0, 120, 49}, 16);
    const auto title = ZQCResColor::colorForKey("A", ZQCResColor::ColorType::BackgroundLine, 1, true);
    titleLabel_->setTextColor(title);
    // The same colour as the normal state, so the title does not change when the row is
    // highlighted.
    titleLabel_->setHighlightedTextColor(title);
    messageLabel_ = label({63, 0, 36, 49}, 12);
    messageLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    // Its frame overlaps the title's, which runs from 20 to 140, so it stays hidden until the
    // owner shows it.
    messageLabel_->setHidden(true);
    // Centred in the row: 14 above, 21 high, 14 below.
    detailLabel_ = label({177, 14, 83, 21}, 11);
    detailLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    detailLabel_->setTextAlignment(ui::TextAlignment::Right);
    bottomLine_ = ui::View::create({20, 48, bounds().width(), ui::Screen::main().hairline()});
    bottomLine_->setBackgroundColor(ui::Color::white(1, 0.1));
    // The list type is spelled out because labels and a plain view have no common type to deduce.
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{titleLabel_, messageLabel_, detailLabel_, bottomLine_})
        contentView()->addSubview(view);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::hex(0x1D1F22));
    auto selected = ui::View::create(bounds());
    selected->setBackgroundColor(ui::Color::hex(0x17181b));
    setSelectedBackgroundView(selected);
}
