#pragma once

#include "app/uifoundation/ZQCPersonSearchViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class ZQCFriendsSelectionBar;
class ZQCIMGroupDetail;
class ZQCMessageData;
class ZQCPeopleListItem;

namespace ui {
class NavigationController;
}

// Ticks any number of the user's contacts and sends them one invitation
// card of the group (205002); the receivers apply through the card.
class ZQCGroupInviteFriendsViewController : public ZQCPersonSearchViewController {
public:
    static constexpr int64_t kInviteCommand = 205002;
    static constexpr const char* kCellIdentifier = "FriendListCell";
    static constexpr const char* kFailedText = "发送邀请失败了，请再试试吧";

    static std::shared_ptr<ZQCGroupInviteFriendsViewController>
    pushFriendsInviteVCWithGroupDetail(const std::shared_ptr<ZQCIMGroupDetail>& groupDetail,
                                       const std::shared_ptr<ui::NavigationController>& navigation, bool animated);
    static std::shared_ptr<ZQCGroupInviteFriendsViewController>
    initWithGroupDetail(std::shared_ptr<ZQCIMGroupDetail> groupDetail);
    ~ZQCGroupInviteFriendsViewController() override;

    const std::shared_ptr<ZQCFriendsSelectionBar>& friendsSelectionBar();
    // The invitation card's content: {"type":1,"groupId":<id>}.
    static std::optional<std::string> invitationContent(const std::string& groupId);

    // The bar's confirm block.
    void sendInvitation(const std::vector<std::shared_ptr<ZQCPeopleListItem>>& picked);
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);

    void viewDidLoad() override;
    // Leaving with the search keyboard up, the keyboard slides out to the
    // right with the screen and goes down once the screen has gone.
    void viewWillDisappear(bool animated) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

protected:
    ZQCGroupInviteFriendsViewController() : ZQCPersonSearchViewController(1) {}

private:
    std::shared_ptr<ZQCGroupInviteFriendsViewController> self();
    void untick(const std::shared_ptr<ZQCPeopleListItem>& removed);
    void sendCommand(const std::string& aggregateId, const std::string& toUids, const base::Value& newest);

    std::shared_ptr<ZQCIMGroupDetail> groupDetail_;
    std::shared_ptr<ZQCFriendsSelectionBar> friendsSelectionBar_;
};
