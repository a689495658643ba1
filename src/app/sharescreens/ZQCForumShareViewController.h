#pragma once

#include "app/models/ZQCUserGroupListModel.h"
#include "app/share/ZQCForumShareContent.h"
#include "app/sharescreens/ZQCForumShareDelegate.h"
#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
class NavigationController;
class View;
class ViewController;
} // namespace ui

// The in-app share's routing and delivery, and the group picker
// ("分享到群组"): choosing a group writes it into the record as the target
// and hands the record back to the host, which shows the share card; the
// host then delivers the record into that group's chat. Main thread.
class ZQCForumShareViewController final : public ZQCTableViewController, public ZQCUserGroupListModelDelegate {
public:
    static constexpr const char* kTitle = "分享到群组";
    static constexpr const char* kNoGroupsText =
        "你还没有群组，通过首页[发现]－>[发现群组]加一些志同道合的兴趣群组吧～";
    // Seconds from opening the chat to handing it the share.
    static constexpr double kHandOffDelay = 0.5;
    static constexpr double kDisplayDelay = 0.2;
    static constexpr int64_t kLoginExpired = 110000;

    // Record type 1: pushes the group picker onto the host's navigation
    // controller; type 0: the friend picker's holder; any other: nothing.
    static void pushZQCForumShareViewController(const std::shared_ptr<ui::ViewController>& host,
                                                ZQCForumShareContent content);
    // Opens the chat of the record's target and hands it the share there.
    static void sendForumShare(const std::shared_ptr<ui::NavigationController>& navigation,
                               const ZQCForumShareContent& content);
    // Where the group list screen learns that the user's groups are fresh.
    static std::string isNeedUpdateUserListKey();

    static std::shared_ptr<ZQCForumShareViewController> create(ZQCForumShareContent content,
                                                               std::weak_ptr<ZQCForumShareDelegate> delegate);
    ~ZQCForumShareViewController() override;

    const ZQCForumShareContent& shareContent() const { return shareContent_; }
    const std::shared_ptr<ZQCUserGroupListModel>& userGroupModel() const { return userGroupModel_; }
    const std::shared_ptr<ui::View>& tipsView() const { return tipsView_; }

    void createDataSource() override;
    void viewDidLoad() override;
    ZQCTableOperations answeredOperations() const override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;

    void dataReturnSucess() override;
    void dataReturnFailtureWithError(const std::optional<base::Error>& error) override;

protected:
    ZQCForumShareViewController(ui::TableViewStyle style, ZQCForumShareContent content,
                                std::weak_ptr<ZQCForumShareDelegate> delegate)
        : ZQCTableViewController(style), shareContent_(std::move(content)), delegate_(std::move(delegate)) {}
    friend class ZQCTableViewController;

private:
    void displayGroups();
    // Rows for the model's list, or the tips when it holds no group.
    void showGroupList(bool tipsWhenEmpty);
    void openForcedLogin();

    ZQCForumShareContent shareContent_;
    std::shared_ptr<ZQCUserGroupListModel> userGroupModel_;
    std::weak_ptr<ZQCForumShareDelegate> delegate_;
    std::shared_ptr<ui::View> tipsView_;
};
