/*
 * Lists the user's people in a table, narrows them by name and reports the tapped one to a weakly
 * held delegate. A request on the message bus or a direct call pushes the screen, and viewDidLoad
 * then starts either the server load or the read of the contact store. Both sources fill
 * contactsList_ with the same item type and end in showPeopleOrEmptyPrompt, which also removes the
 * spinner. While the search bar holds text, the table reads suggestContactsList_ instead, which is
 * rebuilt from contactsList_ at each change to a non-empty text.
 */
#include "app/uifoundation/ZQCPersonSearchViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellLocation.h"
#include "app/cells/ZQCPersonRelationCell.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCContactsIDL.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/models/ZQCPersonRelationModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCPersonSearchMessageDataConfig.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr const char* kRelationCellIdentifier = "relationcell";
constexpr const char* kContactsMethod = "getContactsList";

// Turns a stored contact into the item type the server list also uses, so the filter, the cells
// and the delegate treat both sources alike.
std::shared_ptr<ZQCUserItem> userFromContact(const ZQCMyFriendItem& contact) {
    auto user = std::make_shared<ZQCUserItem>();
    user->uPortrait = contact.protrait;
    user->uNameShow = contact.userName;
    user->uID = contact.userID;
    user->uIntro = " ";
    return user;
}

// A missing or empty type counts as visible; a type that reads as the integer 1 hides the contact.
bool isHiddenContact(const ZQCMyFriendItem& contact) {
    return contact.type && !contact.type->empty() && NSStringUtils::getIntValue(base::Value(*contact.type)) == 1;
}

std::shared_ptr<ui::Label> personPromptLine(const ui::Rect& frame, const char* text, double fontSize,
                                            const char* colorKey) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

std::shared_ptr<ZQCPersonSearchViewController> ZQCPersonSearchViewController::create(int64_t listType) {
    return std::shared_ptr<ZQCPersonSearchViewController>(new ZQCPersonSearchViewController(listType));
}

// The handler answers with no response message, since pushing the screen is its whole effect. The
// navigation controller is locked at the time of the request: if it has gone, the push function
// gets null and opens nothing. A missing title becomes an empty one.
void ZQCPersonSearchViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCPersonSearchMessageDataConfig::kOpenCommand,
        [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            if (auto config = message->dataConfig.objectAs<ZQCPersonSearchMessageDataConfig>())
                pushPersonSearchViewController(config->navigationController.lock(), config->title.value_or(""),
                                               config->delegate, config->listType);
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

void ZQCPersonSearchViewController::pushPersonSearchViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::string& title,
    std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate, int64_t listType) {
    if (!navigation)
        return;
    auto screen = create(listType);
    // The title has to be in place before the push, because viewDidLoad reads titleStr_ once and
    // later changes to it do not reach the bar.
    screen->setDelegate(std::move(delegate));
    screen->setTitleStr(title);
    navigation->pushViewController(screen, true);
}

// Ends a load whose result nobody would see; the completion block holds the screen weakly and does
// nothing once it is gone.
ZQCPersonSearchViewController::~ZQCPersonSearchViewController() {
    if (personRelationModel_)
        personRelationModel_->cancel();
}

void ZQCPersonSearchViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle(titleStr_);
    auto screenView = view();
    // The view controller base and the delegate interfaces are unrelated bases, so the pointer is
    // first cast down to this class and converted to each interface from there.
    auto self = std::static_pointer_cast<ZQCPersonSearchViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));

    // The bar is built here but not yet placed on screen: showPeopleOrEmptyPrompt makes it the
    // table header once there are people to search. Its own size fields are set while the pointer
    // still has the MXPSearchBar type, as searchBar_ keeps it as a plain ui::SearchBar.
    auto bar = MXPSearchBar::create({0, 0, screenView->bounds().size.width, 40});
    bar->viewWidth = screenView->bounds().size.width;
    bar->viewHeight = 40;
    bar->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
    bar->setPlaceholder("搜索人");
    searchBar_ = std::move(bar);

    tableView_ = ui::TableView::create(screenView->bounds(), ui::TableViewStyle::Plain);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleHeight |
                                    ui::Autoresizing::FlexibleBottomMargin);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ZQCCellLocation::cleanLineWhenNotFullScreen(*tableView_);
    ZQCCategory::layoutTableView7Style(*tableView_);
    screenView->addSubview(tableView_);

    setupPersonRelationModel();
    // Both load paths append to contactsList_, so it has to be empty before either one starts.
    contactsList_.clear();
    suggestContactsList_.clear();
    ZQCProgressHUD::show();
    if (listType_ == kListTypeFollows)
        loadContactsAndFollows();
    else
        loadContacts();
}

// Runs from viewDidLoad for any list type and again from loadContactsAndFollows; the check at the
// top makes the second call harmless and keeps one model, with one completion block, for the
// screen's life.
void ZQCPersonSearchViewController::setupPersonRelationModel() {
    if (personRelationModel_)
        return;
    personRelationModel_ = ZQCPersonRelationModel::initWithUserID(ZQCAccountSettings::sharedSettings()->getUserUID());
    // The screen owns the model and the model keeps the block, so a strong reference here would
    // form a cycle and neither would be freed.
    auto weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    personRelationModel_->setCompletionBlock([weak] {
        auto screen = std::static_pointer_cast<ZQCPersonSearchViewController>(weak.lock());
        if (!screen)
            return;
        // The server list is used when there is an API object, its state is succeeded and it
        // carries no error. Anything else falls back to the stored contacts, which start from a
        // still empty list because a failed load adds nobody.
        const auto& api = screen->personRelationModel_->serverApi();
        if (api && api->state() == MXPServerAPI::kSucceeded && !api->error())
            screen->handleFetchDataSuccess();
        else
            screen->loadContacts();
    });
}

void ZQCPersonSearchViewController::loadContactsAndFollows() {
    setupPersonRelationModel();
    personRelationModel_->loadContactsAndFollows();
}

void ZQCPersonSearchViewController::handleFetchDataSuccess() {
    for (const auto& value : *personRelationModel_->userList()) {
        // Values of another type are skipped; if none remain, the screen ends at the empty prompt
        // just as it does with an empty list.
        if (auto user = value.objectAs<ZQCUserItem>())
            contactsList_.push_back(user);
    }
    showPeopleOrEmptyPrompt();
}

void ZQCPersonSearchViewController::loadContacts() {
    auto userInfo = base::Dictionary::create();
    // This name is the key to the answer: handleIMDBResult takes a result only when its user info
    // carries the same method, and leaves the list and the spinner alone otherwise.
    userInfo->set("method", kContactsMethod);
    ZQCIMService::sharedInstance()->getContactsList(
        std::static_pointer_cast<ZQCIMServiceDelegate>(std::static_pointer_cast<ZQCPersonSearchViewController>(
            base::sharedFrom(static_cast<ui::ViewController&>(*this)))),
        userInfo);
}

void ZQCPersonSearchViewController::handleIMDBResult(const base::Value& result,
                                                     const std::shared_ptr<base::Dictionary>& userInfo) {
    if (userInfo && userInfo->get("method").stringOr() == kContactsMethod)
        handleContacts(result);
}

// Flattens the contact groups into one list in the order they come, without section breaks. Groups
// of 2 and 3 contacts with one hidden contact among them give 4 rows. A group of another type or
// without a list is passed over.
void ZQCPersonSearchViewController::handleContacts(const base::Value& result) {
    if (auto groups = result.array()) {
        for (const auto& groupValue : *groups) {
            auto group = groupValue.objectAs<ZQCContactsIDL>();
            if (!group || !group->contactsList)
                continue;
            for (const auto& contactValue : *group->contactsList) {
                auto contact = contactValue.objectAs<ZQCMyFriendItem>();
                if (contact && !isHiddenContact(*contact))
                    contactsList_.push_back(userFromContact(*contact));
            }
        }
    }
    // A store that answers nothing (or nobody) ends the loading all the
    // same: the spinner goes and the empty prompt shows.
    showPeopleOrEmptyPrompt();
}

void ZQCPersonSearchViewController::replaceSearchBar(std::shared_ptr<ui::SearchBar> bar) {
    if (!bar)
        return;
    // The old bar is cut off first, so typing in it can no longer refilter the list.
    if (searchBar_)
        searchBar_->setDelegate({});
    bar->setDelegate(
        std::static_pointer_cast<ui::SearchBarDelegate>(std::static_pointer_cast<ZQCPersonSearchViewController>(
            base::sharedFrom(static_cast<ui::ViewController&>(*this)))));
    // This has to be worked out before searchBar_ changes, since it compares the table's header
    // with the old bar. When the old bar is not the header, as during loading or under the empty
    // prompt, the new one is just stored, and showPeopleOrEmptyPrompt puts it up when there are
    // people.
    const bool heading = tableView_ && searchBar_ && tableView_->tableHeaderView() == searchBar_;
    searchBar_ = std::move(bar);
    if (heading)
        tableView_->setTableHeaderView(searchBar_);
}

void ZQCPersonSearchViewController::showPeopleOrEmptyPrompt() {
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    if (!contactsList_.empty()) {
        // Setting the header only when it differs leaves a bar that is already in place untouched.
        if (tableView_->tableHeaderView() != searchBar_)
            tableView_->setTableHeaderView(searchBar_);
        tableView_->setHidden(false);
    } else {
        // The prompt fills the screen's bounds and is added after the table, so it lies on top of
        // it.
        showFriendListEmptyPrompt();
        tableView_->setTableHeaderView(nullptr);
    }
    tableView_->reloadData();
    ZQCProgressHUD::dismiss();
}

void ZQCPersonSearchViewController::showFriendListEmptyPrompt() {
    auto screenView = view();
    emptyPromptView_ = ui::View::create(screenView->bounds());
    emptyPromptView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    // Centres the 189 wide picture and rounds down to a whole point: a width of 320 gives 65.5, so
    // 65.
    double left = std::floor((static_cast<double>(ZQCScreenWidth()) - 189) / 2);
    auto picture = ui::ImageView::create({left, Hardware::isIphone6Plus() ? 50.0 : 34.0, 189, 180});
    picture->setImage(ZQCSkinImage::imageForKey("pic_emotion02"));
    auto pictureBottom = picture->frame().origin.y + picture->frame().size.height;
    // The lines are stacked from the picture's bottom edge. With the picture at 34 that edge is
    // 214, the first line starts at 224 and the second at 244; with 50 they are 230, 240 and 260.
    auto first = personPromptLine({left, pictureBottom + 10, 189, 14}, kEmptyTitle, 14, "D");
    auto second = personPromptLine({left, pictureBottom + 10 + 14 + 6, 189, 16}, kEmptySubtitle, 16, "B");
    emptyPromptView_->addSubview(picture);
    emptyPromptView_->addSubview(first);
    emptyPromptView_->addSubview(second);
    screenView->addSubview(emptyPromptView_);
}

bool ZQCPersonSearchViewController::showsSuggestions() const {
    return searchBar_ && !searchBar_->text().empty();
}

// Picks the list by the same test as numberOfRows, so a row number refers to the list the table
// counted. A row outside it gives null, which cellForRow passes to the cell and didSelectRow to
// the delegate.
std::shared_ptr<ZQCUserItem> ZQCPersonSearchViewController::userForIndexPath(const ui::IndexPath& indexPath) const {
    const auto& list = showsSuggestions() ? suggestContactsList_ : contactsList_;
    if (indexPath.row() < 0 || static_cast<size_t>(indexPath.row()) >= list.size())
        return nullptr;
    return list[static_cast<size_t>(indexPath.row())];
}

// Starts again from the full list each time, so deleting a letter brings people back. With "an",
// both "Anna" and "Dan" match; people without a shown name are left out.
void ZQCPersonSearchViewController::filterContentForSearchText(const std::string& text) {
    suggestContactsList_.clear();
    auto needle = base::lowercase(text);
    for (const auto& user : contactsList_) {
        if (user && user->uNameShow && base::lowercase(*user->uNameShow).find(needle) != std::string::npos)
            suggestContactsList_.push_back(user);
    }
}

long ZQCPersonSearchViewController::numberOfRows(ui::TableView&, long) {
    return static_cast<long>(showsSuggestions() ? suggestContactsList_.size() : contactsList_.size());
}

std::shared_ptr<ui::TableViewCell> ZQCPersonSearchViewController::cellForRow(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ZQCPersonRelationCell>(tableView.dequeueReusableCell(kRelationCellIdentifier));
    // The selection background is made once per cell and stays with it through reuse; bindData
    // changes what the row shows.
    if (!cell) {
        cell = ZQCPersonRelationCell::ZQCPersonRelationCellForChat(kRelationCellIdentifier);
        auto selected = ui::View::create(cell->bounds());
        selected->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        cell->setSelectedBackgroundView(selected);
    }
    auto user = userForIndexPath(indexPath);
    // The separator position travels on the user item, so it is set before the cell is bound.
    if (user)
        user->itemSeparatorLocation = ZQCCellSeparatorBottom;
    cell->bindData(user, true);
    return cell;
}

void ZQCPersonSearchViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The screen stays open after a choice, so the highlight has to be cleared here.
    tableView.deselectRow(indexPath, true);
    if (auto delegate = delegate_.lock())
        delegate->selectedPerson(userForIndexPath(indexPath));
}

void ZQCPersonSearchViewController::willBeginDecelerating(ui::ScrollView&) {
    view()->endEditing(true);
}

void ZQCPersonSearchViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    if (!text.empty())
        filterContentForSearchText(text);
    // An empty text skips the filter but still needs the reload to bring the full list back; the
    // old suggestions stay stored but unread. The table picks its list from the bar's own text,
    // not from this argument, so the bar must already hold the new text.
    tableView_->reloadData();
}

void ZQCPersonSearchViewController::searchButtonClicked(ui::SearchBar&) {
    // The return key: the keyboard goes away.
    view()->endEditing(true);
}
