/*
 * Shows the stored group news and keeps the table, the message store and the server in step when a
 * row is deleted. Store requests carry a dictionary with a method name, and handleIMDBResult uses
 * that name to tell the answers apart. A deletion runs from the data source to requestDel, then to
 * the shared manage model, and comes back through handleDelSuccess, which removes the row and then
 * asks the store to drop the message. The store and the model refer to the screen weakly.
 */
#include "app/groups/ZQCGroupNewsViewController.h"

#include "app/groups/ZQCGActivitiesDetailViewController.h"
#include "app/groups/ZQCGroupDetailGradeViewController.h"
#include "app/groups/ZQCGroupNewsViewTableViewItem.h"
#include "app/groups/ZQCGroupSystemMessageDeletion.h"

#include "app/imstore/ZQCIMService.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/base/Json.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"

#include <cstdlib>

namespace {

// These names travel in userInfo and come back with the store's answer. A request with a name that
// handleIMDBResult does not compare against would leave the table unchanged.
constexpr const char* kNewsMethod = "newsMsg";
constexpr const char* kNewsUnreadMethod = "setUnreadNewsCount";
constexpr const char* kNewsDeleteMethod = "delSystemMsg";
// The button's tag holds the editing state: this value means the next press starts editing, 0
// means it ends it.
constexpr long kEditTag = 1;
// The group page opened for a rename or another group event.
constexpr int32_t kGroupPageType = 3;

std::shared_ptr<base::Dictionary> newsStoreMethod(const char* name) {
    return base::Dictionary::create({{"method", name}});
}

} // namespace

std::shared_ptr<ZQCGroupNewsViewController> ZQCGroupNewsViewController::create() {
    auto screen = ZQCTableViewController::create<ZQCGroupNewsViewController>(ui::TableViewStyle::Plain);
    const auto& model = ZQCIMSysGroupMsgManageModel::sharedInstance();
    screen->sysGroupMsgManageModel_ = model;
    // The model is shared, so it has to be told which screen gets the results of a deletion. The
    // destructor takes this link away again.
    model->delegate = base::weakFrom(*screen);
    screen->setIsSimultaneouslyWithGestureRecognizer(true);
    return screen;
}

void ZQCGroupNewsViewController::pushGroupApplyManageViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    if (navigation)
        navigation->pushViewController(create(), true);
}

ZQCGroupNewsViewController::~ZQCGroupNewsViewController() {
    // The screen holds the model weakly, so it may already be gone here. If it is not, its
    // messages are cancelled before the delegate is cleared.
    if (auto model = sysGroupMsgManageModel_.lock()) {
        model->cancelAllMessage();
        model->delegate.reset();
    }
}

std::shared_ptr<ZQCGroupNewsViewDataSource> ZQCGroupNewsViewController::newsDataSource() const {
    // The unchecked cast relies on createDataSource, which installs a ZQCGroupNewsViewDataSource.
    // Installing another type there would make this cast invalid.
    return std::static_pointer_cast<ZQCGroupNewsViewDataSource>(dataSource());
}

void ZQCGroupNewsViewController::createDataSource() {
    setDataSource(ZQCGroupNewsViewDataSource::create());
}

void ZQCGroupNewsViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTitle("群组动态");
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    auto edit = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "编辑", ZQCNavigationItemTypeRight);
    editButton_ = edit->contentBarItem();
    editButton_->setTitle(std::string("编辑"));
    editButton_->setTag(kEditTag);
    editButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { onEdit(); }, ui::ControlEvent::TouchUpInside);
    tableView()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ZQCCategory::groupStyleTableView7Style(*tableView());
    // The data source passes a row's deletion on through this delegate; without it requestDel
    // would never reach the screen.
    newsDataSource()->setDelegate(base::weakFrom(*this));
    initData();
}

void ZQCGroupNewsViewController::initData() {
    const auto& store = ZQCIMService::sharedInstance();
    // Both requests answer through handleIMDBResult. The first brings the rows, the second leads
    // to a mere reload.
    store->getNewsSystemMsg(0, base::weakFrom(*this), newsStoreMethod(kNewsMethod));
    // Opening the screen is what reads every group news message.
    store->setUnreadNewsCountToRead(base::weakFrom(*this), newsStoreMethod(kNewsUnreadMethod));
}

void ZQCGroupNewsViewController::handleIMDBResult(const base::Value& result,
                                                  const std::shared_ptr<base::Dictionary>& userInfo) {
    // Missing userInfo gives an empty name, which matches none of the requests, so such an answer
    // is ignored.
    const std::string name = userInfo ? userInfo->lookup("method").stringOr("") : std::string();
    // Only the list answer replaces the rows. The results of the unread and delete requests are
    // not message lists and must not reach the data source.
    if (name == kNewsMethod)
        newsDataSource()->setDataSourceArrayAndClean(ZQCGroupSystemMessageDeletion::messagesOf(result));
    if (name == kNewsMethod || name == kNewsUnreadMethod || name == kNewsDeleteMethod)
        tableView()->reloadData();
}

void ZQCGroupNewsViewController::onEdit() {
    // The tag, the title and the table's editing mode change together. Setting one of them
    // elsewhere would make the next press go the wrong way.
    if (editButton_->tag() == kEditTag) {
        editButton_->setTag(0);
        tableView()->setEditing(true, true);
        editButton_->setTitle(std::string("完成"));
    } else {
        editButton_->setTitle(std::string("编辑"));
        editButton_->setTag(kEditTag);
        tableView()->setEditing(false, true);
    }
}

void ZQCGroupNewsViewController::requestDel(const ui::IndexPath& indexPath) {
    // The row is not touched yet. It goes away in deleteItem after the model has reported success,
    // so a failed deletion leaves the list as it was.
    if (auto model = sysGroupMsgManageModel_.lock())
        ZQCGroupSystemMessageDeletion::requestDelete(newsDataSource()->messageAt(indexPath), *model);
}

void ZQCGroupNewsViewController::handleDelSuccess() {
    ZQCProgressHUD::dismiss();
    if (auto model = sysGroupMsgManageModel_.lock())
        deleteItem(ZQCGroupSystemMessageDeletion::deletedIds(*model));
}

void ZQCGroupNewsViewController::handleDelFailed(const std::optional<std::string>& text) {
    ZQCGroupSystemMessageDeletion::showDeleteFailure(text);
}

// Works on the first id alone; an empty list or an empty first id does nothing. The store is asked
// to delete when the data source did find and remove a row with that id.
void ZQCGroupNewsViewController::deleteItem(const std::vector<std::string>& msgIds) {
    if (msgIds.empty() || msgIds.front().empty())
        return;
    const std::string& id = msgIds.front();
    if (newsDataSource()->deleteItemWithMsgId(id))
        ZQCIMService::sharedInstance()->delSystemMsg(id, base::weakFrom(*this), newsStoreMethod(kNewsDeleteMethod));
}

std::shared_ptr<ui::View>
ZQCGroupNewsViewController::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long) {
    // An empty view that fills the 4 points given by headerViewHeightForSectionObject.
    return ui::View::create({0, 0, view()->bounds().width(), 4});
}

void ZQCGroupNewsViewController::didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) {
    auto row = std::dynamic_pointer_cast<ZQCGroupNewsViewTableViewItem>(object);
    if (!row || !row->groupNewsItem)
        return;
    const auto& message = *row->groupNewsItem;
    const base::Value parsed = base::Json::parse(message.content.value_or(""));
    const auto body = parsed.dictionary();
    // A missing type, or one that does not start with a number, becomes 0 and ends in the default
    // branch, so the tap opens nothing.
    const int64_t kind = std::atoll(message.msgType.value_or("0").c_str());
    switch (kind) {
    case 101:
    case 102:
    case 103: {
        auto config = ZQCGroupDetailMessageDataConfig::buildWithNavigationController(
            navigationController(), kGroupPageType, MXPExtension::stringAtPath(body, "eventParam/groupId"),
            MXPExtension::stringAtPath(body, "eventParam/groupName"), 0);
        // The group page is opened by a command message that carries the config, unlike the
        // activity and grade pages below, which are pushed directly.
        sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(ZQCGroupDetailMessageDataConfig::kOpenCommand,
                                                                     base::Value(config)));
        break;
    }
    case 124:
        ZQCGActivitiesDetailViewController::pushGActivitiesDetailVCWithNavigationController(
            navigationController(), MXPExtension::stringAtPath(body, "eventParam/activityId"),
            ZQCGActivitiesDetailViewController::kFromGroupNews);
        break;
    case 104:
        // A grade page needs its group; a message without one opens nothing.
        if (auto groupId = MXPExtension::stringAtPath(body, "eventParam/groupId"))
            ZQCGroupDetailGradeViewController::pushNavigationController(navigationController(), *groupId, "1");
        break;
    default:
        break;
    }
}
