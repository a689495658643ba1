/*
 * Opens a page that plays one large emoticon above a bar with its pack's icon, name and detail
 * button. The bus task builds the page from a message config and pushes it; viewDidLoad() then
 * reads those fields once to choose between a network picture and a local file. A failed download
 * comes back through imageDownLoadError(), which reports it and leaves the page. The detail button
 * logs a statistic chosen by the source and opens the pack's page.
 */
#include "app/chat/ZQCBigEmojiViewController.h"

#include "app/chat/ZQCEmojiDetailViewController.h"

#include "app/media/ZQCGifImageView.h"
#include "app/messageconfig/ZQCBigEmojiMessageDataConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQNetImageView.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kBigEmojiBarHeight = 50;
// Distance from the window's bottom to the bar's top: in a window 667 high the 50 pt bar runs from
// 553 to 603.
constexpr double kBigEmojiBarOffset = 114;
constexpr int32_t kBigEmojiStatType = 2;

} // namespace

// The handler answers null on success too: pushing the page is its whole effect, and a message
// with another kind of config is ignored.
void ZQCBigEmojiViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCBigEmojiMessageDataConfig>();
            if (!config)
                return nullptr;
            auto page = create();
            // The fields go in before the push, since viewDidLoad() builds the views from them and
            // the setters do not refresh views already made.
            page->setPath(config->path);
            page->setIcon(config->icon);
            page->setPid(config->pid);
            page->setPackName(config->packName);
            page->setBigEmojiSource(config->bigEmojiSource);
            // The config holds the navigation stack weakly; if the stack is gone, the new page is
            // simply dropped.
            if (auto navigation = config->navigationController.lock())
                navigation->pushViewController(page, true);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

std::shared_ptr<ZQCBigEmojiViewController> ZQCBigEmojiViewController::create() {
    return std::shared_ptr<ZQCBigEmojiViewController>(new ZQCBigEmojiViewController());
}

// The image view is shared through its getter and may outlive the page, so it is detached here. It
// is null when the page took the local branch or showed no emoticon.
ZQCBigEmojiViewController::~ZQCBigEmojiViewController() {
    if (bigEmojiDisPlayImageView_)
        bigEmojiDisPlayImageView_->setDelegate({});
}

std::optional<std::string> ZQCBigEmojiViewController::detailStatistic(int64_t source) {
    switch (source) {
    case 0:
        return "sendthread_detail";
    case 1:
        return "userchat_detail";
    case 2:
        return "groupchat_detail";
    case 3:
        return "forumuserchat_detail";
    default:
        return std::nullopt;
    }
}

// The match is on the whole path, character for character. Null entries are skipped, and an empty
// list refuses every path.
bool ZQCBigEmojiViewController::isListedPackFile(const std::optional<std::string>& pid, const std::string& path) {
    for (const auto& info : ZQCEmoticonManager::emoticonListWithPackId(pid))
        if (info && info->dynamicPath == path)
            return true;
    return false;
}

void ZQCBigEmojiViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    setTitle(kTitle);
    const double width = static_cast<double>(getZQCWindowWidth());
    const double barTop = static_cast<double>(getZQCWindowHeight()) - kBigEmojiBarOffset;
    // Centres the emoticon in the space above the bar; the 60 is half of kSide and has to change
    // with it. For a 375 by 667 window, x is floor(127.5) = 127 and y is 553 / 2 - 60 = 216.5.
    const ui::Rect emoticonFrame{std::floor((width - kSide) / 2), barTop / 2 - 60, kSide, kSide};

    // The address test comes first, so the pack check sees just the paths that do not parse. With
    // no path, or one that passes neither test, both emoticon views stay null and the page shows
    // its bar alone.
    if (path_ && base::Url::parse(*path_)) {
        bigEmojiDisPlayImageView_ = ZQNetImageView::create(emoticonFrame);
        // Set before the load starts, so that a failure reported during the call still reaches
        // imageDownLoadError().
        bigEmojiDisPlayImageView_->setDelegate(std::static_pointer_cast<ZQCImageViewDelegate>(base::sharedFrom(*this)));
        view()->addSubview(bigEmojiDisPlayImageView_);
        auto info = std::make_shared<ZQCEmoticonInfo>();
        info->staticPath = std::string();
        info->dynamicPath = path_;
        bigEmojiDisPlayImageView_->loadEmoticonWithEmoticonInfo(info, std::nullopt, true, true);
    } else if (path_ && isListedPackFile(pid_, *path_)) {
        // A local file only as the installed pack lists it: content never
        // names a file of its own choosing.
        localEmojiView_ = ZQCGifImageView::getZQCGifImageViewWithContentPath(*path_, emoticonFrame);
        // The factory's result is checked because the file may yield no view; the page then
        // carries on with the bar.
        if (localEmojiView_)
            view()->addSubview(localEmojiView_);
    }

    auto bar = ui::ImageView::create({0, barTop, width, kBigEmojiBarHeight});
    bar->setImage(ZQCSkinImage::imageForKey("bg_pb_bottom_bar"));
    // The detail button sits inside the bar and gets its touches through it, so the bar has to
    // accept them.
    bar->setUserInteractionEnabled(true);
    view()->addSubview(bar);

    auto packIcon = ZQNetImageView::create({14, 5, 40, 40});
    packIcon->setBackgroundColor(ui::Color::clear());
    bar->addSubview(packIcon);
    auto still = std::make_shared<ZQCEmoticonInfo>();
    still->staticPath = icon_;
    packIcon->loadEmoticonWithEmoticonInfo(still, std::nullopt, false, true);

    packNameLabel_ = ui::Label::create({64, 16, 190, 20});
    packNameLabel_->setFont(ui::Font::boldSystemFont(16));
    packNameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    packNameLabel_->setBackgroundColor(ui::Color::clear());
    packNameLabel_->setText(packName_.value_or(""));
    bar->addSubview(packNameLabel_);

    // Anchored to the right edge: 66 less the button's width of 54 leaves a 12 pt margin at any
    // window width.
    detailButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 66, 13, 54, 24});
    detailButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_face_details_n"), {4, 4, 4, 4}),
        ui::ControlState::Normal);
    detailButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_face_details_s"), {4, 4, 4, 4}),
        ui::ControlState::Highlighted);
    detailButton_->setTitle("详情", ui::ControlState::Normal);
    detailButton_->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Normal);
    detailButton_->setTitleEdgeInsets({1, 0, 0, 0});
    detailButton_->titleLabel()->setFont(ui::Font::boldSystemFont(12));
    // Capturing the raw pointer keeps the button from owning the page, which already owns the
    // button.
    detailButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { buttonClick(); },
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(detailButton_);
}

void ZQCBigEmojiViewController::buttonClick() {
    // A source outside 0 to 3 has no key: nothing is logged, yet the pack's page still opens.
    if (auto key = detailStatistic(bigEmojiSource_))
        ZQCNewStatisticLogService::sharedInstance()->logStat(*key, kBigEmojiStatType);
    ZQCEmojiDetailViewController::pushEmojiDetailViewController(navigationController(), pid_);
}

void ZQCBigEmojiViewController::imageDownLoadError(const std::optional<base::Error>&) {
    // The temporary string behind c_str() lives until the end of this full expression, long enough
    // for format(). A page with no pack name shows the message with an empty name.
    ZQCProgressHUD::showErrorWithStatus(base::format(kFailureFormat, packName_.value_or("").c_str()));
    std::weak_ptr<ZQCBigEmojiViewController> weak = base::weakFrom(*this);
    // The pop is delayed so the error can be seen first. The weak pointer lets the page be freed
    // during the wait, and a page that has no navigation stack by then pops nothing.
    base::RunLoop::main().performAfter(1, [weak] {
        auto self = weak.lock();
        if (auto navigation = self ? self->navigationController() : nullptr)
            navigation->popViewController(true);
    });
}
