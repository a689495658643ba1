#pragma once

#include "app/reply/ZQCPbReplayViewDelegate.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/sharescreens/ZQCForumShareDelegate.h"
#include "app/sharescreens/ZQCForumShareUIComponent.h"
#include "app/themes/ZQCResManagerDelegate.h"
#include "app/thread/ZQCFloorViewReplyHandlerDelegate.h"
#include "app/thread/ZQCPBLoadMoreCell.h"
#include "app/thread/ZQCPBVisitorCell.h"
#include "app/thread/ZQCToLoadMoreCell.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"
#include "app/widgets/ZQCNoDataView.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPAlertView;
class MXPConfig;
class MXPMessageManager;
class ZQCCannotAccessInternetTip;
class ZQCFavorItem;
class ZQCFloorListItem;
class ZQCForumManagerController;
class ZQCLoadingView;
class ZQCPBAddPostItem;
class ZQCPBCell;
class ZQCPBCellHost;
class ZQCPBCellItem;
class ZQCPBImageDownController;
class ZQCPBModel;
class ZQCPBMoreController;
class ZQCPBNromalController;
class ZQCPBPromotionCell;
class ZQCPBTopView;
class ZQCPbReplyView;
class ZQCPromotionItem;
class ZQCUserHistoryModel;
class ZQCViewPerformRecordItem;
struct PBConfig;
struct ZQCPBFloorPageRequest;

namespace base {
class Notification;
class ObserverToken;
class Timer;
} // namespace base

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
class TableViewCell;
class View;
} // namespace ui

// The thread page: one thread as a list of floors, loaded page by page
// through its request model, with its navigation bar, header, reply box,
// more menu and picture pre-loader. Opened by bus command 3000002 (a page of
// the same thread kept from before is pushed again); while on top it answers
// the forum name, thread id, may-post and navigation-button queries. It
// hears the application's notifications from creation to release and, while
// shown, the no-network notice and the move to the background. Main thread.
class ZQCPBViewController : public ZQCSlideBackViewController,
                            public ZQCFavorControllerDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ZQCPullingRefreshTableViewDelegate,
                            public ZQCPbReplayViewDelegate,
                            public ZQCToLoadMoreCellDelegate,
                            public ZQCPBLoadMoreCellDelegate,
                            public ZQCPBVisitorCellDelegate,
                            public ZQCNoDataViewButtonDelegate,
                            public ZQCResManagerDelegate,
                            public ui::AlertViewDelegate,
                            public ZQCFloorViewReplyHandlerDelegate,
                            public ZQCForumShareUIComponentDelegate,
                            public ZQCForumShareDelegate,
                            public XiaoYingSourceURLDelegate {
public:
    // Bus commands: open a thread page, then the queries a page on top answers.
    static constexpr int64_t kOpenCommand = 3000002;
    static constexpr int64_t kForumNameCommand = 3001003;
    static constexpr int64_t kThreadIdCommand = 3001004;
    static constexpr int64_t kCanPostCommand = 3001005;
    static constexpr int64_t kNavigationButtonsCommand = 3001007;
    // The queries carry the page under this key of their dictionary.
    static constexpr const char* kPBViewControllerKey = "pbViewController";

    // The screen answers it with its no-network tip while shown.
    static constexpr const char* kAppearAccessInternetNotification = "AppearAccessInternetInPBNotificatin";
    static constexpr const char* kUpdateMarksNotification = "UpdateMarksNotification";
    static constexpr const char* kFavorPostNotification = "ZQCFavorPostNotification";
    static constexpr const char* kFavorRequestFailedNotification = "ZQCFavorRequestFailedNotification";
    static constexpr const char* kOldVCodeIsPresentNotification = "ZQCOldVCodeIsPresentNotification";
    static constexpr const char* kVisitorModeChangedNotification = "kVisitorModeChangedNotification";
    static constexpr const char* kNewsInfoDidSelectNotification = "kPBNewsInfoDidSelect";
    static constexpr const char* kNewsInfoItemKey = "kPBNewsInfoItemKey";
    static constexpr const char* kFontManagerNotification = "kZQCFontManagerNotification";
    static constexpr const char* kShouldCleanPBCacheNotification = "kZQCShouldCleanPBCacheNotification";
    static constexpr const char* kReplyCacheNotification = "ZQCReplyCacheNotification";
    static constexpr const char* kSaveShowLogNotification = "ZQCSaveShowLogNotification";
    static constexpr const char* kWebViewReturnLastNotification = "ZQCWebViewControllerReturnLastNotiFacation";
    // The settings namespace of the view mode of each stored thread per user.
    static constexpr const char* kConfigForViewModeNameSpace = "kConfigForViewModeNameSpace";
    // The source a thread opened over another thread page or the stored
    // threads sends with its requests.
    static constexpr const char* kStoreThreadSource = "store_thread";
    // View-mode bits.
    static constexpr int64_t kViewModeAscending = 1;
    static constexpr int64_t kViewModeStarterOnly = 2;
    static constexpr int64_t kViewModeDescending = 4;
    // The header cell inside the table header.
    static constexpr int kTopViewTag = 5001;

    static std::shared_ptr<ZQCPBViewController> create();
    ~ZQCPBViewController() override;

    // --- Opening (bus tasks and the push) ---
    static void registerTasks(MXPMessageManager& bus);
    // Pushes the kept page of this thread when there is one, else a new page
    // set up from `config` (nullptr: ascending, no flags). Answers the page.
    static std::shared_ptr<ZQCPBViewController>
    pushPBViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                         const std::optional<std::string>& themeID, const std::optional<std::string>& postID,
                         const PBConfig* config);

    // --- Life cycle ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void cleanBeforeReturn() override;
    void startSliderWithIOS7Gesture() override;
    // Leaves the screen, first offering to move the reading mark when due.
    void returnLastView();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    bool shouldShowTipForUpdateStorePost();
    void cleanPBCache();
    void resoureManagerDelegate() override;
    void fontDownloadFinishNotification(const base::Notification& notification);
    void saveToHistory();
    void gotoFrsView();

    // --- Data flow and paging ---
    void setPBModelReturnBlock();
    // The model may be nothing: a paging operation had nothing to load.
    void pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus);
    void pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus, bool isFromCache);
    void reloadLogic();
    void isShowAppendButton(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus);
    void loadMore();
    // The load-earlier row.
    void loadPre() override;
    void loadToTop() override;
    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) override;
    void deleteDownloadMoreBtn();
    void pbFloorOwnerClick(const std::shared_ptr<ui::Button>& sender);
    void appendButtonClick(const std::shared_ptr<ui::Button>& sender);
    void pbCancleRequest();
    // In visitor mode (the tab bar then leads to registration).
    bool checkVisitorModeStatus() const;
    // The tab bar's registration entry, which the start-up root installs:
    // the check opens registration for a visitor and answers whether it did.
    struct VisitorRegistration {
        std::function<bool()> checkVisitorModeAndGotoRegister;
        std::function<void()> goToRegister;
    };
    static void setVisitorRegistration(VisitorRegistration registration);
    void refreshBtnClickInAccessInternetTip() override;
    void detailBtnClickInAccessInternetTip() override;
    void clickNoDataViewButton() override;

    // --- Visitor and load-more rows ---
    void pbVisitorCellTouched() override;
    void pbLoadMoreCellTouched() override;

    // --- Floor list ---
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
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    void dismissOnScreenFavoriteAndCommentBtn(bool animated);
    // The floor being read: the floor cell nearest the top of the visible rows.
    std::shared_ptr<ZQCPBCell> currentVisibleCell();
    std::shared_ptr<base::Object> firstPBCellItem() const;
    std::shared_ptr<ZQCPBCellItem> themePBCellItem() const;
    // -1 when no floor of the list has that post id.
    int64_t getTheIndexOfPBItemInList(const std::optional<std::string>& postID) const;
    std::shared_ptr<ZQCPBCellItem> pbCellItemWithPostId(const std::optional<std::string>& postID) const;
    // Marks the matching floor and its replies for a new layout and reloads.
    void reloadRow(const std::shared_ptr<base::Object>& item, int64_t index);

    // --- Floor actions ---
    void setReplyInfo();
    void onReplyButtonPressed();
    void leaveWithInput() override;
    // The user left a floor page after replying or deleting.
    void returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::optional<std::string>& postID) override;
    // "picId", "picIndex", "imageUrlArray".
    void displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool interior,
                              const std::shared_ptr<ui::View>& animationView);
    void updateStatusBarHidden(bool hidden);
    void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& element);
    void clickXiaoYingVideo(const std::string& link);
    void clickXiaoYingTail(const std::string& link);
    void clickBgBubbleWithPostId(const std::string& postID);
    // In-app sharing: the share card for a share whose target was chosen,
    // then its delivery into that chat.
    void showForumShareView(const ZQCForumShareContent& content) override;
    void cancleForumShareContent() override;
    void sendForumShareContent(const ZQCForumShareContent& content) override;
    void setShareViewControllerHolder(std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder> holder) override {
        shareViewControllerHolder_ = std::move(holder);
    }
    const std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder>& shareViewControllerHolder() const {
        return shareViewControllerHolder_;
    }
    // Turns the navigation bar's buttons on or off (command 3001007).
    void setButtonAtNavigationBar(bool show);
    bool navigationButtonsShown() const { return navigationButtonsShown_; }
    // Also called from the destructor: it must not take a reference to the
    // screen.
    void startResourceLoadStatics();

    // --- Chrome and floor marks ---
    void setupSubviews();
    void layoutNavigationBar();
    void layoutNavigationBar(bool withAppend);
    void setNavigationBarEnabled(bool enabled);
    // Redraws the title and the thread header (the argument is not read).
    void setPBThemeView(const std::shared_ptr<ZQCPBModel>& model);
    void setPBStatus(int64_t status);
    void showStatusBar();
    void showInternetAccessViewInPB();
    // Shows the failure page when the model holds no list, with `message`.
    void updateNodatahintViewStatus(const std::optional<std::string>& message);
    std::shared_ptr<ui::TableViewCell> getLoadingCell();
    std::shared_ptr<ui::TableViewCell> getVisitorCell();
    void setTheFloorStarred(const std::string& postID);
    void setTheFloorUnstarred(const std::string& postID);
    void starTheFloor(const std::string& postID);
    void unstarTheFloor(const std::string& postID);
    void showTheUnStarredFloor(const std::shared_ptr<base::Object>& floor, bool animated);
    // The more menu and the picture pre-loader, made when the view loads.
    void setupCompanionControllers();

    // --- Manager actions and notification handlers ---
    void topButtonClick();
    void liveButtonClick();
    void goodButtonClick();
    void setForumManager();
    void managerButtonClick(const std::shared_ptr<ui::Button>& sender, const std::optional<std::string>& floorID,
                            int64_t floorIndex);
    void setupFavorController();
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

    // --- Properties ---
    const std::shared_ptr<ZQCPBModel>& pbModel() const { return pbModel_; }
    const std::shared_ptr<ZQCUserHistoryModel>& userHistoryModel() const { return userHistoryModel_; }
    void setUserHistoryModel(std::shared_ptr<ZQCUserHistoryModel> model) { userHistoryModel_ = std::move(model); }
    MXPConfig& configForViewMode() const { return *configForViewMode_; }
    ZQCViewPerformRecordItem& performLogRecordItem() const { return *performLogRecordItem_; }
    const std::shared_ptr<ZQCPBMoreController>& pbMoreController() const { return pbMoreController_; }
    void setPbMoreController(std::shared_ptr<ZQCPBMoreController> controller) {
        pbMoreController_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPBImageDownController>& pbImageDowntroller() const { return pbImageDowntroller_; }
    void setPbImageDowntroller(std::shared_ptr<ZQCPBImageDownController> controller) {
        pbImageDowntroller_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPBNromalController>& pbNormalController() const { return pbNormalController_; }
    void setPbNormalController(std::shared_ptr<ZQCPBNromalController> controller) {
        pbNormalController_ = std::move(controller);
    }
    const std::shared_ptr<ZQCForumManagerController>& forumManagerController() const { return forumManagerController_; }
    void setForumManagerController(std::shared_ptr<ZQCForumManagerController> controller) {
        forumManagerController_ = std::move(controller);
    }
    const std::shared_ptr<ZQCFavorController>& favorcontroller() const { return favorcontroller_; }
    void setFavorcontroller(std::shared_ptr<ZQCFavorController> controller) {
        favorcontroller_ = std::move(controller);
    }
    const std::shared_ptr<ZQCPullingRefreshTableView>& pbTableView() const { return pbTableView_; }
    void setPbTableView(std::shared_ptr<ZQCPullingRefreshTableView> table) { pbTableView_ = std::move(table); }
    const std::shared_ptr<ZQCPbReplyView>& replayView() const { return replayView_; }
    void setReplayView(std::shared_ptr<ZQCPbReplyView> view) { replayView_ = std::move(view); }
    const std::shared_ptr<ZQCPBTopView>& topView() const { return topView_; }
    void setTopView(std::shared_ptr<ZQCPBTopView> view) { topView_ = std::move(view); }
    const std::shared_ptr<ui::Label>& pbTitleView() const { return pbTitleView_; }
    void setPbTitleView(std::shared_ptr<ui::Label> label) { pbTitleView_ = std::move(label); }
    const std::shared_ptr<ui::ImageView>& pbTitleImageView() const { return pbTitleImageView_; }
    void setPbTitleImageView(std::shared_ptr<ui::ImageView> view) { pbTitleImageView_ = std::move(view); }
    const std::shared_ptr<ui::Button>& floorButton() const { return floorButton_; }
    void setFloorButton(std::shared_ptr<ui::Button> button) { floorButton_ = std::move(button); }
    const std::shared_ptr<ui::Button>& appendButton() const { return appendButton_; }
    void setAppendButton(std::shared_ptr<ui::Button> button) { appendButton_ = std::move(button); }
    const std::shared_ptr<ui::Button>& pbMoreButton() const { return pbMoreButton_; }
    void setPbMoreButton(std::shared_ptr<ui::Button> button) { pbMoreButton_ = std::move(button); }
    const std::shared_ptr<ui::Button>& pbManagerButton() const { return pbManagerButton_; }
    void setPbManagerButton(std::shared_ptr<ui::Button> button) { pbManagerButton_ = std::move(button); }
    const std::shared_ptr<ZQCCannotAccessInternetTip>& internetTip() const { return internetTip_; }
    void setInternetTip(std::shared_ptr<ZQCCannotAccessInternetTip> tip) { internetTip_ = std::move(tip); }
    const std::shared_ptr<ZQCNoDataView>& nodataHintView() const { return nodataHintView_; }
    void setNodataHintView(std::shared_ptr<ZQCNoDataView> view) { nodataHintView_ = std::move(view); }
    const std::shared_ptr<ZQCPBLoadMoreCell>& pbLoadMoreCell() const { return pbLoadMoreCell_; }
    void setPbLoadMoreCell(std::shared_ptr<ZQCPBLoadMoreCell> cell) { pbLoadMoreCell_ = std::move(cell); }
    const std::shared_ptr<ZQCLoadingView>& loadingIndicator() const { return loadingIndicator_; }
    void setLoadingIndicator(std::shared_ptr<ZQCLoadingView> view) { loadingIndicator_ = std::move(view); }
    const std::shared_ptr<ZQCPBPromotionCell>& currentPromotionCell() const { return currentPromotionCell_; }
    void setCurrentPromotionCell(std::shared_ptr<ZQCPBPromotionCell> cell) { currentPromotionCell_ = std::move(cell); }
    const std::shared_ptr<ZQCForumShareUIComponent>& forumShareUIComponent() const { return forumShareUIComponent_; }
    void setForumShareUIComponent(std::shared_ptr<ZQCForumShareUIComponent> component) {
        forumShareUIComponent_ = std::move(component);
    }
    const std::shared_ptr<MXPAlertView>& alertView() const { return alertView_; }
    int64_t pbViewMode() const { return pbViewMode_; }
    void setPbViewMode(int64_t mode) { pbViewMode_ = mode; }
    const std::optional<std::string>& stType() const { return stType_; }
    void setStType(std::optional<std::string> type) { stType_ = std::move(type); }
    bool isFrsGoin() const { return isFrsGoin_; }
    void setIsFrsGoin(bool fromForum) { isFrsGoin_ = fromForum; }
    bool isHotGoin() const { return isHotGoin_; }
    void setIsHotGoin(bool fromHot) { isHotGoin_ = fromHot; }
    bool isHaveGoin() const { return isHaveGoin_; }
    void setIsHaveGoin(bool handled) { isHaveGoin_ = handled; }
    bool hasMore() const { return hasMore_; }
    void setHasMore(bool hasMore) { hasMore_ = hasMore; }
    const std::optional<std::string>& topID() const { return topID_; }
    void setTopID(std::optional<std::string> id) { topID_ = std::move(id); }
    const std::optional<std::string>& previousStarredFloorId() const { return previousStarredFloorId_; }
    void setPreviousStarredFloorId(std::optional<std::string> id) { previousStarredFloorId_ = std::move(id); }
    const std::optional<std::string>& postIDToUpdate() const { return postIDToUpdate_; }
    void setPostIDToUpdate(std::optional<std::string> id) { postIDToUpdate_ = std::move(id); }
    const std::optional<std::string>& floorIDToUpdate() const { return floorIDToUpdate_; }
    void setFloorIDToUpdate(std::optional<std::string> id) { floorIDToUpdate_ = std::move(id); }
    const std::optional<std::string>& pbPublishTime() const { return pbPublishTime_; }
    void setPbPublishTime(std::optional<std::string> time) { pbPublishTime_ = std::move(time); }
    const std::shared_ptr<ZQCPBAddPostItem>& addPostItem() const { return addPostItem_; }
    void setAddPostItem(std::shared_ptr<ZQCPBAddPostItem> item) { addPostItem_ = std::move(item); }
    bool isSeeLz() const { return isSeeLz_; }
    void setIsSeeLz(bool seeLz) { isSeeLz_ = seeLz; }
    bool isLeaveWithInput() const { return isLeaveWithInput_; }
    void setIsLeaveWithInput(bool leave) { isLeaveWithInput_ = leave; }
    bool isShowBigPhotoView() const { return isShowBigPhotoView_; }
    void setIsShowBigPhotoView(bool shown) { isShowBigPhotoView_ = shown; }
    bool popToBack() const { return popToBack_; }
    void setPopToBack(bool popToBack) { popToBack_ = popToBack; }
    // A store request is running.
    bool starring() const { return starring_; }
    void setStarring(bool starring) { starring_ = starring; }
    bool favoriteAndCommentBtnIsOpen() const { return favoriteAndCommentBtnIsOpen_; }
    void setFavoriteAndCommentBtnIsOpen(bool open) { favoriteAndCommentBtnIsOpen_ = open; }
    bool showTopViewBool() const { return showTopViewBool_; }
    void setShowTopViewBool(bool open) { showTopViewBool_ = open; }

protected:
    ZQCPBViewController();

private:
    void setUp();
    void observeApplicationNotifications();
    // Pops this screen when it is the top of its stack, never another.
    void popSelf();
    // popSelf (or returnLastView) after `seconds`, unless the screen has
    // gone or left every stack by then.
    void popSelfAfter(double seconds, bool withMarkPrompt);
    void cancelDelayedSteps();
    void deleteDownloadMoreBtnOnNextTurn();
    bool pageLoadSucceeded(const ZQCPBModel& model, bool isFromCache) const;
    // A text of the model's last error's user info, "" without one.
    std::string modelErrorText(const char* key) const;
    // The id object the kept-page slot knows this thread by.
    std::shared_ptr<const std::string> threadKey();
    void onManagerResult(int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID);
    void removeDeletedFloor(int64_t index, const std::optional<std::string>& postID);
    void removeDeletedReply(int64_t floorIndex, int64_t replyIndex, const std::optional<std::string>& postID);

    std::shared_ptr<ZQCPBModel> pbModel_;
    std::shared_ptr<ZQCUserHistoryModel> userHistoryModel_;
    std::unique_ptr<MXPConfig> configForViewMode_;
    std::unique_ptr<ZQCViewPerformRecordItem> performLogRecordItem_;
    std::shared_ptr<ZQCPBMoreController> pbMoreController_;
    std::shared_ptr<ZQCPBImageDownController> pbImageDowntroller_;
    std::shared_ptr<ZQCPBNromalController> pbNormalController_;
    std::shared_ptr<ZQCForumManagerController> forumManagerController_;
    std::shared_ptr<ZQCFavorController> favorcontroller_;
    std::shared_ptr<ZQCPullingRefreshTableView> pbTableView_;
    std::shared_ptr<ZQCPbReplyView> replayView_;
    std::shared_ptr<ZQCPBTopView> topView_;
    std::shared_ptr<ui::Label> pbTitleView_;
    std::shared_ptr<ui::ImageView> pbTitleImageView_;
    std::shared_ptr<ui::Button> floorButton_;
    std::shared_ptr<ui::Button> appendButton_;
    std::shared_ptr<ui::Button> pbMoreButton_;
    std::shared_ptr<ui::Button> pbManagerButton_;
    std::shared_ptr<ZQCCannotAccessInternetTip> internetTip_;
    std::shared_ptr<ZQCNoDataView> nodataHintView_;
    std::shared_ptr<ZQCPBLoadMoreCell> pbLoadMoreCell_;
    std::shared_ptr<ZQCLoadingView> loadingIndicator_;
    std::shared_ptr<ZQCPBPromotionCell> currentPromotionCell_;
    std::shared_ptr<ZQCForumShareUIComponent> forumShareUIComponent_;
    std::shared_ptr<ZQCForumShareChatContactsViewControllerHolder> shareViewControllerHolder_;
    std::shared_ptr<MXPAlertView> alertView_;
    int64_t pbViewMode_ = kViewModeAscending;
    std::optional<std::string> stType_;
    bool isFrsGoin_ = false;
    bool isHotGoin_ = false;
    bool isHaveGoin_ = false;
    bool hasMore_ = false;
    std::optional<std::string> topID_;
    std::optional<std::string> previousStarredFloorId_;
    std::optional<std::string> postIDToUpdate_;
    std::optional<std::string> floorIDToUpdate_;
    std::optional<std::string> pbPublishTime_;
    std::shared_ptr<ZQCPBAddPostItem> addPostItem_;
    bool isSeeLz_ = false;
    bool isLeaveWithInput_ = false;
    bool isShowBigPhotoView_ = false;
    bool popToBack_ = false;
    bool starring_ = false;
    bool favoriteAndCommentBtnIsOpen_ = false;
    bool showTopViewBool_ = false;
    // The user accepted moving the reading mark: the kept page goes when the
    // clean notification comes.
    bool shouldCleanPBCache_ = false;
    bool navigationButtonsShown_ = true;
    // The cached thread id object the kept-page slot compares by identity.
    std::shared_ptr<const std::string> cachedThreadID_;
    std::vector<std::shared_ptr<base::ObserverToken>> observers_;
    std::vector<std::shared_ptr<base::ObserverToken>> visibleObservers_;
    std::vector<std::shared_ptr<base::Timer>> delayedSteps_;
    // The title the open record gave ("主题贴", "置顶贴", ...).
    std::optional<std::string> threadKind_;

    // The floor list and the floor actions: row constants, look-ups by row,
    // the reply box's and floor page's calls, links and promotions
    // (ZQCPBViewControllerFloorList.cpp, ZQCPBViewControllerActions.cpp).
public:
    static constexpr long kLoadPreviousSection = 0;
    static constexpr long kFloorSection = 1;
    static constexpr double kLoadPreviousRowHeight = 50;
    static constexpr double kVisitorRowHeight = 70;
    static constexpr double kLoadingRowHeight = 44;
    // The load-more row pre-loads the next page this close to the list's end.
    static constexpr int64_t kPreloadDistance = 10;
    // Voice replies are never offered in this forum.
    static constexpr const char* kNoVoiceForumId = "2631903";
    static constexpr const char* kVideoParseErrorText = "视频解析错误，请稍后再试";
    // The application store's scheme: with http and https the only addresses
    // a promotion may open outside the application.
    static constexpr const char* kStoreScheme = "itms-apps";

    // The floor cell of a row of the floor section; none for a row outside
    // the list (row -1 included) or a row that is not a floor.
    std::shared_ptr<ZQCPBCell> floorCellAtRow(long row);
    // The header's first-floor cell (tag 5001 in the table header).
    std::shared_ptr<ZQCPBCell> headerFloorCell() const;
    // Lays one floor out again and reloads its row alone.
    void reloadRow(const std::shared_ptr<ZQCPBCellItem>& item);
    void onReplyFloorSuccess(ZQCPbReplyView& view, const std::string& text) override;
    void onReplyThreadSuccess() override;
    void onReplyViewCancel() override;
    bool zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView& view) override;
    void hasRecording() override;
    void hasRecorded() override;
    // The floor page reports replies added or deleted under a floor.
    bool answersReturnFromFloor() const override { return true; }
    void updateReplyInfoWithNewFloorReplyInfo(const std::shared_ptr<ZQCFloorListItem>& floor,
                                              const std::shared_ptr<ZQCPBCellItem>& item);
    void requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) override;
    // A promotion row's link, with its click record (1 the row, 2 its button).
    void openPromotionUrl(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType);
    // Links found in floors: thread links open the thread page, others the
    // web page; in-application links go through the link router.
    void clickUrlWithUrl(const std::optional<std::string>& url);
    void parseLink(const std::string& link);
    // The floor page of a floor, which reports back here.
    void openFloorPage(const ZQCPBFloorPageRequest& request);
    void startResourceLoadStaticsWithPbCell(const std::shared_ptr<ZQCPBCell>& cell, bool isLastVisiableCell);
    // The post cells' and top view's view of this screen.
    const std::shared_ptr<ZQCPBCellHost>& cellHost();

private:
    std::shared_ptr<ui::TableViewCell> lastRowCell();
    std::shared_ptr<ui::TableViewCell> promotionRowCell(ui::TableView& tableView,
                                                        const std::shared_ptr<ZQCPromotionItem>& promotion);
    std::shared_ptr<ui::TableViewCell> floorRowCell(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                    const std::shared_ptr<ZQCPBCellItem>& floor);
    void moveCellTip(ui::TableView& tableView, const ui::IndexPath& indexPath, const ZQCPBCellItem& floor);
    bool shouldPreloadNextPage(ui::TableView& tableView) const;
    void sampleFrameRate();
    // The picture pre-loader's pass over the screen once the list stops.
    void loadScreenImages();

    std::shared_ptr<ZQCPBCellHost> cellHost_;

    // --- Chrome: the forum strip, the failure page, the more button and the
    // floor marks' roll-back the more menu asks for ---
public:
    void clickTitle();
    // Opens or shuts the forum strip under the navigation bar.
    void layoutTopViewDefault(bool show);
    void addTopView();
    // The forum strip, once made.
    std::shared_ptr<ui::View> getTopViewBG();
    // The reply box and the failure page, made once.
    void lazySetupViews();
    void restoreTheUnstarredFloor(const std::string& postID, bool animated);
    void restoreThePreviousStarredFloorAnimated(bool animated);
    // The more button: opens the more menu over the window.
    void doMoreThing();

private:
    // The place among the list's entries of the floor with that post id, or
    // of the first marked floor.
    std::optional<size_t> floorIndexOf(const std::optional<std::string>& postID, bool markedOnly) const;
    std::shared_ptr<ZQCPBCellItem> floorItemAt(size_t index) const;
    // The floor's row, when on screen, shows the mark or not.
    void showFloorMark(size_t index, bool marked);
    void markFloor(const std::string& postID, bool marked);
};
