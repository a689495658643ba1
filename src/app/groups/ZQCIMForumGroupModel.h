#pragma once

#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMEnterForumGroupListItem.h"
#include "app/request/ZQCIMBaseModel.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The owner's side of a forum's group lists.
class ZQCIMForumGroupModelDelegate {
public:
    virtual ~ZQCIMForumGroupModelDelegate() = default;
    // An answer was merged: read groupListIDL(), isHaveMoreData() and reqPage().
    virtual void dataReturnSucess() {}
    // The server's text for the reader; none when it gave none or nothing
    // was sent.
    virtual void dataReturnFailtureWithError(const std::optional<std::string>& /*message*/) {}
};

// The groups of one forum in three lists (1 recommended, 2 hot ranking,
// 3 official), asked for page by page with IM command 103002 over the long
// connection. Further pages merge into the list of their type by group id;
// the first page of each type is cached per forum. Main thread only.
class ZQCIMForumGroupModel : public ZQCIMBaseModel {
public:
    static constexpr int64_t kCommand = 103002;
    static constexpr int kFirstPageCount = 50;
    static constexpr int kNextPageCount = 20;

    static std::shared_ptr<ZQCIMForumGroupModel> create();
    ~ZQCIMForumGroupModel() override;

    const std::shared_ptr<ZQCIMEnterForumGroupListItem>& enterItem() const { return enterItem_; }
    void setEnterItem(std::shared_ptr<ZQCIMEnterForumGroupListItem> item) { enterItem_ = std::move(item); }
    void setDelegate(std::weak_ptr<ZQCIMForumGroupModelDelegate> delegate) { delegate_ = std::move(delegate); }

    // The list of the current type: one of the three below, or none.
    const std::shared_ptr<ZQCGroupListIDL>& groupListIDL() const { return groupListIDL_; }
    const std::shared_ptr<ZQCGroupListIDL>& recommendGroupIDL() const { return lists_[0]; }
    const std::shared_ptr<ZQCGroupListIDL>& hotGroupIDL() const { return lists_[1]; }
    const std::shared_ptr<ZQCGroupListIDL>& officalGroupIDL() const { return lists_[2]; }
    int32_t currentType() const { return currentType_; }
    bool isHaveMoreData() const { return isHaveMoreData_; }
    void setIsHaveMoreData(bool more) { isHaveMoreData_ = more; }
    bool isLoading() const { return isLoading_; }
    // Further pages asked for since the first (0: the first page).
    int64_t reqPage() const { return reqPage_; }

    // Opens the cache of the entry item's forum; call after setEnterItem().
    void initFroumGroupOtherData();
    // Marks the forum's group list stale (nothing for no id).
    void setFrsGroupListRefreshWithForumId(const std::optional<std::string>& forumID);
    bool getForumGroupListIsNeedRefresh();
    void setForumGroupListNotNeedRefresh();

    void setDataIDLWithGroupType(int32_t type);
    // Makes `type` current, adopting its cached list when none is held; true
    // when the list then holds a group.
    bool getFromCacheWithGroupType(int32_t type);
    void getFirstPageForumGroupListWithGroupType(int32_t type);
    void getNextForumGroupListDataWithGroupType(int32_t type);
    void storeGroupListWithIDL(const std::shared_ptr<ZQCGroupListIDL>& list, int32_t type);

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

    // The cache namespace of a forum's lists and the key of one list.
    static std::string cacheNameSpace(const std::string& forumID);
    static std::string cacheKey(const std::string& forumID, int32_t type);

protected:
    ZQCIMForumGroupModel() = default;

    // Hands the request to the long connection; false when it was not sent.
    virtual bool sendRequest(const std::shared_ptr<base::Dictionary>& input);

private:
    std::optional<std::string> forumID() const;
    // The held list of type 1-3; null for other types.
    std::shared_ptr<ZQCGroupListIDL>* listForType(int32_t type);
    void send(int32_t type, int64_t offset, int count);
    void reportFailure(const std::optional<std::string>& message);

    std::shared_ptr<ZQCIMEnterForumGroupListItem> enterItem_;
    std::weak_ptr<ZQCIMForumGroupModelDelegate> delegate_;
    std::shared_ptr<ZQCGroupListIDL> groupListIDL_;
    std::shared_ptr<ZQCGroupListIDL> lists_[3];
    int32_t currentType_ = 0;
    bool isHaveMoreData_ = true;
    bool isLoading_ = false;
    int64_t reqPage_ = 0;
    bool isNeedDrawData_ = false;
};
