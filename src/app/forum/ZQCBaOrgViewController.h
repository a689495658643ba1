#pragma once

#include "app/cells/ZQCFrsCellContentView.h"
#include "app/forum/ZQCFrsBubble.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/forum/ZQCFrsPageHeader.h"
#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCFRSSideViewControllerDelegate.h"
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsClipPlayback.h"
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCRecommendHeaderViewDelegate.h"
#include "app/groups/ZQCIMForumGroupModel.h"
#include "app/groups/ZQCNOGroupListDataView.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/widgets/ZQCMenuListView.h"
#include "app/widgets/ZQCScrollMenuView.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"
#include "platform/ui/web/WebViewDelegate.h"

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
class ZQCAntiStat;
class ZQCBaOrgDataSource;
class ZQCBaOrgExpandDataSource;
class ZQCBaOrgExpandWebDelegate;
class ZQCBaOrgTabButton;
class ZQCBaOrgTabMenuView;
class ZQCBarOrgMemberDataSource;
class ZQCBarOrgMemberModel;
class ZQCEmotionPromptView;
class ZQCFRSSideItem;
class ZQCFRSSideViewController;
class ZQCForumGroupListDataSource;
class ZQCFrsMyPostModel;
class ZQCFrsStarHeaderView;
class ZQCHotThreadDataSource;
class ZQCHotThreadModel;
class ZQCLoadingView;
class ZQCRecommendItem;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
class PanGestureRecognizer;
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
// The list header holds the forum header (plain or star), the banner and
// the tab menu; a floating copy of the menu shows under the bar once the
// header has scrolled away, and both menus keep one selection. Each tab
// (threads, hot threads, members, groups, web tabs) has its own data source
// and remembers its offset beyond the tab menu. The side panel slides in
// from the right once the first answer has come.
class ZQCBaOrgViewController : public ZQCTableViewController,
                               public FrsDataModelDelegate,
                               public ui::ActionSheetDelegate,
                               public ui::AlertViewDelegate,
                               public ZQCFrsHeaderController,
                               public ZQCFrsHeaderViewDelegate,
                               public ZQCRecommendHeaderViewDelegate,
                               public ZQCFrsBannerViewDelegate,
                               public ZQCScrollMenuViewDelegate,
                               public ZQCMenuListViewDelegate,
                               public ZQCFRSSideViewControllerDelegate,
                               public ZQCBarOrgMemberDelegate,
                               public ZQCIMForumGroupModelDelegate,
                               public ZQCNOGroupListDataViewDelegate,
                               public ui::GestureRecognizerDelegate,
                               public ui::WebViewDelegate,
                               public ZQCFrsClipPlayer,
                               public XiaoYingSourceURLDelegate {
public:
    static constexpr int64_t kOpenCommand = 3000001;
    static constexpr int64_t kRelayCommand = ZQCFrsBubble::kRelayCommand;
    static constexpr int64_t kReturnCommand = 3001002;
    static constexpr const char* kClipUnresolved = ZQCFrsClipPlayback::kClipUnresolved;
    // Tab ids; any other id is a web tab.
    static constexpr int64_t kThreadsTab = 1;
    static constexpr int64_t kHotTab = 2;
    static constexpr int64_t kMembersTab = 3;
    static constexpr int64_t kGroupsTab = 4;
    static constexpr double kTabMenuHeight = 45;
    static constexpr int64_t kPerfSubType = 101;
    static constexpr const char* kPromotionListKey = ZQCFrsModel::kPromotionListKey;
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
    // The page's performance record keeps these.
    double startTime() const;
    double viewCreateTime() const;
    double whiteScreenTime() const;
    bool isPerfLogRecorded() const;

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
    double tableViewHeaderHeight() const { return tableViewHeaderHeight_; }
    double navigationBarBottom() const;

    // Lifecycle.
    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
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
    double tableHeaderHeight();
    void showEmotionPromptView();
    void showTabEmotionPromptView();
    void hiddenTabEmotionView();
    void onBack();
    void onRefresh();
    // Opens the composer for a reader who may post here; otherwise the
    // restriction alert or the service's reason.
    void onSendThread();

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
    // A thread row's clip: checked, its page resolved by the video kit under
    // the HUD, then played over the page.
    void xiaoYingVideoPlayClick(const base::Value& clip) override;
    void requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) override;

    // Tabs and remembered offsets.
    void handleFrsThreadClicked();
    void reloadFrsThreadData();
    ui::Point currentContentOffset() const;
    void recordContentOffset();
    void bindEmptyDataSource();
    void appendEmptyData();
    bool isOverTop() const { return isOverTop_; }
    void handleHotThreadClicked();
    void handleBaMemberClicked();
    void handleGroupClicked();
    // A web tab: its address with "&fid=" and the forum id; an empty
    // address goes to the data source as it is.
    void handleExpandClicked(const ZQCBaOrgTabButton& button);
    void requestHotThreadSuccess();
    // The hot threads when there are any, else the tab's empty prompt.
    void showHotThreadsOrPrompt();
    void requestHotThreadFail();
    void reloadHotThreadData();
    void reloadBaMemberData();
    void reloadForumGroupData();
    void reloadExpandData();
    void reloadBarOrgMemberModelFromCach();
    void bindBarOrgMemberDataSource();
    double returnForumMemberEmptyHeight();
    const std::shared_ptr<ZQCHotThreadModel>& hotModel() const { return hotModel_; }
    const std::shared_ptr<ZQCHotThreadDataSource>& hotThreadDataSource() const { return hotThreadDataSource_; }
    const std::shared_ptr<ZQCBarOrgMemberModel>& barOrgMemberModel() const { return barOrgMemberModel_; }
    const std::shared_ptr<ZQCBarOrgMemberDataSource>& barOrgMemberDataSource() const { return barOrgMemberDataSource_; }
    const std::shared_ptr<ZQCBaOrgExpandDataSource>& expandDataSource() const { return expandDataSource_; }
    const std::string& expandUrl() const { return expandUrl_; }
    const std::shared_ptr<ZQCIMForumGroupModel>& forumGroupModel() const { return forumGroupModel_; }
    const std::shared_ptr<ZQCForumGroupListDataSource>& groupListDataSource() const { return groupListDataSource_; }
    const std::shared_ptr<ZQCNOGroupListDataView>& noGroupListDataView() const { return noGroupListDataView_; }
    bool isFirstRequestGroup() const { return isFirstRequestGroup_; }
    void bindForumGroupDataSource();
    double returnGroupEmptyViewHeight(const std::shared_ptr<ZQCGroupListIDL>& list);
    void dataReturnSucess() override;
    void dataReturnFailtureWithError(const std::optional<std::string>& message) override;
    // The shown web tab's page has finished its first load.
    bool isLoadedSucceed() const;
    // The web tab's first load ended: its loading sheet goes, and a failed
    // page shows the tab's failure view.
    void expandLoadEnded(bool loaded);

    // Header, banner and recommended forums.
    static constexpr double kRecommendUpdateDelay = 1.0;
    const std::shared_ptr<ZQCFrsHeaderView>& headerView() const { return pageHeader_.headerView(); }
    const std::shared_ptr<ZQCFrsStarHeaderView>& starHeaderView() const { return pageHeader_.starHeaderView(); }
    const std::shared_ptr<ZQCFrsBannerView>& bannerView() const { return pageHeader_.bannerView(); }
    // The header in use: created on first use, bound to the answer each time.
    std::shared_ptr<ZQCFrsHeaderView> getForumHeaderView();
    static double forumHeaderViewHeight(const ui::View& header);
    std::shared_ptr<ZQCFrsBannerView> getForumBannerView();
    double bannerViewHeight() const;
    bool need2ShowBanner();
    bool hasActivityHead() const;
    void removeAndReleaseHeaderView();
    void hiddenBarRecommend();
    void likeForumSuccess(const base::Notification& notification);
    void handleMoreFeedForumsNotification(const base::Notification& notification);
    void handleFeedForumTapNotification(const base::Notification& notification);
    std::shared_ptr<ui::ViewController> headerViewController() const override;
    std::shared_ptr<ZQCAntiStat> antiStat() const override { return antiStat_; }
    bool answersIntoBarDetail() const override { return true; }
    void searchPageCovers(bool covers) override;
    void intoBarDetail() override;
    void signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule& sign) override;
    void showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord);
    bool answersGotoDetailVC() const override { return true; }
    void gotoDetailVC(const std::string& link) override;
    void dissmissExperienceView();
    void zqcFrsBannerLoadFinished() override;
    void zqcFrsBannerViewDidClosed() override;
    void recommendHeaderViewHidden() override;
    bool answersGotoFRS() const override { return true; }
    void gotoFRS(const std::string& forumName) override;
    void attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& item) override;
    void attentionRecommentBarSuccess(const std::shared_ptr<ZQCRecommendItem>& item);
    void attentionRecommentBarFail(const std::shared_ptr<ZQCRecommendItem>& item);
    void attentionRecommentBarUploadView(const std::shared_ptr<ZQCRecommendItem>& item,
                                         const std::shared_ptr<base::Dictionary>& info);
    const std::shared_ptr<ZQCFrsCommitModule>& recommentBarModule() const { return pageHeader_.recommentBarModule(); }
    void jumpToLevelDetailView() override;
    void jumpToBarManagerDetailView() override;
    void attentionCurrentForum() override;
    std::optional<std::string> barOrgForumId() const override { return answerForumId(); }
    void startCreatingGroup();
    void delegateCreateGroup() override { startCreatingGroup(); }

    // Tab menus, the group menu, the tab loading sheet and the empty views.
    static constexpr int64_t kRecommendGroups = 1;
    static constexpr int64_t kHotGroups = 2;
    static constexpr int64_t kOfficialGroups = 3;
    const std::shared_ptr<ZQCBaOrgTabMenuView>& tabMenu() const { return tabMenu_; }
    const std::shared_ptr<ZQCBaOrgTabMenuView>& topTabMenu() const { return topTabMenu_; }
    const std::shared_ptr<ZQCMenuListView>& forumGroupMenuListView() const { return forumGroupMenuListView_; }
    const std::shared_ptr<ui::View>& tabIndicatorBGView() const { return tabIndicatorBGView_; }
    const std::shared_ptr<ZQCLoadingView>& tabIndicator() const { return tabIndicator_; }
    void layoutTabMenuView();
    void layoutTopTabMenuView();
    void layoutMenuList();
    void addMenuListItems();
    void layoutTabLoadingView();
    void showTabLoadingView();
    void clearTabLoadingView();
    void showBarOrgMemberEmotion();
    void createNoGroupListDataView();
    void showNoGroupListDataView();
    void didSelectTabButton(ui::Button& button) override;
    void didSelectTabMenuButton(ui::Button& button) override;
    void showSubMenu(bool isShow, long index, ui::Button& button) override;
    void subMenuDidSelected(long index) override;
    void menuListHide() override;
    // The group list type of a row of the group menu: without the
    // recommended entry the rows start at hot groups; 0 for no row.
    static int64_t groupTypeForMenuIndex(long index, bool wonderfulRecommendation);

    // Side panel and gestures.
    static constexpr double kSideSlideLength = 262;
    static constexpr double kSideToggleDelay = 0.8;
    static constexpr const char* kManagerCenterPath = "/mo/q/bawuindex";
    const std::shared_ptr<ZQCFRSSideViewController>& sideVC() const { return sideVC_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }
    void initSideViewController();
    void panDetected(ui::PanGestureRecognizer& pan);
    void onMenu();
    void sideMenuClicked(const std::shared_ptr<ZQCFRSSideItem>& item) override;
    void sideBarIsShow(bool shown) override;
    void screenEdgeGesturedEnable(bool enabled);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    // The manager centre on `server`: the names go in as query values, each
    // escaped on its own, and only when both are there.
    static std::string managerCenterAddress(const std::string& server, const std::string& forumName,
                                            const std::string& forumId);

    // The web tab's web view.
    bool webViewShouldStartLoadWithRequest(ui::WebView& view, const ui::WebRequest& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView& view) override;
    void webViewDidFailLoadWithError(ui::WebView& view, const base::Error& error) override;

    // Manager actions. Every step finds its thread again by id in the
    // model's current list, so a list that changed meanwhile never makes a
    // command act on another thread.
    static constexpr const char* kManagerSheetTitle = "吧务管理";
    static constexpr const char* kDeleteConfirmMessage = "你是否确定删除此贴？";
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
    // That page's address on the forum web host.
    static std::string accountPageAddress();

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
    // Pictures once scrolling stops: prefetched on Wi-Fi, the visible rows'
    // otherwise.
    void loadImagesAfterScrolling();
    void prefetImage();
    void loadVisibleCellsImageFromNet();
    // The tickets row last shown; not kept alive by the page.
    std::shared_ptr<class ZQCFrsTicketsCell> ticketsCell() const { return ticketsCell_.lock(); }
    const std::shared_ptr<class ZQCImagePrefetch>& prefetch() const { return prefetch_; }
    // The first screen's picture timings, once per page (at the first drag
    // or when the page goes): the header's and the visible thread rows'
    // pictures are marked as first-screen ones and asked to log, except
    // those of the last entry that lie below the window.
    void logResourceLoad();
    void logFrsHeaderViewResourceLoad(bool isLastVisiableCell);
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
    void logFirstScreenImages(const std::vector<std::shared_ptr<class ZQCImageView>>& images, bool isLastVisiableCell);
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
    // The forum id and name of the answer ("" before one).
    std::string answerForumId() const;
    std::string answerForumName() const;
    // The steps every tab's reload shares: rows, fillers for the tabs that
    // take them, then the tab's remembered offset or the current one.
    void reloadTabRows(ui::Point remembered, bool appendFiller);
    // The menu on screen: the floating one once it shows, else the header's.
    std::shared_ptr<ZQCBaOrgTabMenuView> visibleTabMenu() const;
    // Brings the panel to the front and toggles it, scrolled to its top,
    // after the side-panel delay.
    void toggleSideAfterDelay();
    // Makes the page the web view's delegate of the web tab's shown row.
    void wireExpandCells();
    void switchToLikedForum(const std::string& forumName, const std::optional<std::string>& param);

    std::string forumName_;
    std::string barNameRefreshed_;
    std::optional<std::string> stType_;
    std::shared_ptr<ZQCFrsModel> frsModel_;
    std::shared_ptr<ZQCFrsMyPostModel> frsMyPostModel_;
    std::shared_ptr<ZQCBaOrgDataSource> baOrgDataSource_;
    std::shared_ptr<ZQCHotThreadModel> hotModel_;
    std::shared_ptr<ZQCHotThreadDataSource> hotThreadDataSource_;
    std::shared_ptr<ZQCBarOrgMemberModel> barOrgMemberModel_;
    std::shared_ptr<ZQCBarOrgMemberDataSource> barOrgMemberDataSource_;
    std::shared_ptr<ZQCBaOrgExpandDataSource> expandDataSource_;
    std::shared_ptr<ZQCBaOrgExpandWebDelegate> expandWebDelegate_;
    std::shared_ptr<ZQCIMForumGroupModel> forumGroupModel_;
    std::shared_ptr<ZQCForumGroupListDataSource> groupListDataSource_;
    std::string expandUrl_;
    std::shared_ptr<ZQCAntiStat> antiStat_;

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
    ZQCFrsPageHeader pageHeader_;
    std::shared_ptr<ZQCBaOrgTabMenuView> tabMenu_;
    std::shared_ptr<ZQCBaOrgTabMenuView> topTabMenu_;
    std::shared_ptr<ZQCMenuListView> forumGroupMenuListView_;
    std::shared_ptr<ui::View> tabIndicatorBGView_;
    std::shared_ptr<ZQCLoadingView> tabIndicator_;
    std::shared_ptr<ZQCFRSSideViewController> sideVC_;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
    std::shared_ptr<ZQCNOGroupListDataView> noGroupListDataView_;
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
    bool isFirstRequestGroup_ = false;
    double recordOffset_ = 0;
    double tabMenuOffset_ = 0;
    double tableViewHeaderHeight_ = 0;
};
