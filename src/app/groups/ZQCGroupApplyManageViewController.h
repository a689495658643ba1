/*
 * Declares the screen that lists join applications and brings their separate sources together. It
 * is the delegate of the message store, the delete model, the data source and the accept model, so
 * loading, deleting and accepting all end in its callbacks. Those callbacks change the data source
 * first and then redraw the table. Use create() to make one, since it also connects the shared
 * models and the notification.
 */
#pragma once

#include "app/groups/ZQCGroupApplyAcceptModel.h"
#include "app/groups/ZQCGroupApplyManagerDataSource.h"

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class NavigationController;
} // namespace ui

// "验证消息": the join applications to the user's groups, newest first. A
// row is accepted with "通过验证" (kept accepted through the accept model),
// opens the applicant's page when tapped, and is deleted by a swipe, on the
// server first.
class ZQCGroupApplyManageViewController final : public ZQCTableViewController,
                                                public ZQCIMServiceDelegate,
                                                public ZQCIMSysGroupMsgDelModelDelegate,
                                                public ZQCGroupApplyManagerDelegate,
                                                public ZQCGroupApplyAcceptModelDelegate {
public:
    // create() observes this name and reloads the list on it, until the screen first disappears.
    static constexpr const char* kNewAppMsgNotification = "ZQCIMNewAppMsgNotification";
    static constexpr const char* kDeleteFailedText = "删除失败";

    static std::shared_ptr<ZQCGroupApplyManageViewController> create();
    static void pushGroupApplyManageViewController(const std::shared_ptr<ui::NavigationController>& navigation);
    ~ZQCGroupApplyManageViewController() override;

    std::shared_ptr<ZQCGroupApplyManagerDataSource> applyDataSource() const;
    // Removes the row from the data source only; deleteItem() also deletes the stored message.
    bool deleteItemWithMsgId(const std::string& msgId);
    void deleteItem(const std::vector<std::string>& msgIds);

    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    ZQCTableOperations answeredOperations() const override {
        // Adds row selection to the operations the base class answers. Dropping the base part
        // would turn those off for this screen.
        return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject;
    }
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    // Goes with editingStyleForRow() below, which offers Delete on every row whatever its state.
    bool answersEditingStyleForRow() const override { return true; }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::Delete;
    }

    // ZQCIMServiceDelegate
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;
    // ZQCIMSysGroupMsgDelModelDelegate
    void handleDelSuccess() override;
    void handleDelFailed(const std::optional<std::string>& text) override;
    // ZQCGroupApplyManagerDelegate
    void requestDel(const ui::IndexPath& indexPath) override;
    // ZQCGroupApplyAcceptModelDelegate: the row shows it at once.
    void applicationAccepted(const std::string& userId, const std::string& groupId,
                             const std::string& noticeId) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    // Lets the base class's create() reach the constructors, which are inherited as protected.
    friend class ZQCTableViewController;

private:
    void initData();

    // Weak, as the screen does not own the shared model. Every use locks it first and does nothing
    // if it is gone.
    std::weak_ptr<ZQCIMSysGroupMsgManageModel> sysGroupMsgManageModel_;
};
