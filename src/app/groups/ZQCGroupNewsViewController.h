#pragma once

#include "app/groups/ZQCGroupNewsViewDataSource.h"

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class NavigationController;
} // namespace ui

// "群组动态": the group system messages the store keeps (renames, grades,
// activities, dissolutions), newest first. Opening it marks them all read;
// a row is deleted on the server first, then in the store; a tap opens
// the page the message is about.
class ZQCGroupNewsViewController final : public ZQCTableViewController,
                                         public ZQCIMServiceDelegate,
                                         public ZQCIMSysGroupMsgDelModelDelegate,
                                         public ZQCGroupNewsViewDelegate {
public:
    static constexpr const char* kDeleteFailedText = "删除失败";

    static std::shared_ptr<ZQCGroupNewsViewController> create();
    // The news screen, pushed (named as the application screen's opener is).
    static void pushGroupApplyManageViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCGroupNewsViewController() override;

    std::shared_ptr<ZQCGroupNewsViewDataSource> newsDataSource() const;
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }

    void deleteItem(const std::vector<std::string>& msgIds);
    void onEdit();

    void createDataSource() override;
    void viewDidLoad() override;
    ZQCTableOperations answeredOperations() const override {
        return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject |
               ZQCTableOperationHeaderViewHeightForSectionObject | ZQCTableOperationHeaderViewForSectionObject;
    }
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long) override {
        return 4;
    }
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                         long) override;
    bool answersEditingStyleForRow() const override { return true; }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::Delete;
    }

    // ZQCIMServiceDelegate
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    // ZQCIMSysGroupMsgDelModelDelegate
    void handleDelSuccess() override;
    void handleDelFailed(const std::optional<std::string>& text) override;
    // ZQCGroupNewsViewDelegate
    void requestDel(const ui::IndexPath& indexPath) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void initData();

    std::weak_ptr<ZQCIMSysGroupMsgManageModel> sysGroupMsgManageModel_;
    std::shared_ptr<ui::Button> editButton_;
};
