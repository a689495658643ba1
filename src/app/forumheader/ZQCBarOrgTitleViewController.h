#pragma once

#include "app/themes/ZQCResManagerDelegate.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>
#include <optional>
#include <string>

class ZQCBarOrgMemberCurrentStatus;
class ZQCBarOrgMemberDelegate;
class ZQCBarOrgTitleModel;
class ZQCBarOrgTitleTableViewFootView;
class ZQCBarOrgTitleTopView;

namespace ui {
class NavigationController;
}

// The level-title page of a forum: the reader's level strip over the list of
// the forum's levels (icon, title, experience needed), fetched with 301005.
// A failed load shows the empty-state prompt, whose button loads again.
class ZQCBarOrgTitleViewController : public ZQCTableViewController, public ZQCResManagerDelegate {
public:
    static constexpr const char* kTitle = "本吧头衔说明";

    // Nothing without a navigation controller.
    static void pushViewControllerWithNavigation(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const std::optional<std::string>& barID,
                                                 const std::shared_ptr<ZQCBarOrgMemberCurrentStatus>& currentStatus,
                                                 std::weak_ptr<ZQCBarOrgMemberDelegate> delegate, bool animated);
    ~ZQCBarOrgTitleViewController() override;

    const std::optional<std::string>& barID() const { return barID_; }
    const std::shared_ptr<ZQCBarOrgTitleModel>& barOrgTitleModel() const { return barOrgTitleModel_; }
    const std::shared_ptr<ZQCBarOrgTitleTopView>& barOrgTitleTopView() const { return barOrgTitleTopView_; }
    const std::shared_ptr<ZQCBarOrgTitleTableViewFootView>& footView() const { return footView_; }

    void createDataSource() override;
    void viewDidLoad() override;

    void onDataSucess();
    void onDataFail();
    // Opens the forum about levels, "等级".
    void gotoLevelBar();
    // The skin changed: colours, a new table header and footer.
    void resoureManagerDelegate() override;

    std::optional<unsigned> emotionPromptStyle() override;
    std::shared_ptr<const ui::Image> emotionPromptImage() override;
    std::optional<std::string> hintTitleText() override;
    std::optional<std::string> hintButtonTitleText() override;
    void handleHintButtonClicked() override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void setTopView();
    void setUpTableHeaderAndFooter();
    void layoutOrgTopView();
    void fillTopView(const std::optional<std::string>& isLike, const std::optional<std::string>& levelName,
                     const std::optional<std::string>& userLevel);
    std::optional<std::string> errorText(const char* key) const;

    std::optional<std::string> barID_;
    std::shared_ptr<ZQCBarOrgMemberCurrentStatus> currentStatus_;
    std::weak_ptr<ZQCBarOrgMemberDelegate> delegate_;
    std::shared_ptr<ZQCBarOrgTitleModel> barOrgTitleModel_;
    std::shared_ptr<ZQCBarOrgTitleTopView> barOrgTitleTopView_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ZQCBarOrgTitleTableViewFootView> footView_;
};
