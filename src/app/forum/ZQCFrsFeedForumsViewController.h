#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>
#include <string>

namespace base {
class Notification;
}
namespace ui {
class NavigationController;
}
class ZQCFrsFeedInfo;

// "你可能感兴趣的吧": every recommended forum of a forum page's block, one row
// each, shared with the page. A row opens its forum; follows made anywhere
// (the update notification) and unfollows made elsewhere (the deleted
// notification) show on the rows.
class ZQCFrsFeedForumsViewController final : public ZQCTableViewController {
public:
    static constexpr const char* kTitle = "你可能感兴趣的吧";

    // False, pushing nothing, without a navigation controller.
    static bool pushViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                   const std::shared_ptr<ZQCFrsFeedInfo>& feedForums, bool animated);

    const std::shared_ptr<ZQCFrsFeedInfo>& feedInfo() const { return feedInfo_; }

    void createDataSource() override;
    void viewDidLoad() override;
    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationDidSelectObject; }
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;

    void likeForumSuccess(const base::Notification& notification);
    void unlikeForumSuccess(const base::Notification& notification);
    // Sets the follow state of every forum of the block with that id and
    // shows it; nothing for an empty id or state.
    void reloadWithForumId(const std::string& forumId, const std::string& isLike);

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    std::shared_ptr<ZQCFrsFeedInfo> feedInfo_;
};
