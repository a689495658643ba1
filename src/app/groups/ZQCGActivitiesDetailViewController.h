/*
 * Declares the table screen for one group activity, which also acts as delegate for an action
 * sheet and an alert. The request numbers, the tip with its defaults key and the origin codes are
 * public constants, so other code can share the same values. Outside code reads the screen's state
 * through const getters, while the query, edit, delete and row rebuilding steps stay private.
 * Forward declarations are enough here because those types appear only behind shared pointers and
 * references.
 */
#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCGroupActiVitiesDetailItem;
class ZQCMessageData;
class ZQCZQCGActivitiesDetailDataSource;

namespace base {
class Notification;
}
namespace ui {
class Button;
class ImageView;
class NavigationController;
} // namespace ui

// "群活动": one group activity (103015). Its creator may edit it through
// the activity form or delete it (103121).
class ZQCGActivitiesDetailViewController final : public ZQCTableViewController,
                                                 public ui::ActionSheetDelegate,
                                                 public ui::AlertViewDelegate {
public:
    static constexpr int64_t kQueryCommand = 103015;
    static constexpr int64_t kDeleteCommand = 103121;
    static constexpr const char* kTipDefaultsKey = "groupActivitiesDetailTip";
    static constexpr const char* kTipText = "要发布新活动请删除此活动";
    // Where the screen was opened from, as the server hears it.
    static constexpr int32_t kFromGroupPage = 0;
    static constexpr int32_t kFromGroupNews = 1;
    static constexpr int32_t kFromChat = 2;

    // The id may be absent here, whereas create() takes a plain string, so absence has to be
    // settled before a screen is built.
    static std::shared_ptr<ZQCGActivitiesDetailViewController>
    pushGActivitiesDetailVCWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                    const std::optional<std::string>& gActivitiesID, int32_t from);
    static std::shared_ptr<ZQCGActivitiesDetailViewController> create(const std::string& activitiesID, int32_t from);
    ~ZQCGActivitiesDetailViewController() override;

    // Returns a reference into the screen, so a caller that may outlive it has to copy the string.
    const std::string& activitiesID() const { return activitiesID_; }
    const std::shared_ptr<ZQCGroupActiVitiesDetailItem>& activitiesItem() const { return activitiesItem_; }
    // Returned by value, since the class has no field of this type to refer to.
    std::shared_ptr<ZQCZQCGActivitiesDetailDataSource> detailDataSource() const;
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<ui::ImageView>& tipView() const { return tipView_; }
    const std::shared_ptr<ui::ActionSheet>& sheet() const { return sheet_; }
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void groupActivitiesChange(const base::Notification& notification);
    void eiditGroupActitities();

    void createDataSource() override;
    void viewDidLoad() override;
    // Adds the header height operation to the base class's set instead of replacing it, so what
    // the base already answers stays switched on.
    ZQCTableOperations answeredOperations() const override {
        return ZQCTableViewController::answeredOperations() | ZQCTableOperationHeaderViewHeightForSectionObject;
    }
    // Section 0 gets 10 points of space above it, and later sections get none.
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long section) override {
        return section == 0 ? 10 : 0;
    }

    // ui::ActionSheetDelegate
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    // Gives the base class access to the non-public members here, which inheritance alone does
    // not.
    friend class ZQCTableViewController;

private:
    void queryGroupActititiesDetail();
    void failQuery(const std::string& text);
    void setRightBarItem();
    void openEditForm();
    void sendDelete();
    void reloadRows();

    std::string activitiesID_;
    int32_t fromType_ = kFromGroupPage;
    // Null until an activity is assigned, and activitiesItem() hands it out as it is, so readers
    // must check it first.
    std::shared_ptr<ZQCGroupActiVitiesDetailItem> activitiesItem_;
    std::shared_ptr<ui::ImageView> tipView_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<ui::AlertView> alert_;
    bool isSetRightItem_ = false;
};
