/*
 * Shows a picture in a view and moves it between default, loading, shown, playing and failed
 * states. A network load hands the view to the load manager, whose answer comes back through
 * loadFinish; a still picture found by loadOnlyFromCache skips that step, and both meet in
 * updateThumbnailImage, which leads to a GIF view or to updateImage and layoutImage. imagePath_
 * holds the address asked for and outlives a failure, so a retry can use it, while currentURL_ is
 * set once an answer is handled and dropped on failure or cancel. Views are changed on the main
 * thread, and only the resize to a cell size runs in the background.
 */
#include "app/widgets/ZQNetImageView.h"

#include "app/media/ZQCGifImage.h"
#include "app/media/ZQCGifImageView.h"
#include "app/media/ZQCImageService.h"
#include "app/media/ZQCNetImageViewManager.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/Resolutions.h"
#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <limits>

namespace {

// The wrapping text has 22 characters, so index 22 is the first byte after it and the picture
// starts at 23. The minimum of 25 means that a wrapped block has at least two picture bytes.
constexpr size_t kWrapTextLength = 22;
constexpr size_t kWrapHeaderLength = 23;
constexpr size_t kWrapMinimum = 25;
constexpr double kCornerMarkMinimum = 40;
constexpr double kNetFadeDuration = 0.3;

// The size is tested first, so bytes shorter than the prefix, empty ones included, give false and
// are not read past their end.
bool begins(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

} // namespace

// The constructor is protected, so the view is made with new rather than make_shared. Set-up
// follows once the shared_ptr owns the view, because setUpNetView needs a weak reference to it.
std::shared_ptr<ZQNetImageView> ZQNetImageView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQNetImageView> view(new ZQNetImageView(frame));
    view->setUp();
    view->setUpNetView();
    return view;
}

ZQNetImageView::~ZQNetImageView() {
    // The manager is given the plain pointer, since no shared_ptr to the view can be had any more
    // while it is being destroyed.
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
    // The GIF view lives in the superview: it leaves with this view.
    if (gifImageView_)
        gifImageView_->removeFromSuperview();
}

void ZQNetImageView::setUpNetView() {
    coverView_ = ui::View::create(bounds());
    coverView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    coverView_->setBackgroundColor(ui::Color::black());
    coverView_->setAlpha(kCoverAlpha);
    // The cover lies over the whole view, so it must not take the touches meant for what is below.
    coverView_->setUserInteractionEnabled(false);
    displayCoverView();
    addSubview(coverView_);
    // The observer holds the view weakly: a strong reference would keep the view alive for as long
    // as the notification centre keeps the observer.
    std::weak_ptr<ZQNetImageView> weak = selfNet();
    base::NotificationCenter::defaultCenter().addObserver(weak, ZQCResManager::kSwitchNotification, nullptr,
                                                          [weak](const base::Notification&) {
                                                              if (auto view = weak.lock())
                                                                  view->displayCoverView();
                                                          });
}

// The cover darkens pictures a little under any skin but the default one. It runs once at set-up
// and again at each skin switch.
void ZQNetImageView::displayCoverView() {
    coverView_->setHidden(ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kDefaultBundleName);
}

int32_t ZQNetImageView::imageTypeWithData(std::span<const uint8_t> bytes) {
    if (begins(bytes, {0xFF, 0xD8}))
        return 1;
    if (begins(bytes, {0x47, 0x49, 0x46, 0x38}))
        return 2;
    if (begins(bytes, {0x89, 0x50}))
        return 3;
    return 0;
}

// Bytes that do not start with the text come back whole. With the text, "type:0;" followed by a
// picture gives the bytes from index 23 on, while "type:01;" has '1' at index 22 and gives
// nothing. The result is a view into the caller's bytes, which must outlive it.
std::optional<std::span<const uint8_t>> ZQNetImageView::getRealImageData(std::span<const uint8_t> bytes) {
    constexpr std::string_view text = "app:zequaclient;type:0";
    if (bytes.size() < kWrapMinimum || !std::equal(text.begin(), text.end(), bytes.begin()))
        return bytes;
    if (bytes[kWrapTextLength] != ';')
        return std::nullopt;
    return bytes.subspan(kWrapHeaderLength);
}

// Type 0 means no cell and gives nothing; an unknown type gives an empty size. A picture without a
// positive size gets the plain cell size, which also avoids a division by zero.
std::optional<ui::Size> ZQNetImageView::cellImageSize(int32_t cellType, ui::Size picture) {
    ui::Size cell;
    switch (cellType) {
    case 0:
        return std::nullopt;
    case 1:
        cell = {306, Resolutions::resolution() > 2 ? 200.0 : 150.0};
        break;
    case 2:
        cell = {146, 146};
        break;
    case 3:
        cell = {204, 193};
        break;
    case 4:
    case 5:
        cell = {100, 95.5};
        break;
    case 6:
        cell = {93, 93};
        break;
    default:
        return ui::Size{};
    }
    if (picture.width <= 0 || picture.height <= 0 || cell.width <= 0)
        return cell;
    // The picture fills the cell and overflows on one side. For type 2, a 400x200 picture is wider
    // than the 146x146 cell, so the width becomes 400 * 146 / 200 = 292 and the result is 292x146.
    // A 200x400 picture gives 146x292.
    if (picture.width / picture.height >= cell.width / cell.height)
        cell.width = picture.width * cell.height / picture.height;
    else
        cell.height = picture.height * cell.width / picture.width;
    return cell;
}

void ZQNetImageView::showDefault() {
    // The mode is saved before Center replaces it, so that layoutImage can put it back for the
    // loaded picture.
    beforLoadContentMode_ = contentMode();
    setContentMode(ui::ContentMode::Center);
    setImage(defaultImage_ ? ZQCSkinImage::imageForKey(*defaultImage_) : nullptr);
}

void ZQNetImageView::loadFromURL(const std::optional<std::string>& url, const std::optional<std::string>& defaultKey) {
    removeCornerMark();
    // Set before showDefault, which reads it. The default picture shows even when there is no
    // address and the load below does nothing.
    defaultImage_ = defaultKey;
    showDefault();
    loadFromURL(url);
}

void ZQNetImageView::loadFromURL(const std::optional<std::string>& url) {
    if (!url)
        return;
    stampNetStartTime();
    // Kept for retryDownloading. A call without an address returns earlier and leaves the former
    // one in place.
    imagePath_ = url;
    // An address under retry keeps its turning icon and text in whichever view loads it, instead
    // of a default picture.
    if (ZQCNetImageViewManager::isRetryLoading(url)) {
        setRetryLoadingState();
        setImage(nullptr);
    }
    if (bShowIndicatorView_) {
        // Takes away the indicator of an earlier load, so that two never lie on top of each other.
        stopIndicator();
        indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
        indicatorView_->setCenter({bounds().width() / 2, bounds().height() / 2});
        addSubview(indicatorView_);
        SafeAnimation::safeStartAnimating(*indicatorView_);
    }
    bDownloaded_ = false;
    if (auto delegate = delegate_.lock())
        delegate->imageStartLoad();
    // An earlier load of the view is not left: callers that reuse a view
    // cancel first.
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(*url, selfNet());
}

void ZQNetImageView::loadOnlyFromCache(const std::optional<std::string>& url,
                                       const std::optional<std::string>& defaultKey, bool memoryOnly) {
    // Taken before the lookup, so that the cost logged below includes the cache read and the
    // display.
    const double started = base::Clock::current().absoluteTime();
    imagePath_ = url;
    // Without a default key, the picture now shown stays until the cache gives another.
    if (defaultKey) {
        defaultImage_ = defaultKey;
        showDefault();
    }
    bDownloaded_ = false;
    removeCornerMark();
    // The delegate hears of a start even when no address is given or the cache has nothing; in
    // those cases no finish follows.
    if (auto delegate = delegate_.lock())
        delegate->imageStartLoad();
    if (!url)
        return;
    auto record = ZQCWebImageCache::sharedInstance()->imageFromKey(MXPExtension::UTF8Encoding(*url), !memoryOnly);
    if (!record)
        return;
    // Animated pictures are never shown from the cache alone.
    if (record->isGif()) {
        // This also clears the default picture set above, so a cached GIF leaves the view empty
        // and bDownloaded_ false.
        cleanImage();
        return;
    }
    updateThumbnailImage(record->image(), *url, false, record->data(), true);
    // Only the first picture a view finds in the cache is timed; the page
    // reads the record.
    if (record->image() && !isLoadDone_) {
        isLoadDone_ = true;
        auto timing = std::make_shared<ZQCPerfResourceLogData>();
        timing->costTime = base::Clock::current().absoluteTime() - started;
        timing->resurceFrom = ZQCPerfResourceLogData::kFromMemory;
        timing->isScuess = true;
        setPerfResorceData(std::move(timing));
    }
}

// imagePath_ is kept, so the same address can still be retried after a cancel.
void ZQNetImageView::cancelLoad() {
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
    currentURL_.reset();
}

void ZQNetImageView::cleanImage() {
    removeGifView();
    setImage(nullptr);
    gifUrl_.reset();
    if (tipToLoadImageView_) {
        // The retry icon's rotation repeats without end and has to be removed explicitly.
        tipToLoadImageView_->layer().removeAllAnimations();
        tipToLoadImageView_->removeFromSuperview();
    }
    if (tipLabel_)
        tipLabel_->removeFromSuperview();
    // Dropping both makes configRetryLoadingControls build and add new ones the next time they are
    // needed.
    tipToLoadImageView_ = nullptr;
    tipLabel_ = nullptr;
}

// The mark only leaves the view; the pointer stays, and updateImage can add the same mark again.
void ZQNetImageView::removeCornerMark() {
    if (gifConnerImageView_)
        gifConnerImageView_->removeFromSuperview();
}

// The description must not be null even for a failure, because its address is read before success
// is looked at.
void ZQNetImageView::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    // Held: the delegate's callbacks may let the view go.
    auto keep = selfNet();
    // The retry is over whatever the outcome. If the address stayed registered, later loads of it
    // would go on showing the retry state.
    ZQCNetImageViewManager::removeImageViewRetryLoading(description->srcURL);
    if (!success) {
        currentURL_.reset();
        if (fromPB_)
            setTapToLoadState();
        if (auto delegate = delegate_.lock())
            delegate->imageDownLoadError(std::nullopt);
    } else {
        downloadFailed_ = false;
        const auto& record = description->imageData;
        // Content type 1 is handled as a GIF. Any cache type but 0 counts as cached, so only
        // pictures with cache type 0 can fade in.
        updateThumbnailImage(record ? record->image() : nullptr, description->srcURL, description->content_type == 1,
                             record ? record->data() : nullptr, description->cache_type != 0);
        sendReport(*description);
    }
    imageRequestDone(success, description->source_type, description->cache_type);
}

void ZQNetImageView::sendReport(const ZQCImageLoadDescription& description) {
    auto& item = reportItem();
    item.imgSoureType = sourceType_;
    // 0 and 1 as they are, any other cache as 2.
    const bool knownCache = description.cache_type == 0 || description.cache_type == 1;
    item.picHitCacheType = std::to_string(knownCache ? description.cache_type : 2);
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    item.imageSettingType = notice ? notice->noticeShowPicType : 0;
    item.qualityType = ZQCImageService::sharedInstance()->imageQuality() == 100 ? 1 : 2;
    item.flowcost = static_cast<uint32_t>(description.dataLength);
    const auto& record = description.imageData;
    item.imageType = record && record->data() ? imageTypeWithData(*record->data()) : 0;
    ZQCMonitorManager::sharedInstance()->sendImageLogWithInfo(item.reportInfos());
}

// armPerfLog comes first in the condition, so it is called even when there is no record to log.
void ZQNetImageView::logResourcePerf() {
    if (armPerfLog() && perfResorceData() && perfResorceData()->isFirstScreen)
        perfResorceData()->logFirstScreenImage();
}

void ZQNetImageView::updateThumbnailImage(std::shared_ptr<const ui::Image> image, const std::string& url, bool isGif,
                                          const ZQCImageData::Bytes& data, bool fromCache) {
    currentURL_ = url;
    removeCornerMark();
    // Both conditions are needed to play. A GIF with bShowGif_ off goes on below as a still
    // picture, with isGif still passed on so that it can get a corner mark.
    if (bShowGif_ && isGif) {
        isImageGif_ = true;
        updateGifView(url, data, std::move(image));
        return;
    }
    isImageGif_ = false;
    // A GIF that is not played shows its first frame.
    if (!image && data) {
        if (auto bytes = getRealImageData(*data))
            image = ui::ImageDecoder::decode(*bytes);
    }
    updateImage(std::move(image), isGif, fromCache);
}

void ZQNetImageView::updateGifView(const std::string& url, const ZQCImageData::Bytes& data,
                                   std::shared_ptr<const ui::Image> image) {
    // Missing data and a bad header both end as nothing here, so one test below covers them and a
    // failed decode.
    auto bytes = data ? getRealImageData(*data) : std::nullopt;
    // Bytes that are no picture leave the default picture, as a still
    // picture that failed to decode does.
    if (!bytes || !showGifView(*bytes)) {
        isImageGif_ = false;
        // Passed as cached to avoid a fade. As there is no image, no new GIF mark is made either.
        updateImage(nullptr, true, true);
        return;
    }
    bDownloaded_ = true;
    gifUrl_ = url;
    stopIndicator();
    // When the caller had no decoded still, the delegate gets the image held by the GIF view.
    if (auto delegate = delegate_.lock())
        delegate->imageFinishLoad(image ? image : gifImageView_->image()->image());
}

bool ZQNetImageView::showGifView(std::span<const uint8_t> bytes) {
    // The old GIF goes before the new bytes are decoded, so a failure does not leave the former
    // animation on screen.
    removeGifView();
    auto gif = ZQCGifImage::imageWithData(bytes);
    if (!gif)
        return false;
    gifImageView_ = ZQCGifImageView::create(bounds());
    gifImageView_->setImage(std::move(gif));
    // The view's center is in the superview's coordinates, the space the GIF view is placed in,
    // while its size came from bounds.
    gifImageView_->setCenter(center());
    if (auto parent = superview())
        parent->insertSubviewAbove(gifImageView_, selfNet());
    // Clears the view's own picture so that it does not show behind the GIF.
    setImage(nullptr);
    return true;
}

void ZQNetImageView::removeGifView() {
    if (gifImageView_)
        gifImageView_->removeFromSuperview();
    gifImageView_ = nullptr;
}

void ZQNetImageView::startPlayAnimation() {
    if (gifImageView_ && !gifImageView_->isAnimating())
        gifImageView_->startAnimating();
}

void ZQNetImageView::stopPlayAnimation() {
    if (gifImageView_ && gifImageView_->isAnimating())
        gifImageView_->stopAnimating();
}

void ZQNetImageView::updateImage(std::shared_ptr<const ui::Image> image, bool isGif, bool fromCache) {
    // Must come before layoutImage: it empties the view, removing an old GIF view and the retry
    // icon and text, and would wipe out a picture set earlier.
    cleanImage();
    // Set for a null image too: it tells that the load has ended, not that a picture was decoded.
    bDownloaded_ = true;
    layoutImage(image);
    stopIndicator();
    if (isGif && bShowGifConner_) {
        // Both sides must be over 40 for a new mark: a 41x41 picture gets one, a 40x200 picture
        // does not.
        if (!gifConnerImageView_ && image && image->size().width > kCornerMarkMinimum &&
            image->size().height > kCornerMarkMinimum)
            gifConnerImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_gif"));
        if (gifConnerImageView_)
            addSubview(gifConnerImageView_);
    } else if (isShowAnimateCorner_) {
        if (!gifConnerImageView_)
            gifConnerImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_content_animation"));
        addSubview(gifConnerImageView_);
    }
    if (!fromCache && bAnimate_) {
        setAlpha(0);
        // The animation block holds the view strongly, so the view lives at least until the block
        // has run.
        auto view = selfNet();
        ui::ViewAnimation::animate(kNetFadeDuration, [view] { view->setAlpha(1); });
    }
}

void ZQNetImageView::layoutImage(const std::shared_ptr<const ui::Image>& image) {
    if (beforLoadContentMode_)
        setContentMode(*beforLoadContentMode_);
    if (bCropImage_ && image) {
        const double scale = image->scale();
        const auto size = bounds().size;
        setImage(MXPExtension::croppedImage(*image, {0, 0, size.width * scale, size.height * scale}));
    } else {
        // The default picture goes in first. It stays when there is no image, and for cell types
        // it fills the time until the background resize is done.
        setImage(defaultImage_ ? ZQCSkinImage::imageForKey(*defaultImage_) : nullptr);
        if (!image)
            setContentMode(ui::ContentMode::Center);
    }
    if (image) {
        if (cellImageViewType_ != 0)
            adjustImageForFrsCellLayout(image);
        else
            setImage(image);
    }
    // For cell types this comes before the resized picture is in the view, so a delegate should
    // use the image it is given rather than the one displayed.
    if (auto delegate = delegate_.lock())
        delegate->imageFinishLoad(image);
}

// The cell type must not be 0, for which cellImageSize gives nothing to dereference; layoutImage
// checks that before calling.
void ZQNetImageView::adjustImageForFrsCellLayout(const std::shared_ptr<const ui::Image>& image) {
    auto target = cellImageSize(cellImageViewType_, image->size());
    const double scale = ui::Screen::main().scale();
    // Only a weak reference goes to the background queue. The view is locked on the main thread
    // alone, so its last reference cannot be dropped on a worker.
    std::weak_ptr<ZQNetImageView> weak = selfNet();
    base::DispatchQueue::global()->async([weak, image, target = *target, scale] {
        // The resize works in pixels, and withScale turns the result back into points: a 292x146
        // target at scale 2 is drawn as 584x292 pixels and shows as 292x146.
        auto resized = MXPExtension::resizedImage(*image, {target.width * scale, target.height * scale},
                                                  ui::InterpolationQuality::high);
        if (resized)
            resized = resized->withScale(scale);
        base::RunLoop::main().dispatch([weak, resized] {
            auto view = weak.lock();
            // A failed resize changes nothing, so the picture set by layoutImage stays.
            if (!view || !resized)
                return;
            view->setContentMode(ui::ContentMode::ScaleAspectFill);
            view->setImage(resized);
        });
    });
}

// Builds the icon and label once and places them again at each call, to follow the current bounds.
// The icon comes first because the label hangs 10 below its lower edge: in a 200x100 view a 25x45
// icon is centred at y 40 and ends at 62.5, so the label is centred at 72.5.
void ZQNetImageView::configRetryLoadingControls() {
    const auto size = bounds().size;
    if (!tipToLoadImageView_) {
        tipToLoadImageView_ = ui::ImageView::create(ui::Rect{0, 0, 25, 45});
        addSubview(tipToLoadImageView_);
    }
    tipToLoadImageView_->setCenter({size.width / 2, size.height / 2 - 10});
    if (!tipLabel_) {
        tipLabel_ = ui::Label::create({0, 0, 150, 18});
        tipLabel_->setFont(ui::Font::systemFont(12));
        tipLabel_->setTextAlignment(ui::TextAlignment::Center);
        tipLabel_->setTextColor(ui::Color::rgba(0.70, 0.71, 0.73));
        tipLabel_->setBackgroundColor(ui::Color::clear());
        addSubview(tipLabel_);
    }
    tipLabel_->setCenter({size.width / 2, tipToLoadImageView_->frame().maxY() + 10});
}

void ZQNetImageView::setTapToLoadState() {
    setImage(nullptr);
    // Stays true while a retry runs; loadFinish clears it on success.
    downloadFailed_ = true;
    configRetryLoadingControls();
    // The icon may still be turning from a retry that has just failed.
    tipToLoadImageView_->layer().removeAllAnimations();
    tipToLoadImageView_->setFrame({tipToLoadImageView_->frame().origin, {25, 45}});
    tipToLoadImageView_->setImage(ZQCSkinImage::imageForKey("icon_click_n"));
    tipLabel_->setText(kTapToLoadText);
}

// Leaves the view's picture alone; loadFromURL clears it right after calling this.
void ZQNetImageView::setRetryLoadingState() {
    configRetryLoadingControls();
    tipLabel_->setText(kRetryText);
    tipToLoadImageView_->setFrame({tipToLoadImageView_->frame().origin, {33, 33}});
    tipToLoadImageView_->setImage(ZQCSkinImage::imageForKey("icon_leading"));
    rotateAnimation();
}

void ZQNetImageView::rotateAnimation() {
    auto turn = ui::BasicAnimation::create("transform.rotation.z");
    turn->setFromValue(0.0);
    // One full turn in radians, so each repeat starts where the last one ended. With linear timing
    // the icon turns evenly, once every 1.35 seconds.
    turn->setToValue(6.2831855);
    turn->setDuration(1.35);
    turn->setRepeatCount(std::numeric_limits<double>::infinity());
    turn->setAutoreverses(false);
    turn->setTimingFunction(ui::TimingFunction::linear());
    turn->setFillMode(ui::FillMode::Forwards);
    turn->setRemovedOnCompletion(false);
    tipToLoadImageView_->layer().addAnimation(turn, kRotatingKey);
}

// Can be called at any time: with no indicator it does nothing, and the pointer is cleared after
// removal.
void ZQNetImageView::stopIndicator() {
    if (!indicatorView_)
        return;
    SafeAnimation::safeStopAnimating(*indicatorView_);
    indicatorView_->removeFromSuperview();
    indicatorView_ = nullptr;
}

void ZQNetImageView::retryDownloading() {
    // Without a network the tap-to-load state is left as it is, so the user can tap again.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0) {
        ZQCProgressHUD::showAttentionWithStatus(kNoNetworkText);
        return;
    }
    setRetryLoadingState();
    // Registered before the load starts, because loadFromURL asks the registry whether to show the
    // retry state. imagePath_ is used since the failure has reset currentURL_.
    ZQCNetImageViewManager::addImageViewRetryLoading(imagePath_);
    if (imagePath_)
        loadFromURL(imagePath_);
}
