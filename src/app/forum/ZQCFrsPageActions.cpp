/*
 * Turns taps on forum rows into navigation, and loads list pictures after scrolling. Threads,
 * forum details, the 2048 game and the service chat open through commands sent by the page; web
 * pages and the group list go onto a navigation controller, and other links go to the link router.
 * The forum's id and name are read from the model at each tap, so they follow its latest answer.
 * The only state shared between instances is the tab navigation source, which has to be installed
 * before the gift-code and news rows can open anything.
 */
#include "app/forum/ZQCFrsPageActions.h"

#include "app/forum/ZQCFrsModel.h"
#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forum/ZQCFrsUtilty.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCFrsCell.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/groups/ZQCIMForumGroupViewController.h"
#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/messageconfig/ZQC2048MessageDataConfig.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/NSStringUtils.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>
#include <utility>

namespace {

// A function-local static, built on first use, so installing a source does not depend on the
// initialization order of other globals. It starts empty, and callers test it before calling,
// since calling an empty std::function throws.
ZQCFrsPageActions::TabNavigationSource& frsTabNavigationSource() {
    static ZQCFrsPageActions::TabNavigationSource source;
    return source;
}

// The plain click counters of the forum pages.
constexpr int32_t kFrsActionStatType = 2;
// The chat with a forum's service account.
constexpr int32_t kServiceChatType = 4;
constexpr int32_t kServiceChatEnterType = 6;

void logFrsAction(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kFrsActionStatType);
}

// A flag missing from the data counts as false.
bool frsFlag(const std::optional<base::Number>& number) {
    return number && number->boolValue();
}

} // namespace

// Because the old source is returned, a caller can install a temporary one and put the former back
// afterwards.
ZQCFrsPageActions::TabNavigationSource ZQCFrsPageActions::setTabNavigationSource(TabNavigationSource source) {
    return std::exchange(frsTabNavigationSource(), std::move(source));
}

// The page is held by reference and must outlive this object. The model may be null: the id and
// name getters then give empty strings.
ZQCFrsPageActions::ZQCFrsPageActions(ZQCBaseViewController& page, std::shared_ptr<ZQCFrsModel> model)
    : page_(page), model_(std::move(model)) {
}

std::shared_ptr<ui::NavigationController> ZQCFrsPageActions::navigation() const {
    return page_.navigationController();
}

// An empty result covers a null model, no answer yet, and an answer without forum info or id.
// Callers use it as their test for having no forum.
std::string ZQCFrsPageActions::forumId() const {
    const auto answer = model_ ? model_->frsData() : nullptr;
    return answer && answer->barInfo ? answer->barInfo->barId.value_or("") : "";
}

// The name in the answer wins; until one arrives, the model's own name serves. The name can
// therefore be known while forumId() is still empty.
std::string ZQCFrsPageActions::forumName() const {
    const auto answer = model_ ? model_->frsData() : nullptr;
    if (answer && answer->barInfo && answer->barInfo->barName)
        return *answer->barInfo->barName;
    return model_ ? model_->baName().value_or("") : "";
}

void ZQCFrsPageActions::send(int64_t command, base::Value config) const {
    page_.sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(command, std::move(config)));
}

// An empty address is refused before the web view controller is called, so callers can pass
// value_or("") directly.
bool ZQCFrsPageActions::pushWebPage(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& url,
                                    bool showBottomBar) const {
    return !url.empty() && ZQCWebViewController::pushWebViewController(navigation, url, showBottomBar);
}

bool ZQCFrsPageActions::openThread(const std::string& threadId, const PBConfig& pbConfig) const {
    // The explicit empty test is needed because std::all_of is true for an empty range. "123"
    // passes; "12a", "-5" and "" do not.
    const bool digits =
        !threadId.empty() && std::all_of(threadId.begin(), threadId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return false;
    send(ZQCPbMessageDataConfig::kOpenCommand, base::Value(ZQCPbMessageDataConfig::buildWithNavigationController(
                                                   navigation(), threadId, std::nullopt, &pbConfig)));
    return true;
}

bool ZQCFrsPageActions::frsCellClick(const ZQCFrsDataItem& thread) const {
    // Marking comes before the id check in openThread(), so the row is recorded even when no page
    // opens.
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead(thread.tID);
    PBConfig options = clonePBDefaultConfig();
    options.isFrsGoin = true;
    options.topPostFlag = ZQCFrsDataItemHelper::topType(thread);
    options.isLivePost = frsFlag(thread.tIsLive);
    options.isFinePost = frsFlag(thread.tIsGood);
    options.isHotGoin = thread.isHotThread;
    return openThread(thread.tID.value_or(""), options);
}

// The result says whether the row's identifier was recognised, not whether a page opened: a pinned
// row without its thread still gives true.
bool ZQCFrsPageActions::topCellLabelClick(const ZQCFrsTopItem& item) const {
    if (item.itemIdentifier == ZQCFrsTopItem::kTopThreadKey) {
        if (item.topItem)
            openTopThread(*item.topItem);
        return true;
    }
    if (item.itemIdentifier == ZQCFrsTopItem::kNoticeKey) {
        if (item.notice)
            openNotice(*item.notice);
        return true;
    }
    return false;
}

// Sets fewer options than frsCellClick(): the live and hot flags keep their defaults here.
bool ZQCFrsPageActions::openTopThread(const ZQCFrsDataItem& thread) const {
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead(thread.tID);
    PBConfig options = clonePBDefaultConfig();
    options.isFrsGoin = true;
    options.topPostFlag = ZQCFrsDataItemHelper::topType(thread);
    options.isFinePost = frsFlag(thread.tIsGood);
    return openThread(thread.tID.value_or(""), options);
}

bool ZQCFrsPageActions::openNotice(const ZQCFrsTopNotice& notice) const {
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead(notice.reserveID);
    const std::string link = notice.titleLink.value_or("");
    // Only the first colon splits the link. For "pb:123" it is at 2, the prefix is "pb", and
    // substr(3) gives "123"; "pb:" gives an empty id, which openThread() refuses.
    const size_t colon = link.find(':');
    if (colon == std::string::npos)
        return false;
    if (link.compare(0, colon, "pb") == 0) {
        PBConfig options = clonePBDefaultConfig();
        options.isFrsGoin = true;
        options.isTopNoticePost = true;
        return openThread(link.substr(colon + 1), options);
    }
    return ZQCFrsHeaderLinks::openLink(base::sharedFrom(static_cast<ui::ViewController&>(page_)), link);
}

bool ZQCFrsPageActions::topCodeCellClick(const ZQCFrsTopCode& code) const {
    const auto& source = frsTabNavigationSource();
    // The && order matters: the source is called only once it is known to be set.
    return source && pushWebPage(source(), code.tcCodeLink.value_or(""), false);
}

bool ZQCFrsPageActions::newsInfoCellClick(const ZQCFrsNewsInfo& news) const {
    const auto& source = frsTabNavigationSource();
    return source && pushWebPage(source(), news.niNewsLink.value_or(""), false);
}

bool ZQCFrsPageActions::starActivitesCellClick(const ZQCStarActivityItem& activity) const {
    const std::string url = activity.url.value_or("");
    // Trimming serves the blank test only; the link itself is passed on as received.
    if (base::trim(url).empty())
        return false;
    return ZQCFrsHeaderLinks::openLink(base::sharedFrom(static_cast<ui::ViewController&>(page_)), url);
}

bool ZQCFrsPageActions::frsGameCellClick() const {
    // A non-empty id proves that the model, its answer and barInfo exist, which is why the code
    // below dereferences them without checks.
    if (forumId().empty())
        return false;
    // The tap is counted before the game link is looked up, so a forum without a game still adds
    // to the counter.
    logFrsAction(kGameStat);
    const auto answer = model_->frsData();
    const std::string game = answer->barInfo->gameUrl.value_or("");
    if (game.empty())
        return false;
    if (game == kGame2048) {
        send(ZQC2048MessageDataConfig::kOpenCommand,
             base::Value(ZQC2048MessageDataConfig::buildWithNavigationController(
                 navigation(), forumId(), model_->baName(), model_->gamePromotionItem())));
        return true;
    }
    return ZQCFrsHeaderLinks::openLink(base::sharedFrom(static_cast<ui::ViewController&>(page_)), game);
}

void ZQCFrsPageActions::openForumDetail() const {
    logFrsAction(kForumDetailStat);
    send(ZQCForumDetailMessageDataConfig::kOpenCommand,
         base::Value(
             ZQCForumDetailMessageDataConfig::buildWithNavigationController(navigation(), forumId(), forumName(), 0)));
}

bool ZQCFrsPageActions::groupCellClick(bool wonderfulRecommendation) const {
    const std::string id = forumId();
    if (id.empty())
        return false;
    logFrsAction(kGroupListStat);
    auto entry = std::make_shared<ZQCIMEnterForumGroupListItem>();
    entry->forumID = id;
    // The flag is inverted: a page that already recommends groups passes true, which turns the
    // recommendation off in the list.
    entry->isNeedDisPlayGoodRec = !wonderfulRecommendation;
    ZQCIMForumGroupViewController::pushFourmGroupViewWithNavigationController(navigation(), entry);
    return true;
}

bool ZQCFrsPageActions::ticketCellClick(ZQCFrsTicketsCell* ticketsCell) const {
    logFrsAction(kTicketStat);
    const auto answer = model_ ? model_->frsData() : nullptr;
    const auto star = answer ? answer->starInfo : nullptr;
    // Each level may be absent, and all such cases end as an empty address, which opens nothing.
    const std::string url = star && star->ticket ? star->ticket->ticketUrl.value_or("") : "";
    if (url.empty())
        return false;
    if (ticketsCell)
        ticketsCell->touchEndTicketView();
    return pushWebPage(navigation(), url, true);
}

std::string ZQCFrsPageActions::luckyBagUrl(const std::string& forumId) {
    // substr(1) drops the path's leading slash, so the join relies on forumWebUrl() ending in one.
    // Id "42" adds "mo/q/fudaiindex?fid=42".
    return ZQCWebConfig::forumWebUrl() + std::string(kLuckyBagPath).substr(1) +
           "?fid=" + NSStringUtils::stringByURLEncodingStringParameter(forumId);
}

ZQCFrsPageActions::Outcome ZQCFrsPageActions::fortuneBagCellClick() const {
    const std::string id = forumId();
    if (id.empty())
        return Outcome::NoForum;
    // The network test precedes the login test, so an offline visitor gets NoNetwork and no login
    // screen.
    if (ZQCCannotAccessInternetTip::internetNotAccessible())
        return Outcome::NoNetwork;
    if (!ZQCAccountSettings::checkLogin()) {
        ZQCAccountSettings::sharedSettings()->showLogin();
        return Outcome::Login;
    }
    pushWebPage(navigation(), luckyBagUrl(id), false);
    logFrsAction(kLuckyBagStat);
    return Outcome::Opened;
}

ZQCFrsPageActions::Outcome ZQCFrsPageActions::gconAccountCellClick() const {
    const std::string id = forumId();
    if (id.empty())
        return Outcome::NoForum;
    // Unlike the lucky bag, this path does not test the network. A visitor's tap ends here and is
    // not counted.
    if (!ZQCAccountSettings::checkLogin()) {
        ZQCAccountSettings::sharedSettings()->showLogin();
        return Outcome::Login;
    }
    logFrsAction(kServiceAccountStat);
    send(ZQCIMChatMessageDataConfig::kOpenCommand,
         base::Value(ZQCIMChatMessageDataConfig::buildWithNavigationController(
             navigation(), kServiceChatType, id, forumName(), std::nullopt, base::Value(), kServiceChatEnterType, 0)));
    return Outcome::Opened;
}

bool ZQCFrsPageActions::openPromotionUrl(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType) const {
    if (!promotion)
        return false;
    // Both records are written before the link is examined, so a tap on an advert that opens
    // nothing is still logged.
    ZQCSendLogService::saveStatisticLogWithAd(*promotion, adLogType, "frs", forumId(), std::string());
    ZQCSendLogService::saveRealTimeLogWithAd(*promotion, adLogType, "FRS", forumId(), std::string());
    const std::string type = promotion->urlType.value_or("");
    // A type 2 advert without an outside address falls through to false; its web address is not
    // used as a substitute.
    if (type == "2" && !promotion->iosUrl.value_or("").empty()) {
        // Another application or the store: only allow-listed schemes leave,
        // after the user agrees.
        auto url = base::Url::parse(*promotion->iosUrl);
        return url && ZQCOutsideLinks::openWithConfirmation(*url);
    }
    if (type == "1" && !promotion->url.value_or("").empty())
        return pushWebPage(navigation(), *promotion->url, false);
    return false;
}

void ZQCFrsPageActions::loadImagesAfterScrolling(ui::TableView& list, const ZQCFrsModel& model, long firstListRow,
                                                 std::shared_ptr<ZQCImagePrefetch>& prefetch) {
    // Every status other than 1 takes the second branch, which leaves the caller's prefetch object
    // untouched.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 1)
        prefetImage(list, model, firstListRow, prefetch);
    else
        loadVisibleCellsImageFromNet(list);
}

void ZQCFrsPageActions::prefetImage(ui::TableView& list, const ZQCFrsModel& model, long firstListRow,
                                    std::shared_ptr<ZQCImagePrefetch>& prefetch) {
    auto addresses = ZQCFrsUtilty::prefetImageArray(list.indexPathsForVisibleRows(), model, firstListRow);
    if (addresses.empty())
        return;
    // The prefetcher is created on first need in the caller's pointer and reused on later calls.
    if (!prefetch)
        prefetch = std::make_shared<ZQCImagePrefetch>();
    // The count must be read before the list is moved away. Seven addresses give 3, so prefetching
    // starts at index 3 with a reach of 3; a single address gives 0 for both.
    const auto half = static_cast<int32_t>(addresses.size() / 2);
    prefetch->setPrefetchList(std::move(addresses));
    prefetch->startPrefetchAtIndex(half, half);
}

void ZQCFrsPageActions::loadVisibleCellsImageFromNet(ui::TableView& list) {
    for (const auto& cell : list.visibleCells()) {
        // Rows of other kinds, such as news or tickets, fail the cast and are skipped.
        if (auto thread = std::dynamic_pointer_cast<ZQCFrsCell>(cell))
            thread->loadImageNet();
    }
}
