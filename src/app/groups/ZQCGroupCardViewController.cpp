/*
 * Shows a group's card picture from the server and lets the user save or share it. viewDidLoad
 * builds the views with the buttons hidden and starts loadCard, whose reply goes to showCard. That
 * either lays out the picture and reveals the buttons, or reports the failure and offers a retry
 * that loads again. The share sheet lives in the navigation controller's view, is built on each
 * appearance and dropped on disappearance, so opening and closing it check that it exists.
 * onShareType is reached from the sheet and from the login notifications.
 */
#include "app/groups/ZQCGroupCardViewController.h"

#include "app/photos/ZQCImageSaveManager.h"
#include "app/request/ZQCServerAPI.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/share/FMShareComponent.h"
#include "app/share/FMSocialFactory.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr const char* kSinaLoginNotification = "kZQCSinaWeiboDidLoginNotification";
constexpr const char* kQZoneLoginNotification = "kZQCQZoneDidLoginNotification";
constexpr const char* kWebHostKey = "webHost";
constexpr int32_t kShareSource = 1;
// The sheet waits just below the window and slides up by this height: in a window 568 high its top
// goes from 568 to 260.
constexpr double kSheetHeight = 308;
constexpr double kSlideSeconds = 0.25;
// Distance from the window's bottom to the top of the buttons. The scroll view ends at the same
// place, so changing this moves both.
constexpr double kButtonsFromBottom = 104;

void logCardStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, 2);
}

// Makes a button that starts hidden; showCard reveals it once there is a picture to act on.
std::shared_ptr<ui::Button> cardBarButton(const std::string& title, const ui::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(15));
    // The bar's picture is light: a white title would not show on it.
    button->setTitleColor(ZQCResColor::contColorForKey("B"));
    button->setBackgroundImage(ZQCSkinImage::imageForKey("bg_brief_attention_bar_n"));
    button->setHidden(true);
    return button;
}

} // namespace

std::shared_ptr<ZQCGroupCardViewController> ZQCGroupCardViewController::pushGroupCardViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::string& groupId,
    const std::optional<std::string>& groupName, const std::optional<std::string>& shareImagePath,
    std::shared_ptr<const ui::Image> shareImage) {
    auto page = create();
    // A missing name and an empty one both lead to the general title.
    page->setTitle(groupName && !groupName->empty() ? *groupName : std::string("群名片"));
    page->groupId_ = groupId;
    page->groupName_ = groupName.value_or("");
    page->shareImagePath_ = shareImagePath;
    page->shareImage_ = std::move(shareImage);
    // The page is returned even when there is nothing to push it on, and then only the caller
    // keeps it alive.
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

std::shared_ptr<ZQCGroupCardViewController> ZQCGroupCardViewController::create() {
    std::shared_ptr<ZQCGroupCardViewController> page(new ZQCGroupCardViewController());
    // The observers capture a weak pointer, so the notification center does not keep the page
    // alive.
    std::weak_ptr<ZQCGroupCardViewController> weak = page;
    auto& center = base::NotificationCenter::defaultCenter();
    // A login the page started brings the share back without another tap.
    center.addObserverSafely(weak, kSinaLoginNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->onShareType(4);
    });
    center.addObserverSafely(weak, kQZoneLoginNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->onShareType(5);
    });
    return page;
}

ZQCGroupCardViewController::~ZQCGroupCardViewController() {
    // Stops a request still under way when the page goes.
    if (serverAPI_)
        serverAPI_->cancel();
    // Covers a page destroyed without viewWillDisappear, which otherwise clears the delegate
    // itself.
    if (actionSheetView_)
        actionSheetView_->setShareDelegate({});
}

std::shared_ptr<ZQCGroupCardViewController> ZQCGroupCardViewController::self() {
    return std::static_pointer_cast<ZQCGroupCardViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

std::string ZQCGroupCardViewController::cardPictureAddress(const std::string& server, const std::string& groupId) {
    return server + kCardPath + "?group_id=" + MXPExtension::URLEncoding(groupId);
}

std::string ZQCGroupCardViewController::groupPageAddress(const std::string& webHost, const std::string& groupId) {
    return webHost + "/group/index?id=" + MXPExtension::URLEncoding(groupId);
}

std::optional<std::string> ZQCGroupCardViewController::defaultPicturePath() {
    // The picture set renders "icon_default_group_140" as its @2x file.
    const auto path = ui::ImageLibrary::shared().folder() / (std::string("icon_default_group_140") + "@2x.png");
    // Gives nothing when the file is absent, so a returned path existed at the time of the check.
    return base::FileManager::exists(path) ? std::optional<std::string>(path.string()) : std::nullopt;
}

void ZQCGroupCardViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    const double width = static_cast<double>(getZQCWindowWidth());
    const double height = static_cast<double>(getZQCWindowHeight());
    std::weak_ptr<ZQCGroupCardViewController> weak = self();
    auto back = ZQCNavigationCustomItem::setItemWithImage(*navigationItem(), "icon_back_bar", 1);
    // The page owns its controls and they own their handlers; a weak capture here and below avoids
    // a cycle.
    back->contentBarItem()->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock(); page && page->navigationController())
                page->navigationController()->popViewController(true);
        },
        ui::ControlEvent::TouchUpInside);

    // Ends where the buttons begin: a window 568 high leaves 568 - 104 = 464.
    scrollView_ = ui::ScrollView::create({0, 0, view()->bounds().width(), height - kButtonsFromBottom});
    scrollView_->setScrollEnabled(false);
    view()->addSubview(scrollView_);
    // Centred across the scroll view: a width of 320 gives x = (320 - 300) / 2 = 10. The height is
    // provisional, as showCard works it out from the picture.
    bgImageView_ =
        ui::ImageView::create(ui::Rect{(scrollView_->bounds().width() - kCardWidth) / 2, 0, kCardWidth, 507});
    bgImageView_->setContentMode(ui::ContentMode::ScaleToFill);
    scrollView_->addSubview(bgImageView_);

    const double half = width / 2;
    saveButton_ = cardBarButton("保存到手机", {0, height - kButtonsFromBottom, half, 40});
    shareButton_ = cardBarButton("分享给好友", {half, height - kButtonsFromBottom, half, 40});
    saveButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                page->saveCard();
        },
        ui::ControlEvent::TouchUpInside);
    shareButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                page->openShareSheet();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(saveButton_);
    view()->addSubview(shareButton_);
    auto line = ui::ImageView::create(ui::Rect{half, height - kButtonsFromBottom, 1, 40});
    line->setImage(ZQCSkinImage::imageForKey("bg_brief_attention_bar_line"));
    // Hidden together with the two buttons it separates, and revealed with them.
    line->setHidden(true);
    sepLine_ = line;
    view()->addSubview(sepLine_);

    serverAPI_ = ZQCServerAPI::create();
    // Loading starts last because showCard works on the views and buttons built above.
    loadCard();
}

void ZQCGroupCardViewController::loadCard() {
    // The first load and later retries share one API object, which is the one the destructor
    // cancels.
    if (!serverAPI_)
        serverAPI_ = ZQCServerAPI::create();
    std::weak_ptr<ZQCGroupCardViewController> weak = self();
    // A reply that arrives after the page has gone finds the weak pointer empty and is dropped.
    serverAPI_->accessAPI(kCardPath, base::Dictionary::create({{"group_id", groupId_}}), [weak](MXPServerAPI& api) {
        if (auto page = weak.lock())
            page->showCard(api.rawData());
    });
}

void ZQCGroupCardViewController::showCard(const std::optional<base::Data>& bytes) {
    // Missing bytes and bytes that cannot be decoded both leave a null picture and take the same
    // failure path.
    cardImage_ = bytes ? ui::ImageDecoder::decode(std::span<const uint8_t>(bytes->data(), bytes->size())) : nullptr;
    if (!cardImage_) {
        ZQCProgressHUD::showErrorWithStatus(kLoadFailedText);
        // Made once: further failures keep the button already in the bar.
        if (!recreateImageCardBtn_) {
            recreateImageCardBtn_ = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "重试", 3);
            std::weak_ptr<ZQCGroupCardViewController> weak = self();
            recreateImageCardBtn_->contentBarItem()->addTarget(
                [weak](ui::Control&, const ui::Event&) {
                    if (auto page = weak.lock())
                        page->loadCard();
                },
                ui::ControlEvent::TouchUpInside);
        }
        return;
    }
    if (recreateImageCardBtn_) {
        // The button leaves the bar and the pointer is cleared, so that a later failure can make a
        // new one.
        ZQCCategory::setRightBarItem(*this, nullptr);
        recreateImageCardBtn_.reset();
    }
    const auto size = cardImage_->size();
    ui::Rect frame = bgImageView_->frame();
    // The width stays at 300 and the height follows the picture's proportions: 600 by 900 gives
    // 900 * 300 / 600 = 450. A picture of zero width keeps the old height, which avoids dividing
    // by zero.
    frame.size.height = size.width > 0 ? size.height * frame.width() / size.width : frame.height();
    const double room = scrollView_->bounds().height();
    // A picture shorter than the room is centred: 450 in 464 starts at 7. A taller one starts at
    // the top.
    frame.origin.y = frame.height() < room ? (room - frame.height()) / 2 : 0;
    bgImageView_->setFrame(frame);
    bgImageView_->setImage(cardImage_);
    // A top of 0 means that the picture fills or exceeds the room, so the content takes the
    // picture's height. Otherwise the content is just the room.
    scrollView_->setContentSize({scrollView_->bounds().width(), frame.y() == 0 ? frame.height() : room});
    saveButton_->setHidden(false);
    shareButton_->setHidden(false);
    sepLine_->setHidden(false);
}

void ZQCGroupCardViewController::saveCard() {
    // The tap is logged even if there is no picture to save.
    logCardStat("group_card_save");
    if (cardImage_)
        ZQCImageSaveManager::sharedInstance().saveImage(cardImage_, true);
}

void ZQCGroupCardViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    // The sheet needs the navigation controller's view as its parent; without one, no sheet is
    // built and openShareSheet returns early.
    if (!navigation)
        return;
    const double width = static_cast<double>(getZQCWindowWidth());
    const double height = static_cast<double>(getZQCWindowHeight());
    // Sized to the window and placed in the navigation controller's view, so that the dimming can
    // cover the bar as well as the page.
    backgroundShareView_ = ui::View::create({0, 0, width, height});
    backgroundShareView_->setBackgroundColor(ui::Color::clear());
    backgroundShareView_->setHidden(true);
    // Starts with its top at the window's bottom edge, out of sight until openShareSheet moves it.
    actionSheetView_ = FMShareActionSheetView::create({0, height, width, kSheetHeight}, kShareSource);
    actionSheetView_->setShareDelegate(std::static_pointer_cast<FMShareActionSheetViewDelegate>(self()));
    backgroundShareView_->addSubview(actionSheetView_);
    navigation->view()->addSubview(backgroundShareView_);
}

void ZQCGroupCardViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    // The background is not inside the page's own view, so it must be removed by hand or it would
    // stay above the next screen.
    if (backgroundShareView_)
        backgroundShareView_->removeFromSuperview();
    // Cleared before the pointer is dropped, because a running animation may still hold the sheet
    // and must not leave it calling this page.
    if (actionSheetView_)
        actionSheetView_->setShareDelegate({});
    actionSheetView_.reset();
    backgroundShareView_.reset();
}

void ZQCGroupCardViewController::openShareSheet() {
    logCardStat("group_card_share");
    if (!backgroundShareView_ || !actionSheetView_)
        return;
    // Shown before the animation starts, since the sheet is its subview and would slide unseen
    // under a hidden parent.
    backgroundShareView_->setHidden(false);
    backgroundShareView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.2));
    // The animation holds the sheet itself, not the page, so it stays valid even if
    // viewWillDisappear resets the field.
    auto sheet = actionSheetView_;
    const double height = static_cast<double>(getZQCWindowHeight());
    ui::ViewAnimation::animate(kSlideSeconds, [sheet, height] {
        auto frame = sheet->frame();
        frame.origin.y = height - frame.height();
        sheet->setFrame(frame);
    });
}

void ZQCGroupCardViewController::clickCancel() {
    closeSheet();
}

void ZQCGroupCardViewController::closeSheet() {
    if (!backgroundShareView_ || !actionSheetView_)
        return;
    // The dimming goes at once, while the sheet still slides down.
    backgroundShareView_->setBackgroundColor(ui::Color::clear());
    auto sheet = actionSheetView_;
    auto background = backgroundShareView_;
    const double height = static_cast<double>(getZQCWindowHeight());
    // The background is hidden on completion and not earlier, as hiding it would make the sheet
    // vanish before it had slid out. The completion ignores its flag, so an interrupted slide ends
    // hidden too.
    ui::ViewAnimation::animate(
        kSlideSeconds,
        [sheet, height] {
            auto frame = sheet->frame();
            frame.origin.y = height;
            sheet->setFrame(frame);
        },
        [background](bool) { background->setHidden(true); });
}

void ZQCGroupCardViewController::notInstalled(const char* service) {
    // Only the device word differs between the two texts; the service name is appended to either.
    const bool pad = ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad;
    const std::string text = std::string(pad ? "你的iPad上没有安装" : "你的手机上没有安装") + service;
    MXPAlertView::create("提示", text, nullptr, "确定")->show();
}

void ZQCGroupCardViewController::onShareType(int32_t shareType) {
    // May be null, which the login step below checks for. Just types 4 and 6 make use of it.
    auto component = FMSocialFactory::getInstance().getShareComponent(shareType);
    switch (shareType) {
    case 2:
    case 3:
        // The chat service's own application is not part of this platform:
        // its share always meets the missing application (and logs nothing).
        notInstalled("微信");
        break;
    // Besides showing the alert, this type also puts the sheet away.
    case 5:
        notInstalled("QQ");
        closeSheet();
        break;
    case 4:
    case 6:
        // Each of the two types has its own key, logged before the login state is looked at.
        logCardStat(shareType == 4 ? "gc_sina_weibo" : "gc_tencen_weibo");
        // Without a logged-in service the share starts its login; the
        // service's login notification returns here.
        if (component && !(component->isLoggedIn() && component->authValid()))
            component->login();
        break;
    // Other types are ignored, with no message and no log entry.
    default:
        break;
    }
}
