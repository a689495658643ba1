/*
 * Shows a forum's banner picture with a close button and acts on taps. Creation stores the item,
 * then builds the views and starts the picture load, whose end is reported to the delegate on a
 * later run loop turn. A tap is logged and then routed by the item's type to a screen, a thread or
 * a web page. Closing fades the view out, stores the time in the banner's cache and tells the
 * delegate.
 */
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"

#include "app/items/ZQCFrsBannerItem.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <cctype>
#include <cmath>

namespace {

constexpr int32_t kBannerEventStatType = 100;
constexpr int32_t kFileStoragePolicy = 1;

// Returns the digits at the start: "123?pn=2" gives "123" and "a1" gives an empty string. The cast
// is needed because isdigit is undefined for negative char values.
std::string leadingDigits(std::string_view text) {
    size_t end = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    return std::string(text.substr(0, end));
}

} // namespace

std::shared_ptr<ZQCFrsBannerView> ZQCFrsBannerView::create(const ui::Rect& frame,
                                                           std::shared_ptr<ZQCFrsBannerItem> bannerItem,
                                                           std::optional<std::string> barID,
                                                           std::weak_ptr<ui::NavigationController> navigation) {
    auto view = std::shared_ptr<ZQCFrsBannerView>(new ZQCFrsBannerView(frame));
    view->bannerItem_ = std::move(bannerItem);
    view->barID_ = std::move(barID);
    view->navigation_ = std::move(navigation);
    // Comes after the fields are set, because it reads the item's picture address, and after
    // construction, because it needs the view to be owned by a shared_ptr.
    view->createSubViews();
    return view;
}

ZQCFrsBannerView::~ZQCFrsBannerView() {
    if (bannerImageView_)
        bannerImageView_->setImageDelegate({});
}

void ZQCFrsBannerView::createSubViews() {
    bannerImageView_ = ZQCImageView::create(bounds());
    bannerImageView_->setIsNeedAnimation(true);
    bannerImageView_->setImageDelegate(std::static_pointer_cast<ZQCFrsBannerView>(sharedView()));
    bannerImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    const double width = static_cast<double>(ZQCScreenWidth());
    // Flush with the screen's right edge and centred in height. The floor comes before the
    // halving, so a spare height of 41.5 becomes 41 and the button's y is 20.5.
    closeButton_ = ui::Button::create(ui::ButtonType::Custom, {width - kCloseSide,
                                                               std::floor(frame().height() - kCloseSide) / 2,
                                                               kCloseSide, kCloseSide});
    closeButton_->setImage(ZQCSkinImage::imageForKey("icon_head_banner_close"));
    closeButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { closeBanner(); },
        ui::ControlEvent::TouchUpInside);
    // The picture goes in first so that the close button lies above it. The tap recogniser is on
    // the picture alone, so a press on the button does not also open the banner.
    addSubview(bannerImageView_);
    addSubview(closeButton_);
    if (bannerItem_ && bannerItem_->bannerUrl) {
        bannerImageView_->setImageWithURL(
            bannerItem_->bannerUrl, nullptr,
            [weak = base::weakFrom(*this)](std::shared_ptr<const ui::Image> image, bool, ZQCImageData::Bytes, bool) {
                if (auto self = weak.lock())
                    self->imageFinishLoad(image);
            });
    }
    bannerImageView_->setUserInteractionEnabled(true);
    bannerImageView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { bannerTaped(); }));
    setClipsToBounds(true);
}

const std::shared_ptr<MXPCache>& ZQCFrsBannerView::mxpCache() {
    if (!mxpCache_)
        mxpCache_ = std::make_shared<MXPCache>("ZQCFrsBannerView", kFileStoragePolicy);
    return mxpCache_;
}

void ZQCFrsBannerView::imageFinishLoad(const std::shared_ptr<const ui::Image>& image) {
    // Recorded before the image check, so the height is set even when the load failed. The
    // delegate hears only of a success.
    displayHeight_ = frame().height();
    if (!image)
        return;
    // On the next turn: a picture from the memory cache arrives while the
    // banner is being made, before its owner has made itself the delegate.
    base::RunLoop::main().post([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        auto delegate = self ? self->delegate_.lock() : nullptr;
        if (delegate)
            delegate->zqcFrsBannerLoadFinished();
    });
}

// The tap is logged even when there is no item to open.
void ZQCFrsBannerView::bannerTaped() {
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("top_banner_ck", kBannerEventStatType,
                                                              {{"fid", barID_.value_or("")}});
    if (!bannerItem_)
        return;
    const std::string value = bannerItem_->value.value_or("");
    auto navigation = navigationController();
    // The type arrives as text, and a number outside 1 to 5 opens nothing.
    switch (base::longLongValue(bannerItem_->bannerType.value_or(""))) {
    case 1: {
        auto config = ZQCEmojiDetailMessageDataConfig::buildWithNavigationController(navigation, value);
        ZQCFrsHeaderLinks::sendScreenCommand(ZQCEmojiDetailMessageDataConfig::kOpenCommand, base::Value(config));
        break;
    }
    case 2:
        redirectWithLink(value);
        break;
    case 3:
        ZQCFrsHeaderLinks::openWebPage(navigation, value);
        break;
    case 4: {
        auto config = ZQCFrsMessageDataConfig::buildWithNavigationController(navigation, value, std::nullopt, true);
        ZQCFrsHeaderLinks::sendScreenCommand(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config));
        break;
    }
    case 5:
        ZQCFrsHeaderLinks::openLink(navigation ? navigation->topViewController() : nullptr, value);
        break;
    default:
        break;
    }
}

std::optional<std::string> ZQCFrsBannerView::threadIdOfLink(const std::string& link) {
    // The web host is the forum server's address without its scheme.
    std::string host = ZQCServerConfig::forumServer();
    if (auto scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    // Trailing slashes are dropped because the patterns below add their own.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // With an empty host the first pattern would shrink to "/p/" and match links of other sites.
    if (host.empty())
        return std::nullopt;
    if (auto at = link.find(host + "/p/"); at != std::string::npos) {
        // Skips the host and the 3 characters of "/p/", so a path ending in "/p/123?pn=2" gives
        // "123". Without digits there, the kz form is still tried.
        auto id = leadingDigits(std::string_view(link).substr(at + host.size() + 3));
        if (!id.empty())
            return id;
    }
    // Only the digits of the kz value count: a host with digits in it names
    // no thread.
    if (auto at = link.find("http://" + host + "/f?kz="); at != std::string::npos) {
        auto id = leadingDigits(std::string_view(link).substr(at + host.size() + 13));
        if (!id.empty())
            return id;
    }
    return std::nullopt;
}

// A link that names a thread opens natively, another one opens as a web page, and an empty one
// does nothing.
void ZQCFrsBannerView::redirectWithLink(const std::string& link) {
    if (auto thread = threadIdOfLink(link))
        ZQCFrsHeaderLinks::openThread(navigationController(), *thread);
    else if (!link.empty())
        ZQCFrsHeaderLinks::openWebPage(navigationController(), link);
}

void ZQCFrsBannerView::closeBanner() {
    // Both animation blocks hold this strong reference, so the view lives until the fade ends even
    // if its owner lets go of it in the delegate call below.
    auto self = std::static_pointer_cast<ZQCFrsBannerView>(sharedView());
    ui::ViewAnimation::animate(
        kCloseFadeSeconds, [self] { self->setAlpha(0.2); }, [self](bool) { self->removeFromSuperview(); });
    // Seconds since 2001, as text: the cache's files keep texts, not dates.
    mxpCache()->setObj(base::Value(std::to_string(base::Clock::current().absoluteTime())), kClosedTimeKey);
    if (auto delegate = delegate_.lock())
        delegate->zqcFrsBannerViewDidClosed();
}
