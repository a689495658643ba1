#pragma once

#include "app/media/ZQCImageLoadDescription.h"
#include "app/media/ZQCWebImageManager.h"

#include "platform/ui/image/Path.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>

class ZQCWebImageCache;

// The picture of a group-chat picture message or big emoticon: drawn over
// the whole view and cut into the chat bubble (a rounded body with a small
// arrow on the sender's side); a dark cover while it uploads. Loads go
// through the load manager with the view as the delegate. Main thread.
class ZQChatNetImageView : public ui::View, public ZQCWebImageManagerDelegate {
public:
    static std::shared_ptr<ZQChatNetImageView> create(const ui::Rect& frame = {});
    ~ZQChatNetImageView() override;

    const std::shared_ptr<const ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const ui::Image> image);
    // Drawn centred when there is no picture.
    const std::shared_ptr<const ui::Image>& defaultImg() const { return defaultImg_; }
    void setDefaultImg(std::shared_ptr<const ui::Image> image);
    // The arrow on the left (another user's message) or on the right.
    bool isLeft() const { return isLeft_; }
    void setIsLeft(bool isLeft);
    bool isCoverView() const { return isCoverView_; }
    void setIsCoverView(bool isCoverView);

    // Leaves the pending load, shows the placeholder (nothing clears the
    // picture) and, with an address, loads it.
    void setImageWithURL(const std::string& url, std::shared_ptr<const ui::Image> placeholder = nullptr,
                         const std::shared_ptr<base::Dictionary>& options = nullptr);
    // A stretch request: the one-point stretch lines (top, left, bottom,
    // right) given for a view `imgStandardWidth` wide travel with the load.
    void setImageWithURL(const std::string& url, std::shared_ptr<const ui::Image> placeholder,
                         const ui::EdgeInsets& insets, std::shared_ptr<ZQCWebImageCache> cache,
                         int32_t imgStandardWidth);
    // The chat bubbles' load: the placeholder becomes the default picture
    // and the picture shown stays until the new one arrives.
    void setImageWithURL(const std::string& url, std::shared_ptr<const ui::Image> placeholder,
                         const std::shared_ptr<base::Dictionary>& options, ZQCWebImageManager::SuccessBlock success,
                         ZQCWebImageManager::FailureBlock failure);
    void cancelCurrentImageLoad();

    // The picture made stretchable by a stretch request, for this view's
    // width; the picture itself without a usable request.
    std::shared_ptr<const ui::Image> imageWithImage(std::shared_ptr<const ui::Image> image,
                                                    const base::Value& userInfo) const;
    // What is cut away around the bubble of a W × H area: the strips and
    // corners outside the body and the arrow.
    static ui::Path bubbleCutPath(double width, double height, bool isLeft);

    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;

    // ZQCWebImageManagerDelegate
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;
    bool wantsPartialImages() const override { return true; }
    void webImageManagerDidProgressWithPartialImage(const std::shared_ptr<const ui::Image>& image,
                                                    const std::string& url, const base::Value& userInfo) override;

protected:
    explicit ZQChatNetImageView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ZQChatNetImageView> self() { return std::static_pointer_cast<ZQChatNetImageView>(sharedView()); }

    std::shared_ptr<const ui::Image> image_;
    std::shared_ptr<const ui::Image> defaultImg_;
    bool isLeft_ = false;
    bool isCoverView_ = false;
};
