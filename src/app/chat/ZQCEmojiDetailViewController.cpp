/*
 * Drives a pack's page from two sources: the detail answer, which fills the title, grid, header
 * and footer, and the pack's download notices, which switch the header between its button and its
 * progress bar. The header reports taps back through one callback, which starts or removes a
 * download. Callbacks that may come late hold the page weakly and do nothing once it is gone. The
 * header exists only if the network was reachable when the view loaded, so code that can run
 * without it tests the pointer.
 */
#include "app/chat/ZQCEmojiDetailViewController.h"

#include "app/chat/ZQCEmojiDetailModel.h"
#include "app/chat/ZQCEmojiHeaderView.h"
#include "app/chat/ZQCEmojiViewDataSource.h"

#include "app/items/ZQCEmojiDetailItem.h"
#include "app/items/ZQCEmoticonUrlItem.h"
#include "app/memberstore/ZQCGetFacesUrlModel.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/reply/ZQCEmoticonBubbleView.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCEmoticonPackDownloader.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"

namespace {

constexpr double kEmojiDetailToastSeconds = 1;
constexpr double kEmojiDetailPressSeconds = 0.3;

std::shared_ptr<ui::Label> emojiFooterLabel(const ui::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(12));
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setTextColor(ZQCResColor::contColorForKey("C"));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    return label;
}

} // namespace

void ZQCEmojiDetailViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // A message whose configuration is of another type is ignored. The navigation
            // controller is held weakly by the configuration and may be gone by now; the page is
            // then made but not pushed.
            if (auto config = message->dataConfig.objectAs<ZQCEmojiDetailMessageDataConfig>())
                pushEmojiDetailViewController(config->navigationController.lock(), config->emojiID);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

// Pages have to be made here: the detail model is set at this point and used unchecked later, for
// example by faceList() and the destructor's neighbours in the load path.
std::shared_ptr<ZQCEmojiDetailViewController> ZQCEmojiDetailViewController::create() {
    auto page = ZQCTableViewController::create<ZQCEmojiDetailViewController>(ui::TableViewStyle::Plain);
    page->detailModel_ = ZQCEmojiDetailModel::create();
    return page;
}

std::shared_ptr<ZQCEmojiDetailViewController>
ZQCEmojiDetailViewController::pushEmojiDetailViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                            const std::optional<std::string>& emojiID) {
    auto page = create();
    // The id is set before the push, because viewDidLoad() sends it with the request and
    // viewWillAppear() builds the notification name from it.
    page->setEmojiID(emojiID);
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

// Ends what could still call back: the notice registration, the header's callback and both
// requests. The header and the address model may never have been made, hence the tests.
ZQCEmojiDetailViewController::~ZQCEmojiDetailViewController() {
    statusObserver_.reset();
    if (headerView_)
        headerView_->clearCallback();
    if (detailModel_)
        detailModel_->cancel();
    if (getFacesUrlModel_)
        getFacesUrlModel_->cancel();
}

void ZQCEmojiDetailViewController::createDataSource() {
    setDataSource(ZQCEmojiViewDataSource::create());
}

void ZQCEmojiDetailViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setIsNeedPullDownToRefreshAction(false);
    auto press = ui::LongPressGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::LongPressGestureRecognizer& recognizer) { handleLongPress(recognizer); });
    press->setMinimumPressDuration(kEmojiDetailPressSeconds);
    tableView()->addGestureRecognizer(press);
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    tableView()->setBackgroundColor(ui::Color::clear());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    // Without a network there is no request and no header; the page shows the notice and closes
    // itself after the same second.
    if (ZQCReachabilityService::sharedInstance()->isReachable()) {
        requestEmojiDetailData();
        std::weak_ptr<ZQCEmojiDetailViewController> weak = base::weakFrom(*this);
        // The height of 0 is provisional, as setEmojiDescription() computes the real one from the
        // texts. requestFinished() uses the header unchecked, so it must be in place before the
        // answer is handled. In the callback, true comes from the close button beside the progress
        // bar and false from the download button.
        headerView_ = ZQCEmojiHeaderView::create({0, 0, view()->frame().width(), 0}, [weak](bool close) {
            auto self = weak.lock();
            if (!self)
                return;
            if (close)
                self->deleteEmoji();
            else
                self->downloadEmoji();
        });
    } else {
        ZQCProgressHUD::showAttentionWithStatus(kNoNetworkText, kEmojiDetailToastSeconds);
        autoPopLastViewController();
    }
    // Read at the start so that a held emoticon of an installed pack can play from its file.
    loadEmoticonLocalInfoWithId(emojiID_);
}

// Listens to this pack's notices only while the page is shown. Each appearance makes a new token,
// and giving up the old one ends the earlier registration, so a page that comes back does not
// handle a notice twice. Without an id there is no notification name to listen to.
void ZQCEmojiDetailViewController::viewWillAppear(bool animated) {
    ZQCTableViewController::viewWillAppear(animated);
    if (!emojiID_)
        return;
    statusObserver_ = std::make_shared<int>(0);
    std::weak_ptr<ZQCEmojiDetailViewController> weak = base::weakFrom(*this);
    base::NotificationCenter::defaultCenter().addObserverSafely(
        statusObserver_, ZQCEmoticonPackDownloader::notificationName(*emojiID_), nullptr,
        [weak](const base::Notification& notification) {
            if (auto self = weak.lock())
                self->downloadNotification(notification.userInfo());
        });
}

void ZQCEmojiDetailViewController::viewWillDisappear(bool animated) {
    statusObserver_.reset();
    ZQCTableViewController::viewWillDisappear(animated);
}

// Waits as long as the toast is shown, so the user can read it before the page goes. If the page
// has been released or has left its navigation controller in the meantime, nothing is popped.
void ZQCEmojiDetailViewController::autoPopLastViewController() {
    std::weak_ptr<ZQCEmojiDetailViewController> weak = base::weakFrom(*this);
    base::RunLoop::main().performAfter(kEmojiDetailToastSeconds, [weak] {
        auto self = weak.lock();
        if (auto navigation = self ? self->navigationController() : nullptr)
            navigation->popViewController(true);
    });
}

void ZQCEmojiDetailViewController::requestEmojiDetailData() {
    std::weak_ptr<ZQCEmojiDetailViewController> weak = base::weakFrom(*this);
    detailModel_->setCompletionBlock([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        const auto& model = *self->detailModel_;
        // Success needs the finished state, no error and an item. An answer that parsed to another
        // type leaves the item null and so counts as a failure.
        if (model.procState() == MXPServerAPI::kSucceeded && !model.error() && model.item())
            self->requestFinished();
        else
            self->requestFailed();
    });
    auto params = base::Dictionary::create();
    // Without an id the request still goes out, just without "pid".
    if (emojiID_)
        params->set("pid", *emojiID_);
    detailModel_->requestEmojiData(std::move(params));
}

// Gives the still pictures' addresses in the answer's order, leaving out entries that are not
// strings. Before the answer arrives the list is empty, which makes emoticonIndexAt() refuse
// touches on the grid.
std::vector<std::string> ZQCEmojiDetailViewController::faceList() const {
    std::vector<std::string> urls;
    const auto& item = detailModel_->item();
    if (!item || !item->face_list)
        return urls;
    for (const auto& entry : *item->face_list)
        if (const std::string* url = entry.string())
            urls.push_back(*url);
    return urls;
}

// Fills the page in a fixed order: the header gets its texts, and with them its height, before the
// table takes it, and the table reloads last, when the data source already has the addresses.
void ZQCEmojiDetailViewController::requestFinished() {
    ZQCProgressHUD::dismiss();
    const auto& item = detailModel_->item();
    setTitle(item->pname.value_or(""));
    if (auto source = std::dynamic_pointer_cast<ZQCEmojiViewDataSource>(dataSource()))
        source->setDataSourceArray(faceList());
    headerView_->setEmojiDescription(item);
    const double progress = ZQCEmoticonManager::downloadProgressWithPackId(emojiID_);
    // Picks up a download that was already running when the page opened. This has to follow
    // setEmojiDescription(), which ends by showing the download button and would hide the progress
    // again. A negative progress leaves the button in place.
    if (ZQCEmoticonManager::downloadingWithPackId(emojiID_) && progress >= 0) {
        headerView_->hiddenDownloadButton();
        headerView_->updateProgress(static_cast<float>(progress));
    }
    tableView()->setTableHeaderView(headerView_);
    tableView()->setTableFooterView(makeFooter());
    tableView()->reloadData();
}

void ZQCEmojiDetailViewController::requestFailed() {
    ZQCProgressHUD::showErrorWithStatus(kLoadFailedText, kEmojiDetailToastSeconds);
    autoPopLastViewController();
}

// At a width of 320 the line runs from 15 to 305. The note starts at 55, right of its heading, and
// is 320 - 70 = 250 wide, so it ends at 305 as well.
std::shared_ptr<ui::View> ZQCEmojiDetailViewController::makeFooter() const {
    const double width = static_cast<double>(getZQCWindowWidth());
    auto footer = ui::View::create({0, 0, width, 70});
    footer->setBackgroundColor(ui::Color::clear());
    auto line = ui::View::create({15, 15, width - 30, 1});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    footer->addSubview(line);
    footer->addSubview(emojiFooterLabel({15, 30, 30, 15}, "注意:"));
    footer->addSubview(emojiFooterLabel({55, 30, width - 70, 30}, kFooterNote));
    return footer;
}

void ZQCEmojiDetailViewController::loadEmoticonLocalInfoWithId(const std::optional<std::string>& packId) {
    localEmotionInfoList_ = ZQCEmoticonManager::emoticonListWithPackId(packId);
}

// Downloading takes two steps: the model fetches the pack's address, then the emoticon manager
// loads the pack from it. The model and its completion block are made at the first tap and reused,
// so the block reads the results and the id from the page when it runs, not when it was made.
void ZQCEmojiDetailViewController::downloadEmoji() {
    if (!getFacesUrlModel_) {
        getFacesUrlModel_ = ZQCGetFacesUrlModel::create();
        std::weak_ptr<ZQCEmojiDetailViewController> weak = base::weakFrom(*this);
        getFacesUrlModel_->setCompletionBlock([weak] {
            auto self = weak.lock();
            if (!self)
                return;
            const auto& model = *self->getFacesUrlModel_;
            const auto& address = model.facesUrlItem();
            const auto& item = self->detailModel_->item();
            if (model.procState() == MXPServerAPI::kSucceeded && !model.error() && address && address->packUrl) {
                ZQCEmoticonManager::sharedInstance()->downloadEmoticonWithPackURL(*address->packUrl, self->emojiID_,
                                                                                  item ? item->pname : std::nullopt);
                return;
            }
            // No address, no download: the button comes back so that the user can try again.
            if (self->headerView_)
                self->headerView_->showDownloadButton();
        });
    }
    getFacesUrlModel_->loadFacesUrlData(emojiID_);
}

// Serves the close button: the running download is stopped before the pack is removed, and the bar
// goes back to 0 so that the next download does not start with the old progress. The header must
// exist, which holds when the call comes from its button.
void ZQCEmojiDetailViewController::deleteEmoji() {
    ZQCEmoticonManager::sharedInstance()->stopDownloadingEmoticonWithPackId(emojiID_);
    ZQCEmoticonManager::removeEmoticonWithPackIdAsync(emojiID_);
    headerView_->showDownloadButton();
    headerView_->updateProgress(0);
}

void ZQCEmojiDetailViewController::downloadNotification(const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo || !headerView_)
        return;
    switch (userInfo->get("emoticonDownloadStatus").int64Value()) {
    case ZQCEmoticonPackDownloader::kStarted:
        headerView_->hiddenDownloadButton();
        break;
    case ZQCEmoticonPackDownloader::kProgress:
        // Hides the button again although the start already did, since a page that appears in the
        // middle of a download has missed the start notice.
        headerView_->hiddenDownloadButton();
        headerView_->updateProgress(static_cast<float>(userInfo->get("progress").doubleValue()));
        break;
    case ZQCEmoticonPackDownloader::kFinished:
        headerView_->setDownloadButtonClickEnabled(false, "已下载");
        // An empty list is read again a second after the finish, so that later previews can use
        // the installed files. A list that already has entries is kept.
        if (localEmotionInfoList_.empty()) {
            std::weak_ptr<ZQCEmojiDetailViewController> weak = base::weakFrom(*this);
            base::RunLoop::main().performAfter(1, [weak] {
                if (auto self = weak.lock())
                    self->loadEmoticonLocalInfoWithId(self->emojiID_);
            });
        }
        break;
    case ZQCEmoticonPackDownloader::kFailed:
        // The button returns with the title and state it had before the download, so the user can
        // tap it again.
        ZQCProgressHUD::showErrorWithStatus(kDownloadFailedText, kEmojiDetailToastSeconds);
        headerView_->showDownloadButton();
        break;
    default:
        break;
    }
}
