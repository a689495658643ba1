/*
 * Shows one centred grey line telling how many more tails can be added; create() sets up the label
 * after construction, with the number already stored.
 */
#include "app/reply/ZQCTailFooterView.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cstdio>

std::shared_ptr<ZQCTailFooterView> ZQCTailFooterView::create(const ui::Rect& frame, int32_t tailsNum) {
    auto footer = std::shared_ptr<ZQCTailFooterView>(new ZQCTailFooterView(frame, tailsNum));
    footer->setupSubviews();
    return footer;
}

void ZQCTailFooterView::setupSubviews() {
    setBackgroundColor(ui::Color::clear());
    tailsNumLabel_ = ui::Label::create(ui::Rect{0, 12, frame().size.width, 14});
    tailsNumLabel_->setTextAlignment(ui::TextAlignment::Center);
    tailsNumLabel_->setTextColor(ui::Color::hex(0x969799));
    tailsNumLabel_->setFont(ui::Font::systemFont(12));
    tailsNumLabel_->setBackgroundColor(ui::Color::clear());
    // Large enough: the fixed text takes 30 bytes in UTF-8, and an int32_t at most 11 more plus
    // the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "你还可以添加%d条小尾巴", tailsNum_);
    tailsNumLabel_->setText(text);
    addSubview(tailsNumLabel_);
}
