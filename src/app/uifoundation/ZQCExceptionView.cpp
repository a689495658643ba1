/*
 * Keeps the title, picture and two frames as given and passes each on to a label or an image view.
 * A null frame is stored as null while the subview gets a computed default, so the getters return
 * what was asked for and not where the part sits. The default text frame depends on the picture's
 * frame at that moment.
 */
#include "app/uifoundation/ZQCExceptionView.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCExceptionView> ZQCExceptionView::create(const std::string& title,
                                                           const std::shared_ptr<const ui::Image>& image,
                                                           const ui::Rect& titleRect, const ui::Rect& imageRect) {
    auto view = std::shared_ptr<ZQCExceptionView>(new ZQCExceptionView());
    view->addSubview(view->imageView_);
    view->addSubview(view->titleLabel_);
    view->setTitle(title);
    view->setImage(image);
    // The picture first: the default text frame hangs below it.
    view->setImageRect(imageRect);
    view->setTitleRect(titleRect);
    return view;
}

ZQCExceptionView::ZQCExceptionView() : View({}) {
    imageView_ = ui::ImageView::create();
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFont(14));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    titleLabel_->setNumberOfLines(0);
    setClipsToBounds(false);
}

// Fits the label to the new text, replacing its size; create() therefore sets the title before the
// frames.
void ZQCExceptionView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
    titleLabel_->sizeToFit();
}

void ZQCExceptionView::setImage(const std::shared_ptr<const ui::Image>& image) {
    image_ = image;
    imageView_->setImage(image);
}

// A text in its default place does not follow a later change here until setTitleRect() is called
// again.
void ZQCExceptionView::setImageRect(const ui::Rect& rect) {
    imageRect_ = rect;
    imageView_->setFrame(rect.isNull() ? ui::Rect{108, 75, 104, 104} : rect);
}

void ZQCExceptionView::setTitleRect(const ui::Rect& rect) {
    titleRect_ = rect;
    if (!rect.isNull()) {
        titleLabel_->setFrame(rect);
        return;
    }
    auto picture = imageView_->frame();
    // Below the default picture the top is 75 + 104 + 25 = 204.
    titleLabel_->setFrame({50, picture.origin.y + picture.size.height + 25, 220, 200});
}
