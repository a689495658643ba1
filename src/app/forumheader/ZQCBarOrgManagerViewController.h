#pragma once

#include "app/uifoundation/ZQCTableViewController.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCBarOrgManagerListItem;
class ZQCBarOrgManagerModel;

namespace ui {
class NavigationController;
}

// The management team of a forum, fetched with 301007: one section per role
// (its name as the section title), one row per member with name and level
// title. A failed load shows the empty-state prompt, whose button loads
// again.
class ZQCBarOrgManagerViewController : public ZQCTableViewController {
public:
    static constexpr const char* kTitle = "吧务团队";

    // Nothing without a navigation controller.
    static void pushViewControllerWithNavigation(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::optional<std::string>& barID, bool animated);
    ~ZQCBarOrgManagerViewController() override;

    // One section per role that has members; rows are list items whose
    // title is the member's name and subtitle the level title.
    static std::vector<std::shared_ptr<ZQCTableViewSectionObject>> sectionsOf(const ZQCBarOrgManagerListItem& team);

    const std::optional<std::string>& barID() const { return barID_; }
    const std::shared_ptr<ZQCBarOrgManagerModel>& model() const { return model_; }

    void viewDidLoad() override;

    std::optional<std::string> hintTitleText() override { return "网络出错了！请点击按钮重新刷新"; }
    std::optional<std::string> hintButtonTitleText() override { return "重新刷新"; }
    void handleHintButtonClicked() override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void onDataDone();

    std::optional<std::string> barID_;
    std::shared_ptr<ZQCBarOrgManagerModel> model_;
};
