#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQCFrsDataListItem;
class ZQCFrsSideBarDataSource;
class ZQCFrsSideBarDelegate;

namespace base {
class Notification;
}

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

    // Adds the bar to `parent` and slides it in; dismissSideMenu() slides it
    // out and leaves it the parent's child.
    void showInViewController(const std::shared_ptr<ui::ViewController>& parent, bool animated);
    void dismissSideMenu();
    void dismissAndJumpTo(const std::string& identifier);

    void createDataSource() override;
    void viewDidLoad() override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;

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
};
