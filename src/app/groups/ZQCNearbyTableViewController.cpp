/*
 * Shows the groups near a position, page by page, from a cached search or from the service.
 * Start-up shows a fresh cache or triggers a pull down, which locates the device first and then
 * asks for the first page. A pull up walks through the cached pages and then asks the service for
 * more. Both sources end in loadDataFromGroupListIDL, which replaces or extends the rows. The
 * offset of a request is computed from currentPageIdx_, so that index has to stay in step with the
 * pages shown.
 */
#include "app/groups/ZQCNearbyTableViewController.h"

#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCNearbyTableViewDataSource.h"
#include "app/groups/ZQCNearbyTableViewItem.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellLocation.h"
#include "app/friends/ZQCLocationManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCNearbyGroupListIDLCacheHelper.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr int kNearbyGroupPageType = 3;
constexpr int kNearbyEntrySource = 6;

// A missing offset counts as 0, which the callers take as the first page of a search.
int64_t nearbyPageOffset(const ZQCNearbyGroupListIDL& answer) {
    return answer.offset ? base::longLongValue(*answer.offset) : 0;
}

} // namespace

std::shared_ptr<ZQCNearbyTableViewController> ZQCNearbyTableViewController::pushNearbyTableViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    if (!navigation)
        return nullptr;
    auto screen = create();
    navigation->pushViewController(screen, true);
    return screen;
}

std::shared_ptr<ZQCNearbyTableViewController> ZQCNearbyTableViewController::create() {
    return ZQCTableViewController::create<ZQCNearbyTableViewController>(ui::TableViewStyle::Plain);
}

ZQCNearbyTableViewController::~ZQCNearbyTableViewController() {
    // Cuts both ways back to this screen: the messages it still waits for and, below, its handler
    // in the location service.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    // The location service keeps its completion until the next start.
    ZQCLocationManager::sharedInstance()->startLocationServiceCompletionHandle({});
}

std::shared_ptr<ZQCNearbyTableViewController> ZQCNearbyTableViewController::self() {
    return std::static_pointer_cast<ZQCNearbyTableViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

void ZQCNearbyTableViewController::createDataSource() {
    setDataSource(ZQCNearbyTableViewDataSource::create());
}

// The static cast holds only as long as createDataSource installs this very type.
std::shared_ptr<ZQCNearbyTableViewDataSource> ZQCNearbyTableViewController::nearbyDataSource() const {
    return std::static_pointer_cast<ZQCNearbyTableViewDataSource>(dataSource());
}

void ZQCNearbyTableViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTitle("附近群组");
    // Made only when absent; detach drops it, so a later load of the view makes a new one.
    if (!createGroupButton_) {
        createGroupButton_ = iOS7Style::navigationButtonWith7Style();
        createGroupButton_->setFrame({0, 0, 30, 44});
        createGroupButton_->setTitle(std::string("建群"));
        createGroupButton_->addTarget(
            base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { createGroupButtonClick(); },
            ui::ControlEvent::TouchUpInside);
    }
    ZQCCategory::setRightBarItem(*this, createGroupButton_);
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBackgroundColor(ui::Color::opaqueWhite());
    ZQCCellLocation::cleanLineWhenNotFullScreen(*tableView());
    setIsNeedPullDownToRefreshAction(true);
    // Has to come last: it may fill the table or trigger the pull down, which the line above has
    // just enabled.
    startUp();
}

void ZQCNearbyTableViewController::startUp() {
    nearbyGroupListIDLCache_ = ZQCNearbyGroupListIDLCacheHelper::sharedInstance()->getIDLInCache();
    const auto& cache = nearbyGroupListIDLCache_;
    // The tests run in this order so that nothing null is dereferenced, and the last one makes
    // sure that page 0 exists for the read below.
    if (!cache || !ZQCNearbyGroupListIDLCacheHelper::isFresh(*cache) || !cache->nearbyGroupArray ||
        cache->nearbyGroupArray->empty()) {
        triggerRefresh();
        return;
    }
    loadDataFromGroupListIDL((*cache->nearbyGroupArray)[0].objectAs<ZQCNearbyGroupListIDL>());
    // From here on a pull up takes the next cached page instead of sending a request.
    isCacheModel_ = true;
    // The position of the cached search, not of the device now: once the cached pages run out,
    // further pages have to continue the same search.
    currentLat_ = cache->currentLat ? base::doubleValue(*cache->currentLat) : 0;
    currentLng_ = cache->currentLng ? base::doubleValue(*cache->currentLng) : 0;
    // Only a refusal matters while the cached search is shown.
    std::weak_ptr<ZQCNearbyTableViewController> weak = self();
    ZQCLocationManager::sharedInstance()->startLocationServiceCompletionHandle(
        [weak](double, double, const std::optional<base::Error>& error) {
            auto screen = weak.lock();
            if (screen && error && error->code() == ZQCLocationManager::kRefusedCode)
                screen->showLocationRefused();
        });
}

// Ends the pull, takes the pull-down action away and shows the empty view. The queued block holds
// the screen weakly, so it neither keeps it alive nor touches it once it has gone.
void ZQCNearbyTableViewController::showLocationRefused() {
    // The refusal may come inside the pull's own action, which is not
    // replaced while it runs.
    base::DispatchQueue::main()->async([weak = std::weak_ptr<ZQCNearbyTableViewController>(self())] {
        auto screen = weak.lock();
        if (!screen)
            return;
        screen->stopPullDownToRefreshAnimation();
        screen->setIsNeedPullDownToRefreshAction(false);
        screen->showEmpty(true);
    });
}

// Stops both, so that a caller need not know which pull led to the answer or the failure.
void ZQCNearbyTableViewController::stopPulls() {
    stopPullDownToRefreshAnimation();
    stopPullUpToRefreshAnimation();
}

// Locates, then asks for the first page. Cached mode ends at once, so even if locating fails the
// next pull up goes to the service, with the old position. The page index is left alone here; it
// returns to 0 when the new first page is loaded, so until then it still fits the rows shown.
void ZQCNearbyTableViewController::pullDownToRefreshAction() {
    isCacheModel_ = false;
    // The location service keeps the handler after the call, so a strong pointer would keep a
    // closed screen alive.
    std::weak_ptr<ZQCNearbyTableViewController> weak = self();
    ZQCLocationManager::sharedInstance()->startLocationServiceCompletionHandle(
        [weak](double lat, double lng, const std::optional<base::Error>& error) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (!error) {
                // Brings back the pull-down action that an earlier refusal took away.
                screen->setIsNeedPullDownToRefreshAction(true);
                // The position must be stored before the request is built, as
                // sendRequestWithCurrentPageFirstTime reads it from these fields.
                screen->currentLat_ = lat;
                screen->currentLng_ = lng;
                screen->sendRequestWithCurrentPageFirstTime(true);
                screen->isCacheModel_ = false;
            } else if (error->code() == ZQCLocationManager::kRefusedCode) {
                screen->showLocationRefused();
            } else {
                // Any other failure leaves the pull-down action in place, so the reader can try
                // again.
                ZQCProgressHUD::showErrorWithStatus(kLocateFailedText);
                screen->stopPullDownToRefreshAnimation();
            }
        });
}

// With three cached pages and the index at 0, two pulls show pages 1 and 2. The third finds next =
// 3 outside the cache, leaves cached mode and asks the service for page 3. A cache dropped by
// detach leads to the service in the same way.
void ZQCNearbyTableViewController::pullUpToRefreshAction() {
    if (isCacheModel_) {
        const int64_t next = currentPageIdx_ + 1;
        const auto& pages = nearbyGroupListIDLCache_ ? nearbyGroupListIDLCache_->nearbyGroupArray : nullptr;
        if (pages && next < static_cast<int64_t>(pages->count())) {
            currentPageIdx_ = next;
            loadDataFromGroupListIDL((*pages)[static_cast<size_t>(next)].objectAs<ZQCNearbyGroupListIDL>());
            return;
        }
        isCacheModel_ = false;
    }
    sendRequestWithCurrentPageFirstTime(false);
}

void ZQCNearbyTableViewController::sendRequestWithCurrentPageFirstTime(bool firstTime) {
    // Checked before the index moves, so a pull without a network does not skip a page.
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        stopPulls();
        showAccessInternetTipInEmptyView(true);
        return;
    }
    auto input = base::Dictionary::create({{"lng", currentLng_}, {"lat", currentLat_}});
    if (!firstTime) {
        // Moves before the answer is known: from index 0 the request carries kPageStride * 1.
        // handleMessage takes the step back if the request fails. A first-page request carries no
        // offset and leaves the index alone.
        ++currentPageIdx_;
        input->set("offset", kPageStride * currentPageIdx_);
    }
    input->set("height", "140");
    input->set("width", "140");
    ZQCMessageCenter::sharedInstance()->sendMessage(kNearbyCommand, 0, base::Value(input),
                                                    std::weak_ptr<ZQCNearbyTableViewController>(self()));
}

// Login is checked only while the message manager is online. The press itself opens no screen: it
// asks for the user's groups, and the creation flow starts in handleMessage once the answer brings
// the permissions.
void ZQCNearbyTableViewController::createGroupButtonClick() {
    if (ZQCIMMessageManager::sharedInstance()->isOnline() &&
        !ZQCAccountSettings::checkLoginWithNaviController(navigationController(), true, true))
        return;
    ZQCMessageCenter::sharedInstance()->sendMessage(
        kUserGroupsCommand, 0, base::Value(base::Dictionary::create({{"height", "140"}, {"width", "140"}})),
        std::weak_ptr<ZQCNearbyTableViewController>(self()));
}

// Receives the answers to both commands and tells them apart by the type of the response item. A
// null message is treated as a failure too, but leaves the page index alone.
void ZQCNearbyTableViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || message->error) {
        // A further page that failed is asked for again by the next pull,
        // so no page of the search is skipped.
        if (message && message->messageType == kNearbyCommand && message->reqParm.isDictionary()) {
            const auto asked = message->reqParm.dictionary()->lookup("offset");
            // Steps back only if the failed page is the one the index stands on. With the index at
            // 2, a failed request for kPageStride * 2 sets it to 1, and the next pull asks for
            // page 2 again. If a new search has meanwhile reset the index to 0, a late failure no
            // longer matches and changes nothing.
            if (asked.isNumber() && asked.int64Value() > 0 && asked.int64Value() == kPageStride * currentPageIdx_)
                --currentPageIdx_;
        }
        ZQCProgressHUD::showErrorWithStatus(kNetworkErrorText);
        stopPulls();
        return;
    }
    if (auto nearby = std::dynamic_pointer_cast<ZQCNearbyGroupListIDL>(message->rspItem)) {
        // Stored with the position that later requests will use; the last argument is true only
        // for the first page of a search.
        ZQCNearbyGroupListIDLCacheHelper::sharedInstance()->setIDLInCache(nearby, currentLat_, currentLng_,
                                                                          nearbyPageOffset(*nearby) == 0);
        loadDataFromGroupListIDL(nearby);
        return;
    }
    // The answer to the create button's request; its permissions go into the start item, which
    // gets no forum id.
    if (auto groups = std::dynamic_pointer_cast<ZQCGroupListIDL>(message->rspItem)) {
        auto start = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(std::nullopt, groups->groupPerm);
        start->fromEntrance = "neargp";
        ZQCCreateGroupFlowController::startCreatingGroup(start, navigationController());
    }
}

// Takes cached pages and answers alike. Offset 0 starts the list afresh and resets the index; any
// other offset adds rows, and the index has already been moved by the pull that asked for the
// page.
void ZQCNearbyTableViewController::loadDataFromGroupListIDL(const std::shared_ptr<ZQCNearbyGroupListIDL>& answer) {
    if (!answer)
        return;
    // viewDidLoad turned the separators off, so an empty table shows no lines until the first
    // groups arrive.
    if (answer->groups && !answer->groups->empty())
        tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    if (nearbyPageOffset(*answer) == 0) {
        currentPageIdx_ = 0;
        nearbyDataSource()->setDataSourceArrayAndClean(answer->groups);
    } else {
        nearbyDataSource()->setDataSourceArray(answer->groups);
    }
    tableView()->reloadData();
    ZQCProgressHUD::dismiss();
    stopPulls();
    // A missing hasMore counts as no, which switches the pull up off after the last page.
    setIsNeedPullUpToRefreshAction(answer->hasMore && base::boolValue(*answer->hasMore));
}

void ZQCNearbyTableViewController::didReceiveMemoryWarning() {
    ZQCTableViewController::didReceiveMemoryWarning();
    detach();
}

// Drops what can be made or fetched again, and gives up the answers still awaited. The rows shown
// stay in the data source.
void ZQCNearbyTableViewController::detach() {
    createGroupButton_.reset();
    nearbyGroupListIDLCache_.reset();
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

// Names the three table callbacks overridden below; keep the flags and the overrides in step.
ZQCTableOperations ZQCNearbyTableViewController::answeredOperations() const {
    return ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewForSectionObject |
           ZQCTableOperationHeaderViewHeightForSectionObject;
}

void ZQCNearbyTableViewController::didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) {
    auto item = std::dynamic_pointer_cast<ZQCNearbyTableViewItem>(object);
    // Rows that are not nearby groups, or that carry no group, ignore the tap.
    if (!item || !item->nearbyGroupItem)
        return;
    ZQCGroupDetailViewController::pushNavigationController(navigationController(), kNearbyGroupPageType,
                                                           item->nearbyGroupItem->groupId, item->nearbyGroupItem->name,
                                                           kNearbyEntrySource);
}

double ZQCNearbyTableViewController::headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                      long) {
    return kSectionHeaderHeight;
}

std::shared_ptr<ui::View>
ZQCNearbyTableViewController::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long) {
    const double width = static_cast<double>(getZQCWindowWidth());
    const ui::Color strip = ZQCResColor::bgLineColorForKey("E");
    auto header = ui::View::create({0, 0, width, kSectionHeaderHeight});
    header->setBackgroundColor(strip);
    // Lies one point above the header's own top edge, in the same colour, so it shows only while
    // the header does not clip its subviews.
    auto above = ui::View::create({0, -1, width, 1});
    above->setBackgroundColor(strip);
    header->addSubview(above);
    auto icon = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_nearby_lbs"));
    auto iconFrame = icon->frame();
    // Centres the icon in the 18-point text row, not in the whole header: an icon 14 high starts
    // at 2. The line further down sits right under that row, at 18.
    iconFrame.origin = {6, (18 - iconFrame.height()) / 2};
    icon->setFrame(iconFrame);
    header->addSubview(icon);
    auto name = ui::Label::create({iconFrame.maxX() + 4, 0, 280, 18});
    name->setFont(ui::Font::systemFont(14));
    name->setTextColor(ZQCResColor::contColorForKey("C"));
    name->setBackgroundColor(ui::Color::clear());
    // A missing section or text gives an empty label, while the strip and icon are still drawn.
    name->setText(section ? section->headerText.value_or("") : std::string());
    header->addSubview(name);
    auto line = ui::View::create({0, 18, width, 1});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    header->addSubview(line);
    return header;
}
