#pragma once

#include "app/request/ZQCBaseModel.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCFloorItem;
class ZQCPBCellItem;
class ZQCPBListItem;
class ZQRichTextVO;

// The request model of the thread page ("/c/f/pb/page", 302001). The screen
// sets the thread, the reading anchor and the view mode, installs its
// completion block and pages; every answer passes through one pipeline on the
// main thread: page counters, floor preparation (author bar, rich text and
// heights made once), merge without repeats, the first floor taken apart,
// adverts, the visitor cut. The merged answer is `pbListItem`, whose `items`
// the screen shows. The answer of a thread opened at a stored post is cached
// (without its anti-forgery token). Main thread only.
class ZQCPBModel : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/f/pb/page";
    static constexpr int64_t kCommand = 302001;
    // Floors per page, and what a visitor may see.
    static constexpr int64_t kFloorsPerPage = 20;
    static constexpr int64_t kVisitorFloorLimit = 20;

    // `pbViewMode` bits: exactly one of ascending and descending, with
    // thread-starter-only optional.
    enum ViewMode : int64_t { kAscending = 1, kStarterOnly = 2, kDescending = 4 };
    // `pbRequestStyle`: what the latest request's answer does to the list.
    enum RequestStyle : int32_t {
        kFirstPage = 0,
        kJumpToPage = 1,
        kNextPage = 2,
        kPrevPage = 3,
        kMergeNextPage = 4,
        kMergePrevPage = 5,
        kRefreshAroundPost = 6,
    };

    // Runs after every handled answer or failure with the model, and with
    // nothing when a paging operation found nothing to load.
    using PBCompletionBlock = std::function<void(const std::shared_ptr<ZQCPBModel>&)>;
    // Hands over the id of the push message that opened a thread page, once
    // (the start-up root installs it; nothing is sent without it).
    using PendingMessageIdSource = std::function<std::optional<std::string>()>;
    static void setPendingMessageIdSource(PendingMessageIdSource source);

    static std::shared_ptr<ZQCPBModel> create();
    ~ZQCPBModel() override;

    void setPBCompletionBlock(PBCompletionBlock block);

    bool hasNext() const;
    bool hasPrev() const;
    int64_t pbDatacount() const;
    // Seconds since 1970 as local "yyyy-MM-dd HH:mm".
    static std::string convertTimeToYYMMDDHHMMFromat(const std::string& seconds);

    // Starts the prepared request unless the model's call is waiting or running.
    void loadInner();
    // The answer pipeline.
    void handleDataCore(const std::shared_ptr<ZQCPBListItem>& answer);
    void processForVisitorMode();
    bool exceedFloorCountThreshold() const { return exceedVisitorModeFloorCount_; }
    // Lays the signatures out again (display settings changed).
    void reloadSignatureVO();
    void caculateSignaturVO(ZQCPBCellItem& floor);
    double getHeightWithRichTextVO(ZQRichTextVO& vo, bool isFloor) const;
    void cachePBListItem(const std::shared_ptr<ZQCPBListItem>& answer);

    // Refreshes the floors around a post after a reply inside a floor.
    // Both replays wait for a request in flight to end, then start.
    void pbReplayWithPostID(const std::string& postID);
    // Fetches the last page again after a reply to the thread.
    void pbReplayGetLastPage();
    void addPbAppendedImageWithItem(const ZQCPBCellItem& floor, bool isPre);
    // Picture elements (records of a layout's iImageArray) for the photo browser.
    void addPBImageUrlWithImageArray(const std::vector<std::shared_ptr<base::Dictionary>>& images, bool isPre,
                                     bool isAppend);
    std::shared_ptr<base::Dictionary> getRequestParamsWithPage(int64_t page, int32_t isBackWards);

    // Paging.
    void gotoFirstPage();
    void gotoPage(uint64_t page);
    void mergeNextPage();
    void mergePrevPage();
    void gotoNextPage();
    void preLoadData();
    void gotoPrevPage();

    void pbModelReturnAndMergData(const std::shared_ptr<ZQCPBListItem>& answer);
    void pbModelInsertReturnData(const std::shared_ptr<ZQCPBListItem>& answer, bool isLast, bool isMerg);
    // Moves the anchor post to the list's first (true) or last (false) floor.
    void setStoredIDWithIsDescend(bool isDescend);
    void canclePBRequest();

    std::string cacheKey() const;
    // Shows a cached answer at once; whether there was one.
    bool getFromCache();
    void removeCache();
    std::optional<std::string> getMXPCacheName() const override { return std::string("ZQCPBModel"); }

    int64_t pbViewMode() const { return pbViewMode_; }
    void setPbViewMode(int64_t mode) { pbViewMode_ = mode; }
    const std::optional<std::string>& themeID() const { return themeID_; }
    void setThemeID(std::optional<std::string> id) { themeID_ = std::move(id); }
    const std::optional<std::string>& storePostID() const { return storePostID_; }
    void setStorePostID(std::optional<std::string> id) { storePostID_ = std::move(id); }
    const std::optional<std::string>& source() const { return source_; }
    void setSource(std::optional<std::string> source) { source_ = std::move(source); }
    const std::optional<std::string>& stType() const { return stType_; }
    void setStType(std::optional<std::string> type) { stType_ = std::move(type); }
    const std::shared_ptr<ZQCPBListItem>& pbListItem() const { return pbListItem_; }
    void setPbListItem(std::shared_ptr<ZQCPBListItem> item) { pbListItem_ = std::move(item); }
    int32_t pbRequestStyle() const { return pbRequestStyle_; }
    void setPbRequestStyle(int32_t style) { pbRequestStyle_ = style; }
    int64_t currentPrePage() const { return currentPrePage_; }
    void setCurrentPrePage(int64_t page) { currentPrePage_ = page; }
    int64_t currentLastPage() const { return currentLastPage_; }
    void setCurrentLastPage(int64_t page) { currentLastPage_ = page; }
    int64_t totalPage() const { return totalPage_; }
    void setTotalPage(int64_t total) { totalPage_ = total; }
    bool isLoadingData() const { return isLoadingData_; }
    void setIsLoadingData(bool loading) { isLoadingData_ = loading; }
    bool isFirstRequest() const { return isFirstRequest_; }
    void setIsFirstRequest(bool first) { isFirstRequest_ = first; }
    int32_t topPostFlag() const { return topPostFlag_; }
    void setTopPostFlag(int32_t flag) { topPostFlag_ = flag; }
    bool isFinePost() const { return isFinePost_; }
    void setIsFinePost(bool fine) { isFinePost_ = fine; }
    bool isLivePost() const { return isLivePost_; }
    void setIsLivePost(bool live) { isLivePost_ = live; }
    bool isTopNoticePost() const { return isTopNoticePost_; }
    void setIsTopNoticePost(bool notice) { isTopNoticePost_ = notice; }
    bool isDisPlayFloor() const { return isDisPlayFloor_; }
    void setIsDisPlayFloor(bool display) { isDisPlayFloor_ = display; }
    // One picture record per picture ("url", "cdn_url", "cdn_pb_pic_url",
    // "isAppend", "size"), in list order.
    const std::shared_ptr<base::Array>& pbBigImageUrls() const { return pbBigImageUrls_; }
    void setPbBigImageUrls(std::shared_ptr<base::Array> urls) { pbBigImageUrls_ = std::move(urls); }

protected:
    ZQCPBModel();

    // Caches the first answer of a model with an anchor, then runs the pipeline.
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    // Undoes the page step of a failed next or previous page.
    void onNetError() override;
    // Starts a replay that waited for the load that just ended.
    void loadDidEnd() override;

private:
    // What floor preparation needs once per answer.
    struct FloorContext {
        bool favourite = false;
        bool isOwner = false;
        std::optional<std::string> userID;
        double width = 0;
        bool showPictures = true;
    };

    using Replay = std::function<void(ZQCPBModel&)>;
    // Queues the replay while a request is in flight; whether it did.
    bool deferReplay(Replay replay);
    bool isDescending() const;
    bool isStarterOnly() const;
    void startRequest(std::shared_ptr<base::Dictionary> params, int32_t style);
    // Tells the screen there was nothing to load.
    void nothingToLoad();
    void takeFirstFloor();
    void placeAdverts();
    FloorContext floorContextFor(const ZQCPBListItem& answer) const;
    void prepareFloor(ZQCPBCellItem& floor, ZQCPBListItem& answer, const FloorContext& context);
    void prepareReply(ZQCFloorItem& reply, const ZQCPBListItem& answer, const FloorContext& context);
    void layOutSignature(ZQCPBCellItem& floor, double width, bool showPictures);

    PBCompletionBlock pbCompletionBlock_;
    int64_t pbViewMode_ = kAscending;
    std::optional<std::string> themeID_;
    std::optional<std::string> storePostID_;
    std::optional<std::string> source_;
    std::optional<std::string> stType_;
    std::shared_ptr<ZQCPBListItem> pbListItem_;
    int32_t pbRequestStyle_ = kFirstPage;
    int64_t currentPrePage_ = -1;
    int64_t currentLastPage_ = -1;
    int64_t totalPage_ = 0;
    int64_t tempTotalPage_ = 0;
    bool isLoadingData_ = false;
    bool isFirstRequest_ = true;
    int32_t topPostFlag_ = 0;
    bool isFinePost_ = false;
    bool isLivePost_ = false;
    bool isTopNoticePost_ = false;
    bool isDisPlayFloor_ = true;
    std::shared_ptr<base::Array> pbBigImageUrls_;
    bool exceedVisitorModeFloorCount_ = false;
    // The answer being handled came with a failed call: it is prepared but
    // not merged.
    bool answerFailed_ = false;
    std::deque<Replay> pendingReplays_;
};
