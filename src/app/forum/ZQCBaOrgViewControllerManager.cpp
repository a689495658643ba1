/*
 * Carries a manager's commands on one thread, from the sheet of choices to the server's answer.
 * The sheet's dismissal leads to a delete confirmation, the ban page, a second sheet for picking a
 * good class, or straight to the settings object that sends the command. Between these steps the
 * thread is remembered by its id and looked up again, because the list may change while a sheet or
 * alert is open. Before a command is sent, its thread id goes into commandThreadId_ and its row
 * into curManagerRow; the answer handler then applies the result to that id.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCFrsManagerHelpers.h"
#include "app/forumheader/ZQCFrsBanPage.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/postactions/ZQCForumManagerView.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr long kDeleteAlertTag = 1;
// The posting-restriction alerts the send button raises.
constexpr long kRestrictionAlertTag = 0;

} // namespace

// Passes the good-class sheet's choice to its page, with the thread the
// sheet was opened for.
class ZQCBaOrgGoodClassListener final : public MZQCForumManagerViewDelegate {
public:
    // The page is held weakly because it keeps this listener in goodClassListener_; a strong
    // pointer back would keep both alive for good.
    ZQCBaOrgGoodClassListener(std::weak_ptr<ZQCBaOrgViewController> page, std::string threadId)
        : page_(std::move(page)), threadId_(std::move(threadId)) {}

    const std::string& threadId() const { return threadId_; }

    bool answersDoTouchs() const override { return true; }
    void doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) override {
        if (auto page = page_.lock())
            page->doTouchs(goodClass);
    }

private:
    std::weak_ptr<ZQCBaOrgViewController> page_;
    std::string threadId_;
};

// Without a model the pair is {nullptr, -1}. Callers treat a null thread or a negative row as a
// thread that is no longer listed.
std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t> ZQCBaOrgViewController::threadWithId(const std::string& id) const {
    if (!frsModel_)
        return {nullptr, -1};
    return ZQCFrsManagerHelpers::threadWithId(*frsModel_, id);
}

// Needs frsModel_ to be set. The order of the titles matters, since the dismissal handler works
// from the button's index.
std::vector<std::string> ZQCBaOrgViewController::managerSheetTitles(const ZQCFrsDataItem& thread) const {
    return ZQCFrsManagerHelpers::managerSheetTitles(*frsModel_, thread);
}

void ZQCBaOrgViewController::onBarManagerInBaOrg(const std::shared_ptr<base::Object>& object) {
    auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(object);
    if (!thread || !thread->tID)
        return;
    // The id is stored rather than the item, so a reload of the list cannot leave the later steps
    // with an outdated thread.
    managedThreadId_ = *thread->tID;
    std::vector<base::Value> titles;
    for (const auto& title : managerSheetTitles(*thread))
        titles.emplace_back(title);
    managerSheet_ = MXPActionSheet::create(
        kManagerSheetTitle, std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", "", titles);
    // The tag records the row at opening time; the dismissal handler ignores it and finds the row
    // again from the id.
    managerSheet_->setTag(threadWithId(managedThreadId_).second);
    ZQCSafe::safeShowInView(*managerSheet_, view());
}

void ZQCBaOrgViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // The page may be the delegate of other sheets, so the sender is matched by identity.
    if (&sheet != managerSheet_.get())
        return;
    managerSheet_.reset();
    // The thread the sheet was opened for, wherever its row is now.
    auto [thread, row] = threadWithId(managedThreadId_);
    if (!thread)
        return;
    // The titles are built again to bound the index: with three titles, 0 to 2 go on, while -1 or
    // 3 ends here.
    const auto titles = managerSheetTitles(*thread);
    if (buttonIndex < 0 || buttonIndex >= static_cast<long>(titles.size()))
        return;
    // Delete is matched on the raw button index, before sheetAction turns the index into an action
    // for the other choices.
    if (buttonIndex == ZQCFrsManagerHelpers::kSheetDelete) {
        deleteThreadId_ = managedThreadId_;
        deleteAlert_ =
            MXPAlertView::create("提示", kDeleteConfirmMessage, std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                                 "取消", {base::Value("确定")});
        deleteAlert_->setTag(kDeleteAlertTag);
        deleteAlert_->show();
        return;
    }
    const long action = ZQCFrsManagerHelpers::sheetAction(*thread, buttonIndex);
    const auto answer = frsModel_->frsData();
    const auto forum = answer ? answer->barInfo : nullptr;
    const auto forumName = forum ? forum->barName : std::nullopt;
    const auto forumId = forum ? forum->barId : std::nullopt;
    const auto& settings = frsModel_->managerSetting();
    if (action == ZQCFrsManagerHelpers::kSheetBan) {
        // Missing settings do not stop a ban: the last argument is then simply false.
        ZQCFrsBanPage::open(*this, *thread, forumName, forumId, settings && settings->isSmallManager);
        return;
    }
    // A thread that is already good skips the class sheet and reaches commitGood below, which
    // withdraws the mark with no class and an empty last argument.
    if (action == ZQCFrsManagerHelpers::kSheetGood && !ZQCFrsManagerHelpers::isGood(*thread)) {
        // The chief manager picks the class first.
        showGoodListView(thread);
        return;
    }
    if (!settings)
        return;
    commandThreadId_ = managedThreadId_;
    settings->curManagerRow = row;
    if (action == ZQCFrsManagerHelpers::kSheetTop) {
        // Works as a toggle: a pinned thread sends an empty value, and an unpinned one sends kSet.
        settings->commitTop(forumName, thread->tID, forumId, ZQCFrsModel::managerCommandToken(),
                            ZQCFrsDataItemHelper::isTop(*thread) ? "" : ZQCForumManagerSettings::kSet);
    } else if (action == ZQCFrsManagerHelpers::kSheetGood) {
        settings->commitGood(forumName, thread->tID, forumId, ZQCFrsModel::managerCommandToken(), std::nullopt, "");
    }
}

void ZQCBaOrgViewController::showGoodListView(const std::shared_ptr<ZQCFrsDataItem>& thread) {
    const auto row = thread && thread->tID ? threadWithId(*thread->tID).second : -1;
    if (row < 0)
        return;
    const auto answer = frsModel_->frsData();
    const auto forum = answer ? answer->barInfo : nullptr;
    // One sheet at a time.
    if (auto shown = goodListView_.lock())
        shown->removeFromSuperview();
    // Replacing the listener ties the next choice to this thread. doTouchs resets it after use.
    goodClassListener_ = std::make_shared<ZQCBaOrgGoodClassListener>(weakSelf(), *thread->tID);
    auto sheet = ZQCForumManagerView::create(ui::Screen::main().bounds());
    sheet->setManagerType(ZQCForumManagerView::kGoodType);
    sheet->setGoodList(ZQCFrsManagerHelpers::goodClassCopies(forum ? forum->good_classify : nullptr));
    sheet->setDeletate(goodClassListener_);
    sheet->setFatherSelectRow(row);
    sheet->setFatherVc(weakSelf());
    sheet->setSubViewHeiht(sheet->calculateViewHeightWithViewType(ZQCForumManagerView::kGoodType));
    sheet->initSubViewsWithViewType(ZQCForumManagerView::kGoodType);
    view()->addSubview(sheet);
    // A weak reference leaves ownership to the view tree, so lock() gives null once the sheet is
    // gone.
    goodListView_ = sheet;
}

void ZQCBaOrgViewController::doTouchs(const std::shared_ptr<base::Object>& object) {
    auto goodClass = std::dynamic_pointer_cast<ZQCFrsGoodClassifyItem>(object);
    // The local copy keeps the thread id readable after the reset below. A second tap on the same
    // sheet finds no listener and sends nothing.
    const auto listener = goodClassListener_;
    if (!goodClass || !listener)
        return;
    goodClassListener_.reset();
    // The thread the sheet was opened for, wherever its row is now: the row
    // the class carries may hold another thread by now.
    auto [thread, row] = threadWithId(listener->threadId());
    const auto& settings = frsModel_->managerSetting();
    const auto answer = frsModel_->frsData();
    const auto forum = answer ? answer->barInfo : nullptr;
    if (!thread || !settings || !forum)
        return;
    commandThreadId_ = listener->threadId();
    settings->curManagerRow = row;
    settings->commitGood(forum->barName, thread->tID, forum->barId, ZQCFrsModel::managerCommandToken(),
                         goodClass->classId, ZQCForumManagerSettings::kSet);
}

std::string ZQCBaOrgViewController::accountPageAddress() {
    return ZQCWebConfig::forumWebUrl() + kAccountPagePath;
}

// The delete alert is recognised by identity and the others by tag, so a restriction alert cannot
// trigger a deletion.
void ZQCBaOrgViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (&alert != deleteAlert_.get()) {
        // A posting-restriction alert: its second button applies for
        // recovery on the forum web host.
        if (alert.tag() == kRestrictionAlertTag && buttonIndex == 1)
            ZQCWebViewController::pushWebViewController(navigationController(), accountPageAddress());
        return;
    }
    // Dropped before the button is checked, so cancelling clears it too.
    deleteAlert_.reset();
    if (alert.tag() != kDeleteAlertTag || buttonIndex != 1)
        return;
    // The thread may have left the list while the alert was open; in that case no command is sent.
    auto [thread, row] = threadWithId(deleteThreadId_);
    const auto& settings = frsModel_->managerSetting();
    const auto answer = frsModel_->frsData();
    if (!thread || !settings || !answer || !answer->barInfo)
        return;
    commandThreadId_ = deleteThreadId_;
    settings->curManagerRow = row;
    // The forum id comes before the name here, the reverse of commitTop and commitGood.
    settings->deleteThread(answer->barInfo->barId, answer->barInfo->barName, thread->tID,
                           ZQCAccountSettings::sharedSettings()->getUserZQS());
}

void ZQCBaOrgViewController::baManagerDataCome(const base::Notification& event) {
    // A failed answer changes nothing on the page. commandThreadId_ keeps its value until the next
    // command overwrites it.
    if (!ZQCFrsManagerHelpers::managerAnswerSucceeded(event))
        return;
    refreshAfterManage_ = true;
    // The event's name tells which command was answered, and commandThreadId_ tells which thread
    // to change, so the id may be cleared only after this call.
    const auto outcome = ZQCFrsManagerHelpers::applyManagerAnswer(*frsModel_, commandThreadId_, event.name(), false);
    if (outcome.rebuilt)
        reloadFrsThreadData();
    commandThreadId_.clear();
    ZQCFrsManagerHelpers::showManagerSuccess(outcome.verb);
}
