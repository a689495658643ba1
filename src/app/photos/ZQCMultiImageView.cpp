/*
 * Keeps a short ordered list of pictures and lays them out as a grid of thumbnails. Pictures come
 * in through addPhoto, either directly or from a picker that all strips share. Each accepted
 * change ends in changed(), which rebuilds the thumbnails from photos_ and then tells the
 * delegate.
 */
#include "app/photos/ZQCMultiImageView.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCMultiImageView> ZQCMultiImageView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCMultiImageView> view(new ZQCMultiImageView(frame));
    view->setBackgroundColor(ui::Color::opaqueWhite());
    return view;
}

namespace {

// One picker serves every strip. It starts out empty, and pick() then returns without opening
// anything.
ZQCMultiImageView::PicturePicker& installedPicker() {
    static ZQCMultiImageView::PicturePicker picker;
    return picker;
}

} // namespace

void ZQCMultiImageView::setPicturePicker(PicturePicker picker) {
    installedPicker() = std::move(picker);
}

void ZQCMultiImageView::selectPhoto() {
    pick(PhotoSource::Library);
}

void ZQCMultiImageView::takePhoto() {
    pick(PhotoSource::Camera);
}

void ZQCMultiImageView::pick(PhotoSource source) {
    const auto& picker = installedPicker();
    if (!picker)
        return;
    // The picker's callback may run after the strip is gone, so it holds the strip weakly. The
    // picture still passes addPhoto's checks on arrival: a cancel's null picture, or one that
    // comes when the strip is full or disabled, is dropped.
    std::weak_ptr<ZQCMultiImageView> weak = std::static_pointer_cast<ZQCMultiImageView>(sharedView());
    picker(navigation_.lock(), source, [weak](std::shared_ptr<const ui::Image> picture) {
        if (auto self = weak.lock())
            (void)self->addPhoto(std::move(picture));
    });
}

std::shared_ptr<const ui::Image> ZQCMultiImageView::photoAtIndex(int32_t index) const {
    if (index < 0 || index >= numOfPhotos())
        return nullptr;
    return photos_[static_cast<size_t>(index)];
}

bool ZQCMultiImageView::addPhoto(std::shared_ptr<const ui::Image> photo) {
    if (!photo || !enabled_ || numOfPhotos() >= kMaxPhotos)
        return false;
    photos_.push_back(std::move(photo));
    changed();
    return true;
}

void ZQCMultiImageView::removePhotoAtIndex(int32_t index) {
    if (!enabled_ || index < 0 || index >= numOfPhotos())
        return;
    photos_.erase(photos_.begin() + index);
    changed();
}

void ZQCMultiImageView::removePhotos() {
    if (photos_.empty())
        return;
    photos_.clear();
    changed();
}

// Throws the old thumbnails away and makes one per photo, so thumbnails_ matches photos_ in order
// and count after any insert or removal.
void ZQCMultiImageView::changed() {
    for (const auto& shown : thumbnails_)
        shown->removeFromSuperview();
    thumbnails_.clear();
    for (size_t i = 0; i < photos_.size(); ++i) {
        auto thumbnail = ui::ImageView::create(photos_[i]);
        // Five to a row, with a step of 80 + 16 = 96. Photo 7 falls in column 2 of row 1, so x =
        // 16 + 2 * 96 = 208 and y = 16 + 96 = 112.
        thumbnail->setFrame({kThumbnailGap + static_cast<double>(i % 5) * (kThumbnailSide + kThumbnailGap),
                             kThumbnailGap + static_cast<double>(i / 5) * (kThumbnailSide + kThumbnailGap),
                             kThumbnailSide, kThumbnailSide});
        thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
        thumbnail->setClipsToBounds(true);
        addSubview(thumbnail);
        thumbnails_.push_back(thumbnail);
    }
    // Told last, so the delegate finds the photos and thumbnails already in step.
    if (auto owner = delegate_.lock())
        owner->multiImageViewDataDidChange(*this);
}
