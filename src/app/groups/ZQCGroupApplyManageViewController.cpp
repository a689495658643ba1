/*
 * Runs the list of join applications. initData() asks the message store for the rows, and
 * handleIMDBResult() puts them into the data source and reloads the table. Accepting goes from the
 * cell to the accept model, which reports back through applicationAccepted(). Deleting runs in
 * steps: requestDel() asks the server, handleDelSuccess() takes the confirmed ids, and
 * deleteItem() removes the row and then the stored message. The screen is the delegate of both
 * shared models, so create() has to connect it before either can report.
 */
#include "app/groups/ZQCGroupApplyManageViewController.h"

#include "app/groups/ZQCGroupApplyManagerTableViewItem.h"
#include "app/groups/ZQCGroupSystemMessageDeletion.h"

#include "app/imstore/ZQCIMService.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"

namespace {

// These names tag store requests. handleIMDBResult() compares them with the "method" entry of the
// user info to tell the answers apart.
constexpr const char* kApplyMethod = "systemMsg";
constexpr const char* kApplyUnreadMethod = "setUnreadApplyCount";
constexpr const char* kApplyDeleteMethod = "delSystemMsg";

std::shared_ptr<base::Dictionary> applyStoreMethod(const char* name) {
    return base::Dictionary::create({{"method", name}});
}

} // namespace

std::shared_ptr<ZQCGroupApplyManageViewController> ZQCGroupApplyManageViewController::create() {
    auto screen = ZQCTableViewController::create<ZQCGroupApplyManageViewController>(ui::TableViewStyle::Plain);
    screen->setIsSimultaneouslyWithGestureRecognizer(true);
    screen->setIsSlideEnabled(true);
    const auto& model = ZQCIMSysGroupMsgManageModel::sharedInstance();
    // The model is shared and has one delegate slot, so the screen created last receives the
    // delete answers.
    screen->sysGroupMsgManageModel_ = model;
    model->delegate = base::weakFrom(*screen);
    ZQCGroupApplyAcceptModel::sharedInstance()->setDelegate(base::weakFrom(*screen));
    // The observer captures a weak pointer, since a strong one would let the notification center
    // keep the screen alive.
    std::weak_ptr<ZQCGroupApplyManageViewController> weak = screen;
    base::NotificationCenter::defaultCenter().addObserverSafely(weak, kNewAppMsgNotification, nullptr,
                                                                [weak](const base::Notification&) {
                                                                    if (auto self = weak.lock())
                                                                        self->initData();
                                                                });
    return screen;
}

void ZQCGroupApplyManageViewController::pushGroupApplyManageViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    // Tested before create(), so without a navigation controller no screen is built and the
    // delegates of the shared models stay as they are.
    if (!navigation)
        return;
    auto screen = create();
    screen->view()->setBackgroundColor(ui::Color::opaqueWhite());
    navigation->pushViewController(screen, true);
}

ZQCGroupApplyManageViewController::~ZQCGroupApplyManageViewController() {
    // The shared model can outlive this screen, so its requests are cancelled and its delegate
    // cleared. The accept model is not touched: an accept under way still finishes and is stored.
    if (auto model = sysGroupMsgManageModel_.lock()) {
        model->cancelAllMessage();
        model->delegate.reset();
    }
}

std::shared_ptr<ZQCGroupApplyManagerDataSource> ZQCGroupApplyManageViewController::applyDataSource() const {
    // The cast is unchecked. It holds because createDataSource() installs this type; a change
    // there must be made here too.
    return std::static_pointer_cast<ZQCGroupApplyManagerDataSource>(dataSource());
}

void ZQCGroupApplyManageViewController::createDataSource() {
    setDataSource(ZQCGroupApplyManagerDataSource::create());
}

void ZQCGroupApplyManageViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTitle("验证消息");
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    tableView()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView()->setTableFooterView(ui::View::create());
    ZQCCategory::layoutTableView7Style(*tableView());
    // The result is used without a null check, so the data source must exist by now. The delegate
    // is set before the first load, so that a delete on a row can reach requestDel().
    applyDataSource()->setDelegate(base::weakFrom(*this));
    initData();
}

void ZQCGroupApplyManageViewController::viewWillDisappear(bool animated) {
    // New applications reload the list only on the first visit.
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
    ZQCTableViewController::viewWillDisappear(animated);
}

void ZQCGroupApplyManageViewController::initData() {
    const auto& store = ZQCIMService::sharedInstance();
    // Loading the rows and marking them read are separate requests, each with its own tag, so
    // handleIMDBResult() does not depend on which answer comes first.
    store->getApplySystemMsg(0, base::weakFrom(*this), applyStoreMethod(kApplyMethod));
    store->setUnreadApplyCountToRead(base::weakFrom(*this), applyStoreMethod(kApplyUnreadMethod));
}

void ZQCGroupApplyManageViewController::handleIMDBResult(const base::Value& result,
                                                         const std::shared_ptr<base::Dictionary>& userInfo) {
    const std::string name = userInfo ? userInfo->lookup("method").stringOr("") : std::string();
    // The list is replaced only by the answer that carries rows. The unread and delete answers
    // just redraw, and an answer without a known tag does nothing.
    if (name == kApplyMethod)
        applyDataSource()->setDataSourceArrayAndClean(ZQCGroupSystemMessageDeletion::messagesOf(result));
    if (name == kApplyMethod || name == kApplyUnreadMethod || name == kApplyDeleteMethod)
        tableView()->reloadData();
}

void ZQCGroupApplyManageViewController::applicationAccepted(const std::string&, const std::string&,
                                                            const std::string& noticeId) {
    // The application may no longer be in the list. Nothing is lost then, as the accept model has
    // already written the state to the store.
    const auto row = applyDataSource()->rowOfMsgId(noticeId);
    if (!row)
        return;
    // The list may have been loaded again since the tap and hold another object for the same
    // notice, so the state is set on the one shown now. The reload then disables its button.
    if (auto message = applyDataSource()->messageAt({0, *row}))
        message->state = std::to_string(ZQCGroupApplyAcceptModel::kAcceptedState);
    tableView()->reloadData();
}

bool ZQCGroupApplyManageViewController::deleteItemWithMsgId(const std::string& msgId) {
    return applyDataSource()->deleteItemWithMsgId(msgId);
}

void ZQCGroupApplyManageViewController::requestDel(const ui::IndexPath& indexPath) {
    // Nothing is removed here. The row stays until the server confirms, so a failed delete leaves
    // the list unchanged.
    if (auto model = sysGroupMsgManageModel_.lock())
        ZQCGroupSystemMessageDeletion::requestDelete(applyDataSource()->messageAt(indexPath), *model);
}

void ZQCGroupApplyManageViewController::handleDelSuccess() {
    ZQCProgressHUD::dismiss();
    // The ids come from the model that made the request, not from an index path, because rows may
    // have moved while the request was under way.
    if (auto model = sysGroupMsgManageModel_.lock())
        deleteItem(ZQCGroupSystemMessageDeletion::deletedIds(*model));
}

void ZQCGroupApplyManageViewController::handleDelFailed(const std::optional<std::string>& text) {
    ZQCGroupSystemMessageDeletion::showDeleteFailure(text);
}

void ZQCGroupApplyManageViewController::deleteItem(const std::vector<std::string>& msgIds) {
    // Only the first id is used, in keeping with requestDel(), which asks for one message at a
    // time. A list such as {"a", "b"} deletes "a".
    if (msgIds.empty() || msgIds.front().empty())
        return;
    // The row leaves the data source first, and the stored copy is deleted only if that returned
    // true. The table is redrawn later, when the tagged answer reaches handleIMDBResult().
    if (deleteItemWithMsgId(msgIds.front()))
        ZQCIMService::sharedInstance()->delSystemMsg(msgIds.front(), base::weakFrom(*this), applyStoreMethod(kApplyDeleteMethod));
}

void ZQCGroupApplyManageViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                        const ui::IndexPath&) {
    auto row = std::dynamic_pointer_cast<ZQCGroupApplyManagerTableViewItem>(object);
    if (!row || !row->groupApplyManagerItem)
        return;
    const base::Value parsed = base::Json::parse(row->groupApplyManagerItem->content.value_or(""));
    // Without an applicant id there is no page to open, so the tap is ignored.
    const auto userId = MXPExtension::stringAtPath(parsed.dictionary(), "eventParam/userId");
    if (!userId || userId->empty())
        return;
    auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(navigationController(), userId, 0,
                                                                              std::nullopt, nullptr, nullptr, true);
    // The page is opened by sending a command, so this screen does not depend on the class of the
    // page. The config carries the navigation controller.
    sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPersonalMessageDataConfig::kOpenCommand, base::Value(config)));
}
