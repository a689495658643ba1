#pragma once

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class TableView;
}

struct ZQCMenuItem {
    std::string menuTitle;
    // This row is the current choice.
    bool isMark = false;
};

// The menu's rows, one section per bindMenuItems(): a title 15 points in,
// and a check mark in the link colour on the marked row.
class ZQCMenuDataSource : public ui::TableViewDataSource {
public:
    static constexpr double kRowHeight = 40;

    // Nothing for an empty list.
    void bindMenuItems(const std::vector<std::shared_ptr<ZQCMenuItem>>& items);
    // Marks `item` alone among the first section's items (itself even when
    // it is not among them).
    void changeStatus(const std::shared_ptr<ZQCMenuItem>& item);
    const std::vector<std::vector<std::shared_ptr<ZQCMenuItem>>>& sections() const { return sections_; }
    std::shared_ptr<ZQCMenuItem> itemAt(const ui::IndexPath& indexPath) const;

    long numberOfSections(ui::TableView&) override { return static_cast<long>(sections_.size()); }
    long numberOfRows(ui::TableView&, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::vector<std::vector<std::shared_ptr<ZQCMenuItem>>> sections_;
};

// What the owner hears: the menu folded away, and the row picked.
class ZQCMenuListViewDelegate {
public:
    virtual ~ZQCMenuListViewDelegate() = default;
    virtual void menuListHide() {}
    virtual void subMenuDidSelected(long /*row*/) {}
};

// A short single-choice menu that drops down over a dimmed background. The
// owner gives it the area it may cover and adds it before showMenuList();
// folding takes it out again unless it is shown once more meanwhile.
class ZQCMenuListView : public ui::View, public ui::TableViewDelegate {
public:
    static constexpr double kFoldDuration = 0.2;
    static constexpr long kMaxVisibleRows = 3;

    static std::shared_ptr<ZQCMenuListView> create(const ui::Rect& frame);
    ~ZQCMenuListView() override;

    void setDelegate(std::weak_ptr<ZQCMenuListViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZQCMenuDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::View>& bkgView() const { return bkgView_; }

    void bindMenuItems(const std::vector<std::shared_ptr<ZQCMenuItem>>& items);
    void showMenuList();
    void hideMenuList();
    void handleHideMenuList();
    void reSetTheViewColor();
    // The list's height once dropped down.
    double droppedHeight() const;

    // ui::TableViewDelegate
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return ZQCMenuDataSource::kRowHeight; }
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit ZQCMenuListView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();

    std::weak_ptr<ZQCMenuListViewDelegate> delegate_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZQCMenuDataSource> dataSource_;
    std::shared_ptr<ui::View> bkgView_;
    bool needRemove_ = false;
};
