/*
 * Lists the available fonts in a table and starts the download of the one whose button is tapped.
 * An open command on the message bus pushes the page; viewDidLoad() then fills the data source
 * from the font manager, which turns each font into a row item and picks the cell class for it.
 * willDisplayCell() connects each cell's button to the font manager. Progress does not pass
 * through the page: the cells listen for it themselves.
 */
#include "app/composer/ZQCFontDownloadViewController.h"

#include "app/composer/ZQCFontDownloadTableViewCell.h"
#include "app/composer/ZQCFontDownloadTableViewDataSource.h"
#include "app/composer/ZQCFontDownloadTableViewItem.h"

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/themes/ZQCFontInfo.h"
#include "app/themes/ZQCFontManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"

void ZQCFontDownloadTableViewDataSource::setContent(
    const std::optional<std::vector<std::shared_ptr<ZQCFontInfo>>>& fonts) {
    if (!fonts)
        return;
    auto section = ZQCTableViewSectionObject::create();
    // Null fonts give no item and are skipped, so row numbers can differ from list positions: {A,
    // null, B} becomes two rows, with B at row 1.
    for (const auto& font : *fonts)
        if (auto item = ZQCFontDownloadTableViewItem::bindWithFontItem(font))
            section->items().push_back(std::move(item));
    setSections({section});
}

const ZQCTableViewCellClass& ZQCFontDownloadTableViewDataSource::cellClassForObject(ui::TableView& tableView,
                                                                                    const base::Object* object) {
    // A null object fails the cast too and is left to the base class.
    if (dynamic_cast<const ZQCFontDownloadTableViewItem*>(object))
        return ZQCFontDownloadTableViewCell::cellClass();
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}

void ZQCFontDownloadViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // A message whose config is of another type opens nothing. The navigation controller
            // is held weakly and may be gone by now, which the push accepts.
            if (auto config = message->dataConfig.objectAs<ZQCBaseMessageDataConfig>())
                pushFontDownloadViewController(config->navigationController.lock());
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

std::shared_ptr<ZQCFontDownloadViewController> ZQCFontDownloadViewController::pushFontDownloadViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    auto page = ZQCTableViewController::create<ZQCFontDownloadViewController>(ui::TableViewStyle::Plain);
    // Without a navigation controller the page is still made and returned, just not shown.
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

void ZQCFontDownloadViewController::createDataSource() {
    // viewDidLoad() casts the data source back to this type to fill it; with another type the list
    // would stay unfilled.
    setDataSource(ZQCFontDownloadTableViewDataSource::create());
}

void ZQCFontDownloadViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle("下载字体");
    tableView()->setBackgroundColor(ui::Color::clear());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    if (auto source = std::dynamic_pointer_cast<ZQCFontDownloadTableViewDataSource>(dataSource()))
        source->setContent(ZQCFontManager::sharedInstance()->fontInfoArray());
    // Reloaded only after the content is set, so the table reads the new rows.
    tableView()->reloadData();
}

void ZQCFontDownloadViewController::viewWillDisappear(bool animated) {
    // Posted on each disappearance, with no check whether the page is closed or merely covered.
    base::NotificationCenter::defaultCenter().post(kShowTailViewNotification);
    ZQCTableViewController::viewWillDisappear(animated);
}

void ZQCFontDownloadViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    auto* fontCell = dynamic_cast<ZQCFontDownloadTableViewCell*>(&cell);
    if (!fontCell)
        return;
    // The callback captures nothing and takes the font from the item passed at tap time, so a
    // reused cell downloads the font it shows now and the cell keeps no hold on the page.
    fontCell->setDownloadOutletTap([](const std::shared_ptr<ZQCFontDownloadTableViewItem>& item) {
        if (!item || !item->fontItem)
            return;
        const auto& font = *item->fontItem;
        ZQCFontManager::sharedInstance()->downloadFontWithFontURL(font.fontURL.value_or(""), font.fontID,
                                                                  font.fontFileName);
    });
}

std::optional<ui::IndexPath> ZQCFontDownloadViewController::willSelectRow(ui::TableView&, const ui::IndexPath&) {
    // No path refuses the selection, which leaves the button as the row's only control.
    return std::nullopt;
}
