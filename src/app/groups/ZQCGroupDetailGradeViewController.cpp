/*
 * Shows a group's level page: a header about the current level above a table with one row per
 * level. The page starts with placeholder levels, so both have something to show before
 * viewDidLoad sends the request. An answer, a server error and a failed send meet in
 * doCommitResult, which on success swaps in a new respData_ and refreshes header and table. Both
 * read that one object, so it has to be replaced before either is refreshed.
 */
#include "app/groups/ZQCGroupDetailGradeViewController.h"

#include "app/groups/ZQCGroupSafeValues.h"

#include "app/groups/ZQCGroupGradeHeaderView.h"
#include "app/groups/ZQCGroupGradeViewCell.h"

#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMIDLFactory.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>

namespace {

// Starting value of the minimum search and its result when no grade was found, which lets
// cellForRow tell an empty list from real grades. Real grades have to stay below it.
constexpr long kNoGradeLevel = 999999;

// Gives null for a missing list or an index past the end, so callers need just one null test per
// entry.
std::shared_ptr<ZQCIMGroupGradeItem> gradeLevelAt(const std::shared_ptr<base::Array>& levels, size_t index) {
    if (!levels || index >= levels->count())
        return nullptr;
    return (*levels)[index].objectAs<ZQCIMGroupGradeItem>();
}

// Grades are compared as text, so "01" would not match "1". The first match wins. A missing grade
// is ruled out first, since two empty optionals would compare equal and pick a level without a
// grade.
std::shared_ptr<ZQCIMGroupGradeItem> gradeLevelOf(const std::shared_ptr<base::Array>& levels,
                                                  const std::optional<std::string>& grade) {
    for (size_t i = 0; levels && i < levels->count(); ++i) {
        auto level = gradeLevelAt(levels, i);
        if (level && grade && level->grade == grade)
            return level;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<ZQCGroupDetailGradeViewController>
ZQCGroupDetailGradeViewController::pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                            const std::string& groupId, const std::string& grade) {
    auto page = initWithGroup(groupId, grade);
    page->view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

std::shared_ptr<ZQCGroupDetailGradeViewController>
ZQCGroupDetailGradeViewController::initWithGroup(const std::string& groupId, const std::string& grade) {
    // The constructor is protected, so std::make_shared can't reach it and the page is created
    // with new.
    std::shared_ptr<ZQCGroupDetailGradeViewController> page(new ZQCGroupDetailGradeViewController());
    page->reqData_ = std::make_shared<ZQCIMGroupGradeReqData>();
    page->reqData_->groupId = groupId;
    // A null or differently typed item from the factory is replaced by a plain one, because the
    // lines below write through respData_ without another test.
    page->respData_ = std::dynamic_pointer_cast<ZQCIMGroupGradeIDL>(ZQCIMIDLFactory::createIDLItem(kGradeCommand));
    if (!page->respData_)
        page->respData_ = std::make_shared<ZQCIMGroupGradeIDL>();
    page->respData_->groupInfo = std::make_shared<ZQCIMGroupGradeInfo>();
    page->respData_->groupInfo->groupId = groupId;
    page->respData_->groupInfo->grade = grade;
    // Placeholder levels until the answer comes.
    page->respData_->gradeInfos = base::Array::create();
    for (const char* each : {"0", "1", "2"}) {
        auto level = std::make_shared<ZQCIMGroupGradeItem>();
        level->grade = each;
        page->respData_->gradeInfos->add(base::Value(level));
    }
    return page;
}

ZQCGroupDetailGradeViewController::~ZQCGroupDetailGradeViewController() {
    release();
}

// Runs from the destructor as well as on a memory warning. It passes the raw pointer because no
// shared pointer to the page can be formed once destruction has begun.
void ZQCGroupDetailGradeViewController::release() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

void ZQCGroupDetailGradeViewController::didReceiveMemoryWarning() {
    ZQCSlideBackViewController::didReceiveMemoryWarning();
    release();
}

// Entries without a grade text are skipped and the rest compared as numbers, so "2", "10" and "9"
// give 10, where a text comparison would give "9".
long ZQCGroupDetailGradeViewController::maxGroupGrade(const std::shared_ptr<base::Array>& levels) {
    long highest = -1;
    for (size_t i = 0; levels && i < levels->count(); ++i) {
        auto level = gradeLevelAt(levels, i);
        if (level && ZQCGroupSafeValues::filled(level->grade))
            highest = std::max(highest, static_cast<long>(NSStringUtils::getIntValue(base::Value(*level->grade))));
    }
    return highest;
}

long ZQCGroupDetailGradeViewController::minGroupGrade(const std::shared_ptr<base::Array>& levels) {
    long lowest = kNoGradeLevel;
    for (size_t i = 0; levels && i < levels->count(); ++i) {
        auto level = gradeLevelAt(levels, i);
        if (level && ZQCGroupSafeValues::filled(level->grade))
            lowest = std::min(lowest, static_cast<long>(NSStringUtils::getIntValue(base::Value(*level->grade))));
    }
    return lowest;
}

void ZQCGroupDetailGradeViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    ZQCCategory::setRightBarItem(*this, nullptr);
    setTitle("群组等级");
    const double width = static_cast<double>(getZQCWindowWidth());
    const double height = static_cast<double>(getZQCWindowHeight());
    tableView_ = ui::TableView::create({0, 0, width, height - 64}, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ZQCCategory::layoutTableView7Style(*tableView_);
    // The table and the message center take shared or weak pointers, so the page must already be
    // owned by a shared pointer here, as initWithGroup arranges.
    auto self = std::static_pointer_cast<ZQCGroupDetailGradeViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    headView_ = ZQCGroupGradeHeaderView::create(width);
    tableView_->setTableHeaderView(headView_);
    view()->addSubview(tableView_);
    // Fills the header from the placeholder levels first, because the request may fail at once and
    // leave them in place.
    updateTableHeaderData();
    requestGradeData();
}

void ZQCGroupDetailGradeViewController::requestGradeData() {
    // An id that does not fit 32 bits is not sent; it ends in the same failure message as a
    // refused send. A missing id is checked as an empty string.
    if (!ZQCGroupSafeValues::fitsInt32(reqData_->groupId.value_or(""))) {
        doCommitResult(nullptr);
        return;
    }
    auto input = base::Dictionary::create({{"groupId", reqData_->groupId.value_or("")}});
    auto self = std::static_pointer_cast<ZQCGroupDetailGradeViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    // The receiver is handed over as a weak pointer, so a pending request does not keep the page
    // alive. The progress display appears only if the send was accepted; doCommitResult takes it
    // down again.
    if (ZQCMessageCenter::sharedInstance()->sendMessage(kGradeCommand, kGradeModelID, base::Value(input),
                                                        std::weak_ptr<ZQCGroupDetailGradeViewController>(self)))
        ZQCProgressHUD::show();
    else
        doCommitResult(nullptr);
}

void ZQCGroupDetailGradeViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    doCommitResult(message);
}

void ZQCGroupDetailGradeViewController::doCommitResult(const std::shared_ptr<ZQCMessageData>& message) {
    ZQCProgressHUD::dismiss();
    // A null message is how requestGradeData reports that nothing was sent.
    if (!message) {
        ZQCProgressHUD::showErrorWithStatus(kLoadFailedText);
        return;
    }
    if (message->error) {
        // The server's own text is preferred; the general failure text stands in when there is no
        // user info or the text is empty.
        std::string text;
        if (message->error->userInfo())
            text = message->error->userInfoValue("usermsg").stringOr("");
        ZQCProgressHUD::showErrorWithStatus(text.empty() ? kLoadFailedText : text);
        return;
    }
    auto answer = std::dynamic_pointer_cast<ZQCIMGroupGradeIDL>(message->rspItem);
    // An answer of another type leaves respData_ and the views as they were, without an error
    // message.
    if (!answer)
        return;
    respData_ = answer;
    // Drops level "0" from the answer, so it gets no row and the lowest grade usually becomes 1.
    // The loop stops at the first hit, as removal shifts the later entries down.
    if (auto& levels = respData_->gradeInfos) {
        for (size_t i = 0; i < levels->count(); ++i) {
            auto level = gradeLevelAt(levels, i);
            if (level && level->grade == "0") {
                levels->removeAt(i);
                break;
            }
        }
    }
    updateTableHeaderData();
    if (tableView_)
        tableView_->reloadData();
}

void ZQCGroupDetailGradeViewController::updateTableHeaderData() {
    if (!headView_ || !respData_)
        return;
    const auto& info = respData_->groupInfo;
    const std::optional<std::string> grade = info ? info->grade : std::nullopt;
    // Null when the group's grade is not in the list; the header then gets no description and no
    // threshold.
    auto current = gradeLevelOf(respData_->gradeInfos, grade);
    headView_->setGrade(grade);
    const long highest = maxGroupGrade(respData_->gradeInfos);
    // With levels 1 to 3, a group at 3 counts as being at the top and a group at 2 does not.
    const bool toMaxGrade = current && ZQCGroupSafeValues::filled(current->grade) &&
                            NSStringUtils::getIntValue(base::Value(*current->grade)) >= std::max(highest, 0L);
    headView_->setIntro(current ? current->intro : std::nullopt);
    headView_->setActiveDay(info ? info->activeDay : std::nullopt, current ? current->thresholdDay : std::nullopt,
                            toMaxGrade);
}

long ZQCGroupDetailGradeViewController::numberOfRows(ui::TableView&, long) {
    return respData_ && respData_->gradeInfos ? static_cast<long>(respData_->gradeInfos->count()) : 0;
}

double ZQCGroupDetailGradeViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ZQCGroupGradeViewCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ZQCGroupDetailGradeViewController::cellForRow(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZQCGroupGradeViewCell>(
        tableView.dequeueReusableCell(ZQCGroupGradeViewCell::kReuseIdentifier));
    if (!cell)
        cell = ZQCGroupGradeViewCell::create();
    const auto& levels = respData_ ? respData_->gradeInfos : nullptr;
    // Rows follow the grade number, not the list order. With grades "3", "1", "2" the lowest is 1,
    // so row 0 shows "1" and row 2 shows "3". This relies on consecutive grades: a number without
    // a level gives a cell with empty values. With no grades at all, counting starts at 0.
    const long lowest = minGroupGrade(levels);
    const long grade = (lowest == kNoGradeLevel ? 0 : lowest) + indexPath.row();
    auto level = gradeLevelOf(levels, std::to_string(grade));
    cell->setGrade(level ? level->grade : std::nullopt);
    cell->setMaxMemberNum(level ? level->maxMemberNum : std::nullopt);
    // Recomputed on each call, because a dequeued cell may have stood in another position before.
    cell->setAtLast(indexPath.row() == numberOfRows(tableView, 0) - 1);
    return cell;
}
