/*
 * Extends the thread row for threads that carry an activity. The height calculation and setObject
 * both run applyTitlePrefix before the base class, because it writes the padded title into the
 * shared thread item and both should work from the same text. Only the first activity entry
 * counts: types 1 and 2 show the badge and the button, others hide them. A press runs
 * activityBlock_, which setObject sets and which leads to the cell's tap handler.
 */
#include "app/forum/ZQCFrsActivityCell.h"

#include "app/cells/ZQCActivityInfoView.h"
#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"

namespace {

// Null for a missing or empty list, and also when the first entry is not an activity; later
// entries are not looked at.
std::shared_ptr<ZQCActivityItem> firstActivity(const ZQCFrsDataItem& thread) {
    if (!thread.actInfo || thread.actInfo->empty())
        return nullptr;
    return thread.actInfo->items().front().objectAs<ZQCActivityItem>();
}

bool isActivityThread(const ZQCFrsDataItem& thread) {
    return thread.tIsActivity && thread.tIsActivity->boolValue();
}

int64_t activityTypeOf(const ZQCActivityItem& activity) {
    return NSStringUtils::getIntValue(base::Value(activity.activityType.value_or("")));
}

} // namespace

std::shared_ptr<ZQCFrsActivityCell> ZQCFrsActivityCell::create(const std::string& reuseIdentifier) {
    // The cast is unchecked and relies on cellClass() being this class's own, so that makeCell
    // builds a ZQCFrsActivityCell.
    auto cell = std::static_pointer_cast<ZQCFrsActivityCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
    cell->setBackgroundColor(ui::Color::clear());
    return cell;
}

void ZQCFrsActivityCell::applyTitlePrefix(ZQCFrsDataItem& thread) {
    if (!isActivityThread(thread))
        return;
    auto activity = firstActivity(thread);
    const int64_t type = activity ? activityTypeOf(*activity) : 0;
    if (type != 1 && type != 2)
        return;
    // Trimming first keeps repeated calls from piling up spaces: a title already padded with
    // twelve loses them and gets twelve again.
    thread.tTitle = std::string(kTitlePrefix) + base::trim(thread.tTitle.value_or(""));
}

double ZQCFrsActivityCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object) {
    // The const is cast away because applyTitlePrefix writes to the thread: asking for a row's
    // height can change its title.
    auto* thread = const_cast<ZQCFrsDataItem*>(dynamic_cast<const ZQCFrsDataItem*>(object));
    if (!thread)
        return 0;
    applyTitlePrefix(*thread);
    const double height = ZQCFrsCell::tableViewRowHeightForObject(tableView, object);
    // The type plays no part here: a thread of 100 points with an activity entry gives 144, even
    // for a type 3 whose button stays hidden.
    return isActivityThread(*thread) && firstActivity(*thread) ? height + kButtonHeight : height;
}

void ZQCFrsActivityCell::setupUI() {
    ZQCFrsCell::setupUI();
    activityInfoView_ = ZQCActivityInfoView::create({12, 0, 47, 16});
    activityInfoView_->setHidden(true);
    contentView()->addSubview(activityInfoView_);
    activityButton_ = ui::Button::create(ui::ButtonType::Custom, {12, 0, 85, kButtonHeight});
    const ui::EdgeInsets caps{10, 5, 10, 5};
    // Each picture is checked before its caps are set; without one the button keeps just its
    // title.
    if (auto normal = ZQCSkinImage::imageForKey("btn_ad_download_n"))
        activityButton_->setBackgroundImage(normal->resizableImage(caps));
    if (auto pressed = ZQCSkinImage::imageForKey("btn_ad_download_s"))
        activityButton_->setBackgroundImage(pressed->resizableImage(caps), ui::ControlState::Highlighted);
    activityButton_->setTitleColor(ui::Color::white(1));
    activityButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    auto weak = base::weakFrom(*this);
    activityButton_->addTarget(
        weak, [weak](ui::Control&, const ui::Event&) {
            if (auto cell = weak.lock())
                cell->onActivityButtonPressed();
        },
        ui::ControlEvent::TouchUpInside);
    activityButton_->setHidden(true);
    contentView()->addSubview(activityButton_);
}

void ZQCFrsActivityCell::hideActivity() {
    activityInfoView_->setHidden(true);
    activityButton_->setHidden(true);
}

void ZQCFrsActivityCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(object);
    if (!thread)
        return;
    thread->isNotFrsData = false;
    // Has to come before the base class binds the thread, or the badge could lie over the title's
    // first characters.
    applyTitlePrefix(*thread);
    ZQCFrsCell::setObject(object);
    auto activity = isActivityThread(*thread) ? firstActivity(*thread) : nullptr;
    // A reused cell may still show the badge and button of the thread before, so they are hidden
    // here.
    if (!activity) {
        hideActivity();
        return;
    }
    const auto content = contentView()->frame();
    activityInfoView_->setFrame({content.origin.x + 12, content.origin.y + 2, 47, 16});
    // The button sits in the 44 points the row adds under the thread.
    activityButton_->setFrame({content.origin.x + 12, content.size.height - kButtonHeight, 85, kButtonHeight});
    switch (activityTypeOf(*activity)) {
    case 1:
        // The badge view has its own type numbers: activity type 1 becomes 0 here, while type 2
        // stays 2.
        activityInfoView_->layoutUIWithType(0, activity);
        activityButton_->setTitle(LotteryNowStr);
        break;
    case 2:
        activityInfoView_->layoutUIWithType(2, activity);
        activityButton_->setTitle(ShowPicNowStr);
        break;
    default:
        hideActivity();
        return;
    }
    activityInfoView_->setHidden(false);
    activityButton_->setHidden(false);
    auto weak = base::weakFrom(*this);
    // The cell owns this block, so a strong capture would keep the cell alive for good.
    activityBlock_ = [weak] {
        if (auto cell = weak.lock())
            cell->handleActivityButtonTap();
    };
}

void ZQCFrsActivityCell::onActivityButtonPressed() {
    // The block is empty until an activity of type 1 or 2 has been bound, and calling an empty
    // std::function throws.
    if (activityBlock_)
        activityBlock_();
}
