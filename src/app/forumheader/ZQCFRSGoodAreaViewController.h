#pragma once

#include "app/forumheader/ZQCFrsBannerView.h"
#include "app/forumheader/ZQCFrsGoodAreaModel.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCFrsCellContentView.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/postactions/ZQCForumManagerView.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/widgets/ZQCScrollMenuView.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"

#include <memory>
#include <optional>
#include <string>

class LoadingRefreshView;
class MXPActionSheet;
class MXPAlertView;
class ZQCFRSGoodAreaDataSource;
class ZQCFrsGoodClassifyItem;
class ZQCImagePrefetch;
class ZQCLoadingView;
class ZQCPromotionItem;

namespace ui {
class NavigationController;
}

// The good (featured) area of a forum: a menu of good classes over the
// class's threads, the forum's banner above it, adverts mixed in, and the
// manager's sheet on each thread (delete, ban, top, good). It drives a fresh
// forum-page model in good mode. A class chosen while another loads drops
// that load, so a tab never shows another class's threads; manager steps
// keep the thread's id and act on that thread; a row's clip plays as on the
// forum page. Main thread.
class ZQCFRSGoodAreaViewController : public ZQCTableViewController,
                                     public ZQCScrollMenuViewDelegate,
                                     public ZQCFrsBannerViewDelegate,
                                     public ZQCFrsCellDelegate,
                                     public ZQCFrsGoodAreaModelDelegate,
                                     public ui::ActionSheetDelegate,
                                     public ui::AlertViewDelegate,
                                     public MZQCForumManagerViewDelegate,
                                     public ZQCFrsClipPlayer,
                                     public XiaoYingSourceURLDelegate {
public:
    static constexpr const char* kAllClassId = "0";
    static constexpr const char* kAllClassName = "全部";
    static constexpr const char* kManagerSheetTitle = "吧务管理";
    static constexpr double kBannerHeight = 54;
    static constexpr long kDeleteAlertTag = 1;

    static void pushFRSGoodAreaViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                              const std::optional<std::string>& forumName);
    ~ZQCFRSGoodAreaViewController() override;

    const std::optional<std::string>& forumName() const { return forumName_; }
    const std::shared_ptr<ZQCFrsGoodAreaModel>& frsGoodModel() const { return frsGoodModel_; }
    const std::shared_ptr<ZQCScrollMenuView>& scrollMenu() const { return scrollMenu_; }
    const std::shared_ptr<ZQCFrsBannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClassify() const { return goodClassify_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<LoadingRefreshView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZQCLoadingView>& indicator() const { return indicator_; }
    bool isFirstRequest() const { return isFirstRequest_; }
    bool showBanner() const { return showBanner_; }
    std::shared_ptr<ZQCFRSGoodAreaDataSource> goodDataSource() const;

    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void pullDownToRefreshAction() override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

    // The class menu.
    void didSelectTag(long index) override;
    // The banner.
    void zqcFrsBannerLoadFinished() override;
    void zqcFrsBannerViewDidClosed() override;
    // The empty state.
    std::optional<unsigned> emotionPromptStyle() override;
    std::shared_ptr<const ui::Image> emotionPromptImage() override;
    std::optional<std::string> hintTitleText() override;
    std::optional<std::string> hintButtonTitleText() override;
    void handleHintButtonClicked() override;

    // Manager steps.
    bool answersOnBarManager() const override { return true; }
    void onBarManager(int64_t row) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;
    bool answersDoTouchs() const override { return true; }
    void doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) override;
    void baManagerDataCome(const base::Notification& answer) override;
    void frsDataHasUpdated() override;

    // A row's clip, resolved by the video kit and played over the page.
    void xiaoYingVideoPlayClick(const base::Value& clip) override;
    void requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) override;

    // An advert: its records, then its page (1 a row tap, 2 its button).
    void openPromotion(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType);

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    std::shared_ptr<ZQCFRSGoodAreaViewController> self();
    // Sends page 1 of the class, dropping a load of another class in flight.
    void loadClass(const std::optional<std::string>& cid, const std::optional<std::string>& name);
    void afterLoad();
    void requestSuccess();
    void requestFail();
    void buildMenu();
    void layoutHeader();
    void layoutBanner();
    bool bannerShows() const;
    double bannerHeight() const;
    void showList();
    // The model's list as it is now, shown.
    void reloadList();
    void updateEmptyState();
    void loadImagesAfterScrolling();
    std::optional<std::string> forumId() const;
    // A confirmed manager command: the thread and what the command needs.
    struct ManagerCommand {
        std::shared_ptr<ZQCFrsDataItem> thread;
        std::shared_ptr<ZQCForumManagerSettings> settings;
        std::optional<std::string> forumId;
    };
    // Takes the pending thread id; nothing when the thread left the list or
    // the model has no rights or forum. Otherwise the command's answer will
    // be applied to that thread, at its present row.
    std::optional<ManagerCommand> takeManagerCommand(std::string& pendingThreadId);

    std::shared_ptr<ZQCFrsGoodAreaModel> frsGoodModel_;
    std::optional<std::string> forumName_;
    std::shared_ptr<ZQCScrollMenuView> scrollMenu_;
    std::shared_ptr<ZQCLoadingView> indicator_;
    std::shared_ptr<ZQCFrsBannerView> bannerView_;
    std::shared_ptr<ZQCFrsBannerItem> shownBanner_;
    std::shared_ptr<ZQCImagePrefetch> prefetch_;
    std::shared_ptr<ZQCFrsGoodClassifyItem> goodClassify_;
    std::shared_ptr<LoadingRefreshView> loadingView_;
    bool showBanner_ = false;
    bool isFirstRequest_ = false;
    bool isSettingContentOffset_ = false;
    bool pullDownOn_ = false;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> headerView_;
    // Manager steps: the thread each is for, by id.
    std::string managedThreadId_;
    std::string deleteThreadId_;
    std::string commandThreadId_;
    std::string goodClassThreadId_;
    std::shared_ptr<MXPActionSheet> managerSheet_;
    std::shared_ptr<MXPAlertView> deleteAlert_;
    std::weak_ptr<ZQCForumManagerView> goodListView_;
};
