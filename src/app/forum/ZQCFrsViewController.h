#pragma once

#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/forum/ZQCFRSBaseViewController.h"
#include "app/forum/ZQCFrsModel.h"
#include "app/forum/ZQCFrsPageHeader.h"
#include "app/forum/ZQCTopCell.h"
#include "app/forumheader/ZQCFRSSideViewControllerDelegate.h"
#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsGoodView.h"
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCRecommendHeaderViewDelegate.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/postactions/ZQCForumManagerView.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/view/GestureRecognizerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPActionSheet;
class MXPAlertView;
class ZQCFavorItem;
class ZQCFrsDataListItem;
class ZQCFrsGoodClassifyItem;
class ZQCGameCenterGameInfoMessageItem;
class ZQCFrsHeaderView;
class ZQCFrsStarHeaderView;
class ZQCFrsMyPostModel;
class ZQCFRSSideItem;
class ZQCFRSSideViewController;
class ZQCAntiStat;
class ZQCImagePrefetch;
class ZQCLoadingView;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
class PanGestureRecognizer;
class TableViewCell;
class View;
} // namespace ui

// The older forum page: one plain list under its own navigation bar, with
// the forum header above a fixed top row (the notice and the threads on
// top), a service row and the forum's threads, then a loading or end row.
// It shows the cached first page first and refreshes over it, merges
// further threads as the list nears its end, and lets managers act on a
// thread. It shares the model, header, side panel and cells with the live
// page; it has no tabs.
//
// Manager steps keep the id of the thread they were asked for and find it
// again at every step, so a list that changed meanwhile never makes a
// command act on another thread.
class ZQCFrsViewController : public ZQCFRSBaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ZQCPullingRefreshTableViewDelegate,
                             public FrsDataModelDelegate,
                             public ZQCFrsCellDelegate,
                             public ZQCTopCellDelegate,
                             public ZQCFRSSideViewControllerDelegate,
                             public ZQCFrsHeaderController,
                             public ZQCFrsHeaderViewDelegate,
                             public ZQCRecommendHeaderViewDelegate,
                             public ZQCFrsBannerViewDelegate,
                             public ZQCFrsGoodViewDelegate,
                             public MZQCForumManagerViewDelegate,
                             public ui::ActionSheetDelegate,
                             public ui::AlertViewDelegate,
                             public ui::GestureRecognizerDelegate,
                             public ZQCFrsClipPlayer,
                             public XiaoYingSourceURLDelegate {
public:
    static constexpr int64_t kReturnCommand = 3001002;
    static constexpr int64_t kPerfSubType = 101;
    static constexpr double kLoadingRowHeight = 50;
    static constexpr double kSideLength = 262;
    static constexpr const char* kAppearAccessInternetNotification = "AppearAccessInternetInFrsNotification";
    static constexpr const char* kSendThreadSucceedNotification = "kZQCSendThreadSucceedNotification";
    static constexpr const char* kOpenVipSuccessNotification = "ZQCOpenVipSuccessNotification";
    static constexpr const char* kCreateForumNotification = "ZQCFrsCreateForumNotification";
    static constexpr const char* kRemoveLastIdsNotification = "ZQCRemoveFrsLastIdsNotification";
    static constexpr const char* kSaveShowLogNotification = "ZQCSaveShowLogNotification";
    static constexpr const char* kFeedForumLikeTypeKey = "kZQCFeedForumLikeTypeKey";
    static constexpr const char* kFeedForumLikeTypeValue = "kZQCFeedForumLikeTypeValue";
    static constexpr const char* kEmptyForumText = "这里好冷清，快去发贴为本吧添人气吧~";
    static constexpr const char* kEmptyGoodText = "暂无内容";
    static constexpr const char* kNetworkErrorText = "网络出错了！请点击按钮重新刷新";
    static constexpr const char* kNoThreadText = "本吧暂时没有贴子";
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kLastText = "暂无更多";
    static constexpr const char* kManagerSheetTitle = "吧务管理";
    static constexpr const char* kDeleteConfirmMessage = "你是否确定删除此贴？";
    static constexpr double kFailStopDelay = 0.2;
    static constexpr double kUnlikeDelay = 0.3;
    static constexpr double kSideCloseDelay = 0.8;
    static constexpr double kMyPostDelay = 1.0;
    static constexpr double kRecommendUpdateDelay = 0.5;

    // The rows of the one section: the top row, the service row, one row a
    // list entry, then the loading row while more pages exist or the end
    // row (only when there are entries).
    enum class FrsRow { Top, Service, Entry, Loading, Last };
    // The row of the first list entry, below the top and service rows.
    static constexpr long kFirstEntryRow = 2;
    // What the service row shows: the forum services, the forum's games, or
    // an empty services cell.
    enum class ServiceRow { Services, Games, Empty };

    static std::shared_ptr<ZQCFrsViewController> create();
    static std::shared_ptr<ZQCFrsViewController>
    pushFrsViewController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& forum);
    static std::shared_ptr<ZQCFrsViewController>
    pushFrsViewController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& forum,
                          bool animated);
    static std::shared_ptr<ZQCFrsViewController>
    pushFrsViewController(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& forum,
                          std::optional<std::string> stType, bool animated);
    ~ZQCFrsViewController() override;

    // The list as a function of the model.
    static long rowCount(const ZQCFrsModel& model);
    static FrsRow rowKind(const ZQCFrsModel& model, long row);
    // "fortune" and "gconaccountMenuText" of the answer, each only when it
    // has something to show.
    static std::shared_ptr<base::Dictionary> serviceRowData(const ZQCFrsDataListItem* answer);
    static ServiceRow serviceRowKind(const ZQCFrsModel& model);
    static double serviceRowHeight(const ZQCFrsModel& model);
    long numberOfRowsInContentSection() const;
    // The row of the thread with that id, or nothing.
    std::optional<long> rowOfThread(const std::string& threadId) const;

    // Entry and state.
    const std::shared_ptr<ZQCFrsModel>& frsModel() const { return frsModel_; }
    const std::shared_ptr<ZQCFrsMyPostModel>& frsMyPostModel() const { return frsMyPostModel_; }
    const std::optional<std::string>& stType() const { return stType_; }
    const std::string& barNameRefreshed() const { return barNameRefreshed_; }
    bool firstStartRefreshing() const { return firstStartRefreshing_; }
    bool isPullDownRefresh() const { return isPullDownRefresh_; }
    bool refreshAfterManage() const { return refreshAfterManage_; }
    bool canShowSideVC() const { return canShowSideVC_; }
    bool showBanner() const { return showBanner_; }
    const ZQCViewPerformRecordItem& performRecordItem() const { return *performRecordItem_; }

    // Views.
    const std::shared_ptr<ZQCPullingRefreshTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& navigationBgView() const { return navigationBgView_; }
    const std::shared_ptr<ui::Label>& navigationTitleView() const { return navigationTitleView_; }
    const std::shared_ptr<ui::View>& navigationView() const { return navigationView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Button>& sideButton() const { return sideButton_; }
    const std::shared_ptr<ui::ImageView>& noticeImageView() const { return noticeImageView_; }
    const std::shared_ptr<ui::Button>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<ui::ImageView>& refreshImageView() const { return refreshImageView_; }
    const std::shared_ptr<ui::Label>& noThreadLabel() const { return noThreadLabel_; }
    const std::shared_ptr<ZQCLoadingView>& loadingIndicator() const { return loadingIndicator_; }
    const std::shared_ptr<ZQCFrsHeaderView>& headerView() const { return pageHeader_.headerView(); }
    const std::shared_ptr<ZQCFrsStarHeaderView>& starHeaderView() const { return pageHeader_.starHeaderView(); }
    const std::shared_ptr<ZQCFRSSideViewController>& sideVC() const { return sideVC_; }
    bool isRefreshSpinning() const { return refreshSpinning_; }
    double navigationBarBottom() const;

    // Lifecycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void varInit();
    void reloadTableView();

    // Loading.
    void onDataReturnWithModel(ZQCFrsModel& model);
    void onDataSucess();
    void onDataFail();
    void handleData();
    void stopLoadingAnimations();
    void frsDataHasUpdated() override;
    void pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) override;
    bool answersDidStartLoading() const override { return true; }
    void pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& table) override;
    void loadMore();
    void loadMoreWithoutInternetTip();
    void refreshBtnClickInAccessInternetTip() override;
    void hidePromotion();

    // The empty state.
    std::optional<unsigned> emotionPromptStyle() override;
    std::shared_ptr<const ui::Image> emotionPromptImage() override;
    std::optional<std::string> hintTitleText() override;
    std::optional<std::string> hintButtonTitleText() override;
    void handleHintButtonClicked() override;
    void showFrsEmotionPromptView();
    void showFrsEmotionPromptViewBelowSection();

    // Layout.
    void layoutUI();
    void layoutNavigationBar();
    void setupRefreshButton();
    void addRefreshAnimation();
    std::shared_ptr<ui::Label> createNoThreadLabel() const;
    std::shared_ptr<ui::TableViewCell> getTopCellAtIndexPath(const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> getServiceCellAtIndexPath(const ui::IndexPath& indexPath);
    std::shared_ptr<ui::TableViewCell> getLastCell();
    std::shared_ptr<ui::TableViewCell> getLoadingCell();
    std::shared_ptr<ui::View> getTableHeaderView();
    double tableHeaderHeight();
    std::shared_ptr<ZQCFrsHeaderView> getForumHeaderView();
    // The banner's height by the screen's class: 45 on the small phones,
    // 45/320 of the width on the larger ones, 54 elsewhere.
    static double getBannerViewHeight();

    // The forum header, the banner and the recommended forums.
    // The banner, made on first use and given the forum's banner each time.
    std::shared_ptr<ZQCFrsBannerView> bannerView();
    bool need2ShowBanner();
    std::shared_ptr<ui::ViewController> headerViewController() const override;
    std::shared_ptr<ZQCAntiStat> antiStat() const override { return antiStat_; }
    bool answersIntoBarDetail() const override { return true; }
    bool answersStarActivityLinks() const override { return true; }
    void intoBarDetail() override;
    bool answersGotoDetailVC() const override { return true; }
    void gotoDetailVC(const std::string& link) override;
    void dissmissExperienceView();
    void signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule& sign) override;
    void recommendHeaderViewHidden() override;
    void hiddenBarRecommend();
    bool answersGotoFRS() const override { return true; }
    void gotoFRS(const std::string& forumName) override;
    void attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& item) override;
    void attentionRecommentBarSuccess(const std::shared_ptr<ZQCRecommendItem>& item);
    void attentionRecommentBarFail(const std::shared_ptr<ZQCRecommendItem>& item);
    const std::shared_ptr<ZQCFrsCommitModule>& recommentBarModule() const { return pageHeader_.recommentBarModule(); }
    void zqcFrsBannerLoadFinished() override;
    void zqcFrsBannerViewDidClosed() override;
    bool answersGroupCellClick() const override { return true; }
    void groupCellClick() override;
    bool answersTicketViewClick() const override { return true; }
    void ticketViewClick() override;
    void goodClick(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) override;
    void showInternetAccessViewInFrs();
    void onBack();

    // The list.
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // The game row's play button: an installed game through its own address,
    // else its store page; a web game in the in-app web page.
    void playGame(const ZQCGameCenterGameInfoMessageItem& game);
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void willBeginDragging(ui::ScrollView& scrollView) override;
    void willBeginDecelerating(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

    // Actions.
    void onRefresh();
    void onMenu();
    // The composer for a new thread of this forum, unless the account may
    // not post here.
    void onSendThread();
    void onNewMessage();
    void topCellLabelClick(int64_t tag) override;
    void sideBarIsShow(bool shown) override;
    void sideMenuClicked(const std::shared_ptr<ZQCFRSSideItem>& item) override;
    // Horizontal pans move the side panel, except for a visitor.
    void panDetected(ui::PanGestureRecognizer& pan);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    // A pan may start once the first answer is handled: leftwards while the
    // panel is closed (its left edge at or past the window's width),
    // rightwards while it is open.
    static bool panMayBegin(bool canShowSide, double translationX, double panelLeft, double windowWidth);
    void gotoHistory();
    void gotoForumDetail();
    // The manager centre's address: the forum's name and id as encoded query
    // values when both are given.
    static std::string managerCenterURL(const std::string& forumName, const std::string& forumId);

    // Manager actions.
    bool answersOnBarManagerInBaOrg() const override { return true; }
    void onBarManagerInBaOrg(const std::shared_ptr<ZQCFrsDataItem>& thread) override;
    bool answersOnBarManager() const override { return true; }
    void onBarManager(int64_t entryIndex) override;
    std::vector<std::string> managerSheetTitles(const ZQCFrsDataItem& thread) const;
    const std::shared_ptr<MXPActionSheet>& managerSheet() const { return managerSheet_; }
    const std::shared_ptr<MXPAlertView>& deleteAlert() const { return deleteAlert_; }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void showDeleteNoticeView(const std::shared_ptr<base::Dictionary>& info);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    // The good-class sheet for the thread of `threadId`, over the page.
    void showGoodListView(const std::string& threadId);
    const std::string& goodThreadId() const { return goodThreadId_; }
    // The moderation sheet shown (good classes or ban lengths), if any.
    std::shared_ptr<ZQCForumManagerView> managerView() const { return managerView_.lock(); }
    bool answersDoTouchs() const override { return true; }
    void doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) override;
    // The ban sheet; `info` names the thread by "tid".
    void showBanNoticeView(const std::shared_ptr<base::Dictionary>& info);
    bool answersBannedWihtDay() const override { return true; }
    void bannedWihtDay(int64_t days, const std::shared_ptr<base::Dictionary>& info) override;
    void okBtnClick(int64_t type, int64_t tag, const std::shared_ptr<base::Dictionary>& info);
    bool answersBaManagerDataCome() const override { return true; }
    void baManagerDataCome(const base::Notification& event) override;

    // A thread row's clip goes straight to the video kit and plays
    // full-screen; an address that cannot be resolved plays nothing.
    void xiaoYingVideoPlayClick(const base::Value& clip) override;
    void requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) override;

    // Notifications and the bus.
    void createNotification();
    void onVisitorModeChanged();
    void appearAccessInternetInFrs();
    void onFavorPostNotification(const base::Notification& notification);
    void onFavorRequestFailedNotification(const base::Notification& notification);
    void updateDataWithFavorItem(const ZQCFavorItem& favor);
    void likeForumSuccess(const base::Notification& notification);
    void unlikeForumSuccess(const base::Notification& notification);
    void sendThreadSucceed(const base::Notification& notification);
    void setupMyPostModel();
    void getMyPostSucceed();
    void handleMoreFeedForumsNotification(const base::Notification& notification);
    void handleFeedForumTapNotification(const base::Notification& notification);
    void openVipSuccess();
    // A skin switch: the page's own views take the new skin's colours and
    // pictures, and the list is drawn again.
    void resoureManagerDelegate();
    // The composer's reply bubble for this page, and the return to an open
    // page of a forum.
    void handleListeners();
    // Back to an open older page of the forum in the navigation, or a new one.
    static void onReturnCommand(const std::shared_ptr<ui::NavigationController>& navigation, const std::string& forum);

protected:
    ZQCFrsViewController();

private:
    std::shared_ptr<ZQCFrsViewController> self();
    std::weak_ptr<ZQCFrsViewController> weakSelf();
    static void copyNoticeSwitches();
    static void stopVoice();
    void readCacheThenLoad();
    void onCacheRead(const std::shared_ptr<ZQCFrsDataListItem>& cached);
    void applyAnswerToSidePanel();
    void updateNoThreadLabel();
    void placeTableHeader();
    // What the header's extension rows are given: the forum's name, groups,
    // ticket, game, top code, news and star activities, each when present.
    std::shared_ptr<base::Dictionary> headerExtension(const ZQCFrsDataListItem* answer) const;
    void logResourceLoad();
    // A frame-rate sample of the scroll; the monitor stops once the record
    // has its samples.
    void sampleFrameRate();
    bool isKnownForum() const;
    std::string modelErrorText(const char* key) const;
    std::shared_ptr<ui::TableViewCell> getFrsCellAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath);
    // Sends a manager command for the thread of `threadId`, found again now.
    void commitDelete(const std::string& threadId);
    void commitGoodClass(const std::string& threadId, const std::optional<std::string>& classId);
    void commitBan(const std::string& threadId, int64_t days);
    std::string threadIdOf(const base::Dictionary& info) const;
    // Puts a moderation sheet of `type` over the page, one at a time.
    void showManagerView(const std::shared_ptr<ZQCForumManagerView>& sheet, int32_t type);

    std::optional<std::string> stType_;
    std::string barNameRefreshed_;
    std::shared_ptr<ZQCFrsModel> frsModel_;
    std::shared_ptr<ZQCFrsMyPostModel> frsMyPostModel_;

    std::shared_ptr<ZQCPullingRefreshTableView> tableView_;
    std::shared_ptr<ui::View> navigationBgView_;
    std::shared_ptr<ui::Label> navigationTitleView_;
    std::shared_ptr<ui::View> navigationView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Button> sideButton_;
    std::shared_ptr<ui::ImageView> noticeImageView_;
    std::shared_ptr<ui::Button> refreshButton_;
    std::shared_ptr<ui::ImageView> refreshImageView_;
    std::shared_ptr<ui::Label> noThreadLabel_;
    std::shared_ptr<ZQCLoadingView> loadingIndicator_;
    ZQCFrsPageHeader pageHeader_;
    std::shared_ptr<ZQCFRSSideViewController> sideVC_;
    std::shared_ptr<MXPActionSheet> managerSheet_;
    std::shared_ptr<MXPAlertView> deleteAlert_;
    std::shared_ptr<ZQCAntiStat> antiStat_;
    std::shared_ptr<ZQCImagePrefetch> prefetch_;
    std::shared_ptr<base::Dictionary> dataForManager_;
    std::weak_ptr<ZQCForumManagerView> managerView_;
    std::string managedThreadId_;
    std::string goodThreadId_;
    std::string commandThreadId_;

    bool refreshAfterManage_ = false;
    bool enterByReloading_ = false;
    bool isNeedRefreshWhenViewAppear_ = false;
    bool firstStartRefreshing_ = true;
    bool showBanner_ = false;
    bool canShowSideVC_ = false;
    bool isPullDownRefresh_ = false;
    bool isSettingContentOffset_ = false;
    bool refreshSpinning_ = false;

    // Sub-type 101, its log id taken when the page is made.
    std::unique_ptr<ZQCViewPerformRecordItem> performRecordItem_;
};
