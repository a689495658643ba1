#pragma once

#include "app/forumheader/ZQCBarOrgManagerDelegate.h"

#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>
#include <optional>
#include <string>

class ZQCBarOrgManagerDataSource;
class ZQCBarOrgManagerModel;
class ZQCLoadingView;

namespace ui {
class NavigationController;
}

// The management team of a forum ("吧务管理团队"), fetched with 301007: per
// role a header with its count, the members two to a row (avatar, name,
// level badge and title), a tap opening a member's personal page. A failed
// load shows the empty-state prompt; its button, when it has one, loads
// again. The place in the list is kept while another page is on top.
class ZQCBarOrgManagerViewController : public ZQCTableViewController, public ZQCBarOrgManagerDelegate {
public:
    static constexpr const char* kTitle = "吧务管理团队";
    // The personal page's source for a member opened here.
    static constexpr int64_t kPersonalSourceType = 8;

    // Nothing without a navigation controller or a forum id; always animated.
    static void pushViewControllerWithNavigation(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::optional<std::string>& barID, bool animated);
    ~ZQCBarOrgManagerViewController() override;

    const std::optional<std::string>& forumID() const { return forumID_; }
    const std::shared_ptr<ZQCBarOrgManagerModel>& barOrgMode() const { return barOrgMode_; }
    const std::shared_ptr<ZQCLoadingView>& loadingIndicator() const { return loadingIndicator_; }
    std::shared_ptr<ZQCBarOrgManagerDataSource> managerDataSource() const;

    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;

    void gotoTheMemberInfoViewWithItem(const std::shared_ptr<ZQCBarOrgManagerInfo>& member) override;

    std::optional<unsigned> emotionPromptStyle() override;
    std::shared_ptr<const ui::Image> emotionPromptImage() override;
    std::optional<std::string> hintTitleText() override;
    std::optional<std::string> hintButtonTitleText() override;
    void handleHintButtonClicked() override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void onSuccess();
    void onFailure();
    std::optional<std::string> errorMessage() const;

    std::shared_ptr<ZQCBarOrgManagerModel> barOrgMode_;
    std::optional<std::string> forumID_;
    std::shared_ptr<ZQCLoadingView> loadingIndicator_;
    double tableContainOffY_ = 0;
};
