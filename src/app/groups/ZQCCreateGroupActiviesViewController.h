#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCCreateActivitiesItem;
class ZQCGroupActititiesDataSource;
class ZQCMessageData;

namespace ui {
class Button;
class NavigationController;
class TextField;
} // namespace ui

// The activity form ("创建群活动" / "编辑群活动"): title, start time, place
// and description, sent with 103120. A success posts
// "editgroupactivitiesSucuess" with the record, naming its group and
// activity, and leaves.
class ZQCCreateGroupActiviesViewController final : public ZQCTableViewController, public ui::AlertViewDelegate {
public:
    static constexpr int32_t kCreating = 1;
    static constexpr int32_t kEditing = 2;
    static constexpr int64_t kCommitCommand = 103120;

    // Nothing without a decimal group id. Creating makes a fresh record;
    // editing takes the given one and marks it an edit.
    static std::shared_ptr<ZQCCreateGroupActiviesViewController>
    pushCreateGroupActivitiesWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                      int32_t viewStatus, const std::optional<std::string>& groupID,
                                                      const std::shared_ptr<ZQCCreateActivitiesItem>& record);
    ~ZQCCreateGroupActiviesViewController() override;

    int32_t viewStatus() const { return viewStatus_; }
    const std::shared_ptr<ZQCCreateActivitiesItem>& createActivitiesItem() const { return createActivitiesItem_; }
    bool isHaveModified() const { return isHaveModified_; }
    std::shared_ptr<ZQCGroupActititiesDataSource> activitiesDataSource() const;
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }

    // A row's value: 1 title, 2 start time, 3 place, 4 description.
    void setupValueWithActititiesItemType(int32_t type, const std::string& value);
    void clickButton();
    void onBackButtonPressed();
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    void createDataSource() override;
    void viewDidLoad() override;
    ZQCTableOperations answeredOperations() const override {
        return ZQCTableViewController::answeredOperations() | ZQCTableOperationHeaderViewHeightForSectionObject;
    }
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long section) override {
        return section == 0 ? 10 : 15;
    }

    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void endEditing();
    void showNotice(const std::string& title);
    void leave();

    int32_t viewStatus_ = kCreating;
    std::shared_ptr<ZQCCreateActivitiesItem> createActivitiesItem_;
    std::shared_ptr<ui::TextField> hiddenTextField_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::AlertView> alert_;
    bool isHaveModified_ = false;
};
