/*
 * Routes a share to a picker by its target kind, runs the group picker, and opens the chosen
 * target's chat through a command message. In the picker, viewDidLoad prepares the tips view and
 * the model, and a delayed displayGroups shows cached groups before requesting the current ones.
 * The model answers through dataReturnSucess or dataReturnFailtureWithError. Selecting a row
 * completes the picker's own record and passes it to the delegate before the picker leaves the
 * screen.
 */
#include "app/sharescreens/ZQCForumShareViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/sharescreens/ZQCForumShareChatContactsViewControllerHolder.h"
#include "app/sharescreens/ZQCForumShareDataSource.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/Label.h"

namespace {

// Targets and chats are numbered differently: a group is 1 in both, but a person is 0 as a target
// and 2 as a chat. One number can't stand in for the other.
constexpr int32_t kPersonTarget = 0;
constexpr int32_t kGroupTarget = 1;
constexpr int32_t kGroupChat = 1;
constexpr int32_t kPrivateChat = 2;
// No page-view statistics for a chat opened by a share.
constexpr int32_t kNoEnterStatistics = -1;

// Entries that aren't group items are skipped. A missing list gives the same empty result as a
// list without groups, so callers needn't tell them apart.
std::vector<std::shared_ptr<ZQCIMGroupListItem>> groupsOf(const std::shared_ptr<ZQCGroupListIDL>& list) {
    std::vector<std::shared_ptr<ZQCIMGroupListItem>> groups;
    if (!list || !list->groupList)
        return groups;
    for (const auto& entry : *list->groupList) {
        if (auto group = entry.objectAs<ZQCIMGroupListItem>())
            groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace

// A host that isn't a ZQCForumShareDelegate still gets the group picker, but with an empty
// delegate, so a selection then only closes it. Without a navigation controller the new picker is
// dropped at once.
void ZQCForumShareViewController::pushZQCForumShareViewController(const std::shared_ptr<ui::ViewController>& host,
                                                                  ZQCForumShareContent content) {
    if (!host)
        return;
    if (content.theType == kGroupTarget) {
        auto picker = create(std::move(content), std::dynamic_pointer_cast<ZQCForumShareDelegate>(host));
        if (auto navigation = host->navigationController())
            navigation->pushViewController(picker, true);
        return;
    }
    if (content.theType == kPersonTarget)
        ZQCForumShareChatContactsViewControllerHolder::create(std::move(content))->pushViewController(host);
}

// Translates the record's target kind into a chat kind: 1 becomes 1, 0 becomes 2, and another
// value such as 5 returns before any message is sent. The initial 0 therefore never reaches the
// config.
void ZQCForumShareViewController::sendForumShare(const std::shared_ptr<ui::NavigationController>& navigation,
                                                 const ZQCForumShareContent& content) {
    int32_t chatType = 0;
    if (content.theType == kGroupTarget)
        chatType = kGroupChat;
    else if (content.theType == kPersonTarget)
        chatType = kPrivateChat;
    else
        return;
    // Without a target no chat opens.
    if (content.groupID.empty())
        return;
    // The group or private chat of the share's target opens on top.
    auto config = ZQCIMChatMessageDataConfig::buildWithNavigationController(
        navigation, chatType, content.groupID, content.groupName, std::nullopt, base::Value(), kNoEnterStatistics, 0);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCIMChatMessageDataConfig::kOpenCommand, base::Value(config)));
}

// Ending the key with the user's UID keeps the marks of different accounts apart. Without a UID
// the bare prefix is the key.
std::string ZQCForumShareViewController::isNeedUpdateUserListKey() {
    return "usergrouplistisneedupdate_" + ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

std::shared_ptr<ZQCForumShareViewController>
ZQCForumShareViewController::create(ZQCForumShareContent content, std::weak_ptr<ZQCForumShareDelegate> delegate) {
    return ZQCTableViewController::create<ZQCForumShareViewController>(ui::TableViewStyle::Plain, std::move(content),
                                                                       std::move(delegate));
}

// The model is handed out by userGroupModel() and may outlive the picker, so its delegate is
// cleared here. It is created in viewDidLoad, hence the check for a picker whose view never
// loaded.
ZQCForumShareViewController::~ZQCForumShareViewController() {
    if (userGroupModel_)
        userGroupModel_->setDelegate({});
}

void ZQCForumShareViewController::createDataSource() {
    setDataSource(std::make_shared<ZQCForumShareDataSource>());
}

ZQCTableOperations ZQCForumShareViewController::answeredOperations() const {
    return ZQCTableOperationDidSelectObject;
}

void ZQCForumShareViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTitle(kTitle);
    const double width = static_cast<double>(getZQCWindowWidth());
    const double height = static_cast<double>(getZQCWindowHeight());
    tipsView_ = ui::View::create({0, 0, width, height});
    tipsView_->setBackgroundColor(ui::Color::clear());
    // Placed a little above the middle: in a window 667 high the label starts at 283.5.
    auto label = ui::Label::create({20, (height - 100) / 2, width - 40, 36});
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ZQCResColor::contColorForKey("B"));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(2);
    label->setBackgroundColor(ui::Color::clear());
    label->setText(kNoGroupsText);
    tipsView_->addSubview(label);
    // Hidden until showGroupList knows whether there are groups to list.
    tipsView_->setHidden(true);
    view()->addSubview(tipsView_);

    userGroupModel_ = ZQCUserGroupListModel::create(ZQCAccountSettings::sharedSettings()->getUserUID());
    userGroupModel_->setDelegate(std::static_pointer_cast<ZQCUserGroupListModelDelegate>(
        std::static_pointer_cast<ZQCForumShareViewController>(base::sharedFrom(*this))));
    // The picker may be closed before the delay ends. A strong pointer in the block would keep it
    // alive until then and load groups for a screen that is gone.
    std::weak_ptr<ZQCForumShareViewController> weak =
        std::static_pointer_cast<ZQCForumShareViewController>(base::sharedFrom(*this));
    base::RunLoop::main().performAfter(kDisplayDelay, [weak] {
        if (auto self = weak.lock())
            self->displayGroups();
    });
}

// Needs a logged-in, valid account; otherwise it asks for a login and leaves the model unasked. A
// cache hit doesn't replace the request: cached rows only fill the wait until dataReturnSucess
// shows the new list.
void ZQCForumShareViewController::displayGroups() {
    auto& account = *ZQCAccountSettings::sharedSettings();
    if (!ZQCAccountSettings::checkLogin() || !account.isCurrentAccountVaild()) {
        openForcedLogin();
        return;
    }
    // Passing false keeps an empty cache from showing the no-groups tips while the request is
    // still to come.
    if (userGroupModel_->getUserGroupListFromCache())
        showGroupList(false);
    userGroupModel_->getUserGroupListData();
}

void ZQCForumShareViewController::showGroupList(bool tipsWhenEmpty) {
    auto groups = groupsOf(userGroupModel_->groupListIDL());
    // Read before the list is moved into the data source, since groups can't be relied on
    // afterwards.
    const bool empty = groups.empty();
    if (empty && !tipsWhenEmpty)
        return;
    // An empty list is stored too, so rows shown earlier from the cache disappear when the server
    // reports no groups.
    if (auto source = std::dynamic_pointer_cast<ZQCForumShareDataSource>(dataSource()))
        source->setDataList(std::move(groups));
    tipsView_->setHidden(!empty);
    tableView()->reloadData();
}

void ZQCForumShareViewController::openForcedLogin() {
    if (auto navigation = navigationController())
        base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kShowLoginNotification, navigation);
}

// The mark is written under the current user's key before the rows are shown, even when the
// returned list is empty.
void ZQCForumShareViewController::dataReturnSucess() {
    userGroupModel_->setCacheItems(base::Value(std::string("0")), isNeedUpdateUserListKey());
    showGroupList(true);
}

// An expired login leads to the login screen; other errors show the server's "usermsg", or an
// empty text without one. The table and tips aren't touched, so cached rows stay visible.
void ZQCForumShareViewController::dataReturnFailtureWithError(const std::optional<base::Error>& error) {
    if (!error)
        return;
    if (error->code() == kLoginExpired) {
        openForcedLogin();
        return;
    }
    ZQCProgressHUD::showErrorWithStatus(MXPExtension::stringAtPath(error->userInfo(), "usermsg", ""));
}

// An object that isn't a group is ignored and the picker stays open. Otherwise the target is
// written first, because the delegate receives the record as it stands, and the picker is popped
// last.
void ZQCForumShareViewController::didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) {
    auto group = std::dynamic_pointer_cast<ZQCIMGroupListItem>(object);
    if (!group)
        return;
    // A missing ID becomes an empty string, which sendForumShare refuses, so such a group opens no
    // chat.
    shareContent_.groupID = group->groupID.value_or("");
    shareContent_.groupName = group->groupName.value_or("");
    if (auto delegate = delegate_.lock())
        delegate->showForumShareView(shareContent_);
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}
