/*
 * Carries out a forum manager's commands on a thread: delete, ban, put on top and mark as good. A
 * sheet of actions leads to an alert, a second sheet, a ban page or directly to a command. Threads
 * are remembered by id and looked up again at each step, because rows can move while a sheet is
 * open. The commit methods store the id in commandThreadId_ before sending, and
 * baManagerDataCome() uses it to apply the answer to the model.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/forum/ZQCBaOrgViewController.h"
#include "app/forum/ZQCFrsManagerHelpers.h"
#include "app/forumheader/ZQCFrsBanPage.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/Screen.h"

#include <utility>

namespace {

// alertViewClickedButtonAtIndex() tells the two alerts apart by these tags, so they must stay
// different.
constexpr long kFrsDeleteAlertTag = 1;
constexpr long kFrsRestrictionAlertTag = 0;

} // namespace

std::vector<std::string> ZQCFrsViewController::managerSheetTitles(const ZQCFrsDataItem& thread) const {
    return ZQCFrsManagerHelpers::managerSheetTitles(*frsModel_, thread);
}

void ZQCFrsViewController::onBarManager(int64_t entryIndex) {
    const auto& rows = frsModel_->frsList();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (!rows || entryIndex < 0 || static_cast<size_t>(entryIndex) >= rows->count())
        return;
    onBarManagerInBaOrg((*rows)[static_cast<size_t>(entryIndex)].objectAs<ZQCFrsDataItem>());
}

void ZQCFrsViewController::onBarManagerInBaOrg(const std::shared_ptr<ZQCFrsDataItem>& thread) {
    if (!thread || !thread->tID)
        return;
    // Kept until the sheet is dismissed; the handler finds the thread by this id and not by the
    // row in the sheet's tag.
    managedThreadId_ = *thread->tID;
    std::vector<base::Value> titles;
    for (const auto& title : managerSheetTitles(*thread))
        titles.emplace_back(title);
    managerSheet_ = MXPActionSheet::create(
        kManagerSheetTitle, std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", "", titles);
    managerSheet_->setTag(ZQCFrsManagerHelpers::threadWithId(*frsModel_, managedThreadId_).second);
    ZQCSafe::safeShowInView(*managerSheet_, view());
}

std::string ZQCFrsViewController::threadIdOf(const base::Dictionary& info) const {
    return info.get("tid").stringOr("");
}

void ZQCFrsViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // The page may be the delegate of other sheets too; only the one opened last for managing is
    // handled.
    if (&sheet != managerSheet_.get())
        return;
    // This may release the last reference to the sheet, so nothing below touches it.
    managerSheet_.reset();
    // The thread the sheet was opened for, wherever its row is now.
    auto [thread, row] = ZQCFrsManagerHelpers::threadWithId(*frsModel_, managedThreadId_);
    if (!thread)
        return;
    const auto titles = managerSheetTitles(*thread);
    // The titles are built again from the thread, and an index outside them stands for no command.
    if (buttonIndex < 0 || buttonIndex >= static_cast<long>(titles.size()))
        return;
    const auto& settings = frsModel_->managerSetting();
    const auto number = [](bool flag) {
        return base::Value(static_cast<int64_t>(flag ? 1 : 0));
    };
    if (buttonIndex == ZQCFrsManagerHelpers::kSheetDelete) {
        auto info = base::Dictionary::create();
        info->set("name", thread->authorInfo ? thread->authorInfo->uNameShow.value_or("") : "");
        info->set("big_manager", number(settings && settings->isBigManager));
        info->set("small_manager", number(settings && settings->isSmallManager));
        info->set("floor_ower", number(settings && settings->isFloorManager));
        info->set("index", static_cast<int64_t>(row));
        // commitDelete() is later given this id. The index above is just the row at the moment of
        // asking.
        info->set("tid", managedThreadId_);
        showDeleteNoticeView(info);
        return;
    }
    const long action = ZQCFrsManagerHelpers::sheetAction(*thread, buttonIndex);
    const auto answer = frsModel_->frsData();
    const auto forum = answer ? answer->barInfo : nullptr;
    // Handled before the check below, because the ban page can open without settings or forum
    // data, while the remaining commands need both.
    if (action == ZQCFrsManagerHelpers::kSheetBan) {
        ZQCFrsBanPage::open(*this, *thread, forum ? forum->barName : std::nullopt, forum ? forum->barId : std::nullopt,
                            settings && settings->isSmallManager);
        return;
    }
    if (!settings || !forum)
        return;
    if (action == ZQCFrsManagerHelpers::kSheetTop) {
        commandThreadId_ = managedThreadId_;
        settings->curManagerRow = row;
        // Works as a switch: a thread already on top is sent an empty value, any other gets kSet.
        settings->commitTop(forum->barName, thread->tID, forum->barId, ZQCFrsModel::managerCommandToken(),
                            ZQCFrsDataItemHelper::isTop(*thread) ? "" : ZQCForumManagerSettings::kSet);
    } else if (action == ZQCFrsManagerHelpers::kSheetGood) {
        // Marking needs a class, so the list of classes is shown first. Removing the mark needs
        // none and is sent at once.
        if (!ZQCFrsManagerHelpers::isGood(*thread)) {
            showGoodListView(managedThreadId_);
            return;
        }
        commitGoodClass(managedThreadId_, std::nullopt);
    }
}

void ZQCFrsViewController::showDeleteNoticeView(const std::shared_ptr<base::Dictionary>& info) {
    // Holds the thread's data while the alert is up; the confirming click reads the id from it.
    dataForManager_ = info;
    deleteAlert_ =
        MXPAlertView::create("提示", kDeleteConfirmMessage, std::static_pointer_cast<ui::AlertViewDelegate>(self()),
                             "取消", {base::Value("确定")});
    deleteAlert_->setTag(kFrsDeleteAlertTag);
    deleteAlert_->show();
}

void ZQCFrsViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Index 1 is the confirming button; any other click leaves everything as it is.
    if (buttonIndex != 1)
        return;
    if (alert.tag() == kFrsDeleteAlertTag && dataForManager_) {
        commitDelete(threadIdOf(*dataForManager_));
    } else if (alert.tag() == kFrsRestrictionAlertTag) {
        // The recovery page on the forum's web host, as the live page opens it.
        ZQCWebViewController::pushWebViewController(navigationController(),
                                                    ZQCBaOrgViewController::accountPageAddress());
    }
}

// Shows one sheet at a time by removing the previous one first. managerView_ is a weak reference,
// so the view tree keeps the sheet alive and a dismissed sheet needs no cleanup here.
void ZQCFrsViewController::showManagerView(const std::shared_ptr<ZQCForumManagerView>& sheet, int32_t type) {
    if (auto shown = managerView_.lock())
        shown->removeFromSuperview();
    sheet->setManagerType(type);
    sheet->setDeletate(std::static_pointer_cast<MZQCForumManagerViewDelegate>(self()));
    sheet->setFatherVc(weakSelf());
    sheet->setSubViewHeiht(sheet->calculateViewHeightWithViewType(type));
    sheet->initSubViewsWithViewType(type);
    view()->addSubview(sheet);
    managerView_ = sheet;
}

void ZQCFrsViewController::showGoodListView(const std::string& threadId) {
    const auto row = ZQCFrsManagerHelpers::threadWithId(*frsModel_, threadId).second;
    // A negative row means the thread has left the list, so there is nothing to mark.
    if (row < 0)
        return;
    const auto answer = frsModel_->frsData();
    // The sheet answers with doTouchs(); the thread it was opened for is kept
    // by id, whatever row the class names by then.
    goodThreadId_ = threadId;
    auto sheet = ZQCForumManagerView::create(ui::Screen::main().bounds());
    sheet->setGoodList(
        ZQCFrsManagerHelpers::goodClassCopies(answer && answer->barInfo ? answer->barInfo->good_classify : nullptr));
    sheet->setFatherSelectRow(row);
    showManagerView(sheet, ZQCForumManagerView::kGoodType);
}

void ZQCFrsViewController::doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) {
    if (!goodClass || goodThreadId_.empty())
        return;
    // Takes the id and empties the field in one step, so a second touch on the same sheet sends no
    // second command.
    const std::string threadId = std::exchange(goodThreadId_, std::string());
    commitGoodClass(threadId, goodClass->classId);
}

void ZQCFrsViewController::showBanNoticeView(const std::shared_ptr<base::Dictionary>& info) {
    if (!info)
        return;
    auto sheet = ZQCForumManagerView::create(ui::Screen::main().bounds());
    sheet->setBannedDic(info);
    showManagerView(sheet, ZQCForumManagerView::kBanType);
}

void ZQCFrsViewController::bannedWihtDay(int64_t days, const std::shared_ptr<base::Dictionary>& info) {
    if (info)
        commitBan(threadIdOf(*info), days);
}

// The meaning of tag depends on type: for type 2 it is the number of days, so type 2 with tag 3
// bans for 3 days. For type 1 it is unused.
void ZQCFrsViewController::okBtnClick(int64_t type, int64_t tag, const std::shared_ptr<base::Dictionary>& info) {
    if (!info)
        return;
    if (type == 2)
        commitBan(threadIdOf(*info), tag);
    else if (type == 1)
        commitDelete(threadIdOf(*info));
}

void ZQCFrsViewController::commitDelete(const std::string& threadId) {
    auto [thread, row] = ZQCFrsManagerHelpers::threadWithId(*frsModel_, threadId);
    const auto& settings = frsModel_->managerSetting();
    const auto answer = frsModel_->frsData();
    // A thread no longer in the list is not deleted in its place.
    if (!thread || !settings || !answer || !answer->barInfo)
        return;
    // Both are set before the command goes out, so that the answer finds the thread it belongs to.
    commandThreadId_ = threadId;
    settings->curManagerRow = row;
    settings->deleteThread(answer->barInfo->barId, answer->barInfo->barName, thread->tID,
                           ZQCFrsModel::managerCommandToken());
}

// Called with a class from doTouchs() and without one from the action sheet. The row is looked up
// afresh, as the list may have changed since the choice.
void ZQCFrsViewController::commitGoodClass(const std::string& threadId, const std::optional<std::string>& classId) {
    auto [thread, row] = ZQCFrsManagerHelpers::threadWithId(*frsModel_, threadId);
    const auto& settings = frsModel_->managerSetting();
    const auto answer = frsModel_->frsData();
    if (!thread || !settings || !answer || !answer->barInfo)
        return;
    commandThreadId_ = threadId;
    settings->curManagerRow = row;
    // Marking takes the chosen class; without one the mark is removed.
    settings->commitGood(answer->barInfo->barName, thread->tID, answer->barInfo->barId,
                         ZQCFrsModel::managerCommandToken(), classId, classId ? ZQCForumManagerSettings::kSet : "");
}

void ZQCFrsViewController::commitBan(const std::string& threadId, int64_t days) {
    auto [thread, row] = ZQCFrsManagerHelpers::threadWithId(*frsModel_, threadId);
    const auto& settings = frsModel_->managerSetting();
    const auto answer = frsModel_->frsData();
    // The author may be missing, in which case the command goes out without a name; the thread,
    // settings and forum are required.
    if (!thread || !settings || !answer || !answer->barInfo)
        return;
    commandThreadId_ = threadId;
    settings->curManagerRow = row;
    settings->commitPrison(
        "banid", static_cast<int>(days), thread->authorInfo ? thread->authorInfo->uNameShow : std::nullopt,
        ZQCFrsModel::managerCommandToken(), answer->barInfo->barName, answer->barInfo->barId, thread->tID);
}

void ZQCFrsViewController::baManagerDataCome(const base::Notification& event) {
    // A failed answer leaves the list, the stored id and the refresh flag untouched.
    if (!ZQCFrsManagerHelpers::managerAnswerSucceeded(event))
        return;
    refreshAfterManage_ = true;
    const auto outcome = ZQCFrsManagerHelpers::applyManagerAnswer(*frsModel_, commandThreadId_, event.name(), true);
    // The table is reloaded only if the model's rows were rebuilt, whereas the success message is
    // shown either way.
    if (outcome.rebuilt && tableView_)
        tableView_->reloadData();
    // Cleared after the answer has been applied, since applyManagerAnswer() needs the id to find
    // the thread.
    commandThreadId_.clear();
    ZQCFrsManagerHelpers::showManagerSuccess(outcome.verb);
}
