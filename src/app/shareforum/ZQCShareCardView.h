#pragma once

#include "app/shareforum/ZQCShareCardObject.h"

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCGifImageView;
class ZQCImageView;

namespace ui {
class Label;
}

// The preview of shared content: picture, title and text. It tells its
// page whether the content is usable and keeps the loaded picture's size and
// type for the share request. Only http and https pictures load.
class ZQCShareCardView : public ui::View {
public:
    static constexpr const char* kPlaceholderImage = "pic_share_link";
    using ImageUploadBlock = std::function<void(bool usable)>;

    static std::shared_ptr<ZQCShareCardView> create(const ui::Rect& frame);

    // Shows the object and reports through the block whether its content is
    // usable: at once without a picture (when there is a title or a text),
    // once the picture has loaded or failed otherwise; never for an empty
    // object.
    void bindShareCardObject(const ZQCShareCardObject& object, ImageUploadBlock block);
    // The loaded picture's whole-point width and height and its type; false
    // while no picture has loaded.
    bool uploadImageWidth(std::string& width, std::string& height, std::string& type) const;

    const ZQCShareCardObject& shareCardObj() const { return shareCardObj_; }
    ui::Size imageSize() const { return imageSize_; }
    const std::optional<std::string>& imageType() const { return imageType_; }
    const std::shared_ptr<ZQCImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ZQCGifImageView>& gifView() const { return gifView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& subTitleLabel() const { return subTitleLabel_; }

protected:
    explicit ZQCShareCardView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void layout();
    void loadPicture(const std::string& url);
    void pictureLoaded(std::shared_ptr<const ui::Image> image, const std::shared_ptr<const base::Data>& bytes,
                       bool isGif);
    void pictureFailed();
    void report(bool usable);

    ZQCShareCardObject shareCardObj_;
    ImageUploadBlock block_;
    ui::Size imageSize_;
    std::optional<std::string> imageType_;
    std::shared_ptr<ZQCImageView> imageView_;
    std::shared_ptr<ZQCGifImageView> gifView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> subTitleLabel_;
    // Raised by every binding: a load of an earlier binding reports nothing.
    uint64_t binding_ = 0;
};
