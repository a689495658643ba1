#pragma once

#include "app/forum/ZQCFrsModel.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MXPActionSheet;
class MXPAlertView;
class MXPMessageManager;
class ZQCFrsDataItem;
class ZQCBaOrgDataSource;
class ZQCEmotionPromptView;
class ZQCFrsMyPostModel;
class ZQCLoadingView;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
class View;
} // namespace ui

// The live forum page: one screen per forum, pushed on a navigation
// controller. It sends the forum's first page request before anything else,
// shows the cached first page at once while that request is under way, and
// then binds every answer to its own navigation bar, the list header and the
// thread tab's rows. Pulling down refreshes the shown tab, pulling up pages
// on. Its delayed steps hold the page until they have run, and nothing runs
// on a page that is gone: the model is cancelled with the page.
//
// The forum header, banner, tab menus and side panel are separate views that
// this page places; until they exist the list header keeps the tab menu's
// place under a header of no height.
class ZQCBaOrgViewController : public ZQCTableViewController,
                               public FrsDataModelDelegate,
                               public ui::ActionSheetDelegate,
                               public ui::AlertViewDelegate {
public:
    static constexpr int64_t kOpenCommand = 3000001;
    static constexpr int64_t kRelayCommand = 3001001;
    static constexpr int64_t kReturnCommand = 3001002;
    // Tab ids; any other id is a web tab.
    static constexpr int64_t kThreadsTab = 1;
    static constexpr int64_t kHotTab = 2;
    static constexpr int64_t kMembersTab = 3;
    static constexpr int64_t kGroupsTab = 4;
    static constexpr double kTabMenuHeight = 45;
    static constexpr int64_t kPerfSubType = 101;
    static constexpr const char* kPromotionListKey = ZQCFrsModel::kPromotionListKey;
    static constexpr const char* kBubbleExpireKey = "BubbleExpireDate";
    static constexpr const char* kCreateForumNotification = "ZQCFrsCreateForumNotification";
    static constexpr const char* kRemoveLastIdsNotification = "ZQCRemoveFrsLastIdsNotification";
    static constexpr const char* kSaveShowLogNotification = "ZQCSaveShowLogNotification";
    static constexpr const char* kLikeDeletedNotification = ZQCFollowModel::kLikeForumsInfoDeletedNotification;
    static constexpr const char* kSendThreadSucceedNotification = "kZQCSendThreadSucceedNotification";
    static constexpr const char* kOpenVipSuccessNotification = "ZQCOpenVipSuccessNotification";
    static constexpr const char* kEmptyForumText = "这里好冷清，快去发贴为本吧添人气吧~";
    static constexpr const char* kNetworkErrorText = "网络出错了！请点击按钮重新刷新";
    static constexpr const char* kCreateForumButton = "去创建";
    static constexpr const char* kRetryButton = "重新刷新";
    // The delays of the page's later steps, in seconds.
    static constexpr double kFailStopDelay = 0.2;
    static constexpr double kUnlikeDelay = 0.3;
    static constexpr double kMyPostDelay = 1.0;

    static std::shared_ptr<ZQCBaOrgViewController> create();
    // The page's commands on the bus: open (3000001), relay (3001001) and
    // open-or-return (3001002).
    static void registerTasks(MXPMessageManager& bus);
    static void pushBaOrgViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                        const std::string& forum);
    static void pushBaOrgViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                        const std::string& forum, bool animated);
    static std::shared_ptr<ZQCBaOrgViewController>
    pushBaOrgViewController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& forum,
                            std::optional<std::string> stType, bool animated);
    ~ZQCBaOrgViewController() override;

    // Entry and state.
    const std::string& forumName() const { return forumName_; }
    const std::string& barNameRefreshed() const { return barNameRefreshed_; }
    const std::optional<std::string>& stType() const { return stType_; }
    const std::shared_ptr<ZQCFrsModel>& frsModel() const { return frsModel_; }
    const std::shared_ptr<ZQCFrsMyPostModel>& frsMyPostModel() const { return frsMyPostModel_; }
    const std::shared_ptr<ZQCBaOrgDataSource>& baOrgDataSource() const { return baOrgDataSource_; }
    int64_t currentTab() const { return currentTab_; }
    bool firstLoading() const { return firstLoading_; }
    bool firstStartRefreshing() const { return firstStartRefreshing_; }
    bool isPullDownRefresh() const { return isPullDownRefresh_; }
    bool refreshAfterManage() const { return refreshAfterManage_; }
    void setRefreshAfterManage(bool value) { refreshAfterManage_ = value; }
    bool canShowSideVC() const { return canShowSideVC_; }
    bool showBanner() const { return showBanner_; }
    double startTime() const { return startTime_; }
    double viewCreateTime() const { return viewCreateTime_; }
    double whiteScreenTime() const { return whiteScreenTime_; }
    bool isPerfLogRecorded() const { return isPerfLogRecorded_; }

    // Views.
    const std::shared_ptr<ui::View>& navigationBgView() const { return navigationBgView_; }
    const std::shared_ptr<ui::Label>& navigationTitleView() const { return navigationTitleView_; }
    const std::shared_ptr<ui::View>& navigationView() const { return navigationView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& sideButton() const { return sideButton_; }
    const std::shared_ptr<ui::ImageView>& noticeImageView() const { return noticeImageView_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<ui::ImageView>& refreshImageView() const { return refreshImageView_; }
    const std::shared_ptr<ZQCLoadingView>& loadingIndicator() const { return loadingIndicator_; }
    const std::shared_ptr<ZQCEmotionPromptView>& listEmotionView() const { return listEmotionView_; }
    const std::shared_ptr<ui::View>& tabMenuPlace() const { return tabMenuPlace_; }
    double tableViewHeaderHeight() const { return tableViewHeaderHeight_; }
    double navigationBarBottom() const;

    // Lifecycle.
    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void varInit();
    void setupFrsModel();
    void reloadTableView();

    // Loading and paging.
    void pullDownToRefreshAction() override;
    void pullUpToRefreshAction() override;
    void loadMore();
    void loadMoreWithoutInternetTip();
    void frsDataHasUpdated() override;
    void hidePromotion();

    // The empty-state prompt.
    std::optional<unsigned> emotionPromptStyle() override;
    std::shared_ptr<const ui::Image> emotionPromptImage() override;
    std::optional<std::string> hintTitleText() override;
    std::optional<std::string> hintButtonTitleText() override;
    void handleHintButtonClicked() override;

    // Layout.
    void layoutUI();
    void layoutNavigationBar();
    void layoutBackgroundView();
    void layoutRefreshButton();
    void addRefreshAnimation();
    bool isRefreshSpinning() const { return refreshSpinning_; }
    void layoutLoadingView();
    void layoutListEmotionView();
    void stopLoadingAnimations();
    void layoutHeaderView();
    std::shared_ptr<ui::View> getTableHeaderView();
    double tableHeaderHeight() const;
    void showEmotionPromptView();
    void showTabEmotionPromptView();
    void hiddenTabEmotionView();
    void onBack();
    void onRefresh();

    // Answers and notifications.
    void createNotification();
    void requestFrsSuccess();
    void requestFrsFail();
    void handleData();
    void onNewMessage();
    void onVisitorModeChanged();
    void unlikeForumSuccess(const base::Notification& notification);
    void sendThreadSucceed(const base::Notification& notification);
    void openVipSuccess();
    void updateFeedForum(const std::string& forumId, const std::string& like);
    void setupMyPostModel();
    void getMyPostSucceed();
    void handleListeners();

    // Tabs and remembered offsets.
    void handleFrsThreadClicked();
    void reloadFrsThreadData();
    ui::Point currentContentOffset() const;
    void recordContentOffset();
    void bindEmptyDataSource();
    void appendEmptyData();
    bool isOverTop() const { return isOverTop_; }

    // Manager actions. Every step finds its thread again by id in the
    // model's current list, so a list that changed meanwhile never makes a
    // command act on another thread.
    static constexpr const char* kManagerSheetTitle = "吧务管理";
    static constexpr const char* kDeleteConfirmMessage = "你是否确定删除此贴？";
    static constexpr const char* kManagerFailedText = "操作失败!";
    static constexpr double kManagerHudDelay = 0.1;
    void onBarManagerInBaOrg(const std::shared_ptr<base::Object>& thread);
    std::vector<std::string> managerSheetTitles(const ZQCFrsDataItem& thread) const;
    const std::shared_ptr<MXPActionSheet>& managerSheet() const { return managerSheet_; }
    const std::shared_ptr<MXPAlertView>& deleteAlert() const { return deleteAlert_; }
    // The good-class sheet over the page for a thread that is not good yet;
    // the class the manager confirms (a ZQCFrsGoodClassifyItem, nothing else)
    // sets the thread good.
    void showGoodListView(const std::shared_ptr<ZQCFrsDataItem>& thread);
    void doTouchs(const std::shared_ptr<base::Object>& goodClass);
    // The good-class sheet while it shows.
    std::shared_ptr<ui::View> goodListView() const { return goodListView_.lock(); }
    // The page on the forum web host where a restricted account applies for
    // recovery.
    static constexpr const char* kAccountPagePath = "mo/q/account_page";

private:
    // Hears the good-class sheet for the page, which a sheet keeps weakly,
    // with the id of the thread it was opened for.
    std::shared_ptr<class ZQCBaOrgGoodClassListener> goodClassListener_;
    std::weak_ptr<ui::View> goodListView_;

public:
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    bool answersBaManagerDataCome() const override { return true; }
    void baManagerDataCome(const base::Notification& event) override;
    // The thread of `id` in the model's list and its row, or nothing.
    std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> threadWithId(const std::string& id) const;
    double recordOffset() const { return recordOffset_; }
    double tabMenuOffset() const { return tabMenuOffset_; }
    // Notes the offset, where the in-list tab menu reaches the top, and the
    // shown tab's remembered offset (unless the page itself moves the list).
    void didScroll(ui::ScrollView& scrollView) override;

    // Rows and shared page actions.
    static constexpr double kResetTableRowDelay = 0.5;
    ZQCTableOperations answeredOperations() const override;
    // A tapped row acts only while the page is the top screen of its
    // navigation controller.
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    // Hands each row about to show what it calls back: the page, the
    // forum, its tap blocks.
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void willBeginDecelerating(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    void frsCellClick(const ZQCFrsDataItem& thread);
    void topCellLabelClick(const class ZQCFrsTopItem& item);
    void topCodeCellClick(const class ZQCFrsTopCode& code);
    void newsInfoCellClick(const class ZQCFrsNewsInfo& news);
    void starActivitesCellClick(const class ZQCStarActivityItem& activity);
    void frsGameCellClick();
    void ticketCellClick();
    void fortuneBagCellClick();
    void gconAccountCellClick();
    void openPromotionUrl(const std::shared_ptr<class ZQCPromotionItem>& promotion, int32_t adLogType);
    // The group of a groups-tab row: row n shows group n - 1 of the list
    // (row 0 is the list's create row). Opens its page when it has an id.
    void openForumGroup(const std::shared_ptr<class ZQCGroupListIDL>& list, long row);
    // Reloads the list (an opened thread then shows as read) and loads the
    // visible rows' pictures.
    void resetTableRow();
    void prefetImage();
    void loadVisibleCellsImageFromNet();
    // The tickets row last shown; not kept alive by the page.
    std::shared_ptr<class ZQCFrsTicketsCell> ticketsCell() const { return ticketsCell_.lock(); }
    const std::shared_ptr<class ZQCImagePrefetch>& prefetch() const { return prefetch_; }
    // The first screen's picture timings, once per page (at the first drag
    // or when the page goes): the visible thread rows' pictures are marked
    // as first-screen ones and asked to log, except those of the last row
    // that lie below the window.
    void logResourceLoad();
    void logResourceLoadWithFrsCell(class ZQCFrsCell& cell, bool isLastVisiableCell);
    // The page's performance record (sub-type 101, its own log id). Its first
    // load's times go to the model's view log once, whatever the outcome.
    const std::shared_ptr<class ZQCViewPerformRecordItem>& performRecordItem() const { return performRecordItem_; }
    void writePerformanceRecord(bool isSuccess);
    // The frame-rate monitor runs while the page is shown, until the
    // record's fluency samples are complete.
    void setFluencySampling(bool enabled);

private:
    class ZQCFrsPageActions pageActions();
    // Runs resetTableRow() once the opened screen has had its moment.
    void scheduleResetTableRow();
    void logResourceLoadOnce();
    void sampleFluency();
    static std::shared_ptr<class ZQCViewPerformRecordItem> makePerformRecord();

    std::weak_ptr<class ZQCFrsTicketsCell> ticketsCell_;
    std::shared_ptr<class ZQCImagePrefetch> prefetch_;
    // The thread rows' delegate: the page's manager actions.
    std::shared_ptr<class ZQCFrsCellDelegate> frsCellDelegate_;
    std::shared_ptr<class ZQCViewPerformRecordItem> performRecordItem_ = makePerformRecord();

protected:
    // The style is always the plain one.
    explicit ZQCBaOrgViewController(ui::TableViewStyle) : ZQCTableViewController(ui::TableViewStyle::Plain) {}
    friend class ZQCTableViewController;

private:

    std::shared_ptr<ZQCBaOrgViewController> self();
    std::weak_ptr<ZQCBaOrgViewController> weakSelf();
    void onFrsRequestEnd();
    // The abstract and title switches of the synced notice settings, copied
    // to where the thread rows read them.
    static void copyNoticeSwitches();
    bool isKnownForum() const;
    std::optional<base::Error> modelError() const;
    std::string modelErrorText(const char* key) const;
    // The page's own views of the last layoutUI, taken away before it lays
    // new ones.
    void removeLaidViews();

    std::string forumName_;
    std::string barNameRefreshed_;
    std::optional<std::string> stType_;
    std::shared_ptr<ZQCFrsModel> frsModel_;
    std::shared_ptr<ZQCFrsMyPostModel> frsMyPostModel_;
    std::shared_ptr<ZQCBaOrgDataSource> baOrgDataSource_;

    std::shared_ptr<ui::View> navigationBgView_;
    std::shared_ptr<ui::Label> navigationTitleView_;
    std::shared_ptr<ui::View> navigationView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> sideButton_;
    std::shared_ptr<ui::ImageView> noticeImageView_;
    std::shared_ptr<ui::Button> refreshButton_;
    std::shared_ptr<ui::ImageView> refreshImageView_;
    std::shared_ptr<ZQCLoadingView> loadingIndicator_;
    std::shared_ptr<ZQCEmotionPromptView> listEmotionView_;
    std::shared_ptr<ui::View> tabMenuPlace_;
    std::shared_ptr<MXPActionSheet> managerSheet_;
    std::shared_ptr<MXPAlertView> deleteAlert_;
    std::string managedThreadId_;
    std::string deleteThreadId_;
    std::string commandThreadId_;

    int64_t currentTab_ = kThreadsTab;
    bool firstLoading_ = true;
    bool firstStartRefreshing_ = true;
    bool isPullDownRefresh_ = false;
    bool refreshAfterManage_ = false;
    bool isNeedRefreshWhenViewAppear_ = false;
    bool isSettingContentOffset_ = false;
    bool canShowSideVC_ = false;
    bool showBanner_ = false;
    bool refreshSpinning_ = false;
    bool isOverTop_ = false;
    double recordOffset_ = 0;
    double tabMenuOffset_ = 0;
    double tableViewHeaderHeight_ = 0;

    // The performance record (sub-type 101).
    double startTime_ = 0;
    double viewCreateTime_ = 0;
    double whiteScreenTime_ = 0;
    double drawTime_ = 0;
    bool isPerfLogRecorded_ = false;
};
