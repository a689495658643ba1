/*
 * Fills a plain table with sample rows, one section per built-in list style, so the styles can be
 * compared on one screen. The data source builds its sections once, in its constructor, from a
 * local table, and picks the demo cell for the demo's own items. The cell adjusts one style's
 * accessory after the parent has bound it. The controller installs the data source before the
 * parent's loading step and answers the table's header questions with clear gaps.
 */
#include "app/uifoundation/ZQCTableViewStyleDemoViewController.h"

#include "app/cells/ZQCCellLocation.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageView.h"

namespace {

constexpr double kDemoHeaderHeight = 12;
constexpr const char* kDemoSubtitle = "相关辅助信息";

// One entry describes a whole section: its identifier goes to the section and to each item in it.
// A null picture or accessory leaves that item field unset.
struct DemoSection {
    int items;
    const char* identifier;
    const char* picture;
    const char* title;
    int subtitles;
    const char* firstAccessory;
};

} // namespace

void ZQCTableViewStyleDemoCell::setObject(const std::shared_ptr<base::Object>& object) {
    // The parent binds first, since the accessory view and its frames are read below.
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCTableViewStyleDemoItem>(object);
    if (!item || item->itemIdentifier != "StyleList2" || !cellAccessoryImageView())
        return;
    const auto& accessory = cellAccessoryImageView();
    double columnWidth = cellAccessoryView()->frame().size.width;
    auto frame = accessory->frame();
    // Only the old y is kept. With a column 50 wide and y at 20, the picture lands at x (50 - 30)
    // / 2 = 10 and y 15.
    accessory->setFrame({(columnWidth - 30) / 2, frame.origin.y - 5, 30, 30});
}

ZQCTableViewStyleDemoDataSource::ZQCTableViewStyleDemoDataSource() {
    const DemoSection kSections[] = {
        {1, "StyleList1", "icon_find_myba", "List Style 1", 1, "icon_new"},
        {1, "StyleList2", "icon_group_search", "List Style 2", 2, "icon_vip_advanced"},
        {2, "StyleList3", "icon_friends_discover", "List Style 3", 0, "icon_maintab_prompt_new"},
        {2, "StyleList4", "icon_square", "List Style 4", 0, nullptr},
        {2, "StyleList5", nullptr, "List Style 5", 0, nullptr},
    };
    // Styles are numbered by table position, 1 to 5, so inserting an entry shifts the style of
    // those after it. The cell's "StyleList2" test goes by identifier and would not follow.
    uint64_t style = 1;
    for (const auto& demo : kSections) {
        auto section = ZQCTableViewSectionObject::create();
        section->identifier = demo.identifier;
        for (int i = 0; i < demo.items; ++i) {
            auto item = std::make_shared<ZQCTableViewStyleDemoItem>();
            item->itemStyle = style;
            item->itemIdentifier = demo.identifier;
            item->itemTitle = demo.title;
            if (demo.picture)
                item->itemImage = ZQCSkinImage::imageForKey(demo.picture);
            if (demo.subtitles >= 1)
                item->itemSubtitle1 = kDemoSubtitle;
            if (demo.subtitles >= 2)
                item->itemSubtitle2 = kDemoSubtitle;
            if (demo.firstAccessory && i == 0)
                item->itemAccessoryImage = ZQCSkinImage::imageForKey(demo.firstAccessory);
            section->items().push_back(item);
        }
        mutableSections().push_back(section);
        ++style;
    }
}

const ZQCTableViewCellClass& ZQCTableViewStyleDemoDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                 const base::Object* object) {
    // A null object or a foreign item falls through to the parent's choice.
    if (object && object->isKindOf<ZQCTableViewStyleDemoItem>())
        return ZQCTableViewStyleDemoCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}

std::shared_ptr<ZQCTableViewStyleDemoViewController> ZQCTableViewStyleDemoViewController::create() {
    return ZQCTableViewController::create<ZQCTableViewStyleDemoViewController>(ui::TableViewStyle::Plain);
}

void ZQCTableViewStyleDemoViewController::pushDemoViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    if (navigation)
        navigation->pushViewController(create(), true);
}

void ZQCTableViewStyleDemoViewController::viewDidLoad() {
    // Set, and pointed back at this controller, before the parent's viewDidLoad() so that its
    // loading finds both in place.
    setDataSource(std::make_shared<ZQCTableViewStyleDemoDataSource>());
    dataSource()->setTableViewController(
        std::static_pointer_cast<ZQCTableViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this))));
    ZQCTableViewController::viewDidLoad();
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCellLocation::cleanLineWhenNotFullScreen(*tableView());
}

void ZQCTableViewStyleDemoViewController::viewWillAppear(bool animated) {
    ZQCTableViewController::viewWillAppear(animated);
    setTitle(kTitle);
}

ZQCTableOperations ZQCTableViewStyleDemoViewController::answeredOperations() const {
    // Kept in step with the two header overrides below: the flags tell which questions this
    // controller answers.
    return ZQCTableOperationHeaderViewHeightForSectionObject | ZQCTableOperationHeaderViewForSectionObject;
}

double
ZQCTableViewStyleDemoViewController::headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                      long) {
    return kDemoHeaderHeight;
}

std::shared_ptr<ui::View>
ZQCTableViewStyleDemoViewController::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                long) {
    // As tall as the height reported above; being clear, it shows the table's background as a gap
    // above each section.
    auto header = ui::View::create({0, 0, static_cast<double>(ZQCScreenWidth()), kDemoHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    return header;
}
