/*
 * Sends the forum page's requests, either a page by number or further threads by id, and prepares
 * their answers for the merge. A sender sets isProcessData_ and pending_ before loading;
 * handleParsedData then fills gaps in the answer, caches a normal first page, runs handleDataCore
 * and clears pending_ last, because the merge reads it to tell the two kinds apart. Sent ids are
 * copied into curReqIdList_ but stay in frsIdList_ until an answer is merged, so a failed request
 * can ask for them again. needRefresh_ must be set before a page request that is to replace the
 * list instead of extending it.
 */
#include "app/forum/ZQCFrsModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/Content.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/uifoundation/ZQCUtility.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr int64_t kFrsModelDefaultMaxCache = 390;
constexpr int64_t kFrsModelDefaultStablePN = 90;
constexpr int32_t kFrsModelAbstractsShown = 2;

// A missing value reads as 0, and anything below 1 gives the fallback: "200" yields 200, while "0"
// and "-5" yield the default.
int64_t frsModelSyncedThreshold(const std::optional<std::string>& value, int64_t fallback) {
    const int64_t number = value ? base::integerValue(*value) : 0;
    return number < 1 ? fallback : number;
}

bool frsModelAbstractsShown() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    return notice && notice->abstractOnStatus == kFrsModelAbstractsShown;
}

std::string frsModelJoined(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) {
        if (!text.empty())
            text += ',';
        text += id;
    }
    return text;
}

// The same flag may arrive as text or as a number, so text is read as a number first: "0" is false
// and "1" is true.
bool frsModelIsTrue(const base::Value& value) {
    if (const auto* text = value.string())
        return base::integerValue(*text) != 0;
    return value.boolValue();
}

// "scr_w", "scr_h" and "q_type" as texts.
void frsModelAddScreenParams(base::Dictionary& params) {
    const auto screen = ZQCScreenResolutionUtil::screenResolutionParam();
    for (const auto& [key, value] : *screen)
        params.set(key, value);
}

void frsModelMarkElements(const std::shared_ptr<base::Array>& elements, bool isNewCDNUrl) {
    if (!elements)
        return;
    for (const auto& value : *elements)
        if (auto content = value.objectAs<Content>())
            content->isNewCDNUrl = isNewCDNUrl;
}

} // namespace

std::shared_ptr<ZQCFrsModel> ZQCFrsModel::create() {
    std::shared_ptr<ZQCFrsModel> model(new ZQCFrsModel());
    // Observers are added after construction because they take weak references to the model, which
    // need the shared owner made on the line above.
    model->observeForumInfo();
    return model;
}

ZQCFrsModel::ZQCFrsModel() {
    setShowToastOnInternetNotAccessible(false);
    // Without sync data the member initialisers in the header stay in force; they repeat the two
    // defaults here, so change both together. The thresholds are read once, so a later sync does
    // not reach a living model.
    if (const auto& sync = ZQCSyncSettings::getInstance()->syncData) {
        maxThreshold_ = frsModelSyncedThreshold(sync->frsMaxCache, kFrsModelDefaultMaxCache);
        pnThreshold_ = frsModelSyncedThreshold(sync->frsStablePN, kFrsModelDefaultStablePN);
    }
}

ZQCFrsModel::~ZQCFrsModel() {
    // The settings object is shared and may outlive the model, so it must not keep pointing here.
    if (managerSetting_)
        managerSetting_->setDelegate({});
}

void ZQCFrsModel::observeForumInfo() {
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {kLikeSignNotification, kLikeUpdateNotification})
        center.addObserverSafely(base::weakFrom(*this), name, nullptr,
                                 base::bindWeak(*this, &ZQCFrsModel::onForumInfoUpdateNotification));
    center.addObserverSafely(base::weakFrom(*this), kLikeDeletedNotification, nullptr,
                             base::bindWeak(*this, &ZQCFrsModel::onForumInfoDeletedNotification));
}

void ZQCFrsModel::getFrsList(int32_t page) {
    // A refused call is dropped unless it is a refresh that met a thread-list request; a refused
    // next or previous page is not remembered.
    if (isLoading() || isProcessData_) {
        // A page answer in flight replaces the page for the refused refresh;
        // a thread-list answer must not stand in for it, so the refresh is
        // sent once that request has ended.
        if (needRefresh_ && pending_ == Pending::ThreadList)
            refusedRefreshPage_ = page;
        return;
    }
    sendPageRequest(page);
}

void ZQCFrsModel::sendPageRequest(int32_t page) {
    isProcessData_ = true;
    pending_ = Pending::Page;
    setAddress(kPagePath);
    setParams(getRequestParamsWithPage(page, std::nullopt));
    setRequestCMD(kPageCommand);
    setParseDataClassType(&ZQCFrsDataListItem::staticClassInfo());
    loadWithLongConnection(kLongThenHttp);
}

void ZQCFrsModel::refresh() {
    needRefresh_ = true;
    getFrsList(1);
}

void ZQCFrsModel::getNormalData() {
    // The mode is changed before the request, since getRequestParamsWithPage reads isGood_ and
    // cid_ when it builds the parameters.
    isGood_ = false;
    cid_.reset();
    goodName_.reset();
    needRefresh_ = true;
    getFrsList(1);
}

void ZQCFrsModel::getGoodWithCid(const std::optional<std::string>& cid, const std::optional<std::string>& goodName) {
    isGood_ = true;
    cid_ = cid;
    goodName_ = goodName;
    needRefresh_ = true;
    getFrsList(1);
}

void ZQCFrsModel::gotoNextPage() {
    getFrsList(currentPage_ + 1);
}

void ZQCFrsModel::gotoPrevPage() {
    if (currentPage_ - 1 > 0)
        getFrsList(currentPage_ - 1);
}

void ZQCFrsModel::mergeNextPage() {
    if (currentPage_ > totalPage_ || !hasMore_ || isProcessData_ || isLoading())
        return;
    // Waiting ids are used up before the next page is asked for. With 70 ids waiting, three calls
    // fetch 30, 30 and 10 threads, and the fourth call requests the next page.
    if (!frsIdList_.empty())
        getMoreFrs();
    else
        gotoNextPage();
}

void ZQCFrsModel::getMoreFrs() {
    if (isLoading() || isProcessData_ || !curReqIdList_.empty())
        return;
    isProcessData_ = true;
    auto params = getRequestParamsWithtids(std::nullopt);
    // The builder fills curReqIdList_ before it finds that the forum id is missing, so both the
    // list and the guard are undone here. Ids left behind would make the check at the top refuse
    // every later call.
    if (!params) {
        isProcessData_ = false;
        curReqIdList_.clear();
        return;
    }
    pending_ = Pending::ThreadList;
    setAddress(kThreadListPath);
    setParams(std::move(params));
    setRequestCMD(kThreadListCommand);
    setParseDataClassType(&ZQCFrsDataListItem::staticClassInfo());
    loadWithLongConnection(kLongThenHttp);
}

void ZQCFrsModel::cancel() {
    ZQCBaseModel::cancel();
    // No answer comes any more: the ids wait again and the guard opens.
    curReqIdList_.clear();
    pending_ = Pending::None;
    // This also disarms a retry already queued on the main queue, because the queued block looks
    // at the field again before it sends.
    refusedRefreshPage_.reset();
    resetProcessFlag();
}

std::shared_ptr<base::Dictionary>
ZQCFrsModel::getRequestParamsWithPage(int32_t page, const std::optional<std::string>& source) const {
    auto params = base::Dictionary::create();
    params->set("pn", base::format("%d", page));
    if (isGood_) {
        params->set("is_good", "1");
        if (cid_)
            params->set("cid", *cid_);
    }
    params->set("kw", NSStringUtils::stringByURLEncodingStringParameter(baName_.value_or("")));
    // "st_type" can be set up to three times and the last one wins: the caller's source, then
    // stType_, then the side bar's type. The side bar's type counts only together with its
    // parameter.
    if (source)
        params->set("st_type", *source);
    params->set("rn", frsModelAbstractsShown() ? "90" : "60");
    params->set("rn_need", std::to_string(kFullThreads));
    if (const auto& time = ZQCSyncSettings::getInstance()->frsRspTime())
        params->set("ctime", *time);
    if (stType_)
        params->set("st_type", *stType_);
    if (stTypeSideBar_ && stParam_) {
        params->set("st_type", *stTypeSideBar_);
        params->set("st_param", *stParam_);
    }
    frsModelAddScreenParams(*params);
    params->set("with_group", "1");
    // The adverts the last first page showed, as the advert log saved them.
    if (const auto& lastIds = ZQCSendLogService::sharedInstance()->frsLastIds(); !lastIds.empty())
        params->set("lastids", lastIds);
    const std::string& systemVersion = ui::Screen::main().profile().systemVersion;
    // The advertising identifier exists from iOS 6.0 on.
    if (MXPExtension::isVersionEqualAndGreaterThan(systemVersion, std::string_view("6.0")))
        params->set("da_idfa", services::AdvertisingIdentifier::uuidString());
    params->set("_os_version", systemVersion);
    params->set("platform", Hardware::zqcPlatform());
    return params;
}

std::shared_ptr<base::Dictionary> ZQCFrsModel::getRequestParamsWithtids(const std::optional<std::string>& source) {
    // Takes at most the first 30 ids and leaves them in frsIdList_: of 45 waiting ids the first 30
    // go out, and the other 15 follow after the answer has been merged.
    const size_t count = std::min<size_t>(frsIdList_.size(), static_cast<size_t>(kFullThreads));
    curReqIdList_.assign(frsIdList_.begin(), frsIdList_.begin() + static_cast<std::ptrdiff_t>(count));
    const auto& barInfo = frsData_ ? frsData_->barInfo : nullptr;
    if (!barInfo || !barInfo->barId || barInfo->barId->empty())
        return nullptr;
    auto params = base::Dictionary::create();
    params->set("thread_ids", frsModelJoined(curReqIdList_));
    params->set("forum_id", *barInfo->barId);
    params->set("need_abstract", frsModelAbstractsShown() ? "1" : "0");
    if (source)
        params->set("st_type", *source);
    frsModelAddScreenParams(*params);
    return params;
}

void ZQCFrsModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // Read at the start, while pending_ still names the request this answer belongs to.
    const bool isMoreThreads = pending_ == Pending::ThreadList;
    auto answer = std::dynamic_pointer_cast<ZQCFrsDataListItem>(item);
    if (!answer) {
        onNetError();
        return;
    }
    // An answer without users borrows the last list received, and its after-parse step runs with
    // that list in place. A list that has users becomes the one lent to later answers.
    if (answer->userListArray && !answer->userListArray->empty()) {
        userListArray_ = answer->userListArray;
    } else {
        answer->userListArray = userListArray_;
        answer->handleDataAfterParse();
    }
    // Rebuilt for each answer, so values of an earlier one do not linger. The count is passed on
    // only together with the hide flag.
    grop_ = base::Dictionary::create();
    const auto& group = answer->group;
    if (group && group->hideRecommendGroup) {
        grop_->set("hide_recommend_group", *group->hideRecommendGroup);
        if (group->groupCount)
            grop_->set("group_count", *group->groupCount);
    }
    wonderfulRecommendation_ = group && group->hideRecommendGroup && frsModelIsTrue(*group->hideRecommendGroup);
    // An answer that does not carry the flag keeps the last known one, which is then stamped on
    // the contents and media of its threads.
    if (answer->isNewCDNUrl)
        isNewCDNUrl_ = answer->isNewCDNUrl->boolValue();
    if (answer->threadList) {
        for (const auto& value : *answer->threadList) {
            if (auto thread = value.objectAs<ZQCFrsDataItem>()) {
                frsModelMarkElements(thread->pContentArray, isNewCDNUrl_);
                frsModelMarkElements(thread->pMediaArray, isNewCDNUrl_);
            }
        }
    }
    // The name must be taken before writeCache, which derives the cache key from baName_.
    if (answer->barInfo && answer->barInfo->barName)
        baName_ = answer->barInfo->barName;
    // Only a normal first page is stored, never the good list or a thread-list answer. The write
    // comes before handleDataCore, which may put the merged list into this same answer.
    if (!isMoreThreads && answer->page && answer->page->currentPage &&
        base::integerValue(*answer->page->currentPage) == 1 && !isGood_)
        writeCache(answer);
    handleDataCore(answer, false);
    // Runs after the merge, when the answer's thread list may hold the earlier rows too, so newly
    // received holiday words are also tried on threads already listed.
    handleColorEgg(answer);
    pending_ = Pending::None;
    resetProcessFlag();
}

void ZQCFrsModel::onNetError() {
    curReqIdList_.clear();
    // Without this, a next-page answer after a failed refresh would replace the list. A refused
    // refresh waiting in refusedRefreshPage_ is kept and still goes out from loadDidEnd.
    needRefresh_ = false;
    pending_ = Pending::None;
    resetProcessFlag();
}

void ZQCFrsModel::loadDidEnd() {
    // Whatever ended the load (an answer of another kind, a cancelled call),
    // the guard opens and the ids in flight wait again.
    if (pending_ != Pending::None) {
        curReqIdList_.clear();
        pending_ = Pending::None;
    }
    resetProcessFlag();
    // Comes last because getFrsList refuses a request while the guard is closed.
    retryRefusedRefresh();
}

void ZQCFrsModel::retryRefusedRefresh() {
    if (!refusedRefreshPage_)
        return;
    base::DispatchQueue::main()->async([weak = base::weakFrom(*this), page = *refusedRefreshPage_] {
        auto self = weak.lock();
        // The field is checked again because cancel may have cleared it since, and because the
        // first of two queued blocks clears it for the second.
        if (!self || !self->refusedRefreshPage_)
            return;
        self->refusedRefreshPage_.reset();
        // Set again because the request that ended may have failed, and onNetError clears the
        // flag.
        self->needRefresh_ = true;
        self->getFrsList(page);
    });
}

std::optional<std::string> ZQCFrsModel::managerCommandToken() {
    return ZQCAccountSettings::sharedSettings()->getUserZQS();
}

void ZQCFrsModel::onBackEvent(const base::Notification& event) {
    if (auto page = delegate(); page && page->answersBaManagerDataCome())
        page->baManagerDataCome(event);
}

bool ZQCFrsModel::showPromotion() const {
    const auto forumId = frsData_ && frsData_->barInfo ? frsData_->barInfo->barId : std::nullopt;
    const auto list = base::UserDefaults::standard().array(kPromotionListKey);
    if (!list || !forumId)
        return true;
    // The promotion shows by default. It is hidden only by an entry whose text id equals this
    // forum's and whose "showPromotion" reads false; other entries are passed over.
    for (const auto& entry : *list) {
        const auto dict = entry.dictionary();
        if (!dict)
            continue;
        const base::Value id = dict->get("forumId");
        if (id.string() && *id.string() == *forumId && !frsModelIsTrue(dict->get("showPromotion")))
            return false;
    }
    return true;
}

bool ZQCFrsModel::holdsShownPage() {
    // getFromCache sets hasLoadCache_ even when it finds nothing, so repeated failures do not read
    // the disk again through this path.
    return (hasLoadCache() || getFromCache()) && frsData() && frsList() && !frsList()->empty();
}

bool ZQCFrsModel::isKnownForum() const {
    const auto answer = frsData();
    return answer && answer->barInfo && !answer->barInfo->barName.value_or("").empty();
}

std::string ZQCFrsModel::errorText(const char* key, const char* fallbackKey) const {
    const auto& api = serverApi();
    const auto error = api ? api->error() : std::nullopt;
    if (!error || !error->userInfo())
        return std::string();
    // The fallback key is tried only when the first one gives an empty text.
    std::string text = MXPExtension::stringAtPath(error->userInfo(), key, "");
    if (text.empty() && fallbackKey)
        text = MXPExtension::stringAtPath(error->userInfo(), fallbackKey, "");
    return text;
}

bool ZQCFrsModel::isMissingForum() const {
    return NSStringUtils::getIntValue(base::Value(errorText("errno"))) == kMissingForumError;
}

bool ZQCFrsModel::refusedForum() const {
    const auto number = NSStringUtils::getIntValue(base::Value(errorText("errno")));
    return number == kMissingForumError || number == kHiddenForumError;
}
