/*
 * Builds an invitation made of a picture, a line of text and a button, stacked from top to bottom.
 * Creation runs the layout once, which makes the views and places each below the frame of the one
 * before. The layout ends by asking for a layout pass, and that pass gives the text and the button
 * title their skin colours.
 */
#include "app/widgets/ZQCFavoriteFormViewGuideButton.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

std::shared_ptr<ZQCFavoriteFormViewGuideButton> ZQCFavoriteFormViewGuideButton::create(const ui::Rect& frame) {
    auto guide = std::shared_ptr<ZQCFavoriteFormViewGuideButton>(new ZQCFavoriteFormViewGuideButton(frame));
    guide->layoutUI();
    return guide;
}

// Can be run again: the null checks keep the existing views, while pictures, texts and frames are
// set anew.
void ZQCFavoriteFormViewGuideButton::layoutUI() {
    double width = static_cast<double>(ZQCScreenWidth());
    // Truncated to a whole point: a 375-point screen gives (375 - 230) / 2 = 72.5, so 72.
    double left = std::trunc((width - kPictureSide) / 2);
    if (!exploreImageView_) {
        exploreImageView_ = ui::ImageView::create();
        exploreImageView_->setUserInteractionEnabled(false);
        addSubview(exploreImageView_);
    }
    exploreImageView_->setImage(ZQCSkinImage::imageForKey("pic_jinba_find"));
    exploreImageView_->setFrame({left, 10, kPictureSide, kPictureSide});

    if (!textLabel_) {
        textLabel_ = ui::Label::create();
        textLabel_->setBackgroundColor(ui::Color::clear());
        addSubview(textLabel_);
    }
    textLabel_->setFont(ui::Font::systemFont(12));
    textLabel_->setText(kText);
    // Font and text have to be set before this, as the measured size centres the label and its
    // bottom edge places the button.
    textLabel_->sizeToFit();
    auto textSize = textLabel_->frame().size;
    textLabel_->setFrame({(width - textSize.width) / 2, exploreImageView_->frame().maxY() + 4, textSize.width,
                          textSize.height});

    if (!exploreButton_) {
        exploreButton_ = ui::Button::create(ui::ButtonType::Custom);
        addSubview(exploreButton_);
    }
    exploreButton_->setFrame({left, textLabel_->frame().maxY() + 10, kPictureSide, kButtonHeight});
    if (auto background = ZQCSkinImage::imageForKey("btn_input_add_n"))
        exploreButton_->setBackgroundImage(background->resizableImage({5, 5, 5, 5}), ui::ControlState::Normal);
    exploreButton_->setTitle(kButtonTitle);
    exploreButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    setNeedsLayout();
}

void ZQCFavoriteFormViewGuideButton::layoutSubviews() {
    ui::View::layoutSubviews();
    // The checks cover a layout pass that comes before layoutUI has made the views.
    if (textLabel_)
        textLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    if (exploreButton_)
        exploreButton_->setTitleColor(ZQCResColor::contColorForKey("I"), ui::ControlState::Normal);
}
