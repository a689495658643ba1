/*
 * Shows a placeholder until the picture of an address arrives, then swaps it in, with an optional
 * fade. A request drops the view's pending load unless it is already waiting for the same address,
 * lets checkUrlNeedToUpdate decide whether to load, and hands the work to the shared load manager;
 * loadFinish and imageCacheDidNotFind take the outcome. These steps share currentURL_, which is
 * set when a load succeeds and cleared by a blank address, a cancel, a cache miss or a local
 * picture. A skin switch refreshes the mask and the stored placeholder.
 */
#include "app/widgets/ZQCImageView.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <array>

namespace {

// Placeholder keys by type (0 ... 12).
constexpr std::array<const char*, 13> kPlaceholderKeys = {
    "image_m_not",           "avatar_ba_defaul80",    "avatar_ba_defaul140",
    "avatar_poto_defaul50",  "avatar_poto_defaul80",  "avatar_poto_defaul140",
    "icon_default_group_50", "icon_default_group_80", "icon_default_group_140",
    "icon_footer_zequa",     "image_m_not",           "icon_head_70-1",
    "bg_xiaoying",
};
constexpr uint64_t kCentredType = 0;
constexpr uint64_t kCroppedType = 12;

} // namespace

std::shared_ptr<ZQCImageView> ZQCImageView::create(const ui::Rect& frame, uint64_t type) {
    // setUp takes a shared pointer to the view, so it can run only once one owns it, not in the
    // constructor.
    std::shared_ptr<ZQCImageView> view(new ZQCImageView(frame, type));
    view->setUp();
    return view;
}

void ZQCImageView::setUp() {
    isNeedAnimation_ = false;
    isNeedMask_ = true;
    isNeedPlaceholder_ = true;
    // Goes through the setter because that also loads the placeholder picture for the type.
    setIsNeedChangeRes(true);
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clear());
    if (!maskView_) {
        maskView_ = ui::View::create(bounds());
        maskView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        maskView_->setUserInteractionEnabled(false);
        maskView_->setBackgroundColor(ui::Color::black());
        maskView_->setAlpha(kMaskAlpha);
        // Hidden whatever the skin: it follows the next switch.
        maskView_->setHidden(true);
        addSubview(maskView_);
    }
    std::weak_ptr<ZQCImageView> weak = selfView();
    // The blocks here hold the view weakly; a strong hold would keep it alive through its own
    // recogniser.
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        auto view = weak.lock();
        if (!view)
            return;
        if (auto delegate = view->imageDelegate())
            delegate->handleClickImageView(*view);
    }));
    base::NotificationCenter::defaultCenter().addObserverSafely(weak, ZQCResManager::kSwitchNotification, nullptr,
                                                                [weak](const base::Notification&) {
                                                                    if (auto view = weak.lock())
                                                                        view->changeMaskViewStatus();
                                                                });
}

ZQCImageView::~ZQCImageView() {
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
}

std::optional<std::string> ZQCImageView::placeholderKey(uint64_t type) {
    // The table has 13 keys: type 12 gives the last one, while type 13 gives nothing and the
    // placeholder stays unset.
    if (type >= kPlaceholderKeys.size())
        return std::nullopt;
    return kPlaceholderKeys[type];
}

void ZQCImageView::setIsNeedMask(bool need) {
    if (maskView_)
        maskView_->setHidden(!need);
    isNeedMask_ = need;
}

void ZQCImageView::setIsNeedPlaceholder(bool need) {
    if (!need)
        placeholderImage_ = nullptr;
    isNeedPlaceholder_ = need;
}

void ZQCImageView::setIsNeedChangeRes(bool need) {
    isNeedChangeRes_ = need;
    checkImageType(type_);
}

void ZQCImageView::setImageDelegate(std::weak_ptr<ZQCImageViewDelegate> delegate) {
    // A tap has nobody to report to until a delegate is set, so touches are enabled here. Passing
    // an empty delegate leaves them enabled.
    setUserInteractionEnabled(true);
    imageDelegate_ = std::move(delegate);
}

void ZQCImageView::checkImageType(uint64_t type) {
    auto key = placeholderKey(type);
    if (!key)
        return;
    // The skin library keeps one set of pictures; both flags read it.
    placeholderImage_ = ZQCSkinImage::imageForKey(*key);
}

void ZQCImageView::changeMaskViewStatus() {
    // The mask hides under the default bundle and shows under any other. A view that does not need
    // it is left as it is.
    if (isNeedMask_ && maskView_)
        maskView_->setHidden(ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kDefaultBundleName);
    checkImageType(type_);
}

void ZQCImageView::showPlaceholder() {
    // The content mode set here belongs to the placeholder; bindImageData sets its own when a
    // loaded picture replaces it.
    setImage(placeholderImage_);
    if (type_ == kCentredType)
        setContentMode(ui::ContentMode::Center);
    else if (type_ == kCroppedType)
        setContentMode(ui::ContentMode::ScaleAspectFill);
    else
        setContentMode(ui::ContentMode::ScaleToFill);
}

// Tells whether a load must start, and shows the placeholder where one is due. With address A
// recorded and its picture showing, a request for A returns false and changes nothing, while a
// request for B shows the placeholder and returns true.
bool ZQCImageView::checkUrlNeedToUpdate(const std::optional<std::string>& url) {
    if (!url || base::trim(*url).empty()) {
        // Forgotten too, so the address shown before loads again when the
        // view (a reused cell's) is given it back.
        currentURL_.reset();
        showPlaceholder();
        return false;
    }
    if (url == currentURL_)
        return !image();
    showPlaceholder();
    return true;
}

void ZQCImageView::setImageWithURL(const std::optional<std::string>& url,
                                   const std::shared_ptr<base::Dictionary>& options,
                                   ZQCWebImageManager::SuccessBlock success, ZQCWebImageManager::FailureBlock failure) {
    auto manager = ZQCWebImageManager::sharedInstance();
    // Asked again for the picture it is waiting for, as a header bound again
    // on every change of its page is, the view keeps its load: starting the
    // download over each time, it might never end.
    if (url && !success && !failure && manager->isWaiting(*url, this))
        return;
    // Cancelled before the check, so that a blank address also stops the older load, whose late
    // picture would otherwise cover the placeholder.
    manager->cancelLoad(this);
    if (!checkUrlNeedToUpdate(url))
        return;
    stampNetStartTime();
    // The check above returns true only for an address that has a value, so it can be dereferenced
    // here.
    manager->loadImageWithURL(*url, selfView(), options, std::move(success), std::move(failure));
}

void ZQCImageView::setImageWithURL(const std::optional<std::string>& url,
                                   const std::shared_ptr<base::Dictionary>& options, const base::Value& userInfo) {
    // If the same address is already loading, the call below returns early, and that load is then
    // timed from this stamp.
    stampNetStartTime();
    if (userInfo.hasValue())
        setImageWithURL(url, base::Dictionary::create({{ZQCWebImageLoadOptions::kUserInfoKey, userInfo}}));
    else
        setImageWithURL(url, options);
}

void ZQCImageView::setImageWithURL(const std::optional<std::string>& url, const ui::EdgeInsets& insets,
                                   std::shared_ptr<ZQCWebImageCache> cache, int32_t imgStandardWidth) {
    auto manager = ZQCWebImageManager::sharedInstance();
    // This path has no test for a load already waiting, so a repeated request starts over.
    manager->cancelLoad(this);
    if (!checkUrlNeedToUpdate(url))
        return;
    manager->loadImageWithURL(*url, selfView(), ZQCWebImageLoadOptions::stretchOptions(insets, imgStandardWidth),
                              nullptr, nullptr, std::move(cache));
}

void ZQCImageView::cancelCurrentImageLoad() {
    // Forgetting the address lets the same one load again later, even while its picture still
    // shows.
    currentURL_.reset();
    ZQCWebImageManager::sharedInstance()->cancelLoad(this);
}

void ZQCImageView::bindResourceImage(std::shared_ptr<const ui::Image> image) {
    setImage(std::move(image));
    currentURL_.reset();
}

void ZQCImageView::imageCacheDidNotFind() {
    currentURL_.reset();
    showPlaceholder();
}

void ZQCImageView::loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) {
    if (success) {
        currentURL_ = description->srcURL;
        // The fade is for pictures with cache type 0 and only when animation is on; the others
        // appear at once.
        if (description->cache_type != 0 || !isNeedAnimation_) {
            bindImageData(description);
        } else {
            setAlpha(0);
            // Held strongly, so the block can use the view without a check even if its owner drops
            // it meanwhile.
            auto view = selfView();
            ui::ViewAnimation::animate(kFadeDuration, [view, description] {
                view->bindImageData(description);
                view->setAlpha(1);
            });
        }
    }
    // Runs after a failure too, so the description must not be null whatever the result.
    imageRequestDone(success, description->source_type, description->cache_type);
}

void ZQCImageView::stampNetStartTime() {
    netStartTime_ = base::Clock::current().absoluteTime();
}

void ZQCImageView::imageRequestDone(bool success, int32_t sourceType, int32_t cacheType) {
    auto record = std::make_shared<ZQCPerfResourceLogData>();
    record->costTime = base::Clock::current().absoluteTime() - netStartTime_;
    record->isScuess = success;
    // Source type 0 wins over the cache type: source 0 with cache 2 counts as network, source 1
    // with cache 2 as disk, and source 1 with cache 1 as memory. Other pairs leave the field at
    // its initial value.
    if (sourceType == 0)
        record->resurceFrom = ZQCPerfResourceLogData::kFromNetwork;
    else if (cacheType == 2)
        record->resurceFrom = ZQCPerfResourceLogData::kFromDisk;
    else if (cacheType == 1)
        record->resurceFrom = ZQCPerfResourceLogData::kFromMemory;
    perfResorceData_ = std::move(record);
    logResourcePerf();
}

bool ZQCImageView::armPerfLog() {
    if (canLogPerf_)
        return true;
    canLogPerf_ = true;
    return false;
}

void ZQCImageView::logResourcePerf() {
    // armPerfLog must stay first in the condition, so that a request arms the view even when there
    // is no record yet.
    if (armPerfLog() && perfResorceData_ && perfResorceData_->isFirstScreen)
        perfResorceData_->logFirstScreenHeadImage();
}

void ZQCImageView::bindImageData(const std::shared_ptr<ZQCImageLoadDescription>& description) {
    // Raw GIF data is decoded only when the record holds no ready image. With neither, the picture
    // on screen stays and only the content mode changes.
    const auto& record = description->imageData;
    if (record && record->image())
        setImage(record->image());
    else if (record && record->isGif() && record->data())
        setImage(ui::ImageDecoder::decode(*record->data()));
    setContentMode(ui::ContentMode::ScaleAspectFill);
}
