#pragma once

#include "app/postactions/ZQCForumManagerView.h"
#include "app/services/ZQCForumManagerSettings.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
class View;
} // namespace ui

class MXPActionSheet;
class MXPAlertView;
class ZQCForumManagerModel;
class ZQCUserMuteModel;

// The moderation controller of a thread page or floor page: offers the
// manager's menu for a thread, floor or reply ("吧务管理": delete, ban, and
// the author's 24-hour mute where the page offers it), confirms a delete or
// a mute, sends top, good (in a class the manager picks) and delete through
// the manager settings, opens the ban page, and reports each outcome to its
// owner's result block with the id of the post it was asked for. The server
// decides every right: a refusal comes back as a failure (−1) and the owner
// changes nothing. Main thread.
class ZQCForumManagerController : public ZQCForumManagerDelegate,
                                  public MZQCForumManagerViewDelegate,
                                  public ui::ActionSheetDelegate,
                                  public ui::AlertViewDelegate,
                                  public base::SharedRoot {
public:
    // Result types of the result block.
    enum Result : int32_t {
        kFailed = -1,
        kOther = 0,
        kTopped = 1,
        kTopRemoved = 2,
        kGood = 3,
        kGoodRemoved = 4,
        kDeleted = 5,
        kBanned = 6,
    };
    // Kinds of target.
    enum Target : int32_t { kThread = 0, kFloor = 1, kReply = 2 };
    // What the menu holds besides delete, as bits of its tag.
    static constexpr long kSheetHasBan = 1;
    static constexpr long kSheetHasMute = 2;
    // Tags of the confirmations.
    static constexpr long kMuteAlertTag = 2;
    static constexpr long kUnmuteAlertTag = 3;
    static constexpr long kDeleteAlertTag = 4;

    // Run when the manager confirms an action.
    using OKClickBlock = std::function<void()>;
    // Run when the server has answered: the result, the kind of target, its
    // row (floor index, reply index) as captured when the menu opened, and
    // the id of the post the action was asked for, which owners match by.
    using ManagerReturnBlock =
        std::function<void(int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID)>;

    static std::shared_ptr<ZQCForumManagerController> create();
    ~ZQCForumManagerController() override;

    void setNavigationController(std::weak_ptr<ui::NavigationController> navigationController);
    void setFromFloor(bool fromFloor) { fromFloor_ = fromFloor; }
    bool fromFloor() const { return fromFloor_; }
    // Makes the manager settings once; later calls only update the type.
    void setManagerWithManagerType(int64_t managerType, const std::optional<std::string>& userID,
                                   const std::optional<std::string>& forumName);
    void setManagerDataForumID(const std::optional<std::string>& forumID, std::weak_ptr<ui::View> actionSheetFatherView,
                               const std::optional<std::string>& threadID, const std::optional<std::string>& forumName,
                               const std::optional<std::string>& zqs);
    void setForumMangerOKClickReturn(OKClickBlock block) { okClickReturn_ = std::move(block); }
    void setForumManagerReturn(ManagerReturnBlock block) { forumManagerReturn_ = std::move(block); }
    const ManagerReturnBlock& forumManagerReturn() const { return forumManagerReturn_; }

    // true takes the thread off the top, false puts it on top.
    void operateTop(bool cancel);
    void cancleGood();
    // Loads the forum's good categories and lets the manager pick one.
    void showGoodListView(int64_t index);
    // The class picked in the good sheet: the thread is set good in it.
    bool answersDoTouchs() const override { return true; }
    void doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) override;
    void managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID, int64_t isFloor,
                                          const std::optional<std::string>& deleteUserName, int64_t managerThreadType,
                                          ui::Point deleteRow);
    void managerButtonClickWihtOperatedId(const std::optional<std::string>& operatedID, int64_t isFloor,
                                          const std::optional<std::string>& deleteUserName, int64_t managerThreadType,
                                          ui::Point deleteRow, const std::optional<std::string>& toMuteUserId);

    int64_t managerType() const { return managerType_; }
    const std::optional<std::string>& forumID() const { return forumID_; }
    const std::optional<std::string>& threadID() const { return threadID_; }
    const std::optional<std::string>& forumName() const { return forumName_; }
    const std::optional<std::string>& threadStarterID() const { return threadStarterID_; }
    const std::optional<std::string>& zqs() const { return zqs_; }
    const std::shared_ptr<ZQCForumManagerSettings>& managerSetting() const { return managerSetting_; }
    // The menu or confirmation on screen, while one is.
    const std::shared_ptr<MXPActionSheet>& managerSheet() const { return managerSheet_; }
    const std::shared_ptr<MXPAlertView>& deleteAlert() const { return deleteAlert_; }
    const std::shared_ptr<MXPAlertView>& muteAlert() const { return muteAlert_; }
    // The good sheet, while it is on screen.
    std::shared_ptr<ZQCForumManagerView> goodSheet() const { return goodSheet_.lock(); }
    // The author the menu offers to mute, and whether the last check found
    // that author muted.
    const std::optional<std::string>& toMuteUserId() const { return toMuteUserId_; }
    bool isMute() const { return isMute_; }

    void onBackEvent(const base::Notification& event) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

private:
    ZQCForumManagerController() = default;
    void setUpModels();

    // Stores the target of a menu about to open.
    void keepTarget(const std::optional<std::string>& operatedID, int64_t isFloor, int64_t managerThreadType,
                    ui::Point deleteRow);
    void showDeleteConfirmation();
    void showMuteConfirmation();
    void openBanPage();
    void report(int32_t result);
    void onGoodListAnswered();
    void onMuteAnswered();
    // The menu with the mute entry, once the author's state is known.
    void showMenuWithMute();

    bool fromFloor_ = false;
    bool managerSettingsMade_ = false;
    int64_t managerType_ = 0;
    std::optional<std::string> threadStarterID_;
    std::optional<std::string> forumID_;
    std::optional<std::string> threadID_;
    std::optional<std::string> forumName_;
    std::optional<std::string> zqs_;
    std::weak_ptr<ui::NavigationController> navigationController_;
    std::weak_ptr<ui::View> actionSheetFatherView_;
    OKClickBlock okClickReturn_;
    ManagerReturnBlock forumManagerReturn_;
    std::shared_ptr<ZQCForumManagerSettings> managerSetting_;
    // The target of the menu that is open or the command under way.
    std::optional<std::string> operatedID_;
    int64_t postFloorType_ = 0;
    int32_t mamageThreadType_ = kThread;
    ui::Point deleteRowInfo_;
    std::optional<std::string> operateUserName_;
    std::optional<std::string> toMuteUserId_;
    // The author's name in the mute texts.
    std::optional<std::string> deleteUserName_;
    bool isMute_ = false;
    std::shared_ptr<MXPActionSheet> managerSheet_;
    std::shared_ptr<MXPAlertView> deleteAlert_;
    std::shared_ptr<MXPAlertView> muteAlert_;
    std::weak_ptr<ZQCForumManagerView> goodSheet_;
    std::shared_ptr<ZQCForumManagerModel> forumManagerModel_;
    std::shared_ptr<ZQCUserMuteModel> userMuteModel_;
};
