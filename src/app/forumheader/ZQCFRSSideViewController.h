#pragma once

#include "app/forumheader/ZQCFrsSearchDelegate.h"

#include "app/themes/ZQCResManagerDelegate.h"
#include "app/uifoundation/ZQCSlideChildViewController.h"
#include "app/uifoundation/ZQCTableViewDelegate.h"

#include "platform/ui/controls/AlertView.h"

#include <memory>
#include <optional>
#include <string>

class ZQCFRSSideDataSource;
class ZQCFRSSideViewControllerDelegate;
class ZQCFollowModel;
class ZQCFrsSearchPage;
class ZQCTableView;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
class NavigationController;
} // namespace ui

// The forum page's right-hand side panel, 262 points wide: the in-forum
// search box, the shortcut and setting rows (ZQCFRSSideDataSource) and, when
// the reader follows the forum, the unfollow button under the rows. Taps go
// to the delegate, the forum page. The unfollow asks first and keeps the
// screen blocked only while its request runs, at most kUnfollowTimeout.
class ZQCFRSSideViewController : public ZQCSlideChildViewController,
                                 public ZQCTableViewDelegate,
                                 public ui::AlertViewDelegate,
                                 public ZQCFrsSearchDelegate,
                                 public ZQCResManagerDelegate {
public:
    static constexpr double kUnlikeInset = 70;
    static constexpr double kUnfollowTimeout = 20;

    // Direction 1 slides in from the right. Observes the unread counts, the
    // abstract mode, likes and unlikes.
    static std::shared_ptr<ZQCFRSSideViewController> create(unsigned directionType, double slideLength);
    ~ZQCFRSSideViewController() override;

    void setDelegate(std::weak_ptr<ZQCFRSSideViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setFromNav(std::weak_ptr<ui::NavigationController> navigation) { fromNav_ = std::move(navigation); }
    const std::optional<std::string>& forumId() const { return forumId_; }
    void setForumId(std::optional<std::string> forumId) { forumId_ = std::move(forumId); }
    const std::optional<std::string>& forumName() const { return forumName_; }
    void setForumName(std::optional<std::string> forumName) { forumName_ = std::move(forumName); }
    bool isForumManager() const { return isForumManager_; }
    void setIsForumManager(bool manager) { isForumManager_ = manager; }
    bool isSearching() const { return isSearching_; }

    const std::shared_ptr<ZQCTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZQCFRSSideDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::Button>& unlikeButton() const { return unlikeButton_; }

    // Rebuilds the rows with the manager flag; the caller reloads the table.
    void updateDataSource();
    void updateAbstract();
    void updateUnreadCount();
    // The unfollow button shows under the last row only for a liked forum.
    void resetUnlikeButtonPosition(bool liked);
    void scrollerTableViewToTop();
    void unlikeForum();
    // Opens the in-forum search page over the forum page, once at a time.
    void gotoSearch();
    // ZQCFrsSearchDelegate: the page closed; the next tap makes a new one.
    void endSearch() override;
    // ZQCResManagerDelegate: the skin changed.
    void resoureManagerDelegate() override;
    const std::shared_ptr<ZQCFrsSearchPage>& frsSearchPage() const { return frsSearchPage_; }

    void viewDidLoad() override;
    void sidebarDidShown() override;
    void sidebarDidHide() override;

    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    ZQCFRSSideViewController(unsigned directionType, double slideLength)
        : ZQCSlideChildViewController(directionType, slideLength) {}

private:
    void observeNotifications();
    void setupSubviews();
    void createSearchView();
    void attachSearchView();
    void onLikeSuccess(const base::Notification& notification);
    void onUnfollowSucces(const base::Notification& notification);
    void onUnfollowFinished();
    void onUnfollowFailed();

    std::weak_ptr<ZQCFRSSideViewControllerDelegate> delegate_;
    std::weak_ptr<ui::NavigationController> fromNav_;
    std::optional<std::string> forumName_;
    std::optional<std::string> forumId_;
    bool isForumManager_ = false;
    bool isSearching_ = false;
    std::shared_ptr<ZQCTableView> tableView_;
    std::shared_ptr<ZQCFRSSideDataSource> dataSource_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Button> unlikeButton_;
    std::shared_ptr<ZQCFollowModel> followModel_;
    std::shared_ptr<ui::ImageView> searchIcon_;
    std::shared_ptr<ui::Label> searchBarLabel_;
    std::shared_ptr<ZQCFrsSearchPage> frsSearchPage_;
    // Counts the unfollow requests, so a late time-out leaves a newer one alone.
    uint64_t unfollowAttempt_ = 0;
};
