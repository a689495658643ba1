#pragma once

#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/items/ZQCIMGroupUserListItem.h"
#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the member screen hears of the shared member list.
class ZQCIMGroupUserListModelDelegate {
public:
    virtual ~ZQCIMGroupUserListModelDelegate() = default;
    virtual void handleRefreshSuccess(int32_t command) = 0;
    virtual void handleLoadMoreSuccess(int32_t command) = 0;
    // The server's text, or none.
    virtual void handleFailed(const std::optional<std::string>& text, int32_t command) = 0;
};

// A group's member list (model 1008): pages of 103005 in one order, kept
// for the member screen with an index by user id, and the members a manager
// marked, removed with 103112. One list at a time: the screen claims the
// shared model and releases it with cancelAllMessage(). Main thread.
class ZQCIMGroupUserListModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1008;
    static constexpr int32_t kPageCommand = 103005;
    static constexpr int32_t kRemoveCommand = 103112;
    // The order of a released model; refused as an order.
    static constexpr int kNoList = 3;
    static constexpr int kFirstPageSize = 100;
    static constexpr int kNextPageSize = 50;

    static const std::shared_ptr<ZQCIMGroupUserListModel>& sharedInstance();

    int currentSortType = 0;
    // The screen writes the group id before the first request.
    const std::shared_ptr<ZQCIMGroupUserListReqData> currentReqData = std::make_shared<ZQCIMGroupUserListReqData>();
    const std::shared_ptr<ZQCIMGroupUserListDelReqData> delReqData = std::make_shared<ZQCIMGroupUserListDelReqData>();
    std::weak_ptr<ZQCIMGroupUserListModelDelegate> delegate;

    // The members in answer order; none when there is no list.
    const std::shared_ptr<std::vector<std::shared_ptr<ZQCIMGroupUserListItem>>>& currentData() const {
        return currentData_;
    }
    bool isLoading() const { return isLoading_; }
    // The member count of the last answer that had one; -1 until then.
    int64_t totalCount() const { return totalCount_; }

    bool requestFirst(int sortType);
    bool requestLoadMore();
    bool requestDelUser();

    void addDelUser(const std::optional<std::string>& userId);
    void delDelUser(const std::optional<std::string>& userId);
    bool getDelUser(const std::string& userId) const;
    size_t getDelUserCount() const;
    void clearDelUsers();
    // The marked ids joined by ","; none without marks.
    std::optional<std::string> stringWithDelUsers() const;

    bool isReachedEnd() const;
    void resetTotalCount() { totalCount_ = -1; }
    void cancelAllMessage();

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;
    virtual void handleSaveMsg(const std::shared_ptr<ZQCMessageData>& message);

    void resetForTesting();

protected:
    ZQCIMGroupUserListModel() : ZQCIMBaseModel(kModelID) {}
    // The message centre's send; true when queued.
    virtual bool send(int32_t command, int64_t modelID, const std::shared_ptr<base::Dictionary>& input);

private:
    bool sendPage();
    // Whether the answer is to the page request the model still waits for.
    bool answersCurrentPage(const ZQCMessageData& message) const;
    void handleRefreshMessageData(const ZQCMessageData& message);
    void handleLoadMoreMessageData(const ZQCMessageData& message);
    void handleDelMessageData(const ZQCMessageData& message);
    void takeMemberCount(const ZQCMessageData& message);
    void append(const std::shared_ptr<ZQCIMGroupUserListItem>& member);
    void removeItemFromArray(const std::string& userId);
    void tellFailed(const std::optional<std::string>& text, int32_t command);

    bool isLoading_ = false;
    int64_t totalCount_ = -1;
    std::shared_ptr<std::vector<std::shared_ptr<ZQCIMGroupUserListItem>>> currentData_;
    std::shared_ptr<std::map<std::string, std::shared_ptr<ZQCIMGroupUserListItem>>> currentGroupDic_;
    // Marked ids in the order they were marked.
    std::shared_ptr<std::vector<std::string>> delUserDic_;
    // The page request waited for: answers to earlier ones are dropped.
    std::shared_ptr<base::Dictionary> lastPageRequest_;
};
