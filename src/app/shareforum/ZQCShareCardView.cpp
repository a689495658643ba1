/*
 * Turns share parameters into a card object and shows it as picture, title and text. A binding
 * resets the card, lays out the texts and then either starts a picture load or reports at once. A
 * load ends in pictureLoaded or pictureFailed, and both go through report, which gives up the
 * stored block as it calls it, so one binding is answered at most once. The binding number ties a
 * load to the object it was started for. The size and type left by a load are what
 * uploadImageWidth later hands to the page.
 */
#include "app/shareforum/ZQCShareCardView.h"

#include "app/media/ZQCGifImageView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWebAddress.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

// With 3 points around it, the 87-point picture fills a card 93 points high, the height the edit
// page gives it.
constexpr ui::Rect kPictureFrame{3, 3, 87, 87};
constexpr double kTitleTop = 16;
constexpr double kTitleHeight = 14;
constexpr double kTextGap = 8;

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

ZQCShareCardObject ZQCShareCardObject::createShareCardObject(const std::shared_ptr<base::Dictionary>& param) {
    ZQCShareCardObject object;
    if (!param)
        return object;
    // A value that is not a string stays absent, while an empty string is kept as present; hasText
    // later treats both alike.
    auto text = [&param](const char* key) -> std::optional<std::string> {
        const std::string* value = param->lookup(key).string();
        return value ? std::optional(*value) : std::nullopt;
    };
    object.remoteImageURL = text("summary_img");
    object.shareTitle = text("summary_title");
    object.shareContent = text("summary_content");
    return object;
}

std::shared_ptr<ZQCShareCardView> ZQCShareCardView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCShareCardView>(new ZQCShareCardView(frame));
    view->layout();
    return view;
}

void ZQCShareCardView::layout() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    imageView_ = ZQCImageView::create(kPictureFrame);
    addSubview(imageView_);
    const double left = kPictureFrame.maxX() + 12;
    // On a card 345 wide the texts start at 90 + 12 = 102 and are 345 - 87 - 32 = 226 wide, which
    // leaves 17 points at the right edge.
    const double width = frame().size.width - kPictureFrame.size.width - 32;
    titleLabel_ = ui::Label::create({left, kTitleTop, width, kTitleHeight});
    titleLabel_->setFont(ui::Font::systemFont(16));
    titleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(titleLabel_);
    subTitleLabel_ = ui::Label::create({left, kTitleTop + kTitleHeight + kTextGap, width, 40});
    subTitleLabel_->setFont(ui::Font::systemFont(12));
    subTitleLabel_->setNumberOfLines(2);
    subTitleLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    subTitleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    subTitleLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(subTitleLabel_);
}

void ZQCShareCardView::bindShareCardObject(const ZQCShareCardObject& object, ImageUploadBlock block) {
    shareCardObj_ = object;
    block_ = std::move(block);
    // Raised before the old load is cancelled, so a callback that still arrives for it already
    // finds a different number.
    ++binding_;
    if (gifView_) {
        gifView_->removeFromSuperview();
        gifView_.reset();
    }
    imageView_->cancelCurrentImageLoad();
    imageView_->bindResourceImage(ZQCSkinImage::imageForKey(kPlaceholderImage));
    const bool loading = hasText(object.remoteImageURL);
    if (loading) {
        imageSize_ = {};
        imageType_.reset();
    }

    // The title's frame never moves, so it serves as the anchor for both layouts. With a title the
    // text starts at 16 + 14 + 8 = 38 with two lines; without one it takes the title's place at 16
    // and gets four lines in 60 points.
    const ui::Rect title = titleLabel_->frame();
    if (hasText(object.shareTitle)) {
        titleLabel_->setText(*object.shareTitle);
        titleLabel_->setHidden(false);
        subTitleLabel_->setFrame({title.origin.x, title.maxY() + kTextGap, title.size.width, 40});
        subTitleLabel_->setNumberOfLines(2);
    } else {
        titleLabel_->setHidden(true);
        subTitleLabel_->setFrame({title.origin.x, title.origin.y, title.size.width, 60});
        subTitleLabel_->setNumberOfLines(4);
    }
    subTitleLabel_->setText(hasText(object.shareContent) ? *object.shareContent : "");

    if (loading)
        loadPicture(*object.remoteImageURL);
    else if (hasText(object.shareTitle) || hasText(object.shareContent))
        report(true);
}

void ZQCShareCardView::loadPicture(const std::string& url) {
    // The address comes from another application: only web pictures load.
    if (!ZQCIsWebAddress(url)) {
        // Runs before bindShareCardObject returns, so the caller's block must be ready to be
        // called from inside the binding.
        pictureFailed();
        return;
    }
    // The callbacks hold the card weakly, so a running load does not keep it alive.
    std::weak_ptr<ZQCShareCardView> weak = base::sharedFrom(*this);
    const uint64_t binding = binding_;
    imageView_->setImageWithURL(
        url, nullptr,
        [weak, binding](std::shared_ptr<const ui::Image> image, bool, ZQCImageData::Bytes bytes, bool isGif) {
            auto self = weak.lock();
            if (self && self->binding_ == binding)
                self->pictureLoaded(std::move(image), bytes, isGif);
        },
        [weak, binding](const std::optional<base::Error>&) {
            auto self = weak.lock();
            if (self && self->binding_ == binding)
                self->pictureFailed();
        });
}

void ZQCShareCardView::pictureLoaded(std::shared_ptr<const ui::Image> image,
                                     const std::shared_ptr<const base::Data>& bytes, bool isGif) {
    // A decoded image is already shown by the image view and only its size and type are noted.
    // Without one the raw bytes get a second chance as a GIF below.
    if (image) {
        imageType_ = isGif ? "gif" : "jpg";
        imageSize_ = image->size();
        report(true);
        return;
    }
    // The bytes are decoded only after scanFile has accepted them; missing or refused bytes count
    // as a failed picture.
    auto gif = bytes && ZQCGifImage::scanFile(*bytes) ? ZQCGifImage::imageWithData(*bytes) : nullptr;
    if (!gif) {
        pictureFailed();
        return;
    }
    // Lies over the image view at the same frame; the next binding removes it again.
    gifView_ = ZQCGifImageView::create(kPictureFrame);
    gifView_->setImage(gif);
    addSubview(gifView_);
    imageType_ = "gif";
    imageSize_ = gif->size();
    report(true);
}

void ZQCShareCardView::pictureFailed() {
    // The zero size is what makes uploadImageWidth answer false.
    imageSize_ = {};
    report(false);
}

void ZQCShareCardView::report(bool usable) {
    // Held until the load ends.
    auto block = std::move(block_);
    // Cleared before the call, so a block that binds a new object from inside does not have its
    // new block wiped afterwards.
    block_ = nullptr;
    if (block)
        block(usable);
}

// Leaves the three strings untouched when it answers false. Sizes are rounded to whole numbers
// with halves going up, so 120.5 becomes "121".
bool ZQCShareCardView::uploadImageWidth(std::string& width, std::string& height, std::string& type) const {
    if (imageSize_.width == 0 && imageSize_.height == 0)
        return false;
    width = std::to_string(static_cast<long long>(std::lround(imageSize_.width)));
    height = std::to_string(static_cast<long long>(std::lround(imageSize_.height)));
    type = imageType_.value_or("jpg");
    return true;
}
