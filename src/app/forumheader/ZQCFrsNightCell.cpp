/*
 * Shows one of three controls in the same place at the right of the row: a download button, a
 * progress bar or a skin switch. setupUI picks the button or the switch by whether the night
 * resources are present, and from then on download notifications decide which one is visible. Taps
 * only ask ZQCResManager to download or to change the skin; the row does not keep a state of its
 * own but reads the manager's again. The switch position is therefore always derived from the
 * current skin.
 */
#include "app/forumheader/ZQCFrsNightCell.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQC7StyleSwitch.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/text/Font.h"

namespace {

// The right edge shared by button and switch: the 46 wide button starts at 200, the 51 wide switch
// at 195.
constexpr double kControlsRight = 246;

bool inDaySkin() {
    return ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kDefaultBundleName;
}

} // namespace

void ZQCFrsNightCell::setupUI() {
    ZQCFRSSideCell::setupUI();
    progressView_ = ui::ProgressView::create();
    progressView_->setProgressImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("bg_content_download_up"), {6, 5, 6, 5}));
    progressView_->setTrackImage(ZQCSkinImage::imageForKey("bg_content_download_down"));
    // Hidden until a notification reports a running download.
    progressView_->setHidden(true);
    downloadButton_ = ui::Button::create(ui::ButtonType::Custom, {200, 11, 46, 23});
    const ui::EdgeInsets caps{12, 4, 12, 4};
    downloadButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_frs_side_download_n"), caps));
    downloadButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_frs_side_download_s"), caps),
        ui::ControlState::Highlighted);
    downloadButton_->setTitle(std::string("下载"));
    downloadButton_->titleLabel()->setFont(ui::Font::systemFont(13));
    const auto title = ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, 1, true);
    downloadButton_->setTitleColor(title);
    // The highlighted title keeps the normal colour, so a press shows only in the background
    // picture.
    downloadButton_->setTitleColor(title, ui::ControlState::Highlighted);
    // The cell owns these controls and they keep their handlers, so a strong capture would form a
    // cycle and the cell would never be freed. The same weak pointer serves the observers below.
    std::weak_ptr<ZQCFrsNightCell> weak = base::weakFrom(*this);
    downloadButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->downloadButtonPressed();
        },
        ui::ControlEvent::TouchUpInside);
    switchBtn_ = ZQC7StyleSwitch::create({0, 5, 51, 31});
    switchBtn_->addSwitchTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->switchBtnPressed();
        },
        ui::ControlEvent::ValueChanged);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{progressView_, downloadButton_, switchBtn_})
        contentView()->addSubview(view);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    // Exactly one of the two is visible from the start.
    const bool present = ZQCResManager::sharedInstance()->isNightResourceDownloaded();
    switchBtn_->setHidden(!present);
    downloadButton_->setHidden(present);
    if (present)
        resetSwitchButton();

    auto& center = base::NotificationCenter::defaultCenter();
    // Progress comes through the notification centre, so the row also follows a download that was
    // started somewhere else.
    center.addObserverSafely(weak, ZQCResManager::kDownloadProgressNotification, nullptr,
                             [weak](const base::Notification& event) {
                                 if (auto self = weak.lock())
                                     self->handleResourceDownload(event);
                             });
    // Brings the switch in line when the skin is changed outside this row.
    center.addObserverSafely(weak, ZQCResManager::kSwitchNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->resetSwitchButton();
    });
}

// Only x is recomputed for the button and the switch; their y and size stay as set up. The bar is
// centred on the row's height: at 44 it sits at y 15 and is 14 high.
void ZQCFrsNightCell::layoutSubviews() {
    ZQCFRSSideCell::layoutSubviews();
    const double height = bounds().height();
    progressView_->setFrame({198, height / 2 - 7, 54, 14});
    auto button = downloadButton_->frame();
    button.origin.x = kControlsRight - button.width();
    downloadButton_->setFrame(button);
    auto toggle = switchBtn_->frame();
    toggle.origin.x = kControlsRight - toggle.width();
    switchBtn_->setFrame(toggle);
}

void ZQCFrsNightCell::resetSwitchButton() {
    switchBtn_->setOn(!inDaySkin());
}

// Changes nothing on screen itself; the button gives way to the bar once the first progress
// notification arrives.
void ZQCFrsNightCell::downloadButtonPressed() {
    ZQCResManager::sharedInstance()->nightResStartDownloaded();
}

void ZQCFrsNightCell::switchBtnPressed() {
    auto& skins = *ZQCResManager::sharedInstance();
    // Leaving the day skin needs the night resources, so a tap without them starts the download
    // instead. In another skin the tap goes on even without them, since it leads back to the day
    // skin.
    if (!skins.isNightResourceDownloaded() && inDaySkin()) {
        skins.nightResStartDownloaded();
        return;
    }
    std::weak_ptr<ZQCFrsNightCell> weak = base::weakFrom(*this);
    // The target is chosen from the current skin, not from the switch's position. The callback
    // ignores its result and error and reads the skin again, so a change reported as failed puts
    // the switch back.
    skins.changeStyle(inDaySkin() ? ZQCResManager::kNightBundleName : ZQCResManager::kDefaultBundleName,
                      [weak](bool, const std::optional<base::Error>&) {
                          if (auto self = weak.lock())
                              self->resetSwitchButton();
                      });
}

void ZQCFrsNightCell::handleResourceDownload(const base::Notification& notification) {
    const auto info = notification.userInfo();
    const int64_t status = info ? info->get("resDownloadStatus").int64Value() : 0;
    // While downloading, both other controls are hidden on every notification, so the bar stands
    // alone whatever was visible before.
    if (status == ZQCResManager::kDownloading) {
        downloadButton_->setHidden(true);
        switchBtn_->setHidden(true);
        progressView_->setHidden(false);
        progressView_->setProgress(info->get("progress").doubleValue(), true);
        return;
    }
    // Every other status ends the bar and sets it to 0, so that a later download does not start
    // from the old fill. A finished download brings up the switch; anything else brings the button
    // back for another try.
    progressView_->setHidden(true);
    progressView_->setProgress(0);
    const bool finished = status == ZQCResManager::kDownloadFinished;
    downloadButton_->setHidden(finished);
    switchBtn_->setHidden(!finished);
    // The switch may be appearing for the first time here, so its position is set from the current
    // skin.
    if (finished)
        resetSwitchButton();
}
