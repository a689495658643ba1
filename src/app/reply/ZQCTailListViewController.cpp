/*
 * Runs the page that lists the user's tails and lets them be added, edited and deleted. The tails
 * live in two places: tailIDL_, which may be shared with a panel, and the data source's own array,
 * from which the sections are built. Loading or a show notification copies the first into the
 * second through resetTable(); a deletion or an addition has to update both. Requests go through
 * tailModel_, whose single completion block picks the handler by command, and edits come back from
 * the editor as tail-changed notifications.
 */
#include "app/reply/ZQCTailListViewController.h"

#include "app/reply/ZQCEditTailView.h"
#include "app/reply/ZQCTailCellItem.h"
#include "app/reply/ZQCTailFooterView.h"
#include "app/reply/ZQCTailListDataSource.h"
#include "app/reply/ZQCTailModel.h"
#include "app/reply/ZQCTailPanel.h"

#include "app/cells/ZQCCellLocation.h"
#include "app/items/ZQCTailListIDL.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace {

constexpr int64_t kTooManyTailsCode = 3100044;
constexpr int64_t kNoTailCode = 3100045;
constexpr double kSectionHeaderHeight = 10;
constexpr double kFooterHeight = 30;

std::string tailListErrorText(const ZQCTailModel& model) {
    const auto& error = model.error();
    // With no error object or one of these two codes the fixed text is shown; other errors show
    // the service's own message, unless it is empty.
    if (!error || error->code() == kTooManyTailsCode || error->code() == kNoTailCode)
        return "操作失败";
    const std::string text = model.errorText("errmsg");
    return text.empty() ? std::string("操作失败") : text;
}

} // namespace

void ZQCTailListViewController::pushTailListViewController(
    const std::shared_ptr<ZQCTailListIDL>& tailIDL, bool needLoad,
    const std::shared_ptr<ui::NavigationController>& navigation) {
    // Without a list and without a request to load one the page would have nothing to show, so it
    // is not opened.
    if (!navigation || (!tailIDL && !needLoad))
        return;
    auto screen = ZQCTableViewController::create<ZQCTailListViewController>(ui::TableViewStyle::Plain);
    // Set before the push, because viewDidLoad() uses both to decide between loading and showing
    // the given list.
    screen->needLoad_ = needLoad;
    screen->tailIDL_ = tailIDL;
    screen->setIsSimultaneouslyWithGestureRecognizer(true);
    screen->observe();
    navigation->pushViewController(screen, true);
}

ZQCTailListViewController::~ZQCTailListViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
    // A request still running ends with the page.
    if (tailModel_)
        tailModel_->cancel();
}

void ZQCTailListViewController::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    center.addObserverSafely(weak, ZQCTailPanel::kTailChangedNotification, nullptr,
                             [weak](const base::Notification& notification) {
                                 if (auto self = weak.lock())
                                     self->tailChange(notification);
                             });
    // Rebuilds the table from tailIDL_, which a panel sharing the list may have changed in the
    // meantime.
    center.addObserverSafely(weak, ZQCTailPanel::kShowTailViewNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->resetTable();
    });
}

std::shared_ptr<ZQCTailListDataSource> ZQCTailListViewController::tableDataSource() const {
    // Null when the data source is missing or of another type; the callers check for it.
    return std::dynamic_pointer_cast<ZQCTailListDataSource>(dataSource());
}

void ZQCTailListViewController::createDataSource() {
    setDataSource(ZQCTailListDataSource::create());
}

ZQCTableOperations ZQCTailListViewController::answeredOperations() const {
    return ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewHeightForSectionObject |
           ZQCTableOperationFooterViewHeightForSectionObject | ZQCTableOperationHeaderViewForSectionObject |
           ZQCTableOperationFooterViewForSectionObject;
}

void ZQCTailListViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    setUpTableView();
    layoutNavigationBar();
    // The model has to exist before beginLoadTail(), which may send its request at once.
    setupModel();
    beginLoadTail();
}

void ZQCTailListViewController::setUpTableView() {
    const double width = static_cast<double>(ZQCScreenWidth());
    auto& table = *tableView();
    table.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ZQCCellLocation::cleanLineWhenNotFullScreen(table);
    auto frame = table.frame();
    // The table is inset by 10 on both sides; section headers and footers use the same width,
    // screen minus 20.
    frame.origin.x = 10;
    frame.size.width = width - 20;
    table.setFrame(frame);
    table.setBackgroundColor(ui::Color::clear());
    auto footer = ui::View::create(ui::Rect{0, 0, width, 10});
    footer->setBackgroundColor(ui::Color::clear());
    table.setTableFooterView(footer);
}

void ZQCTailListViewController::layoutNavigationBar() {
    editButton_ = iOS7Style::navigationButtonWith7Style();
    editButton_->setTitle("编辑");
    editButton_->setFrame(ui::Rect{0, 0, 30, 44});
    // Tag 1 means the table is not being edited, 0 that it is; editTail() relies on this start
    // value.
    editButton_->setTag(1);
    auto weak = base::weakFrom(*this);
    editButton_->addTarget(
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->editTail();
        },
        ui::ControlEvent::TouchUpInside);
    ZQCCategory::setRightBarItem(*this, editButton_);
    setTitle(kTitle);
}

void ZQCTailListViewController::setupModel() {
    tailModel_ = ZQCTailModel::create();
    // Serves both loading and deleting. The page owns the model and the model keeps the block, so
    // the page is held weakly. A failed request just shows its text and leaves the list as it was.
    tailModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (!self->tailModel_->isNetworkRequestSuccessful()) {
            ZQCProgressHUD::showErrorWithStatus(tailListErrorText(*self->tailModel_));
            return;
        }
        if (self->tailModel_->requestCMD() == ZQCTailModel::kGetTailsCommand)
            self->onGetTailsSuccess();
        else if (self->tailModel_->requestCMD() == ZQCTailModel::kDeleteTailCommand)
            self->onDeleteTailSuccess();
    });
}

void ZQCTailListViewController::beginLoadTail() {
    // When loading, the table is first filled in onGetTailsSuccess(); otherwise the list passed to
    // the page is shown right away.
    if (needLoad_)
        tailModel_->getTailsWithParams(base::Dictionary::create());
    else
        resetTable();
}

void ZQCTailListViewController::onGetTailsSuccess() {
    tailIDL_ = tailModel_->tailListIDL();
    resetTable();
}

void ZQCTailListViewController::resetTable() {
    auto source = tableDataSource();
    if (!source)
        return;
    // The array is copied but the tail objects are shared: a change to a tail's fields shows in
    // both lists, while adding or removing a tail has to be done in each. A missing list gives an
    // empty array, which leaves just the add row.
    source->setTailArray(tailIDL_ ? tailIDL_->tails() : std::vector<std::shared_ptr<ZQCTailItem>>{});
    source->setupTailDataSource();
    if (tableView())
        tableView()->reloadData();
}

bool ZQCTailListViewController::isLastSection(long index) const {
    auto source = tableDataSource();
    // With three sections the last index is 2; without a data source no section is the last.
    return source && index == static_cast<long>(source->sections().size()) - 1;
}

double ZQCTailListViewController::headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                   long) {
    return kSectionHeaderHeight;
}

std::shared_ptr<ui::View>
ZQCTailListViewController::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long) {
    auto header = ui::View::create(ui::Rect{0, 0, static_cast<double>(ZQCScreenWidth()) - 20, kSectionHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    return header;
}

double ZQCTailListViewController::footerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                   long index) {
    auto source = tableDataSource();
    // Space is kept below the last section alone, and just while it is the add row.
    // footerViewForSectionObject() tests the same conditions, and the two have to stay in step.
    if (!source || !isLastSection(index) || source->tailArray().size() >= ZQCTailListDataSource::kMaxTails)
        return 0;
    return kFooterHeight;
}

std::shared_ptr<ui::View>
ZQCTailListViewController::footerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long index) {
    auto source = tableDataSource();
    if (!source || !isLastSection(index) || source->tailArray().size() >= ZQCTailListDataSource::kMaxTails)
        return nullptr;
    // Cannot wrap below zero, as a full array has returned above; one tail gives 3 - 1 = 2.
    const auto remaining = static_cast<int32_t>(ZQCTailListDataSource::kMaxTails - source->tailArray().size());
    return ZQCTailFooterView::create(ui::Rect{0, 0, static_cast<double>(ZQCScreenWidth()) - 20, kFooterHeight},
                                     remaining);
}

ui::TableViewCellEditingStyle ZQCTailListViewController::editingStyleForRow(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCellEditingStyle::Delete;
}

void ZQCTailListViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                const ui::IndexPath& indexPath) {
    tableView()->deselectRow(indexPath, true);
    auto item = std::dynamic_pointer_cast<ZQCTailCellItem>(object);
    auto source = tableDataSource();
    if (!source)
        return;
    const auto tails = source->tailArray().size();
    // The tap edits a tail when the item has one and its section lies among the tails. The add
    // row's item has none, so the editor gets a fresh, empty tail instead.
    const bool existing = item && item->tailItem &&
                          (tails >= ZQCTailListDataSource::kMaxTails || indexPath.section() < static_cast<long>(tails));
    // The editor is kept so that viewDidAppear() can show it again, until a tail-changed
    // notification without an object drops it.
    editTailView_ = ZQCEditTailView::show(navigationController(), tailIDL_, existing,
                                          existing ? item->tailItem : std::make_shared<ZQCTailItem>());
}

void ZQCTailListViewController::editTail() {
    // The title names what the next tap does, so it reads "完成" while the table is being edited and
    // "编辑" otherwise. Tag, title and table state are switched together.
    if (editButton_->tag() == 1) {
        editButton_->setTag(0);
        tableView()->setEditing(true, true);
        editButton_->setTitle("完成");
    } else {
        editButton_->setTitle("编辑");
        editButton_->setTag(1);
        tableView()->setEditing(false, true);
    }
}

void ZQCTailListViewController::didEditObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&,
                                              ui::TableViewCellEditingStyle) {
    auto item = std::dynamic_pointer_cast<ZQCTailCellItem>(object);
    // The request needs the tail's id, so a row without one is left alone. The row itself stays
    // until the service confirms, in onDeleteTailSuccess().
    if (!item || !item->tailItem || !item->tailItem->tailId)
        return;
    tailModel_->deleteTailWithParams(base::Dictionary::create({{"tailId", *item->tailItem->tailId}}));
}

void ZQCTailListViewController::onDeleteTailSuccess() {
    ZQCProgressHUD::showSuccessWithStatus("删除成功");
    const auto& params = tailModel_->params();
    // The completion block carries no row, so the id of the deleted tail is read back from the
    // parameters of the request.
    const auto tailId = params ? params->lookup("tailId").string() : nullptr;
    if (!tailId)
        return;
    const std::string deleted = *tailId;
    auto source = tableDataSource();
    if (source) {
        auto& tails = source->tailArray();
        auto found = std::find_if(tails.begin(), tails.end(),
                                  [&](const std::shared_ptr<ZQCTailItem>& tail) { return tail->tailId == deleted; });
        if (found != tails.end())
            tails.erase(found);
        // Rebuilding also brings back the add row: going from three tails to two leaves two tail
        // sections and the add section.
        source->setupTailDataSource();
    }
    // The page's own list follows, so a later rebuild keeps the deletion.
    if (tailIDL_) {
        // Works on a copy, so the shortened list has to be set back on tailIDL_.
        auto kept = tailIDL_->tails();
        std::erase_if(kept, [&](const std::shared_ptr<ZQCTailItem>& tail) { return tail->tailId == deleted; });
        tailIDL_->setTails(kept);
    }
    tableView()->reloadData();
    // The object posted is the id as a string, unlike the ZQCTailItem that stands for an added or
    // edited tail. It goes out after both lists are updated, so listeners see the finished state.
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification,
                                                   std::make_shared<std::string>(deleted));
}

void ZQCTailListViewController::tailChange(const base::Notification& notification) {
    // A notification without an object ends the editing: the editor is released and will not be
    // shown again when the page reappears.
    if (!notification.object()) {
        editTailView_.reset();
        return;
    }
    auto changed = notification.objectAs<ZQCTailItem>();
    auto source = tableDataSource();
    if (!changed || !source)
        return;
    auto& tails = source->tailArray();
    // Matching by id rather than by pointer finds the tail even when the sender holds another
    // object for it.
    auto found = std::find_if(tails.begin(), tails.end(), [&](const std::shared_ptr<ZQCTailItem>& tail) {
        return tail->tailId == changed->tailId;
    });
    if (found != tails.end()) {
        // The same object already has the new values. Otherwise they are copied into the existing
        // one, which tailIDL_ may share, instead of replacing it in this array alone.
        if (*found != changed) {
            (*found)->tailContent = changed->tailContent;
            (*found)->fontKeyName = changed->fontKeyName;
            (*found)->fontColor = changed->fontColor;
            (*found)->iRichTextVO = changed->iRichTextVO;
            (*found)->editRichTextVO = changed->editRichTextVO;
        }
        // Each tail has its own section, so its position in the array is the section number: the
        // second tail reloads section 1.
        tableView()->reloadSections({static_cast<long>(found - tails.begin())}, ui::TableViewRowAnimation::None);
        return;
    }
    // An id not found here means a new tail, which goes to the end, just before the add row if
    // there still is one.
    tails.push_back(changed);
    // The list this page rebuilds from keeps the addition. A panel sharing
    // the list adds the tail itself.
    if (tailIDL_) {
        auto current = tailIDL_->tails();
        const bool listed = std::any_of(current.begin(), current.end(), [&](const std::shared_ptr<ZQCTailItem>& tail) {
            return tail->tailId == changed->tailId;
        });
        // If a panel sharing the list has added the tail first, adding it here as well would list
        // it twice.
        if (!listed) {
            current.push_back(changed);
            tailIDL_->setTails(current);
        }
    }
    // Sections are rebuilt before the reload; with the third tail this also takes the add row
    // away.
    source->setupTailDataSource();
    tableView()->reloadData();
}

void ZQCTailListViewController::viewDidAppear(bool animated) {
    ZQCTableViewController::viewDidAppear(animated);
    // Coming back to the page with an editor still open, for instance from a screen pushed above
    // it, brings that editor up again.
    if (editTailView_)
        editTailView_->showAgain();
}
