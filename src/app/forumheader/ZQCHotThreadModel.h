#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCFrsDataListItem;
class ZQCHotThreadIDL;

// The hot-thread tab of a forum page: command 301003 on
// "/c/f/frs/getHotThread", pages appended in answer order. The first page of
// every answer is cached per forum and user, so that a later first visit
// shows the last list at once while the fresh one loads.
//
// The forum page hands over its page answer (the forum id is read from it):
// the forum page itself lives above this area.
class ZQCHotThreadModel : public ZQCBaseModel {
public:
    static constexpr int64_t kCommand = 301003;
    static constexpr const char* kPath = "/c/f/frs/getHotThread";

    static std::shared_ptr<ZQCHotThreadModel> create();

    const std::optional<std::string>& baName() const { return baName_; }
    void setBaName(std::optional<std::string> name) { baName_ = std::move(name); }

    // Nothing without a forum answer or while a load is under way.
    void loadHotThread(uint64_t orderType, const std::shared_ptr<ZQCFrsDataListItem>& forumInfo, int64_t pageNum = 1);
    // Drops a load under way, empties the list, then loads page 1 with order
    // type 1.
    void triggerRefresh(const std::shared_ptr<ZQCFrsDataListItem>& forumInfo);
    std::shared_ptr<base::Dictionary> getRequestParams(int64_t pageNum, uint64_t orderType,
                                                       const std::shared_ptr<ZQCFrsDataListItem>& forumInfo) const;

    // Reads the cached first page of this forum and the present user; true
    // when one was there and its threads are now the list.
    bool getFromCache();
    // Users and threads present, or a cached list shown.
    bool hasHotThreadData() const;

    const std::shared_ptr<ZQCHotThreadIDL>& hotThreadItem() const { return hotThreadItem_; }
    const std::shared_ptr<ZQCFrsDataListItem>& frsData() const { return frsData_; }
    const std::shared_ptr<base::Array>& userListArray() const { return userListArray_; }
    // ZQCFrsDataItem values; null until something was loaded.
    const std::shared_ptr<base::Array>& hotThreadList() const { return hotThreadList_; }
    bool hasMore() const { return hasMore_; }
    bool hasLoadCache() const { return hasLoadCache_; }
    bool isShowingCache() const { return isShowingCache_; }
    int64_t currentPage() const { return currentPage_; }

    // The cache key of this forum for the present user.
    std::string cacheKey() const;
    std::optional<std::string> getMXPCacheName() const override;

protected:
    ZQCHotThreadModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    void handleDataCore(const ZQCHotThreadIDL& item, bool fromCache);

    std::shared_ptr<ZQCHotThreadIDL> hotThreadItem_;
    std::shared_ptr<ZQCFrsDataListItem> frsData_;
    std::shared_ptr<base::Array> userListArray_;
    std::shared_ptr<base::Array> hotThreadList_;
    std::optional<std::string> baName_;
    // The key of the user the request in flight was sent for.
    std::optional<std::string> requestCacheKey_;
    int64_t currentPage_ = 0;
    bool hasMore_ = false;
    bool hasLoadCache_ = false;
    bool isShowingCache_ = false;
};
