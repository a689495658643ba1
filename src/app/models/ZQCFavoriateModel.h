#pragma once

#include "app/items/ZQCMarkListItem.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

// The user's stored threads (bookmarks): store a thread at a post, remove
// one, list them 20 at a time. The last list is cached under
// "mark_list_<iUserID>". Callers tell the replies apart by favoriateType.
//
// A store asked for while another request of the model runs waits until that
// request has ended (its completion included) and then goes out; it neither
// changes the running request's operation nor is dropped.
class ZQCFavoriateModel : public ZQCBaseModel {
public:
    // Operations of the last request.
    enum : int32_t { kStore = 0, kRemove = 1, kList = 2 };
    static constexpr int kPageSize = 20;

    static std::shared_ptr<ZQCFavoriateModel> create();

    // The stored threads loaded so far (ZQCMarkItem), in server order.
    std::shared_ptr<base::Array> MarkListData;
    int32_t favoriateType = kList;
    // Whose stored threads are listed and cached; set before listing.
    std::optional<std::string> iUserID;
    // "error/errno" and "error/errmsg" of the last store or remove reply.
    std::optional<std::string> errorNum;
    std::optional<std::string> errorMsg;
    // Set by the caller; read back when the reply comes.
    std::optional<std::string> favoriatePostId;
    // The number of stored threads loaded: the offset of the next page.
    int64_t currentOffset = 0;
    // The running list request started at offset 0.
    bool isRefresh = false;

    void load() override {}
    // Nothing when any of the three is missing or empty.
    void addFavoriateThemeID(const std::optional<std::string>& threadID, const std::optional<std::string>& postID,
                             const std::optional<std::string>& status);
    // Dictionaries {"tid", "pid", "status"}.
    void addFavoriate(const std::shared_ptr<base::Array>& threads);
    // Refused while a request of the model runs.
    void deleteFavoriate(const std::optional<std::string>& threadID);
    // Refused while a request runs, and without iUserID.
    void scanFavoriteOffset(uint64_t offset);
    void scanFavoriteNextPage();
    // The held list, first taken from the cache.
    const std::shared_ptr<base::Array>& getMarkList();
    // Shows the cached list: completion when there is one.
    void loadFromCache();
    void updateCache();
    // "mark_list_<id>".
    static std::string cacheKey(const std::string& userID);

protected:
    ZQCFavoriateModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;
    void onNetError() override;

private:
    void fillList(const ZQCMarkListItem& page);
    std::shared_ptr<base::Array> cachedList();
    void sendStore(std::shared_ptr<base::Dictionary> params);
    // After the current request's completion has run.
    void sendWaitingStoreLater();

    std::deque<std::shared_ptr<base::Dictionary>> waitingStores_;
};
