/*
 * Lets the user tick contacts in a searchable list and sends one group invitation to all of them.
 * Ticks are mirrored in a selection bar, which reports removals by notification and the confirmed
 * choice through a block. Confirming starts a chain: sendInvitation asks the message store for one
 * message of the group, handleIMDBResult uses the answer to ask for the conversation id, and
 * sendCommand sends the message. The data gathered on the way travels in the userInfo of each
 * request, not in members. handleMessage takes the reply and closes the screen on success.
 */
#include "app/groups/ZQCGroupInviteFriendsViewController.h"

#include "app/cells/ZQCFriendsSelectionBar.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/cells/ZQCFriendListCell.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/search/ZQCSearchBar.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCPeopleListItem.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "platform/base/Json.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TransitionCoordinator.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"

namespace {

// These two names are tags put into userInfo with each store request. handleIMDBResult tells the
// answers apart by them and leaves other tags to the base class.
constexpr const char* kInviteNewestMethod = "kGetMsgInGroup";
constexpr const char* kInviteAggregateMethod = "kGetPrivateUserMsgGroupId";
constexpr double kFailedToastSeconds = 1.5;
constexpr double kSelectionBarHeight = 46;

} // namespace

std::shared_ptr<ZQCGroupInviteFriendsViewController>
ZQCGroupInviteFriendsViewController::pushFriendsInviteVCWithGroupDetail(
    const std::shared_ptr<ZQCIMGroupDetail>& groupDetail, const std::shared_ptr<ui::NavigationController>& navigation,
    bool animated) {
    // Without a group or a navigation controller nothing is pushed, so callers have to expect
    // null.
    if (!groupDetail || !navigation)
        return nullptr;
    auto screen = initWithGroupDetail(groupDetail);
    navigation->pushViewController(screen, animated);
    return screen;
}

std::shared_ptr<ZQCGroupInviteFriendsViewController>
ZQCGroupInviteFriendsViewController::initWithGroupDetail(std::shared_ptr<ZQCIMGroupDetail> groupDetail) {
    std::shared_ptr<ZQCGroupInviteFriendsViewController> screen(new ZQCGroupInviteFriendsViewController());
    screen->groupDetail_ = std::move(groupDetail);
    // The observer needs a weak pointer, which exists only once a shared pointer owns the screen;
    // that is why it is registered here and not in the constructor. The block captures the weak
    // pointer too, so the registration does not keep the screen alive.
    std::weak_ptr<ZQCGroupInviteFriendsViewController> weak = screen;
    base::NotificationCenter::defaultCenter().addObserverSafely(
        weak, ZQCPersonMutiAtSelectBar::kDeleteItemNotification, nullptr, [weak](const base::Notification& note) {
            if (auto self = weak.lock())
                self->untick(note.objectAs<ZQCPeopleListItem>());
        });
    return screen;
}

ZQCGroupInviteFriendsViewController::~ZQCGroupInviteFriendsViewController() {
    // Passed as a raw address, because a weak pointer to this object can no longer be locked while
    // it is being destroyed.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

std::shared_ptr<ZQCGroupInviteFriendsViewController> ZQCGroupInviteFriendsViewController::self() {
    return std::static_pointer_cast<ZQCGroupInviteFriendsViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

std::optional<std::string> ZQCGroupInviteFriendsViewController::invitationContent(const std::string& groupId) {
    // Written by the JSON writer from a checked id: nothing else can enter
    // the card's structure.
    if (!ZQCGroupSafeValues::isGroupId(groupId))
        return std::nullopt;
    // The id goes in as a number, so the text "123" becomes 123 without quotes.
    return base::Json::write(
        base::Value(base::Dictionary::create({{"type", int64_t{1}}, {"groupId", base::longLongValue(groupId)}})));
}

void ZQCGroupInviteFriendsViewController::viewDidLoad() {
    ZQCPersonSearchViewController::viewDidLoad();
    setTitle("邀请好友");
    if (auto table = tableView()) {
        ZQCCategory::layoutTableView7Style(*table);
        // Set after the shared table style, so this choice has the last word.
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    }
    // The application's own search bar in the place of the list's.
    auto search = ZQCSearchBar::create({0, 0, view()->bounds().width(), 40});
    search->setPlaceholder("搜索人");
    if (const auto& field = search->searchField())
        field->setTextColor(ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Content));
    // Empty: it only shows which view holds the keyboard while it is up.
    search->setInputAccessoryView(ui::View::create());
    replaceSearchBar(std::move(search));
    auto& bar = friendsSelectionBar();
    view()->addSubview(bar);
    if (auto table = tableView()) {
        auto inset = table->contentInset();
        // The bar covers the bottom of the table. An inset of its height, 46, lets the last row
        // scroll clear of it, and the other sides keep their values.
        inset.bottom = bar->frame().height();
        table->setContentInset(inset);
    }
}

void ZQCGroupInviteFriendsViewController::viewWillDisappear(bool animated) {
    ZQCPersonSearchViewController::viewWillDisappear(animated);
    auto bar = searchBar();
    const auto& accessory = bar ? bar->inputAccessoryView() : nullptr;
    // The accessory view has a container only while the keyboard is up for
    // the bar.
    auto keyboardView = accessory ? accessory->superview() : nullptr;
    auto coordinator = transitionCoordinator();
    // Without an animation, a raised keyboard or a coordinator there is no movement to follow.
    if (!animated || !keyboardView || !coordinator)
        return;
    // The bar keeps the keyboard while the screen moves, and the keyboard
    // goes with it; a pop the user gives up moves neither.
    std::weak_ptr<ui::View> weakKeyboard = keyboardView;
    coordinator->animateAlongsideTransition(
        [weakKeyboard](const ui::TransitionCoordinator&) {
            if (auto keyboard = weakKeyboard.lock()) {
                auto frame = keyboard->frame();
                // Moves by its own width: a keyboard 320 wide goes from x 0 to 320, just past the
                // right edge.
                frame.origin.x += frame.width();
                keyboard->setFrame(frame);
            }
        },
        [bar](const ui::TransitionCoordinator& transition) {
            // The bar is captured strongly, so it can still give up the keyboard if the screen has
            // been released by the time the transition ends.
            if (!transition.isCancelled())
                bar->resignFirstResponder();
        });
}

const std::shared_ptr<ZQCFriendsSelectionBar>& ZQCGroupInviteFriendsViewController::friendsSelectionBar() {
    // Created on first use and placed from the bounds of the view; later calls return the same bar
    // with its picks.
    if (!friendsSelectionBar_) {
        const double height = kSelectionBarHeight;
        friendsSelectionBar_ = ZQCFriendsSelectionBar::create(
            {0, view()->bounds().height() - height, static_cast<double>(getZQCWindowWidth()), height});
        // The flexible top margin keeps the bar at the bottom edge when the height of the view
        // changes.
        friendsSelectionBar_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
        // The screen owns the bar and the bar owns the block, so a strong capture would keep both
        // alive for good.
        std::weak_ptr<ZQCGroupInviteFriendsViewController> weak = self();
        friendsSelectionBar_->setSelectConfirmBlock(
            [weak](const std::vector<std::shared_ptr<ZQCPeopleListItem>>& picked) {
                if (auto screen = weak.lock())
                    screen->sendInvitation(picked);
            });
    }
    return friendsSelectionBar_;
}

std::shared_ptr<ui::TableViewCell> ZQCGroupInviteFriendsViewController::cellForRow(ui::TableView& tableView,
                                                                                   const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZQCFriendListCell>(tableView.dequeueReusableCell(kCellIdentifier));
    // Reached when no cell is waiting for reuse or when it has another type. The selection
    // background is made only here, once per cell.
    if (!cell) {
        cell = ZQCFriendListCell::create(kCellIdentifier);
        auto selected = ui::View::create(cell->bounds());
        selected->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        cell->setSelectedBackgroundView(selected);
    }
    // Bound on every call, because a reused cell still carries the person of its former row.
    cell->bindData(userForIndexPath(indexPath));
    if (showsSuggestions() && searchBar())
        cell->configureContactSearchText(searchBar()->text());
    return cell;
}

double ZQCGroupInviteFriendsViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ZQCFriendListCell::kRowHeight;
}

void ZQCGroupInviteFriendsViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto user = userForIndexPath(indexPath);
    // A row without a user only loses its highlight; ticks and bar stay as they are.
    if (!user) {
        tableView.deselectRow(indexPath, true);
        return;
    }
    ZQCPersonSearchViewController::didSelectRow(tableView, indexPath);
    // The tick lives on the user item. It is flipped first, the bar is brought in line with the
    // new value, and reloading the row then redraws the cell from the item.
    user->isMemberSelected = !user->isMemberSelected;
    if (user->isMemberSelected)
        friendsSelectionBar()->addFriendItem(user);
    else
        friendsSelectionBar()->deleteFriendItem(user);
    tableView.reloadRows({indexPath}, ui::TableViewRowAnimation::None);
}

void ZQCGroupInviteFriendsViewController::untick(const std::shared_ptr<ZQCPeopleListItem>& removed) {
    if (!removed || !removed->userItem() || !tableView())
        return;
    const auto& id = removed->userItem()->uID;
    const bool searching = showsSuggestions();
    // The row number has to come from the list on screen: the suggestions during a search, the
    // contacts otherwise.
    const auto& shown = searching ? suggestContactsList() : contactsList();
    for (size_t row = 0; row < shown.size(); ++row) {
        if (shown[row] && shown[row]->uID == id) {
            shown[row]->isMemberSelected = false;
            // The pair is section and row, so the third person shown is {0, 2}.
            tableView()->reloadRows({{0, static_cast<long>(row)}}, ui::TableViewRowAnimation::None);
            break;
        }
    }
    if (searching) {
        // Search results may be separate objects for the same person, so the contacts are cleared
        // by id as well; otherwise the tick would be back after the search. Their rows are not on
        // screen, so none is reloaded.
        for (const auto& user : contactsList())
            if (user && user->uID == id)
                user->isMemberSelected = false;
    }
}

void ZQCGroupInviteFriendsViewController::sendInvitation(
    const std::vector<std::shared_ptr<ZQCPeopleListItem>>& picked) {
    ZQCProgressHUD::dismiss();
    std::string joined;
    for (const auto& entry : picked) {
        const auto& user = entry ? entry->userItem() : nullptr;
        // Entries without an id are left out before the comma is added: ids 12, none and 34 give
        // "12,34".
        if (!user || !user->uID || user->uID->empty())
            continue;
        joined += (joined.empty() ? "" : ",") + *user->uID;
    }
    if (joined.empty() || !groupDetail_ || !groupDetail_->groupId)
        return;
    // The joined ids travel in "param" and come back with the answer. The delegate is weak, so a
    // pending request does not hold the screen.
    ZQCIMService::sharedInstance()->getMsgInGroup(
        *groupDetail_->groupId, std::string("-1"), 1, std::weak_ptr<ZQCIMServiceDelegate>(self()),
        base::Dictionary::create({{"method", kInviteNewestMethod}, {"param", joined}}));
}

void ZQCGroupInviteFriendsViewController::handleIMDBResult(const base::Value& result,
                                                           const std::shared_ptr<base::Dictionary>& userInfo) {
    // A missing userInfo gives a method that matches neither tag. Inside the two branches below it
    // is therefore known to be non-null.
    const std::string method = userInfo ? userInfo->lookup("method").stringOr("") : std::string();
    if (method == kInviteNewestMethod) {
        // An answer that is not a list is replaced by an empty one, so the invitation still goes
        // on, with the record id left at 1.
        const base::Value newest = result.arrayView() ? result : base::Value(base::Array::create());
        ZQCIMService::sharedInstance()->getPrivateUserMsgGroupId(
            std::weak_ptr<ZQCIMServiceDelegate>(self()),
            base::Dictionary::create(
                {{"method", kInviteAggregateMethod}, {"param", userInfo->lookup("param")}, {"param2", newest}}));
        return;
    }
    if (method == kInviteAggregateMethod) {
        // No answer: nobody is logged in, so nothing is sent.
        if (const auto aggregate = result.string())
            sendCommand(*aggregate, userInfo->lookup("param").stringOr(""), userInfo->lookup("param2"));
        return;
    }
    ZQCPersonSearchViewController::handleIMDBResult(result, userInfo);
}

void ZQCGroupInviteFriendsViewController::sendCommand(const std::string& aggregateId, const std::string& toUids,
                                                      const base::Value& newest) {
    const auto content = invitationContent(groupDetail_->groupId.value_or(""));
    // "groupId" is a 32-bit field: an id out of range fails here, never
    // clamped to another conversation.
    if (!content || !ZQCGroupSafeValues::fitsInt32(aggregateId)) {
        ZQCProgressHUD::showErrorWithStatus(kFailedText, kFailedToastSeconds);
        return;
    }
    // The new record follows the one found: a record id of 41 gives 42. It stays 1 when the list
    // is empty, or its first entry is no message item or has no record id.
    int64_t recordId = 1;
    if (const auto* list = newest.arrayView(); list && list->count() > 0) {
        if (auto last = (*list)[0].objectAs<ZQCIMMsgItem>(); last && last->recordId)
            recordId = base::longLongValue(*last->recordId) + 1;
    }
    // Two ids must not be mixed up: "groupId" here is the conversation the message is sent in,
    // while the group being offered is named inside the content.
    auto input = base::Dictionary::create({{"groupId", aggregateId},
                                           {"toUids", toUids},
                                           {"msgType", int64_t{5}},
                                           {"content", *content},
                                           {"duration", int64_t{0}},
                                           {"recordId", recordId}});
    // A message refused at once is reported here; the outcome of an accepted one is handled in
    // handleMessage.
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kInviteCommand, 0, base::Value(input),
                                                         std::weak_ptr<ZQCGroupInviteFriendsViewController>(self())))
        ZQCProgressHUD::showErrorWithStatus(kFailedText, kFailedToastSeconds);
}

void ZQCGroupInviteFriendsViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || message->messageType != kInviteCommand)
        return;
    ZQCProgressHUD::dismiss();
    // Success takes both no error and a reply of the expected type. A missing or different reply
    // item makes the cast null and counts as a failure, which leaves the screen open with its
    // picks for another try.
    if (!message->error && std::dynamic_pointer_cast<ZQCGroupFriendInviteItem>(message->rspItem)) {
        ZQCProgressHUD::showSuccessWithStatus("邀请成功!");
        if (auto navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    ZQCProgressHUD::showErrorWithStatus(kFailedText, kFailedToastSeconds);
}
