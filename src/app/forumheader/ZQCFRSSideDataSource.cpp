/*
 * Builds the side panel's three sections and picks the cell class for each row. The message,
 * notification and abstract items are held both in the sections and in members, so the update
 * methods change the displayed rows' data in place. Those methods need setupDataSource to have run
 * first, which create() ensures. Nothing here reloads the table.
 */
#include "app/forumheader/ZQCFRSSideDataSource.h"

#include "app/forumheader/ZQCFRSForumSideItem.h"
#include "app/forumheader/ZQCFRSSideCell.h"
#include "app/forumheader/ZQCFRSSideRemindCell.h"
#include "app/forumheader/ZQCFRSSideRemindItem.h"
#include "app/forumheader/ZQCFrsNightCell.h"

#include "app/database/NoticeConfig.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/settings/ZQCSyncSettings.h"

#include <array>
#include <limits>

namespace {

template <class Item>
std::shared_ptr<Item> sideRow(const char* title, const char* icon, int64_t sideType) {
    auto item = std::make_shared<Item>();
    item->itemTitle = title;
    item->localImageName = icon;
    item->sideType = sideType;
    return item;
}

std::shared_ptr<ZQCTableViewSectionObject> sideSection(const char* title) {
    auto section = ZQCTableViewSectionObject::create();
    section->headerTitle = title;
    return section;
}

// A count as the badge takes it; counts beyond its range show as its
// largest, never as a negative number.
int32_t badgeCount(int64_t count) {
    if (count <= 0)
        return 0;
    // The comparison is made in 64 bits, before narrowing: 3,000,000,000 becomes 2,147,483,647.
    return count > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(count);
}

} // namespace

// The manager flag is still false here, so the manager row appears only after the flag is set and
// updateDataSource() is called.
std::shared_ptr<ZQCFRSSideDataSource> ZQCFRSSideDataSource::create() {
    auto dataSource = std::make_shared<ZQCFRSSideDataSource>();
    dataSource->setupDataSource();
    return dataSource;
}

void ZQCFRSSideDataSource::updateDataSource() {
    setupDataSource();
}

void ZQCFRSSideDataSource::setupDataSource() {
    using Side = ZQCFRSSideItem;
    // Each build makes new items, so a pointer taken earlier from messageItem(), notifyItem() or
    // abstractItem() no longer refers to a row in the list.
    Sections sections;
    auto content = sideSection("内容");
    content->items() = {sideRow<Side>("精品区", "icon_frs_jing", Side::kGoodArea),
                        sideRow<Side>("浏览历史", "icon_frs_time", Side::kHistory),
                        sideRow<Side>("吧资料", "icon_frs_data", Side::kForumInfo)};
    sections.push_back(content);

    messageItem_ = sideRow<ZQCFRSSideRemindItem>("消息", "icon_frs_message", Side::kMessage);
    notifyItem_ = sideRow<ZQCFRSSideRemindItem>("通知", "icon_frs_notice", Side::kNotify);
    auto remind = sideSection("提醒");
    remind->items() = {messageItem_, notifyItem_};
    sections.push_back(remind);

    abstractItem_ = sideRow<Side>("摘要模式", "icon_frs_pic", Side::kAbstract);
    auto settings = sideSection("设置");
    settings->items() = {sideRow<Side>("夜间模式", "icon_frs_night", Side::kNightMode), abstractItem_,
                         sideRow<Side>("添加本吧至桌面", "icon_frs_add", Side::kAddToDesktop)};
    // Added last, so the other rows keep their positions with or without it.
    if (isManager)
        settings->items().push_back(sideRow<Side>("吧务中心", "icon_frs_wu", Side::kBarManager));
    sections.push_back(settings);
    setSections(std::move(sections));

    // The new reminder rows start at 0, so the counts and the mode are filled in again; both calls
    // dereference the items assigned above.
    updateUnreadCount();
    updateAbstract();
}

void ZQCFRSSideDataSource::updateUnreadCount() {
    const auto& counts = ZQCNewMessageManager::getInstance();
    messageItem_->unreadCount = badgeCount(counts->chatNumWithoutNews());
    // Each count is taken as at least 0 before they are added.
    const int64_t mentions = badgeCount(counts->atmeNum());
    const int64_t replies = badgeCount(counts->replymeNum());
    // Added in 64 bits, since two capped counts can reach 4,294,967,294; the sum is then capped
    // again for the badge.
    notifyItem_->unreadCount = badgeCount(mentions + replies);
}

void ZQCFRSSideDataSource::updateAbstract() {
    // Indexed by the abstract status, so the order of the texts matters: status 1 shows the
    // second.
    static constexpr std::array<const char*, 3> kModes = {"总开启", "仅wifi下开启", "不开启"};
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    // Without a configuration the mode is -1, which fails the range check below and clears the
    // subtitle, as a status of 3 would.
    const int32_t mode = notice ? notice->abstractOnStatus : -1;
    if (mode >= 0 && mode < static_cast<int32_t>(kModes.size()))
        abstractItem_->itemSubtitle1 = kModes[static_cast<size_t>(mode)];
    else
        abstractItem_->itemSubtitle1.reset();
}

const ZQCTableViewCellClass& ZQCFRSSideDataSource::cellClassForObject(ui::TableView& tableView,
                                                                      const base::Object* object) {
    if (object) {
        // Class records are compared by address, which matches the exact class only. A reminder
        // item therefore never counts as a plain side item, and a new subclass gets the base
        // class's choice until it is listed here.
        const auto& cls = object->classInfo();
        if (&cls == &ZQCFRSSideRemindItem::staticClassInfo())
            return ZQCFRSSideRemindCell::cellClass();
        if (&cls == &ZQCFRSSideItem::staticClassInfo() || &cls == &ZQCFRSForumSideItem::staticClassInfo()) {
            // The cast is unchecked and rests on the condition above, so any class added there
            // must derive from ZQCFRSSideItem.
            const auto* row = static_cast<const ZQCFRSSideItem*>(object);
            // The night-mode row switches the skin in its own cell.
            return row->sideType == ZQCFRSSideItem::kNightMode ? ZQCFrsNightCell::cellClass()
                                                                : ZQCFRSSideCell::cellClass();
        }
    }
    // Reached for a null object and for classes not matched above.
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
