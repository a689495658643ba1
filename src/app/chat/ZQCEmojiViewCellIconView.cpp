/*
 * Keeps one picture view per icon and makes the selection frame only on demand, so selectedMask()
 * is null while the icon isn't selected.
 */
#include "app/chat/ZQCEmojiViewCellIconView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCEmojiViewCellIconView> ZQCEmojiViewCellIconView::create(const ui::Rect& frame) {
    auto icon = std::shared_ptr<ZQCEmojiViewCellIconView>(new ZQCEmojiViewCellIconView(frame));
    // The picture takes the frame's size but a zero origin, because it is placed in the icon's own
    // coordinates.
    icon->imageView_ = ZQCImageView::create({{0, 0}, frame.size});
    icon->imageView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    icon->imageView_->setIsNeedPlaceholder(false);
    icon->imageView_->setBackgroundColor(ui::Color::clear());
    icon->addSubview(icon->imageView_);
    return icon;
}

ZQCEmojiViewCellIconView::ZQCEmojiViewCellIconView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
}

void ZQCEmojiViewCellIconView::setSelected(bool selected) {
    // A repeated true would otherwise insert a second frame and lose the pointer to the first,
    // which would then stay on screen after deselection.
    if (selected == selected_)
        return;
    selected_ = selected;
    if (!selected) {
        if (selectedMask_)
            selectedMask_->removeFromSuperview();
        selectedMask_.reset();
        return;
    }
    selectedMask_ = ui::ImageView::create(bounds());
    // The 5-point caps keep the frame's corners unstretched at any icon size.
    selectedMask_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_choose_face"), {5, 5, 5, 5}));
    insertSubviewBelow(selectedMask_, imageView_);
}
