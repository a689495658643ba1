#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCFloorListItem;

// The replies inside one floor of a thread, a page at a time (command 302002
// on "/c/f/pb/floor"). The first answer of a load is held whole; later pages
// only add their replies to it, before or after the held ones. Every reply
// and the floor itself are laid out here once, so the rows never lay text
// out again. Main thread.
class ZQCFloorModel : public ZQCBaseModel {
public:
    static constexpr int64_t kCommand = 302002;
    static constexpr const char* kPath = "/c/f/pb/floor";
    // The kind of the request in flight.
    enum RequestType : int32_t { kCurrentPage = 0, kPrevPage = 1, kNextPage = 2 };

    static std::shared_ptr<ZQCFloorModel> create();

    // First loads: they forget what is held, replace a page request in
    // flight and take the first answer whole.
    void loadFloorDataPostId(const std::string& threadId, const std::string& postId, int32_t page);
    void loadFloorDataSubPostId(const std::string& threadId, const std::string& subPostId, int32_t page);
    // Without a page the server sends the page that holds the reply.
    void loadFloorData(const std::string& threadId, const std::string& subPostId);
    // Paging around what is held; nothing while a request is in flight.
    void loadPrevPage();
    void loadNextPage();
    // Picks up replies added to the current page since it was loaded.
    void reloadCurrentPage();

    bool hasPrev() const { return prevPage_ != 1; }
    bool hasMore() const;
    bool isLoadingMore() const { return isLoadingMore_; }
    bool isLoadingPrev() const { return isLoadingPrev_; }
    // The present user started the thread.
    bool isFloorAuther() const;

    const std::optional<std::string>& threadId() const { return threadId_; }
    const std::optional<std::string>& postId() const { return postId_; }
    void setPostId(std::optional<std::string> postId) { postId_ = std::move(postId); }
    const std::optional<std::string>& subPostId() const { return subPostId_; }
    const std::shared_ptr<ZQCFloorListItem>& itemlist() const { return itemlist_; }
    int32_t pageSize() const { return pageSize_; }
    int32_t currentPage() const { return currentPage_; }
    int32_t totalCount() const { return totalCount_; }
    int32_t totalPage() const { return totalPage_; }
    int32_t prevPage() const { return prevPage_; }
    int32_t nextPage() const { return nextPage_; }
    int32_t requestType() const { return requestType_; }
    bool bHasMore() const { return bHasMore_; }

    // The request layer's entry for every answer without error; public so
    // that a held answer can be fed again.
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    // Also gives a page step in flight back.
    void cancel() override;

protected:
    ZQCFloorModel();

    // A failed page gives its step back, so the next try asks for the same
    // page and the paging flags do not stay raised.
    void onNetError() override;

private:
    // Which page counter the request in flight moved.
    enum class Step { None, Prev, Next };

    void startFirstLoad(const std::string& threadId);
    void dropRequestInFlight();
    void sendRequest(const char* idKey, const std::string& id, std::optional<int32_t> page);
    void sendPagingRequest(int32_t page);
    void send();
    void undoStep();
    void prepareReplies(const ZQCFloorListItem& answer) const;
    void prepareFloor(ZQCFloorListItem& answer) const;
    void layOutFirstFloor(ZQCFloorListItem& answer) const;
    void mergeReplies(const ZQCFloorListItem& answer);

    std::optional<std::string> threadId_;
    std::optional<std::string> postId_;
    std::optional<std::string> subPostId_;
    std::shared_ptr<ZQCFloorListItem> itemlist_;
    int32_t pageSize_ = 0;
    int32_t currentPage_ = 0;
    int32_t totalCount_ = 0;
    int32_t totalPage_ = 0;
    int32_t prevPage_ = 0;
    int32_t nextPage_ = 0;
    int32_t requestType_ = kCurrentPage;
    bool isLoadingPrev_ = false;
    bool isLoadingMore_ = false;
    bool bHasMore_ = false;
    Step pendingStep_ = Step::None;
};
