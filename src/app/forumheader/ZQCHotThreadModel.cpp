#include "app/forumheader/ZQCHotThreadModel.h"

#include "app/forumheader/ZQCFrsCacheKey.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCHotThreadIDL.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/ZQCUtility.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

namespace {

constexpr int32_t kAbstractOff = 2;

std::string hotThreadUserId() {
    return ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

std::string hotThreadKey(const std::string& forumName, const std::string& uid) {
    if (uid.empty())
        return ZQCFrsCacheKey::join({forumName, "hotThread"});
    return ZQCFrsCacheKey::join({forumName, "hotThread", uid});
}

} // namespace

std::shared_ptr<ZQCHotThreadModel> ZQCHotThreadModel::create() {
    return std::shared_ptr<ZQCHotThreadModel>(new ZQCHotThreadModel());
}

std::optional<std::string> ZQCHotThreadModel::getMXPCacheName() const {
    return base::format("%@_v1", "ZQCHotThreadModel");
}

std::string ZQCHotThreadModel::cacheKey() const {
    return hotThreadKey(baName_.value_or(""), hotThreadUserId());
}

std::shared_ptr<base::Dictionary>
ZQCHotThreadModel::getRequestParams(int64_t pageNum, uint64_t orderType,
                                    const std::shared_ptr<ZQCFrsDataListItem>& forumInfo) const {
    // "q_type", "scr_w" and "scr_h".
    auto params = ZQCScreenResolutionUtil::screenResolutionParam();
    if (forumInfo && forumInfo->barInfo && forumInfo->barInfo->barId)
        params->set("forum_id", *forumInfo->barInfo->barId);
    params->set("order_type", base::format("%lu", static_cast<unsigned long>(orderType)));
    params->set("pn", base::format("%d", static_cast<int>(pageNum)));
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    params->set("rn", notice && notice->abstractOnStatus == kAbstractOff ? "90" : "60");
    // No "rn_need": the command's message has no field for it, so it never
    // reaches the service, and a signature made over it could not be checked
    // there.
    return params;
}

void ZQCHotThreadModel::loadHotThread(uint64_t orderType, const std::shared_ptr<ZQCFrsDataListItem>& forumInfo,
                                      int64_t pageNum) {
    if (!forumInfo || isLoading())
        return;
    frsData_ = forumInfo;
    // The first page is cached for the user it was asked for, even when
    // another user is current by the time it comes.
    requestCacheKey_ = cacheKey();
    setAddress(std::string(kPath));
    setParams(getRequestParams(pageNum, orderType, forumInfo));
    setRequestCMD(kCommand);
    setParseDataClassType(&ZQCHotThreadIDL::staticClassInfo());
    loadWithLongConnection(kLongThenHttp);
}

void ZQCHotThreadModel::triggerRefresh(const std::shared_ptr<ZQCFrsDataListItem>& forumInfo) {
    // A page still on its way would land in the emptied list as if it were
    // the first: it is dropped, and the completion stays with the model.
    if (isLoading()) {
        auto completion = completionBlock();
        cancel();
        setCompletionBlock(std::move(completion));
    }
    if (hotThreadList_)
        hotThreadList_->clear();
    loadHotThread(1, forumInfo);
}

bool ZQCHotThreadModel::getFromCache() {
    const base::Value stored = getItemsFromCache(cacheKey());
    auto cached = stored.objectAs<ZQCHotThreadIDL>();
    hasLoadCache_ = true;
    if (!cached)
        return false;
    handleDataCore(*cached, true);
    return true;
}

bool ZQCHotThreadModel::hasHotThreadData() const {
    bool hasUsers = userListArray_ && !userListArray_->empty();
    bool hasThreads = hotThreadList_ && !hotThreadList_->empty();
    return (hasUsers && hasThreads) || isShowingCache_;
}

void ZQCHotThreadModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCHotThreadIDL>(item);
    if (!answer)
        return;
    hotThreadItem_ = answer;
    if (answer->userList && !answer->userList->empty()) {
        userListArray_ = answer->userList;
        answer->setThreadListType();
    }
    const auto& page = answer->page;
    currentPage_ = page && page->currentPage ? base::longLongValue(*page->currentPage) : 0;
    hasMore_ = page && page->hasMore && base::longLongValue(*page->hasMore) != 0;
    if (page && page->currentPage && base::longLongValue(*page->currentPage) == 1) {
        // Archived here, before the list's rows flag their threads; the cache
        // writes the file in the background.
        setCacheItems(base::Value(answer), requestCacheKey_.value_or(cacheKey()));
    }
    if (isShowingCache_ && hotThreadList_)
        hotThreadList_->clear();
    handleDataCore(*answer, false);
}

void ZQCHotThreadModel::handleDataCore(const ZQCHotThreadIDL& item, bool fromCache) {
    if (!hotThreadList_)
        hotThreadList_ = base::Array::create();
    isShowingCache_ = fromCache;
    if (!item.threadList)
        return;
    for (const auto& value : *item.threadList)
        if (value.objectAs<ZQCFrsDataItem>())
            hotThreadList_->add(value);
}
