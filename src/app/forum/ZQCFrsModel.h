#pragma once

#include "app/models/ZQCFollowModel.h"
#include "app/request/ZQCBaseModel.h"
#include "app/services/ZQCForumManagerSettings.h"

#include "platform/base/Notification.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCFrsDataListItem;
class ZQCFrsDataItem;
class ZQCUserItem;
class ZQCPromotionItem;

// The forum page's side of the model: hears the managers' command results.
class FrsDataModelDelegate {
public:
    virtual ~FrsDataModelDelegate() = default;
    virtual bool answersBaManagerDataCome() const { return false; }
    virtual void baManagerDataCome(const base::Notification& /*event*/) {}
    virtual void frsDataHasUpdated() {}
};

// The request model and data keeper of one forum page: fetches a page
// ("/c/f/frs/page", 301001) and the further threads of a page by id
// ("/c/f/frs/threadlist", 301002), merges every answer into one running list
// (top threads apart, adverts and the recommended-forums block placed, long
// lists trimmed), keeps the paging state and the first page of each forum on
// disk per user. One page or thread-list request at a time (`isProcessData`);
// every end of a request, cancel included, releases that guard. Main thread.
class ZQCFrsModel : public ZQCBaseModel, public ZQCForumManagerDelegate {
public:
    static constexpr const char* kPagePath = "/c/f/frs/page";
    static constexpr const char* kThreadListPath = "/c/f/frs/threadlist";
    static constexpr int64_t kPageCommand = 301001;
    static constexpr int64_t kThreadListCommand = 301002;
    static constexpr const char* kLikeSignNotification = "kZQCLikeForumsSignNotification";
    static constexpr const char* kLikeUpdateNotification = ZQCFollowModel::kLikeForumsInfoUpdateNotification;
    static constexpr const char* kLikeDeletedNotification = ZQCFollowModel::kLikeForumsInfoDeletedNotification;
    static constexpr const char* kPromotionListKey = "kFRSPromotionForumList";
    // Threads a page answer carries in full, and ids per thread-list request.
    static constexpr int64_t kFullThreads = 30;

    static std::shared_ptr<ZQCFrsModel> create();
    ~ZQCFrsModel() override;

    // Requests.
    void getFrsList(int32_t page);
    void refresh() override;
    void getNormalData();
    void getGoodWithCid(const std::optional<std::string>& cid, const std::optional<std::string>& goodName);
    void gotoNextPage();
    void gotoPrevPage();
    void mergeNextPage();
    void getMoreFrs();
    void resetProcessFlag() { isProcessData_ = false; }
    void cancel() override;

    std::shared_ptr<base::Dictionary> getRequestParamsWithPage(int32_t page,
                                                               const std::optional<std::string>& source) const;
    // Nothing when the page data names no forum id.
    std::shared_ptr<base::Dictionary> getRequestParamsWithtids(const std::optional<std::string>& source);

    // Answers and state.
    void handleDataCore(const std::shared_ptr<ZQCFrsDataListItem>& answer, bool fromCache);
    bool getFromCache();
    // After a failed request: whether the page still has rows to show, from
    // the cache read before or read now.
    bool holdsShownPage();
    // The answer names its forum.
    bool isKnownForum() const;
    // The text at `key` of the last request error's details, or at
    // `fallbackKey` when that is empty; "" without an error.
    std::string errorText(const char* key, const char* fallbackKey = nullptr) const;
    // The last request's error says the forum does not exist (3).
    bool isMissingForum() const;
    static constexpr int64_t kMissingForumError = 3;
    static constexpr int64_t kHiddenForumError = 340001;
    // The forum does not exist or may not be shown (340001): the page
    // offers no posting or side panel.
    bool refusedForum() const;
    // The cached record of this forum and user, read without applying it
    // (the slow disk part, which may run off the main thread).
    std::shared_ptr<ZQCFrsDataListItem> readCachedPage();
    void refreshDataAfterManager();
    // Takes a deleted thread out of every list the model keeps, so that no
    // rebuild brings it back.
    void removeThread(const std::shared_ptr<ZQCFrsDataItem>& thread);
    void setAllItemNeedRefresh();
    // A thread the user has just posted, as its page shows it at once: its
    // author joins the answer's users (and becomes the thread's author);
    // then the thread goes in under the live threads at the top of the list
    // and at the same place of the answer's thread list. Nothing without an
    // answer.
    void adoptPostedAuthor(ZQCFrsDataItem& thread, const std::shared_ptr<ZQCUserItem>& author);
    void insertPostedThread(const std::shared_ptr<ZQCFrsDataItem>& thread);
    bool showPromotion() const;
    void handleColorEgg(const std::shared_ptr<ZQCFrsDataListItem>& answer);
    void needShowColorEgg(const std::shared_ptr<ZQCFrsDataItem>& thread) const;
    // The anti-forgery token every manager command sends: the account's
    // current one, never one kept with a (possibly cached) page.
    static std::optional<std::string> managerCommandToken();

    // The cache namespace ("ZQCFrsModel_v1") and the key of a forum and user:
    // the forum name's byte length, ":", the name, then "/" and the user id
    // when a user is logged in, so that no two pairs share a key.
    std::optional<std::string> getMXPCacheName() const override;
    static std::string cacheKey(const std::string& forumName, const std::optional<std::string>& uid);

    void onBackEvent(const base::Notification& event) override;

    // The page data and lists.
    const std::shared_ptr<ZQCFrsDataListItem>& frsData() const { return frsData_; }
    const std::shared_ptr<base::Array>& frsList() const { return frsList_; }
    const std::shared_ptr<base::Array>& topList() const { return topList_; }
    const std::vector<std::string>& frsIdList() const { return frsIdList_; }
    const std::vector<std::string>& curReqIdList() const { return curReqIdList_; }
    const std::optional<std::string>& baName() const { return baName_; }
    void setBaName(std::optional<std::string> name) { baName_ = std::move(name); }

    // Paging.
    bool has_more() const { return hasMore_; }
    bool has_prev() const { return hasPrev_; }
    int32_t totalPage() const { return totalPage_; }
    int32_t current_page() const { return currentPage_; }

    bool isGood() const { return isGood_; }
    const std::optional<std::string>& cid() const { return cid_; }
    const std::optional<std::string>& goodName() const { return goodName_; }
    std::shared_ptr<FrsDataModelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FrsDataModelDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::optional<base::Number>& isManager() const { return isManager_; }
    const std::shared_ptr<ZQCForumManagerSettings>& managerSetting() const { return managerSetting_; }
    bool hasGroup() const { return hasGroup_; }
    void setHasGroup(bool hasGroup) { hasGroup_ = hasGroup; }
    bool wonderfulRecommendation() const { return wonderfulRecommendation_; }
    bool isNewCDNUrl() const { return isNewCDNUrl_; }
    const std::shared_ptr<base::Dictionary>& grop() const { return grop_; }
    const std::optional<std::string>& stType() const { return stType_; }
    void setStType(std::optional<std::string> value) { stType_ = std::move(value); }
    const std::optional<std::string>& stType_SideBar() const { return stTypeSideBar_; }
    void setStType_SideBar(std::optional<std::string> value) { stTypeSideBar_ = std::move(value); }
    const std::optional<std::string>& stParam() const { return stParam_; }
    void setStParam(std::optional<std::string> value) { stParam_ = std::move(value); }
    const std::shared_ptr<ZQCPromotionItem>& gamePromotionItem() const { return gamePromotionItem_; }
    bool hasLoadCache() const { return hasLoadCache_; }
    bool isShowingCache() const { return isShowingCache_; }
    bool isProcessData() const { return isProcessData_; }
    double removedItemsHeight() const { return removedItemsHeight_; }
    void setRemovedItemsHeight(double height) { removedItemsHeight_ = height; }
    bool needRefresh() const { return needRefresh_; }
    const std::shared_ptr<base::Array>& userListArray() const { return userListArray_; }
    const std::shared_ptr<base::Array>& colorEggArray() const { return colorEggArray_; }
    int64_t maxThreshold() const { return maxThreshold_; }
    int64_t pnThreshold() const { return pnThreshold_; }

protected:
    ZQCFrsModel();

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    void onNetError() override;
    void loadDidEnd() override;

private:
    enum class Pending { None, Page, ThreadList };

    void observeForumInfo();
    void onForumInfoUpdateNotification(const base::Notification& notification);
    void onForumInfoDeletedNotification(const base::Notification& notification);
    // Changes this forum's snapshot on disk as it is after every write issued
    // so far: read in turn after those writes, read again when another write
    // was issued meanwhile, then written back.
    void updateCachedPage(std::function<void(ZQCFrsDataListItem&)> change);
    void sendPageRequest(int32_t page);
    void writeCache(const std::shared_ptr<ZQCFrsDataListItem>& answer);
    void retryRefusedRefresh();
    std::optional<std::string> currentCacheKey() const;

    // The merge, step by step (ZQCFrsModelMerge.cpp).
    void extendThreadList(const std::shared_ptr<ZQCFrsDataListItem>& answer) const;
    void takePageData(const std::shared_ptr<ZQCFrsDataListItem>& answer, bool isMoreThreads);
    void splitThreads(const std::shared_ptr<base::Array>& threads);
    void takeThreadIds(const std::shared_ptr<ZQCFrsDataListItem>& answer);
    void placeAdverts();
    void placeFeedBlock();
    void trimList();
    void takeManagerState();
    void takePaging(const std::shared_ptr<ZQCFrsDataListItem>& answer);

    std::shared_ptr<ZQCFrsDataListItem> frsData_;
    std::shared_ptr<base::Array> frsList_;
    std::shared_ptr<base::Array> topList_;
    std::optional<std::string> baName_;
    std::vector<std::string> frsIdList_;
    bool hasIdList_ = false;
    std::vector<std::string> curReqIdList_;
    bool hasMore_ = false;
    bool hasPrev_ = false;
    int32_t totalPage_ = 0;
    int32_t currentPage_ = 0;
    bool isGood_ = false;
    std::optional<std::string> cid_;
    std::optional<std::string> goodName_;
    std::weak_ptr<FrsDataModelDelegate> delegate_;
    std::optional<base::Number> isManager_;
    std::shared_ptr<ZQCForumManagerSettings> managerSetting_;
    bool hasGroup_ = false;
    bool wonderfulRecommendation_ = false;
    bool isNewCDNUrl_ = false;
    std::shared_ptr<base::Dictionary> grop_ = base::Dictionary::create();
    std::optional<std::string> stType_;
    std::optional<std::string> stTypeSideBar_;
    std::optional<std::string> stParam_;
    std::shared_ptr<ZQCPromotionItem> gamePromotionItem_;
    bool hasLoadCache_ = false;
    bool isShowingCache_ = false;
    bool isProcessData_ = false;
    double removedItemsHeight_ = 0;
    bool needRefresh_ = false;
    std::shared_ptr<base::Array> userListArray_;
    std::shared_ptr<base::Array> colorEggArray_;
    int64_t maxThreshold_ = 390;
    int64_t pnThreshold_ = 90;
    // What is in flight, and the page of a refresh refused meanwhile, which
    // is sent once the request in flight has ended.
    Pending pending_ = Pending::None;
    std::optional<int32_t> refusedRefreshPage_;
};
