/*
 * Builds a small toast with a heart picture above a row of two labels, a fixed hint and the title.
 * Frames are constants that suit the view's fixed size of 146 by 101 points, so nothing is
 * measured or laid out again later.
 */
#include "app/widgets/ZQCFrsLikeToastView.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

std::shared_ptr<ui::Label> likeToastLabel(const ui::Rect& frame, const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystemFont(13));
    return label;
}

} // namespace

std::shared_ptr<ZQCFrsLikeToastView> ZQCFrsLikeToastView::create() {
    auto view = std::shared_ptr<ZQCFrsLikeToastView>(new ZQCFrsLikeToastView());
    view->setBackgroundColor(ui::Color::clear());
    // Centred across the view: 50.5 + 45 / 2 = 73, half of 146.
    view->likeImageView_ = ui::ImageView::create({50.5, 15, 45, 45});
    view->likeImageView_->setImage(ZQCSkinImage::imageForKey("prompt_box_red_heart"));
    view->hintLabel_ = likeToastLabel({14, 63, 65, 20}, ui::Color::opaqueWhite());
    view->hintLabel_->setNumberOfLines(1);
    view->hintLabel_->setText("获得头衔：");
    view->titleLabel_ = likeToastLabel({75, 63, 60, 20}, ui::Color::rgba(0.86, 0.33, 0.23, 1));
    view->addSubview(view->likeImageView_);
    view->addSubview(view->hintLabel_);
    view->addSubview(view->titleLabel_);
    return view;
}

// Replaces the text only; the label stays 60 points wide however long the title is.
void ZQCFrsLikeToastView::bindData(const std::string& title) {
    titleLabel_->setText(title);
}
