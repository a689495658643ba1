#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The ban page's requests: the forum's ban reasons ("/c/u/bawu/listreason")
// and a ban ("/c/c/bawu/commitprison"), plain HTTP calls answered as
// dictionaries. It shows no error toast of its own; its owner sets a
// completion block and reads `actionType`, `errorNum` and `reasonList` there.
// Main thread.
class ZQCManagerViewModel : public ZQCBaseModel {
public:
    static constexpr const char* kReasonListPath = "/c/u/bawu/listreason";
    static constexpr const char* kCommitPrisonPath = "/c/c/bawu/commitprison";
    enum ActionType : int32_t { kReasonList = 0, kCommitPrison = 1 };

    static std::shared_ptr<ZQCManagerViewModel> create();
    ~ZQCManagerViewModel() override;

    // Nothing for a missing or empty forum id.
    void loadPrisonReasonListWithFid(const std::optional<std::string>& forumID);
    // Nothing unless all nine are non-empty.
    void commitPrisonWithDay(const std::optional<std::string>& day, const std::optional<std::string>& forumId,
                             const std::optional<std::string>& ntn, const std::optional<std::string>& reason,
                             const std::optional<std::string>& userName, const std::optional<std::string>& fourmName,
                             const std::optional<std::string>& zqs, const std::optional<std::string>& tid,
                             const std::optional<std::string>& pid);

    int32_t actionType() const { return actionType_; }
    void setActionType(int32_t type) { actionType_ = type; }
    // Starts with the five default reasons; a non-empty server list replaces it.
    const std::vector<std::string>& reasonList() const { return reasonList_; }
    void setReasonList(std::vector<std::string> list) { reasonList_ = std::move(list); }
    const std::optional<std::string>& errorNum() const { return errorNum_; }
    void setErrorNum(std::optional<std::string> number) { errorNum_ = std::move(number); }

protected:
    ZQCManagerViewModel();

    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;

private:
    int32_t actionType_ = kReasonList;
    std::vector<std::string> reasonList_;
    std::optional<std::string> errorNum_;
};
