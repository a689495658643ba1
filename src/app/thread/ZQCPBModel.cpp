/*
 * Turns the screen's paging commands into page requests and passes each parsed or cached answer to
 * handleDataCore(). The paging methods do nothing while isLoadingData_ is set; otherwise they
 * adjust counters or anchor, build parameters and end in startRequest(), whose recorded style
 * tells onNetError() which step to undo. In descending mode page numbers run backwards: the next
 * page lowers currentLastPage_ and the previous one raises currentPrePage_. Replays requested
 * during a load are queued and started from the main queue after it ends.
 */
#include "app/thread/ZQCPBModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/request/ZQCServerAPI.h"
#include "app/telemetry/ZQCPerfViewLogData.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/uifoundation/ZQCUtility.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/StringNumbers.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/ui/view/Screen.h"

#include "mxp/core/network/MXPRequestResponder.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kPbModelFirstPageText = "已经是第一页";
constexpr int64_t kPbModelPageCacheSubType = ZQCPerfLogData::kSubTypePb;

ZQCPBModel::PendingMessageIdSource& pbModelPendingMessageIdSource() {
    // One source serves all models; it is empty until setPendingMessageIdSource() installs one.
    static ZQCPBModel::PendingMessageIdSource source;
    return source;
}

bool pbModelTextIsTrue(const std::optional<std::string>& text) {
    return text && base::boolValue(*text);
}

} // namespace

ZQCPBModel::ZQCPBModel() {
    setAddress(std::string(kPath));
    setRequestCMD(kCommand);
    setParseDataClassType(&ZQCPBListItem::staticClassInfo());
    setShowToastOnInternetNotAccessible(false);
    pbBigImageUrls_ = base::Array::create();
}

ZQCPBModel::~ZQCPBModel() {
    // Jumps and previous-page loads put up the HUD, so a model released in the middle of one must
    // take it down.
    ZQCProgressHUD::dismiss();
}

std::shared_ptr<ZQCPBModel> ZQCPBModel::create() {
    return std::shared_ptr<ZQCPBModel>(new ZQCPBModel());
}

void ZQCPBModel::setPendingMessageIdSource(PendingMessageIdSource source) {
    pbModelPendingMessageIdSource() = std::move(source);
}

void ZQCPBModel::setPBCompletionBlock(PBCompletionBlock block) {
    pbCompletionBlock_ = std::move(block);
    if (!pbCompletionBlock_) {
        setCompletionBlock(nullptr);
        return;
    }
    // The model stores this block itself, so a strong capture would keep it alive for good. The
    // inner block is tested again because it may have been cleared by the time the load completes.
    setCompletionBlock([weak = base::weakFrom(*this)] {
        if (auto self = weak.lock(); self && self->pbCompletionBlock_)
            self->pbCompletionBlock_(self);
    });
}

void ZQCPBModel::nothingToLoad() {
    if (pbCompletionBlock_)
        pbCompletionBlock_(nullptr);
}

bool ZQCPBModel::hasNext() const {
    return pbListItem_ && pbModelTextIsTrue(pbListItem_->isHasNext);
}

bool ZQCPBModel::hasPrev() const {
    return pbListItem_ && pbModelTextIsTrue(pbListItem_->isHasPrev);
}

int64_t ZQCPBModel::pbDatacount() const {
    // A missing answer, a missing list and an empty list all count as 0.
    return pbListItem_ && pbListItem_->items ? static_cast<int64_t>(pbListItem_->items->count()) : 0;
}

bool ZQCPBModel::isDescending() const {
    return (pbViewMode_ & kDescending) != 0;
}

bool ZQCPBModel::isStarterOnly() const {
    return (pbViewMode_ & kStarterOnly) != 0;
}

void ZQCPBModel::loadInner() {
    if (serverApi()->state() == MXPServerAPI::kSent)
        return;
    isLoadingData_ = true;
    loadWithLongConnection(kLongThenHttp);
}

void ZQCPBModel::canclePBRequest() {
    // The queue is emptied before cancelling, so that a loadDidEnd() set off by the cancel finds
    // no replay to start.
    pendingReplays_.clear();
    serverApi()->cancel();
    serverApi()->responder().cancelRequests();
}

std::shared_ptr<base::Dictionary> ZQCPBModel::getRequestParamsWithPage(int64_t page, int32_t isBackWards) {
    auto params = base::Dictionary::create();
    params->reserve(6);
    if (themeID_)
        params->set("kz", *themeID_);
    params->set("r", std::to_string(isBackWards));
    if (storePostID_)
        params->set("pid", *storePostID_);
    if (source_)
        params->set("st_type", *source_);
    params->set("with_floor", "1");
    params->set("rn", std::to_string(kFloorsPerPage));
    if (isStarterOnly())
        params->set("lz", "1");
    // With an anchor post the request asks for 20 floors around that post and sends no page
    // number; the page argument then matters only for the banner flag below.
    if (storePostID_) {
        params->set("back", "0");
        params->set("arround", std::to_string(kFloorsPerPage));
    } else {
        params->set("pn", std::to_string(page));
    }
    // Written after source_ under the same key, so stType_ wins when both are set.
    if (stType_)
        params->set("st_type", *stType_);
    // A push opened this page: its id goes with the first request only.
    if (auto& take = pbModelPendingMessageIdSource()) {
        if (auto messageID = take(); messageID && !messageID->empty())
            params->set("message_id", *messageID);
    }
    // Held in a local so that the dictionary outlives the loop; dereferencing the returned pointer
    // inside the loop header could leave it iterating over a destroyed object.
    const auto screen = ZQCScreenResolutionUtil::screenResolutionParam();
    for (const auto& [key, value] : *screen)
        params->set(key, value);
    if (const auto& lastIds = ZQCSendLogService::sharedInstance()->pbLastIds(); !lastIds.empty())
        params->set("lastids", lastIds);
    if (pbViewMode_ & kAscending) {
        // Follows the page argument, not the anchor: pbReplayWithPostID() passes page 1 and so
        // sends "1" as well.
        params->set("banner", page == 1 ? "1" : "0");
        const std::string& systemVersion = ui::Screen::main().profile().systemVersion;
        if (MXPExtension::isVersionEqualAndGreaterThan(systemVersion, std::string_view("6.0")))
            params->set("da_idfa", services::AdvertisingIdentifier::uuidString());
        params->set("_os_version", systemVersion);
        params->set("platform", Hardware::zqcPlatform());
    }
    return params;
}

void ZQCPBModel::startRequest(std::shared_ptr<base::Dictionary> params, int32_t style) {
    setParams(std::move(params));
    // Recorded before the load starts, because onNetError() reads it to know which counter to move
    // back.
    pbRequestStyle_ = style;
    loadInner();
}

void ZQCPBModel::gotoFirstPage() {
    if (isLoadingData_)
        return;
    // A new array replaces the old one instead of clearing it, so whoever still holds the earlier
    // pointer keeps its pictures.
    pbBigImageUrls_ = base::Array::create();
    std::shared_ptr<base::Dictionary> params;
    if (isDescending()) {
        // Emptied in place before the answer arrives, so pbDatacount() is 0 from here on.
        if (pbListItem_ && pbListItem_->items)
            pbListItem_->items->clear();
        if (!isStarterOnly())
            totalPage_ = tempTotalPage_;
        // Newest-first reading opens at the last page: a total of 7 asks for page 7, a total of 0
        // or 1 for page 1.
        const int64_t page = totalPage_ >= 2 ? totalPage_ : 1;
        params = getRequestParamsWithPage(page, 1);
        currentLastPage_ = page;
    } else {
        params = getRequestParamsWithPage(1, 0);
        currentLastPage_ = 1;
    }
    if (storePostID_)
        params->set("mark", "1");
    startRequest(std::move(params), kFirstPage);
}

void ZQCPBModel::gotoPage(uint64_t page) {
    if (isLoadingData_)
        return;
    // Pages count from 1.
    if (page < 1 || static_cast<int64_t>(page) > totalPage_)
        return;
    // A jump goes by page number, which getRequestParamsWithPage() leaves out while an anchor is
    // set.
    storePostID_.reset();
    ZQCProgressHUD::show();
    const auto number = static_cast<int64_t>(page);
    std::shared_ptr<base::Dictionary> params;
    if (isDescending()) {
        currentLastPage_ = currentPrePage_ = number;
        params = getRequestParamsWithPage(number, 1);
    } else {
        params = getRequestParamsWithPage(number, 0);
    }
    startRequest(std::move(params), kJumpToPage);
}

void ZQCPBModel::mergeNextPage() {
    if (isLoadingData_)
        return;
    std::shared_ptr<base::Dictionary> params;
    if (isDescending()) {
        // Stops at page 1, so at the end the same page is requested again and merged.
        currentLastPage_ = std::max<int64_t>(currentLastPage_ - 1, 1);
        params = getRequestParamsWithPage(currentLastPage_, 1);
    } else {
        // Stops at the last page: from 3 of 5 it asks for 4, from 5 of 5 it asks for 5 again,
        // which picks up floors added since.
        currentLastPage_ = std::min(currentLastPage_ + 1, totalPage_);
        params = getRequestParamsWithPage(currentLastPage_, 0);
    }
    // The parameters above already carry the old anchor; this move counts for the following
    // request.
    setStoredIDWithIsDescend(false);
    startRequest(std::move(params), kMergeNextPage);
}

void ZQCPBModel::mergePrevPage() {
    if (isLoadingData_)
        return;
    std::shared_ptr<base::Dictionary> params;
    if (isDescending()) {
        currentPrePage_ = std::min(currentPrePage_ + 1, totalPage_);
        params = getRequestParamsWithPage(currentPrePage_, 0);
    } else {
        currentPrePage_ = std::max<int64_t>(currentPrePage_ - 1, 1);
        params = getRequestParamsWithPage(currentPrePage_, 1);
    }
    setStoredIDWithIsDescend(true);
    ZQCProgressHUD::show();
    startRequest(std::move(params), kMergePrevPage);
}

void ZQCPBModel::gotoNextPage() {
    if (isLoadingData_)
        return;
    if (isDescending()) {
        // Descending paging ends at page 1, hence the first-page message. An anchor skips this
        // check because the request then goes by post.
        if (!storePostID_ && !(hasNext() && currentLastPage_ > 1)) {
            ZQCProgressHUD::showSuccessWithStatus(kPbModelFirstPageText);
            nothingToLoad();
            return;
        }
        --currentLastPage_;
        // Here the anchor moves before the parameters are built, so this request already carries
        // the new post; the ascending branch builds them first.
        setStoredIDWithIsDescend(false);
        startRequest(getRequestParamsWithPage(currentLastPage_, 1), kNextPage);
        return;
    }
    // At the known end the last page is merged again instead of reporting nothing to load, so new
    // floors can still appear.
    if (!storePostID_ && (!hasNext() || currentLastPage_ >= totalPage_)) {
        mergeNextPage();
        return;
    }
    ++currentLastPage_;
    auto params = getRequestParamsWithPage(currentLastPage_, 0);
    setStoredIDWithIsDescend(false);
    startRequest(std::move(params), kNextPage);
}

// Loads the next page quietly. Ascending switches off the error toast and shares gotoNextPage();
// descending repeats the steps of that method but reports the end without a HUD message.
void ZQCPBModel::preLoadData() {
    if (isLoadingData_)
        return;
    if (!isDescending()) {
        setShowToastOnError(false);
        gotoNextPage();
        return;
    }
    if (!storePostID_ && !(hasNext() && currentLastPage_ > 1)) {
        nothingToLoad();
        return;
    }
    --currentLastPage_;
    setStoredIDWithIsDescend(false);
    startRequest(getRequestParamsWithPage(currentLastPage_, 1), kNextPage);
}

void ZQCPBModel::gotoPrevPage() {
    if (isLoadingData_)
        return;
    std::shared_ptr<base::Dictionary> params;
    if (isDescending()) {
        if (!storePostID_) {
            // -1 is the starting value: no previous page has been recorded to step from.
            if (currentPrePage_ == -1) {
                nothingToLoad();
                return;
            }
            // At the top of the thread the highest page is merged again: with a total of 5 and the
            // counter at 5, mergePrevPage() stays at 5.
            if (!hasPrev() || currentPrePage_ >= totalPage_) {
                mergePrevPage();
                return;
            }
        }
        ++currentPrePage_;
        params = getRequestParamsWithPage(currentPrePage_, 0);
    } else {
        const bool listEmpty = pbDatacount() == 0;
        if (!storePostID_ && (currentPrePage_ == -1 || ((!hasPrev() || currentPrePage_ <= 1) && !listEmpty))) {
            nothingToLoad();
            return;
        }
        // An empty list passes the check above even at page 1 and asks for page 1; a filled one
        // steps back, from 4 to 3.
        currentPrePage_ = listEmpty ? 1 : currentPrePage_ - 1;
        params = getRequestParamsWithPage(currentPrePage_, 1);
    }
    setStoredIDWithIsDescend(true);
    ZQCProgressHUD::show();
    startRequest(std::move(params), kPrevPage);
}

void ZQCPBModel::pbReplayWithPostID(const std::string& postID) {
    // The lambda copies the id, since the caller's string may be gone when the replay runs.
    if (deferReplay([postID](ZQCPBModel& model) { model.pbReplayWithPostID(postID); }))
        return;
    // The anchor stays set after this request, so later paging goes by post until something such
    // as gotoPage() clears it.
    storePostID_ = postID;
    auto params = getRequestParamsWithPage(1, 0);
    params->set("offset", "1");
    startRequest(std::move(params), kRefreshAroundPost);
}

// Refetches only when the list already reaches the last page. With pages 1 to 3 of 7 loaded,
// merging page 7 would leave a gap, so nothing is sent.
void ZQCPBModel::pbReplayGetLastPage() {
    if (deferReplay([](ZQCPBModel& model) { model.pbReplayGetLastPage(); }))
        return;
    if (isDescending()) {
        if (currentPrePage_ == totalPage_)
            startRequest(getRequestParamsWithPage(totalPage_, 0), kMergePrevPage);
        return;
    }
    if (currentLastPage_ == totalPage_)
        startRequest(getRequestParamsWithPage(totalPage_, 0), kMergeNextPage);
}

bool ZQCPBModel::deferReplay(Replay replay) {
    // The running request's answer is merged under its own style and anchor;
    // the replays start, one request at a time, once the screen has taken it.
    if (!isLoading())
        return false;
    pendingReplays_.push_back(std::move(replay));
    return true;
}

void ZQCPBModel::loadDidEnd() {
    if (pendingReplays_.empty())
        return;
    // The weak reference covers a model released before the main queue gets to this block.
    base::DispatchQueue::main()->async([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        // A replay that has nothing to ask for leaves the next one its turn.
        while (self && !self->pendingReplays_.empty() && !self->isLoading()) {
            // Taken off the queue before it runs, because a replay may start a request or queue
            // itself again. Once one starts loading, the loop stops and the rest wait for the next
            // loadDidEnd().
            auto replay = std::move(self->pendingReplays_.front());
            self->pendingReplays_.pop_front();
            replay(*self);
        }
    });
}

void ZQCPBModel::setStoredIDWithIsDescend(bool isDescend) {
    if (!storePostID_ || !pbListItem_ || !pbListItem_->items || pbListItem_->items->empty())
        return;
    const auto& items = *pbListItem_->items;
    const base::Value& entry = isDescend ? items[0] : items[items.count() - 1];
    // An end entry that is not a floor leaves the old anchor in place.
    if (auto floor = entry.objectAs<ZQCPBCellItem>())
        storePostID_ = floor->iPostID;
}

// Next and previous steps change the counter before the answer is known, so a failure reverses
// them: an ascending next page that went from 3 to 4 returns to 3. The limits keep the result
// between 1 and the total.
void ZQCPBModel::onNetError() {
    if (pbRequestStyle_ == kNextPage) {
        if (isDescending())
            currentLastPage_ = std::min(currentLastPage_ + 1, totalPage_);
        else
            currentLastPage_ = std::max<int64_t>(currentLastPage_ - 1, 1);
    } else if (pbRequestStyle_ == kPrevPage) {
        if (isDescending())
            currentPrePage_ = std::max<int64_t>(currentPrePage_ - 1, 1);
        else
            currentPrePage_ = std::min(currentPrePage_ + 1, totalPage_);
    }
}

std::string ZQCPBModel::cacheKey() const {
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Missing parts become "(null)": thread 12 with no anchor and no user gives
    // "12_(null)_(null)". The anchor is part of the key, so moving it makes getFromCache() and
    // removeCache() address a different entry.
    return themeID_.value_or("(null)") + "_" + storePostID_.value_or("(null)") + "_" + uid.value_or("(null)");
}

void ZQCPBModel::cachePBListItem(const std::shared_ptr<ZQCPBListItem>& answer) {
    if (!answer)
        return;
    // The cache archives the answer now, before the pipeline changes it; the
    // anti-forgery tokens are never archived.
    setCacheItems(base::Value(answer), cacheKey());
}

bool ZQCPBModel::getFromCache() {
    const double start = base::Clock::current().uptime();
    const base::Value entry = getItemsFromCache(cacheKey());
    ZQCPerfViewLogData log;
    log.subType = kPbModelPageCacheSubType;
    // Taken before the result is checked, so misses are timed and logged too.
    log.readCacheTime = base::Clock::current().uptime() - start;
    log.logReadCacheTimeLog();
    auto answer = entry.objectAs<ZQCPBListItem>();
    if (!answer)
        return false;
    // Goes straight to the pipeline without handleParsedData(), so isFirstRequest_ is not cleared
    // here and the first network answer can still refresh the cache.
    handleDataCore(answer);
    return true;
}

void ZQCPBModel::removeCache() {
    mxpCache().removeObjcetForKey(cacheKey());
}

void ZQCPBModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCPBListItem>(item);
    if (!answer)
        return;
    if (isFirstRequest_) {
        // Cleared even when there is no anchor, so an anchor set later does not cause a later page
        // to be cached as the opening one.
        isFirstRequest_ = false;
        if (storePostID_) {
            const double start = base::Clock::current().uptime();
            cachePBListItem(answer);
            ZQCPerfViewLogData log;
            log.subType = kPbModelPageCacheSubType;
            log.writeCacheTime = base::Clock::current().uptime() - start;
            log.logWriteCacheTimeLog();
        }
    }
    // An HTTP-only call counts as failed unless it ended in kSucceeded; other request types are
    // judged by error() alone. It has to be set before the pipeline runs, as a failed answer is
    // not merged.
    answerFailed_ = (messageRequestType() == kHttpOnly && procState() != MXPServerAPI::kSucceeded) || error();
    handleDataCore(answer);
}
