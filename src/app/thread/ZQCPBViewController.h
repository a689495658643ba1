#pragma once

#include "app/composer/ZQCPbReplayViewDelegate.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/thread/ZQCFloorViewReplyHandlerDelegate.h"
#include "app/thread/ZQCToLoadMoreCell.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/base/Value.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPConfig;
class ZQCFavorItem;
class ZQCFloorListItem;
class ZQCForumManagerController;
class ZQCPBModel;
class ZQCPBMoreController;
class ZQCPBNromalController;
class ZQCPBCell;
struct ZQCPBFloorPageRequest;
class ZQCPBCellItem;
class ZQCPBCellHost;
class ZQCPBPromotionCell;
class ZQCPBTopView;
class ZQCPromotionItem;
class ZQCViewPerformRecordItem;
class ZQCPbReplyView;
class ZQCPullingRefreshTableView;

namespace base {
class Notification;
class ObserverToken;
} // namespace base

namespace ui {
class Button;
class ScrollView;
class TableViewCell;
class View;
} // namespace ui

// The thread page screen, as far as its model, its rows, the floor page,
// the manager actions and the notification handlers need it: it owns the
// thread page model and the floor table, the moderation controller, the like
// panel and the reply box, and answers the calls its cells make. It hears the
// application's notifications from creation to release (likes, login, the
// verification-code screen, the news strip, stored-thread view modes) and,
// while shown, the no-network notice of its manager actions. Main thread.
class ZQCPBViewController : public ZQCSlideBackViewController,
                            public ZQCFavorControllerDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ZQCToLoadMoreCellDelegate,
                            public ZQCPbReplayViewDelegate,
                            public ZQCFloorViewReplyHandlerDelegate,
                            public XiaoYingSourceURLDelegate {
public:
    // The screen answers it with its no-network tip while shown.
    static constexpr const char* kAppearAccessInternetNotification = "AppearAccessInternetInPBNotificatin";
    static constexpr const char* kUpdateMarksNotification = "UpdateMarksNotification";
    static constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";
    static constexpr const char* kFavorRequestFailedNotification = "ZQCFavorRequestFailedNotification";
    static constexpr const char* kOldVCodeIsPresentNotification = "ZQCOldVCodeIsPresentNotification";
    static constexpr const char* kVisitorModeChangedNotification = "kVisitorModeChangedNotification";
    static constexpr const char* kNewsInfoDidSelectNotification = "kPBNewsInfoDidSelect";
    static constexpr const char* kNewsInfoItemKey = "kPBNewsInfoItemKey";
    // The settings namespace of the view mode of each stored thread per user.
    static constexpr const char* kConfigForViewModeNameSpace = "kConfigForViewModeNameSpace";

    static std::shared_ptr<ZQCPBViewController> create();
    ~ZQCPBViewController() override;

    // The model and what the screen shows of it.
    const std::shared_ptr<ZQCPBModel>& pbModel() const { return pbModel_; }
    int64_t pbViewMode() const { return pbViewMode_; }
    void setPbViewMode(int64_t mode) { pbViewMode_ = mode; }
    bool isFrsGoin() const { return isFrsGoin_; }
    void setIsFrsGoin(bool fromForum) { isFrsGoin_ = fromForum; }
    // Lays the list out again from the model (which may be nothing: a paging
    // operation had nothing to load).
    void pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus);

    // Members of the screen.
    const std::shared_ptr<ZQCForumManagerController>& forumManagerController() const { return forumManagerController_; }
    const std::shared_ptr<ZQCFavorController>& favorcontroller() const { return favorcontroller_; }
    void setFavorcontroller(std::shared_ptr<ZQCFavorController> controller) {
        favorcontroller_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPbReplyView>& replayView() const { return replayView_; }
    void setReplayView(std::shared_ptr<ZQCPbReplyView> view) { replayView_ = std::move(view); }
    const std::shared_ptr<ZQCPullingRefreshTableView>& pbTableView() const { return pbTableView_; }
    MXPConfig& configForViewMode() const { return *configForViewMode_; }
    const std::shared_ptr<ZQCPBNromalController>& pbNormalController() const { return pbNormalController_; }
    void setPbNormalController(std::shared_ptr<ZQCPBNromalController> controller) {
        pbNormalController_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPBMoreController>& pbMoreController() const { return pbMoreController_; }
    void setPbMoreController(std::shared_ptr<ZQCPBMoreController> controller) {
        pbMoreController_ = std::move(controller);
    }
    // A store request is running.
    bool starring() const { return starring_; }
    void setStarring(bool starring) { starring_ = starring; }

    // Screen operations its parts call.
    void setButtonAtNavigationBar(bool show);
    // Redraws the thread's title area from the model.
    void setPBThemeView(const std::shared_ptr<ZQCPBModel>& model);
    void layoutNavigationBar();
    void returnLastView();
    // In visitor mode (the tab bar then leads to registration).
    bool checkVisitorModeStatus() const;
    // "picId", "picIndex", "imageUrlArray".
    void displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool interior,
                              const std::shared_ptr<ui::View>& animationView);
    void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& element);
    void clickXiaoYingVideo(const std::string& link);
    void clickXiaoYingTail(const std::string& link);
    void clickBgBubbleWithPostId(const std::string& postID);
    // Marks the matching floor and its replies for a new layout and reloads.
    void reloadRow(const std::shared_ptr<base::Object>& item, int64_t index);
    void setPopToBack(bool popToBack) { popToBack_ = popToBack; }
    bool popToBack() const { return popToBack_; }
    void setTheFloorStarred(const std::string& postID);
    void setTheFloorUnstarred(const std::string& postID);
    void starTheFloor(const std::string& postID);
    void unstarTheFloor(const std::string& postID);
    void showTheUnStarredFloor(const std::shared_ptr<base::Object>& floor, bool animated);
    void dismissOnScreenFavoriteAndCommentBtn(bool animated);
    void setFavoriteAndCommentBtnIsOpen(bool open) { favoriteAndCommentBtnIsOpen_ = open; }
    bool favoriteAndCommentBtnIsOpen() const { return favoriteAndCommentBtnIsOpen_; }
    void gotoFrsView();
    // The load-earlier row.
    void loadToTop();
    void loadPre();
    // The user left a floor page after replying or deleting.
    void returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::optional<std::string>& postID);

    // Manager actions.
    void topButtonClick();
    void liveButtonClick();
    void goodButtonClick();
    void setForumManager();
    void managerButtonClick(const std::shared_ptr<ui::Button>& sender, const std::optional<std::string>& floorID,
                            int64_t floorIndex);
    void setupFavorController();

    // Notification handlers.
    void updateConfigForMarks(const base::Notification& notification);
    void onFavorPostNotification(const base::Notification& notification);
    void onFavorRequestFailedNotification(const base::Notification& notification);
    void updateDataWithFavorItem(const std::shared_ptr<ZQCFavorItem>& favor);
    void onOldVCodeIsPresent();
    void onVisitorModeChanged();
    void didSelectPBNewsInfo(const base::Notification& notification);
    // A view mode the store takes: exactly one of ascending and descending,
    // thread-starter-only optional, nothing else.
    static bool isValidViewMode(int64_t mode);
    // The view-mode store's key of a thread for the logged-in user; nothing
    // for a visitor or an id that is not a number.
    static std::optional<std::string> viewModeKey(const std::optional<std::string>& threadID);
    bool navigationButtonsShown() const { return navigationButtonsShown_; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    ZQCPBViewController();

private:
    void setUp();
    void onManagerResult(int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID);
    void removeDeletedFloor(int64_t index, const std::optional<std::string>& postID);
    void removeDeletedReply(int64_t floorIndex, int64_t replyIndex, const std::optional<std::string>& postID);

    std::shared_ptr<ZQCPBModel> pbModel_;
    int64_t pbViewMode_ = 1;
    bool isFrsGoin_ = false;
    std::shared_ptr<ZQCForumManagerController> forumManagerController_;
    std::shared_ptr<ZQCFavorController> favorcontroller_;
    std::shared_ptr<ZQCPbReplyView> replayView_;
    std::shared_ptr<ZQCPullingRefreshTableView> pbTableView_;
    std::unique_ptr<MXPConfig> configForViewMode_;
    std::shared_ptr<ZQCPBNromalController> pbNormalController_;
    std::shared_ptr<ZQCPBMoreController> pbMoreController_;
    bool starring_ = false;
    bool popToBack_ = false;
    bool favoriteAndCommentBtnIsOpen_ = false;
    bool navigationButtonsShown_ = true;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
    std::shared_ptr<base::ObserverToken> accessInternetObserver_;

    // The floor list and the floor actions: the table's rows, the look-ups
    // and reloads of single floors, and what floors, the reply box and the
    // floor page call back into (ZQCPBViewControllerFloorList.cpp,
    // ZQCPBViewControllerActions.cpp).
public:
    static constexpr long kLoadPreviousSection = 0;
    static constexpr long kFloorSection = 1;
    static constexpr double kLoadPreviousRowHeight = 50;
    static constexpr double kVisitorRowHeight = 70;
    static constexpr double kLoadingRowHeight = 44;
    static constexpr const char* kLoadingCellIdentifier = "LoadingPageCell";
    static constexpr const char* kVisitorCellIdentifier = "VisitorCell";
    // The table header's first-floor cell.
    static constexpr long kTopViewTag = 5001;
    // The load-more row pre-loads the next page this close to the list's end.
    static constexpr int64_t kPreloadDistance = 10;
    // Voice replies are never offered in this forum.
    static constexpr const char* kNoVoiceForumId = "2631903";
    // The application store's scheme: with http and https the only addresses
    // a promotion may open outside the application.
    static constexpr const char* kStoreScheme = "itms-apps";
    static constexpr const char* kVideoParseErrorText = "视频解析错误，请稍后再试";

    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didEndDisplayingCell(ui::TableView& tableView, ui::TableViewCell& cell,
                              const ui::IndexPath& indexPath) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDecelerating(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // The floor being read: the second visible floor row when several are
    // visible, else the first, else the header's first floor.
    std::shared_ptr<ZQCPBCell> currentVisibleCell();
    // The floor cell of a row of the floor section; none for a row outside
    // the list (row -1 included) or a row that is not a floor.
    std::shared_ptr<ZQCPBCell> floorCellAtRow(long row);
    // The first entry of the list (a floor or a promotion).
    std::shared_ptr<base::Object> firstPBCellItem() const;
    // The header's floor item; none without a header.
    std::shared_ptr<ZQCPBCellItem> themePBCellItem() const;
    // The position in the list of the first floor with that post id; -1 for none.
    int64_t getTheIndexOfPBItemInList(const std::optional<std::string>& postID) const;
    std::shared_ptr<ZQCPBCellItem> pbCellItemWithPostId(const std::optional<std::string>& postID) const;
    // Lays one floor out again and reloads its row alone.
    void reloadRow(const std::shared_ptr<ZQCPBCellItem>& item);
    // The header cell (tag 5001 in the table header) when it is a floor cell.
    std::shared_ptr<ZQCPBCell> headerFloorCell() const;

    // The reply box, from the thread's answer.
    void setReplyInfo();
    void onReplyButtonPressed();
    void onReplyFloorSuccess(ZQCPbReplyView& view, const std::string& postID) override;
    void onReplyThreadSuccess() override;
    void onReplyViewCancel();
    bool zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView& view) override;
    void leaveWithInput() { isLeaveWithInput_ = true; }
    bool isLeaveWithInput() const { return isLeaveWithInput_; }
    void setIsLeaveWithInput(bool value) { isLeaveWithInput_ = value; }
    void hasRecording() override;
    void hasRecorded() override;
    // The floor page reports replies added or deleted under a floor.
    bool answersReturnFromFloor() const override { return true; }
    void updateReplyInfoWithNewFloorReplyInfo(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::shared_ptr<ZQCPBCellItem>& item);
    void updateStatusBarHidden(bool hidden);
    bool isShowBigPhotoView() const { return isShowBigPhotoView_; }
    void requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) override;
    // A promotion row's link, with its click record (1 the row, 2 its button).
    void openPromotionUrl(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType);
    const std::shared_ptr<ZQCPBPromotionCell>& currentPromotionCell() const { return currentPromotionCell_; }
    // Links found in floors: thread links open the thread page, others the
    // web page; in-application links go through the link router.
    void clickUrlWithUrl(const std::optional<std::string>& url);
    void parseLink(const std::string& link);
    // The floor page of a floor, which reports back here.
    void openFloorPage(const ZQCPBFloorPageRequest& request);
    // The first-screen picture records, once per screen.
    void startResourceLoadStatics();
    void startResourceLoadStaticsWithPbCell(const std::shared_ptr<ZQCPBCell>& cell, bool isLastVisiableCell);
    ZQCViewPerformRecordItem& performLogRecordItem();
    // The load-previous row shows (the page does not start at the top).
    bool hasMore() const { return hasMore_; }
    void setHasMore(bool value) { hasMore_ = value; }
    // The user chose to see the thread starter's floors only.
    bool isSeeLz() const { return isSeeLz_; }
    void setIsSeeLz(bool value) { isSeeLz_ = value; }
    // The post cells' and top view's view of this screen.
    const std::shared_ptr<ZQCPBCellHost>& cellHost();

private:
    std::shared_ptr<ui::TableViewCell> lastRowCell(ui::TableView& tableView);
    std::shared_ptr<ui::TableViewCell> promotionRowCell(ui::TableView& tableView,
                                                        const std::shared_ptr<ZQCPromotionItem>& promotion);
    std::shared_ptr<ui::TableViewCell> floorRowCell(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                    const std::shared_ptr<ZQCPBCellItem>& floor);
    void moveCellTip(ui::TableView& tableView, const ui::IndexPath& indexPath, const ZQCPBCellItem& floor);
    bool shouldPreloadNextPage(ui::TableView& tableView) const;
    void sampleFrameRate();

    bool hasMore_ = false;
    bool isSeeLz_ = false;
    bool isLeaveWithInput_ = false;
    bool isShowBigPhotoView_ = false;
    std::shared_ptr<ZQCPBPromotionCell> currentPromotionCell_;
    std::unique_ptr<ZQCViewPerformRecordItem> performLogRecordItem_;
    std::shared_ptr<ZQCPBCellHost> cellHost_;
};
