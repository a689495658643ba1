#include "app/photos/ZQCMultiImageView.h"

#include "platform/ui/image/Image.h"

std::shared_ptr<ZQCMultiImageView> ZQCMultiImageView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCMultiImageView>(new ZQCMultiImageView(frame));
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

void ZQCMultiImageView::changed() {
    if (auto owner = delegate_.lock())
        owner->multiImageViewDataDidChange(*this);
}
