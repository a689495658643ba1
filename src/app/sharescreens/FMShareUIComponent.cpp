/*
 * Puts a share panel over the host's screen and routes the target that is tapped. create() builds
 * the layer hidden with the panel parked below the window's bottom edge; show() dims the layer and
 * slides the panel in, and onCancel() reverses both. Taps reach this object through the panel's
 * delegate interface, while the content comes from the host's own delegate, which is held weakly
 * and has to be set before a target can share anything. Login notices from two outside services
 * lead back into showShareSendViewController().
 */
#include "app/sharescreens/FMShareUIComponent.h"

#include "app/share/FMSocialFactory.h"
#include "app/sharescreens/ZQCShareWindowSize.h"
#include "app/sharescreens/ZQCForumShareViewController.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPLog.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/PhotoAlbum.h"

namespace {

constexpr int32_t kWeixinMoments = 2;
constexpr int32_t kWeixin = 3;
constexpr int32_t kQZone = 5;

} // namespace

std::shared_ptr<FMShareUIComponent>
FMShareUIComponent::create(std::shared_ptr<ui::View> showView,
                           const std::shared_ptr<ui::ViewController>& showViewController, std::string linkUrl,
                           int32_t sourceType) {
    std::shared_ptr<FMShareUIComponent> sheet(
        new FMShareUIComponent(std::move(showView), showViewController, std::move(linkUrl), sourceType));
    // build() asks for a shared reference to this object, so it can run only once a shared_ptr
    // owns it, not in the constructor.
    sheet->build();
    return sheet;
}

FMShareUIComponent::FMShareUIComponent(std::shared_ptr<ui::View> showView,
                                       std::weak_ptr<ui::ViewController> showViewController, std::string linkUrl,
                                       int32_t sourceType)
    : showView_(std::move(showView)), showViewController_(std::move(showViewController)), linkUrl_(std::move(linkUrl)),
      shareSourceType_(sourceType) {
}

FMShareUIComponent::~FMShareUIComponent() {
    // The layer hangs in another controller's view, which would keep it on screen after the sheet
    // is gone, so both views are taken out here.
    if (actionSheetView_) {
        actionSheetView_->setShareDelegate({});
        actionSheetView_->removeFromSuperview();
    }
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
}

void FMShareUIComponent::build() {
    std::weak_ptr<FMShareUIComponent> weak = base::sharedFrom(*this);
    auto& center = base::NotificationCenter::defaultCenter();
    // The handlers capture a weak pointer, so the registration does not keep the sheet alive and a
    // late notice does nothing.
    center.addObserver(weak, kSinaWeiboDidLoginNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->showShareSendViewController(FMSocialFactory::kSina);
    });
    center.addObserver(weak, kQZoneDidLoginNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->showShareSendViewController(FMSocialFactory::kQZone);
    });

    backgroundView_ = ui::View::create({0, 0, shareWindowWidth(), shareWindowHeight()});
    backgroundView_->setBackgroundColor(ui::Color::clear());
    backgroundView_->setHidden(true);
    // A tap on the layer outside the panel closes the sheet.
    auto outside = ui::Button::create(ui::ButtonType::Custom, backgroundView_->bounds());
    outside->setBackgroundColor(ui::Color::clear());
    outside->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            // The locked pointer keeps the sheet alive to the end of the handler, even if the host
            // drops it inside cancelShare().
            auto self = weak.lock();
            if (!self)
                return;
            self->onCancel();
            if (auto delegate = self->delegate())
                delegate->cancelShare();
        },
        ui::ControlEvent::TouchUpInside);
    // The button goes in before the panel, so the panel lies above it and takes its own taps.
    backgroundView_->addSubview(outside);

    // The top edge starts at the window's height: in a window 568 high the panel spans 568 to 936,
    // wholly out of sight until show() moves it.
    actionSheetView_ = FMShareActionSheetView::create(
        {0, shareWindowHeight(), shareWindowWidth(), FMShareActionSheetView::kBuiltHeight}, shareSourceType_);
    // The panel keeps this reference weakly; the sheet owns the panel, so a strong one would form
    // a cycle.
    actionSheetView_->setShareDelegate(
        std::static_pointer_cast<FMShareActionSheetViewDelegate>(base::sharedFrom(*this)));
    backgroundView_->addSubview(actionSheetView_);

    auto host = showViewController_.lock();
    auto parent = host ? host->parentViewController() : nullptr;
    // Without a parent the host's own view carries the layer.
    if (auto holder = parent ? parent->view() : host ? host->view() : nullptr)
        holder->addSubview(backgroundView_);
}

bool FMShareUIComponent::isShown() const {
    return backgroundView_ && !backgroundView_->isHidden();
}

void FMShareUIComponent::show() {
    // The layer has no superview when the host was already gone at build time.
    if (auto holder = backgroundView_->superview())
        holder->bringSubviewToFront(backgroundView_);
    backgroundView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, kLayerAlpha));
    backgroundView_->setHidden(false);
    // The animation holds the panel itself, not the sheet, so it does not depend on the sheet's
    // lifetime.
    auto panel = actionSheetView_;
    ui::ViewAnimation::animate(kSlideDuration, [panel] { panel->show(); });
}

void FMShareUIComponent::onCancel() {
    // The layer is hidden before the slide starts, so isShown() is already false while the panel
    // moves back.
    backgroundView_->setBackgroundColor(ui::Color::clear());
    backgroundView_->setHidden(true);
    auto panel = actionSheetView_;
    ui::ViewAnimation::animate(kSlideDuration, [panel] {
        panel->setFrame({0, shareWindowHeight(), shareWindowWidth(), FMShareActionSheetView::kBuiltHeight});
    });
}

void FMShareUIComponent::onShareType(int32_t shareType) {
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The host is asked for content on each tap, though only types 0 and 1 use the result here.
    const ShareContent content = delegate->contentForType(shareType);
    // Remembered for onSaveImage(), which asks for the content of this type.
    currentShareType_ = shareType;
    switch (shareType) {
    case 0:
    case 1:
        // Without a record, or once the host controller is gone, no picker opens, but the sheet
        // closes all the same.
        if (auto record = delegate->createForumShareContentWithType(shareType, content)) {
            if (auto host = showViewController_.lock())
                ZQCForumShareViewController::pushZQCForumShareViewController(host, std::move(*record));
        }
        onCancel();
        return;
    case kWeixinMoments:
    case kWeixin:
        shareToOutsideApplication(shareType, "微信");
        return;
    case kQZone:
        shareToOutsideApplication(shareType, "QQ");
        return;
    default:
        // The micro-blogs share through their login and compose page; the
        // copy button's type has no component at all.
        loginFirst(shareType);
        return;
    }
}

void FMShareUIComponent::shareToOutsideApplication(int32_t shareType, const char* application) {
    // No outside application's kit is part of this platform, so none is
    // ever installed: the sheet says so and stays.
    MXP_INFO("share type %d: the %s application is not available here", shareType, application);
    // The two parts are joined into one sentence, for example "你的手机上没有安装" and "微信" on a phone.
    const std::string device = Hardware::isIpad() ? "你的iPad上没有安装" : "你的手机上没有安装";
    ui::AlertView::create("提示", device + application, {}, "确定")->show();
}

bool FMShareUIComponent::loginFirst(int32_t shareType) {
    auto component = FMSocialFactory::getInstance().getShareComponent(shareType);
    // False covers two cases: no component for the type, or a login that is still good. A caller
    // cannot tell them apart.
    if (!component)
        return false;
    // Both checks must hold; a logged-in service whose authorisation is no longer valid logs in
    // again.
    if (component->isLoggedIn() && component->authValid())
        return false;
    // The share goes on after the service's login notice; the sheet stays.
    component->login();
    return true;
}

void FMShareUIComponent::onPaste() {
    ui::Pasteboard::general().setString(linkUrl_);
}

void FMShareUIComponent::clickCancel() {
    if (auto delegate = this->delegate())
        delegate->cancelShare();
    onCancel();
}

void FMShareUIComponent::onSaveImage() {
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The type is that of the last target tapped or login notice handled, and 0 before either.
    // Content without a game picture ends the call with no message.
    const ShareContent content = delegate->contentForType(currentShareType_);
    if (!content.gameImage)
        return;
    if (ui::PhotoAlbum::saveImage(*content.gameImage).ok())
        ZQCProgressHUD::showSuccessWithStatus("保存图片成功", 1);
    else
        ZQCProgressHUD::showErrorWithStatus("保存图片失败", 1);
}

void FMShareUIComponent::showShareSendViewController(int32_t shareType) {
    onCancel();
    currentShareType_ = shareType;
    if (auto delegate = this->delegate())
        (void)delegate->contentForType(shareType);
    // A notice may come while the service still lacks a valid login; then another login starts and
    // the next notice leads back here.
    if (loginFirst(shareType))
        return;
    MXP_INFO("share type %d: the compose page is not built yet; nothing opens", shareType);
}
