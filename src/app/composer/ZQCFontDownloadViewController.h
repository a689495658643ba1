#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include <memory>

class MXPMessageManager;

namespace ui {
class NavigationController;
} // namespace ui

// The tail font page ("下载字体"): the fonts offered for tails, each with its
// download button or progress. Leaving it reopens the tail editor.
class ZQCFontDownloadViewController final : public ZQCTableViewController {
public:
    static constexpr const char* kShowTailViewNotification = "ZQCShowTailViewNotification";
    static constexpr int64_t kOpenCommand = 3000034;

    // The open command 3000034.
    static void registerTasks(MXPMessageManager& bus);
    static std::shared_ptr<ZQCFontDownloadViewController>
    pushFontDownloadViewController(const std::shared_ptr<ui::NavigationController>& navigation);

    void createDataSource() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    std::optional<ui::IndexPath> willSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;
};
