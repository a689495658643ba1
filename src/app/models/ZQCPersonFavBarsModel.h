#pragma once

#include "app/items/ZQCLikeBarListDataItem.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The forums a user likes, 50 a page, for the user or for another user
// (then with the forums both like); and unliking one of the user's own. The
// accumulated lists are cached under "favbar_list_<user id>". Callers tell a
// list reply from an unlike reply by addressEnum; a new request is refused
// while one runs, so a reply always matches the bookkeeping it was sent with.
class ZQCPersonFavBarsModel : public ZQCBaseModel {
public:
    enum : int32_t { kList = 0, kUnlike = 1 };
    static constexpr int kPageSize = 50;

    static std::shared_ptr<ZQCPersonFavBarsModel> create();

    // barList, commonBarList, barIDDict (forum id -> name of every forum in
    // barList) and hasMore, accumulated over the pages.
    std::shared_ptr<ZQCLikeBarListDataItem> barListItems;
    int32_t addressEnum = kList;
    // Whose liked forums were last asked for; names the cache entry.
    std::optional<std::string> userID;

    void load() override {}
    bool isLoadFromCache() const { return loadedFromCache_; }
    // One page for a user (none: no user parameter).
    void loadLikeList(const std::optional<std::string>& user, int32_t pageNum);
    // The page after the last one loaded.
    void loadNextPage(const std::optional<std::string>& user);
    // Shows the cached lists of the user in place of the held ones, and
    // reports completion (also when nothing was cached).
    void loadFromCache(const std::optional<std::string>& user);
    // Nothing when any is missing.
    void deleteMyLikeForumWithBId(const std::optional<std::string>& forumID,
                                  const std::optional<std::string>& forumName,
                                  const std::optional<std::string>& likeType, const std::optional<std::string>& zqs);
    // "favbar_list_<id>".
    static std::string cacheKey(const std::string& userID);

protected:
    ZQCPersonFavBarsModel();

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    void appendForums(const std::shared_ptr<base::Array>& forums, bool official);

    // The page of the running or last list request, and the last page whose
    // reply was taken in (0: none).
    int32_t requestedPage_ = 0;
    int32_t loadedPage_ = 0;
    bool loadedFromCache_ = false;
};
