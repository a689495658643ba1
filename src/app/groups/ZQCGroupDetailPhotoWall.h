#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

class ZQCGroupDetailPhotoWall;

// What the wall asks of the group page.
class ZQCGroupDetailPhotoWallDelegate {
public:
    virtual ~ZQCGroupDetailPhotoWallDelegate() = default;
    virtual void photoWallAddPhoto(ZQCGroupDetailPhotoWall& /*wall*/, long /*index*/) {}
    virtual void photoWallOnPhotoEdit(ZQCGroupDetailPhotoWall& /*wall*/, long /*index*/) {}
    virtual void photoWallOnPhotoView(ZQCGroupDetailPhotoWall& /*wall*/, long /*index*/,
                                      const std::shared_ptr<ui::View>& /*animatedView*/) {}
};

// The album above the group page's rows: at most 8 tiles of 74 points in
// rows of four, slot 0 being the head picture, and for managers an add tile
// and a hint line. Tiles move only once the server took a change.
class ZQCGroupDetailPhotoWall : public ui::View {
public:
    static constexpr const char* kUpdatePhotoWallNotification = "kZQCIMGroupUpdatePhotoWallNotification";
    static constexpr long kTileTagBase = 100;
    static constexpr long kAddTileTag = 200;
    static constexpr long kHintTag = 300;
    static constexpr size_t kMaxSlots = 8;

    static std::shared_ptr<ZQCGroupDetailPhotoWall> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCGroupDetailPhotoWallDelegate> delegate) { delegate_ = std::move(delegate); }
    void showPhotos(const std::vector<std::string>& photos, bool isManager);
    // After an accepted change: type 1 added `image` at `index`, type 2
    // deleted the tile of `index`.
    void changePhoto(const std::shared_ptr<const ui::Image>& image, int type, long index);
    // Swaps the tile of `index` with the head picture's.
    void updateGroupTitleImage(long index);

    double cellHeight() const { return cellHeight_; }
    const std::vector<std::string>& photos() const { return photos_; }
    const std::vector<ui::Rect>& rects() const { return rects_; }
    // The slot frame of `index` (0 to 7).
    ui::Rect slotFrame(long index) const;

protected:
    explicit ZQCGroupDetailPhotoWall(const ui::Rect& frame);

private:
    void makeSlot(long index, const ui::Rect& frame, bool isTile);
    void addTileGestures(const std::shared_ptr<ui::View>& tile);
    void addRect(const ui::Rect& frame);
    void postHeight();
    void moveHint(double top);

    std::weak_ptr<ZQCGroupDetailPhotoWallDelegate> delegate_;
    std::vector<std::string> photos_;
    std::vector<ui::Rect> rects_;
    double startX_ = 0;
    double startY_ = 10;
    double cellHeight_ = 0;
    bool isUpdateHeight_ = false;
};
