#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MXPCache;

namespace ui {
class Image;
class ImageView;
class NavigationController;
} // namespace ui

class ZQCMultiImageView;

// Told when the strip's pictures change; held weakly.
class ZQCMultiImageViewDelegate {
public:
    virtual ~ZQCMultiImageViewDelegate() = default;
    virtual void multiImageViewDataDidChange(ZQCMultiImageView& view) = 0;
};

// The composers' strip of attached pictures, at most ten, shown as
// thumbnails. So far it keeps the pictures in order and tells its delegate of every change; while
// disabled (a send is uploading them) it takes no change. Main thread.
class ZQCMultiImageView : public ui::View {
public:
    static constexpr int32_t kMaxPhotos = 10;
    static constexpr double kThumbnailSide = 80;
    static constexpr double kThumbnailGap = 16;

    static std::shared_ptr<ZQCMultiImageView> create(const ui::Rect& frame);

    int32_t numOfPhotos() const { return static_cast<int32_t>(photos_.size()); }
    // Nothing for an index out of range.
    std::shared_ptr<const ui::Image> photoAtIndex(int32_t index) const;
    // False when full, disabled or without a picture.
    bool addPhoto(std::shared_ptr<const ui::Image> photo);
    void removePhotoAtIndex(int32_t index);
    void removePhotos();
    void enable() { enabled_ = true; }
    void disable() { enabled_ = false; }
    bool isEnabled() const { return enabled_; }

    void setDelegate(std::weak_ptr<ZQCMultiImageViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setNavigationController(std::weak_ptr<ui::NavigationController> navigation) {
        navigation_ = std::move(navigation);
    }

    // Where a picture comes from, and the picker that brings it: the
    // pickers' screens install theirs; without one nothing opens. The picker
    // answers with a picture, or nothing for a cancel.
    enum class PhotoSource { Library, Camera };
    using PicturePicker =
        std::function<void(const std::shared_ptr<ui::NavigationController>& navigation, PhotoSource source,
                           std::function<void(std::shared_ptr<const ui::Image>)> picked)>;
    static void setPicturePicker(PicturePicker picker);
    // Opens the picker on the library or the camera; a picked picture joins
    // the strip.
    void selectPhoto();
    void takePhoto();

    // The strip kept across runs in the namespace "MultiImageTemp" under a
    // slot (kSlot, or one per owner such as a forum's draft): each photo
    // written before the call returns. Loading replaces the strip's photos;
    // removing empties the strip and forgets only that slot.
    static constexpr const char* kCacheNameSpace = "MultiImageTemp";
    static constexpr const char* kSlot = "photos";
    void saveToCache(const std::string& slot = kSlot);
    void loadFromCache(const std::string& slot = kSlot);
    void removeCache(const std::string& slot = kSlot);

protected:
    explicit ZQCMultiImageView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void changed();

    std::vector<std::shared_ptr<const ui::Image>> photos_;
    std::vector<std::shared_ptr<ui::ImageView>> thumbnails_;
    bool enabled_ = true;
    std::weak_ptr<ZQCMultiImageViewDelegate> delegate_;
    std::weak_ptr<ui::NavigationController> navigation_;
    // Made on first use, in the namespace of the view's kept pictures.
    std::shared_ptr<MXPCache> pictureCache_;
    MXPCache& pictureCache();

    void pick(PhotoSource source);
};
