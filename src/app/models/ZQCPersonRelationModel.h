#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A user's friends, page by page, and the follow suggestions among them.
class ZQCPersonRelationModel : public ZQCBaseModel {
public:
    // An empty or missing id means the logged-in user.
    static std::shared_ptr<ZQCPersonRelationModel> initWithUserID(const std::optional<std::string>& userID,
                                                                  int64_t type = 3);

    const std::optional<std::string>& userID() const { return userID_; }
    bool isOwner() const { return isOwner_; }
    int64_t type() const { return type_; }
    int64_t pageNum() const { return pageNum_; }
    bool isRefresh() const { return isRefresh_; }
    int64_t total() const { return total_; }
    const std::shared_ptr<base::Array>& userList() const { return userList_; }
    const std::shared_ptr<base::Array>& commonUserList() const { return commonUserList_; }
    const std::shared_ptr<base::Array>& suggestList() const { return suggestList_; }
    const std::optional<std::string>& friendNum() const { return friendNum_; }
    const std::optional<std::string>& commonFriendNum() const { return commonFriendNum_; }

    // Page 1 replaces the lists when its reply arrives.
    void load(int64_t page);
    void refresh() override { load(1); }
    void nextPage() { load(pageNum_ + 1); }
    // The first `count` friends.
    void loadNum(int64_t count);
    void loadContactsAndFollows();
    // Cancels a request under way rather than waiting for it.
    void loadSuggest(const std::optional<std::string>& query);

protected:
    ZQCPersonRelationModel(std::optional<std::string> userID, bool isOwner, int64_t type);

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    bool canLoad() const { return userID_ && !isLoading(); }

    std::optional<std::string> userID_;
    bool isOwner_;
    int64_t type_;
    int64_t pageNum_ = 1;
    bool isRefresh_ = false;
    int64_t total_ = 0;
    std::shared_ptr<base::Array> userList_ = base::Array::create();
    std::shared_ptr<base::Array> commonUserList_ = base::Array::create();
    std::shared_ptr<base::Array> suggestList_ = base::Array::create();
    std::optional<std::string> friendNum_;
    std::optional<std::string> commonFriendNum_;
};
