#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQCFrsDataListItem;
class ZQCFrsSideBarBottomView;
class ZQCFrsSideBarDataSource;
class ZQCFrsSideBarDelegate;

namespace base {
class Notification;
}

namespace ui {
class ImageView;
class PanGestureRecognizer;
} // namespace ui

// The forum side bar: a 275-point panel over the right edge listing the
// reader's level, the forum's groups, game and activities, the two thread
// lists, the forum's entries, recommended forums and the unfollow row. It
// decides nothing: every tap goes to its delegate. The forum page's answer
// fills it (the forum page itself lives above this area).
class ZQCFrsSideBarViewController : public ZQCTableViewController {
public:
    static constexpr double kWidth = 275;

    static std::shared_ptr<ZQCFrsSideBarViewController> create();
    ~ZQCFrsSideBarViewController() override;

    void setDelegate(std::weak_ptr<ZQCFrsSideBarDelegate> delegate) { delegate_ = std::move(delegate); }
    bool leftWithSideBarOpen() const { return leftWithSideBarOpen_; }
    const std::optional<std::string>& forumId() const { return forumId_; }
    const std::optional<std::string>& forumName() const { return forumName_; }
    bool isForumManager() const { return isForumManager_; }
    const std::shared_ptr<base::Dictionary>& sideBarDic() const { return sideBarDic_; }
    std::shared_ptr<ZQCFrsSideBarDataSource> sideBarDataSource() const;

    // Fills the state from the forum page's answer and rebuilds the list.
    void updateDataSource(const ZQCFrsDataListItem& frsData, const std::optional<std::string>& forumName,
                          bool isForumManager);
    // A new level: the reader follows the forum now.
    void updateSideBarLevelInfo(const std::shared_ptr<base::Dictionary>& expDic);

    // Shows the bar over the top-most screen of the key window.
    void show() { showAnimated(true); }
    void showAnimated(bool animated);
    // Adds the bar to `parent` over a blurred picture of the parent's view;
    // dismissSideMenu() slides it out and leaves it the parent's child.
    void showInViewController(const std::shared_ptr<ui::ViewController>& parent, bool animated);
    void dismissSideMenu();
    void dismissAndJumpTo(const std::string& identifier);
    // Child containment, with the appearance calls when asked.
    void addToParentViewController(const std::shared_ptr<ui::ViewController>& parent, bool callingAppearanceMethods);
    void removeFromParentViewControllerCallingAppearanceMethods(bool callingAppearanceMethods);
    // A tap on the blurred picture, a swipe to the right.
    void tapGestureHandle();
    void handlePan(ui::PanGestureRecognizer& pan);

    const std::shared_ptr<ZQCFrsSideBarBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::ImageView>& blurView() const { return blurView_; }

    void createDataSource() override;
    void viewDidLoad() override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    // Only the recommendations at section 4 have a header, "相关吧推荐";
    // every section ends with a hairline.
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;
    double footerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> footerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void rebuild();
    void deletedLikeForums(const base::Notification& notification);

    std::weak_ptr<ZQCFrsSideBarDelegate> delegate_;
    bool leftWithSideBarOpen_ = false;
    std::optional<std::string> forumId_;
    std::optional<std::string> forumName_;
    bool isForumManager_ = false;
    std::shared_ptr<base::Dictionary> sideBarDic_ = base::Dictionary::create();
    std::shared_ptr<ZQCFrsSideBarBottomView> bottomView_;
    std::shared_ptr<ui::ImageView> blurView_;
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
};
