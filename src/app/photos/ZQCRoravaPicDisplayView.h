#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPCache;

namespace ui {
class Image;
class ImageView;
} // namespace ui

// Told when the hug picture is shown or taken away; held weakly.
class ZQCRoravaPicDisplayViewDelegate {
public:
    virtual ~ZQCRoravaPicDisplayViewDelegate() = default;
    virtual void roravaImageDidChange(bool shown) = 0;
};

// The composers' preview of the hug picture: the composed picture and the
// text that goes with it as the post's tail. Main thread.
class ZQCRoravaPicDisplayView : public ui::View {
public:
    static std::shared_ptr<ZQCRoravaPicDisplayView> create(const ui::Rect& frame);

    const std::shared_ptr<const ui::Image>& roravaImage() const { return roravaImage_; }
    void setRoravaImage(std::shared_ptr<const ui::Image> image);
    const std::optional<std::string>& roravaString() const { return roravaString_; }
    void setRoravaString(std::optional<std::string> text) { roravaString_ = std::move(text); }
    // Drops the picture and its text.
    void removePhotos();

    // The picture kept across runs in the namespace "RoravaImageTemp" under
    // a slot (kSlot, or one per owner such as a forum's draft), written
    // before the call returns; its text is the owner's to keep. Removing
    // drops the picture and forgets only that slot.
    static constexpr const char* kCacheNameSpace = "RoravaImageTemp";
    static constexpr const char* kSlot = "roravaPhoto";
    void saveToCache(const std::string& slot = kSlot);
    void loadFromCache(const std::string& slot = kSlot);
    void removeCache(const std::string& slot = kSlot);

    void setDelegate(std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Hug pictures the current user sent today (local days), kept per user
    // in the configuration namespace "RoravaUseCount".
    static void addRoravaSendCount();
    static int64_t roravaSendCount();
    // Members always; others while they sent fewer than kFreeSendsPerDay
    // hug pictures today.
    static constexpr int64_t kFreeSendsPerDay = 3;
    static bool canSendRorava();

protected:
    explicit ZQCRoravaPicDisplayView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<const ui::Image> roravaImage_;
    std::optional<std::string> roravaString_;
    std::weak_ptr<ZQCRoravaPicDisplayViewDelegate> delegate_;
    // Shows the held picture, centred in the view's height less a margin.
    std::shared_ptr<ui::ImageView> pictureView_;
    void showPicture();
    // Made on first use, in the namespace of the view's kept pictures.
    std::shared_ptr<MXPCache> pictureCache_;
    MXPCache& pictureCache();
};
