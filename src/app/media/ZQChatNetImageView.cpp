/*
 * Draws a chat picture over the whole view, then erases what lies outside the bubble's outline.
 * The property setters store state and ask for a redraw, and draw reads that state. Each
 * setImageWithURL form cancels the pending load before it touches the pictures, then hands the
 * view to the load manager as its delegate. Results come back through loadFinish or the
 * partial-image call, and both pass the picture through imageWithImage before storing it.
 */
#include "app/media/ZQChatNetImageView.h"

#include "app/media/ZQCWebImageCache.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The bubble, in points: the body's inset from each side, its corner
// radius, and the arrow's span on the body's side and its tip.
constexpr double kBodyInset = 6;
constexpr double kBodyBottomInset = 5;
constexpr double kCornerRadius = 3;
constexpr double kArrowTop = 17;
constexpr double kArrowBottom = 27;
constexpr double kTipInset = 2;
// The tip's two points lie half a chord, 5/3, above and below its centre at 22: 61/3 is about
// 20.33 and 71/3 about 23.67. These values must change together, or the arc no longer meets the
// arrow's straight sides.
constexpr double kTipUpper = 61.0 / 3;
constexpr double kTipLower = 71.0 / 3;
constexpr double kTipCentreY = 22;
constexpr double kTipHalfChord = 5.0 / 3;
constexpr double kTipCentreDepth = 25.0 / 18;
constexpr double kCoverAlpha = 0.4;
constexpr double kFadeDuration = 0.25;

// The strip on the arrow's side of the body, leaving out the arrow; x as on
// the right, `mirror` maps it to the left side.
void addArrowStrip(ui::Path& path, double width, double height, bool left) {
    auto x = [&](double fromRight) {
        return left ? fromRight : width - fromRight;
    };
    // The centre lies 25/18 further in than the chord, so the radius is about 2.17 and the half
    // angle about 0.876 rad. The arc then starts and ends exactly on the two tip points.
    const double radius = std::hypot(kTipHalfChord, kTipCentreDepth);
    const double angle = std::asin(kTipHalfChord / radius);
    path.moveTo({x(kBodyInset), kBodyInset});
    path.lineTo({x(0), kBodyInset});
    path.lineTo({x(0), height - kBodyBottomInset});
    path.lineTo({x(kBodyInset), height - kBodyBottomInset});
    path.lineTo({x(kBodyInset), kArrowBottom});
    path.lineTo({x(kTipInset), kTipLower});
    if (left) {
        // Centre inside the tip, the arc bulging to the left: from the lower
        // point through angle π to the upper one.
        path.addArc({kTipInset + kTipCentreDepth, kTipCentreY}, radius, std::numbers::pi - angle,
                    std::numbers::pi + angle, true);
    } else {
        path.addArc({width - kTipInset - kTipCentreDepth, kTipCentreY}, radius, angle, -angle, false);
    }
    path.lineTo({x(kBodyInset), kArrowTop});
    path.closeSubpath();
}

} // namespace

std::shared_ptr<ZQChatNetImageView> ZQChatNetImageView::create(const ui::Rect& frame) {
    // The constructor is protected, so make_shared could not reach it.
    return std::shared_ptr<ZQChatNetImageView>(new ZQChatNetImageView(frame));
}

ZQChatNetImageView::~ZQChatNetImageView() {
    // Passes the raw pointer, since no new owning pointer to the view can be formed once
    // destruction has begun.
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
}

void ZQChatNetImageView::setImage(std::shared_ptr<const ui::Image> image) {
    if (assignIfChanged(image_, image))
        setNeedsDisplay();
}

void ZQChatNetImageView::setDefaultImg(std::shared_ptr<const ui::Image> image) {
    if (assignIfChanged(defaultImg_, image))
        setNeedsDisplay();
}

void ZQChatNetImageView::setIsLeft(bool isLeft) {
    if (assignIfChanged(isLeft_, isLeft))
        setNeedsDisplay();
}

void ZQChatNetImageView::setIsCoverView(bool isCoverView) {
    isCoverView_ = isCoverView;
    setNeedsDisplay();
}

ui::Path ZQChatNetImageView::bubbleCutPath(double width, double height, bool isLeft) {
    using std::numbers::pi;
    const double w = width, h = height, r = kCornerRadius, b = kBodyInset;
    const double bottom = h - kBodyBottomInset;
    ui::Path path;
    // Top strip, and the bottom strip, which reaches a point below the area
    // so the shadowed edge never shows there.
    path.addRect({0, 0, w, b});
    path.addRect({0, bottom, w, kBodyBottomInset + 1});
    // The four corners outside the body's rounded corners.
    path.moveTo({b, b});
    // Each corner piece is the sliver between the square corner and the arc. Here it runs from (6,
    // 6) to (9, 6), then along the arc around (9, 9) to (6, 9), and closes back to the corner.
    path.lineTo({b + r, b});
    path.addArc({b + r, b + r}, r, 1.5 * pi, pi, false);
    path.closeSubpath();
    path.moveTo({w - b, b});
    path.lineTo({w - b, b + r});
    path.addArc({w - b - r, b + r}, r, 0, -0.5 * pi, false);
    path.closeSubpath();
    path.moveTo({w - b, bottom});
    path.lineTo({w - b - r, bottom});
    path.addArc({w - b - r, bottom - r}, r, 0.5 * pi, 0, false);
    path.closeSubpath();
    path.moveTo({b, bottom});
    path.lineTo({b, bottom - r});
    path.addArc({b + r, bottom - r}, r, pi, 0.5 * pi, false);
    path.closeSubpath();
    // The side strips: the arrow's side leaves the arrow out.
    addArrowStrip(path, w, h, isLeft);
    path.addRect({isLeft ? w - b : 0, b, b, bottom - b});
    return path;
}

void ZQChatNetImageView::draw(ui::DrawingContext& context, const ui::Rect&) const {
    auto& canvas = context.canvas();
    const auto size = bounds().size;
    // A set picture wins over the default one and is stretched to the bounds without keeping its
    // proportions.
    if (image_ || !defaultImg_) {
        if (image_)
            canvas.drawImage(*image_, {0, 0, size.width, size.height});
    } else {
        const auto own = defaultImg_->size();
        // Only a side larger than the view is shrunk, to leave 6 points at each end; the smaller
        // factor keeps the proportions. A 200 × 100 default in a 112 × 112 view gets factors 0.5
        // and 1, so it is drawn 100 × 50 at (6, 31).
        const double kx = own.width > size.width ? (size.width - 12) / own.width : 1;
        const double ky = own.height > size.height ? (size.height - 12) / own.height : 1;
        const double k = std::min(kx, ky);
        const double w = k * own.width, h = k * own.height;
        canvas.drawImage(*defaultImg_, {std::trunc((size.width - w) / 2), std::trunc((size.height - h) / 2), w, h});
    }
    // The cover goes on before the cut, so it takes the bubble's shape too.
    if (isCoverView_)
        canvas.fillRect({0, 0, size.width, size.height}, ui::Color::rgba(0, 0, 0, kCoverAlpha));
    canvas.save();
    // Clear mode makes the filled area transparent whatever the fill colour; restore ends the mode
    // for later drawing.
    canvas.setBlendMode(ui::BlendMode::clear);
    canvas.fillPath(bubbleCutPath(size.width, size.height, isLeft_), ui::Color::black());
    canvas.restore();
}

void ZQChatNetImageView::setImageWithURL(const std::string& url, std::shared_ptr<const ui::Image> placeholder,
                                         const std::shared_ptr<base::Dictionary>& options) {
    // Cancelling comes first so that the earlier load does not replace the new placeholder.
    cancelCurrentImageLoad();
    setImage(std::move(placeholder));
    if (!url.empty())
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, self(), options);
}

void ZQChatNetImageView::setImageWithURL(const std::string& url, std::shared_ptr<const ui::Image> placeholder,
                                         const ui::EdgeInsets& insets, std::shared_ptr<ZQCWebImageCache> cache,
                                         int32_t imgStandardWidth) {
    cancelCurrentImageLoad();
    setImage(std::move(placeholder));
    if (url.empty())
        return;
    // The insets and their reference width travel as load options and return as userInfo, where
    // imageWithImage reads them.
    auto options = ZQCWebImageLoadOptions::stretchOptions(insets, imgStandardWidth);
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, self(), options, nullptr, nullptr, std::move(cache));
}

void ZQChatNetImageView::setImageWithURL(const std::string& url, std::shared_ptr<const ui::Image> placeholder,
                                         const std::shared_ptr<base::Dictionary>& options,
                                         ZQCWebImageManager::SuccessBlock success,
                                         ZQCWebImageManager::FailureBlock failure) {
    cancelCurrentImageLoad();
    // Unlike the other two forms, this leaves image_ alone. As draw prefers image_, the
    // placeholder shows only while no picture is set.
    setDefaultImg(std::move(placeholder));
    if (!url.empty())
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, self(), options, std::move(success),
                                                               std::move(failure));
}

void ZQChatNetImageView::cancelCurrentImageLoad() {
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
}

void ZQChatNetImageView::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    // A failed load keeps the current picture and alpha. The description is read only on success,
    // when it must not be null.
    if (!success || !description->imageData)
        return;
    const auto& record = description->imageData;
    auto picture = record->image();
    // A GIF record may hold only its raw data, so the picture is decoded here.
    if (!picture && record->isGif() && record->data())
        picture = ui::ImageDecoder::decode(*record->data());
    if (picture)
        setImage(imageWithImage(std::move(picture), description->userInfo));
    // Only cache type 0 fades in, and only with animations enabled. The fade starts from the
    // view's current alpha, so it is visible only if that was lowered beforehand.
    if (description->cache_type != 0 || !ui::ViewAnimation::areAnimationsEnabled()) {
        setAlpha(1);
        return;
    }
    // The block holds an owning pointer, which keeps the view alive for as long as the block
    // exists.
    auto view = self();
    ui::ViewAnimation::animate(kFadeDuration, [view] { view->setAlpha(1); });
}

void ZQChatNetImageView::webImageManagerDidProgressWithPartialImage(const std::shared_ptr<const ui::Image>& image,
                                                                    const std::string&, const base::Value& userInfo) {
    setImage(imageWithImage(image, userInfo));
    setNeedsLayout();
}

std::shared_ptr<const ui::Image> ZQChatNetImageView::imageWithImage(std::shared_ptr<const ui::Image> image,
                                                                    const base::Value& userInfo) const {
    auto info = userInfo.dictionary();
    if (!info || !image)
        return image;
    const double standardWidth =
        static_cast<double>(info->get(ZQCWebImageLoadOptions::kStretchStandardWidthKey).int64Value());
    auto positions = info->lookup(ZQCWebImageLoadOptions::kStretchInsetsKey).array();
    if (!positions || positions->count() < 4)
        return image;
    double top = (*positions)[0].doubleValue();
    double left = (*positions)[1].doubleValue();
    double bottom = (*positions)[2].doubleValue();
    double right = (*positions)[3].doubleValue();
    const double width = bounds().size.width;
    // The picture is brought to the view's width before the caps are worked out, because they are
    // measured on the final size. If scaling gives nothing, the original is kept.
    if (image->size().width != width) {
        if (auto scaled = MXPExtension::scaleWithMaxSize(image, width))
            image = std::move(scaled);
    }
    // The lines were given for a view standardWidth wide. With 100 given and a view of 150 the
    // factor is 1.5, so a left of 20 becomes 30. A standard width below 1 means no conversion.
    if (standardWidth >= 1 && standardWidth != width) {
        const double factor = width / standardWidth;
        left *= factor;
        right *= factor;
        top *= factor;
        // Rounds up while tolerating tiny floating-point excess: 7 × 1.5 = 10.5 gives 11, while 10
        // × 1.5 = 15 stays 15.
        bottom = std::floor(bottom * factor + 0.999999999);
    }
    const auto size = image->size();
    ui::EdgeInsets caps;
    // The caps leave a one-point column to stretch. At width 150, a left of 30 gives caps 29 and
    // 120; a right of 30 gives 120 and 29. Left wins when both are set, and with neither the caps
    // stay 0.
    if (left > 0) {
        caps.left = left - 1;
        caps.right = size.width - left;
    } else if (right > 0) {
        caps.left = size.width - right;
        caps.right = right - 1;
    }
    // The same for the one-point row, with top winning over bottom.
    if (top > 0) {
        caps.top = top - 1;
        caps.bottom = size.height - top;
    } else if (bottom > 0) {
        caps.top = size.height - bottom;
        caps.bottom = bottom - 1;
    }
    return MXPExtension::safeResizableImageWithCapInsets(image, caps);
}
