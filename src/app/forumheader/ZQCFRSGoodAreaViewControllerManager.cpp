// The good area's manager steps: the sheet, delete, ban, top, good and
// their answers. Each step finds its thread by id.
#include "app/forumheader/ZQCFRSGoodAreaViewController.h"

#include "app/forumheader/ZQCFrsBanPage.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/ui/controls/MXPActionSheet.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Notification.h"
#include "platform/ui/view/Screen.h"

#include <utility>

namespace {

// Delete is matched against the raw button index, so it has to stay the sheet's first title. The
// other values are compared with what sheetAction() returns, so the model must use these same
// numbers.
constexpr long kActionDelete = 0;
constexpr long kActionBan = 1;
constexpr long kActionTop = 2;
constexpr long kActionGood = 3;

// A thread without the flag counts as not good.
bool isGood(const ZQCFrsDataItem& thread) {
    return thread.tIsGood && thread.tIsGood->boolValue();
}

} // namespace

// The row serves only to find the thread in the list as it is at the tap. In a list of 3, rows 0
// to 2 pass and anything else is ignored.
void ZQCFRSGoodAreaViewController::onBarManager(int64_t row) {
    const auto list = frsGoodModel_ ? frsGoodModel_->frsList() : nullptr;
    if (!list || row < 0 || static_cast<size_t>(row) >= list->count())
        return;
    const auto thread = (*list)[static_cast<size_t>(row)].objectAs<ZQCFrsDataItem>();
    if (!thread || !thread->tID)
        return;
    // The id is kept rather than the row, because the list can change while the sheet is open. A
    // thread without an id is refused above, since no later step could find it again.
    managedThreadId_ = *thread->tID;
    std::vector<base::Value> titles;
    for (const auto& title : frsGoodModel_->managerSheetTitles(*thread))
        titles.emplace_back(title);
    // Opening another sheet replaces this member, and the dismissal of the earlier sheet is then
    // ignored by the identity check in the dismiss handler.
    managerSheet_ = MXPActionSheet::create(
        kManagerSheetTitle, std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", "", titles);
    managerSheet_->setTag(row);
    ZQCSafe::safeShowInView(*managerSheet_, view());
}

void ZQCFRSGoodAreaViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, long buttonIndex) {
    if (&sheet != managerSheet_.get())
        return;
    managerSheet_.reset();
    // The thread the sheet was opened for, wherever its row is now.
    const auto [thread, row] = frsGoodModel_->threadWithId(managedThreadId_);
    if (!thread)
        return;
    // Rebuilt from the thread only to bound the index: with 4 titles, 0 to 3 go on and any other
    // index ends the step.
    const auto titles = frsGoodModel_->managerSheetTitles(*thread);
    if (buttonIndex < 0 || buttonIndex >= static_cast<long>(titles.size()))
        return;
    const long action = buttonIndex == kActionDelete ? kActionDelete : frsGoodModel_->sheetAction(*thread, buttonIndex);
    const auto settings = frsGoodModel_->managerSetting();
    const auto answer = frsGoodModel_->frsData();
    const auto forum = answer ? answer->barInfo : nullptr;
    // Nothing is sent yet. The id moves to its own member, so opening another sheet before the
    // alert is answered can't redirect the deletion.
    if (action == kActionDelete) {
        deleteThreadId_ = managedThreadId_;
        deleteAlert_ = MXPAlertView::create("提示", "你是否确定删除此贴？",
                                            std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消",
                                            {base::Value("确定")});
        deleteAlert_->setTag(kDeleteAlertTag);
        deleteAlert_->show();
        return;
    }
    // Handled before the check for settings and forum, so the ban page opens even without them:
    // the forum id is then empty and the small-manager flag false.
    if (action == kActionBan) {
        ZQCFrsBanPage::open(*this, *thread, forumName_, forum ? forum->barId : std::nullopt,
                            settings && settings->isSmallManager);
        return;
    }
    if (!settings || !forum)
        return;
    if (action == kActionTop) {
        // Set before the command goes out, because baManagerDataCome() uses this id to tie the
        // answer to its thread.
        commandThreadId_ = managedThreadId_;
        settings->curManagerRow = row;
        settings->commitTop(forumName_, thread->tID, forum->barId, frsGoodModel_->managerCommandToken(),
                            ZQCFrsDataItemHelper::isTop(*thread) ? "" : ZQCForumManagerSettings::kSet);
    } else if (action == kActionGood) {
        // A thread that is already good needs no class, so its command goes out at once. Any other
        // waits for a class to be picked.
        if (isGood(*thread)) {
            commandThreadId_ = managedThreadId_;
            settings->curManagerRow = row;
            settings->commitGood(forumName_, thread->tID, forum->barId, frsGoodModel_->managerCommandToken(),
                                 std::nullopt, "");
            return;
        }
        // The class sheet answers with doTouchs(); the thread is kept by id.
        goodClassThreadId_ = managedThreadId_;
        // At most one class sheet stays on the page.
        if (auto shown = goodListView_.lock())
            shown->removeFromSuperview();
        auto classes = ZQCForumManagerView::create(view()->bounds());
        classes->setGoodList(frsGoodModel_->goodClassCopies());
        classes->setDeletate(std::static_pointer_cast<MZQCForumManagerViewDelegate>(self()));
        classes->setFatherSelectRow(row);
        classes->setManagerType(ZQCForumManagerView::kGoodType);
        classes->setSubViewHeiht(classes->calculateViewHeightWithViewType(ZQCForumManagerView::kGoodType));
        classes->initSubViewsWithViewType(ZQCForumManagerView::kGoodType);
        view()->addSubview(classes);
        // The reference is weak, so it is the parent view that keeps the sheet alive once this
        // function returns.
        goodListView_ = classes;
    }
}

// Common gate for the two confirmed steps, delete and good. It turns a remembered id into the
// thread, its present row and the settings to send with.
std::optional<ZQCFRSGoodAreaViewController::ManagerCommand>
ZQCFRSGoodAreaViewController::takeManagerCommand(std::string& pendingThreadId) {
    // Emptied even when a check below fails, so a repeated confirmation finds no id and sends
    // nothing.
    const std::string threadId = std::exchange(pendingThreadId, std::string());
    if (threadId.empty())
        return std::nullopt;
    auto [thread, row] = frsGoodModel_->threadWithId(threadId);
    auto settings = frsGoodModel_->managerSetting();
    const auto answer = frsGoodModel_->frsData();
    // A thread no longer in the list is not acted on in its place.
    if (!thread || !settings || !answer || !answer->barInfo)
        return std::nullopt;
    // Written only after every check has passed, so a refused step leaves the id of a command
    // still awaiting its answer untouched.
    commandThreadId_ = threadId;
    settings->curManagerRow = row;
    return ManagerCommand{std::move(thread), std::move(settings), answer->barInfo->barId};
}

// Only button 1 of the delete alert goes on. Any other button leaves deleteThreadId_ set until the
// next delete step overwrites it.
void ZQCFRSGoodAreaViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (buttonIndex != 1 || alert.tag() != kDeleteAlertTag)
        return;
    if (auto command = takeManagerCommand(deleteThreadId_))
        command->settings->deleteThread(command->forumId, forumName_, command->thread->tID,
                                        frsGoodModel_->managerCommandToken());
}

// Completes the good step begun in the sheet handler. Without a class it returns before the
// pending id is taken.
void ZQCFRSGoodAreaViewController::doTouchs(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) {
    if (!goodClass)
        return;
    if (auto command = takeManagerCommand(goodClassThreadId_))
        command->settings->commitGood(forumName_, command->thread->tID, command->forumId,
                                      frsGoodModel_->managerCommandToken(), goodClass->classId,
                                      ZQCForumManagerSettings::kSet);
}

void ZQCFRSGoodAreaViewController::baManagerDataCome(const base::Notification& answer) {
    // Taken once, so a further answer with no new command behind it reaches the model with an
    // empty id.
    const std::string threadId = std::exchange(commandThreadId_, std::string());
    const auto outcome = frsGoodModel_->applyManagerAnswer(answer, threadId);
    if (!outcome)
        return;
    // The model decides between fetching the class again from page 1 and showing its list as it
    // now stands. With no class chosen yet, the fetch falls back to class "0", "全部".
    if (outcome->reloadClass) {
        if (goodClassify_)
            loadClass(goodClassify_->classId, goodClassify_->className);
        else
            loadClass(std::string(kAllClassId), std::string(kAllClassName));
        return;
    }
    reloadList();
}
