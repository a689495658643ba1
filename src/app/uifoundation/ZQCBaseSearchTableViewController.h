#pragma once

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/lists/TableViewDataSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPSearchBar;

namespace base {
class Object;
}

// A list screen with a search bar at the top of its list. While the user
// searches, a results table lies over the list, filled from
// filteredDataSource by the subclass's filterContentForSearchText(); the
// screen is that table's data source and delegate. The search begins when
// the bar takes the keyboard and ends on its cancel button or when the
// application goes to the background.
//
// Subclasses override filterContentForSearchText() and cellForRow() (for
// the results table, isSearchTableView()), and use a
// ZQCBaseSearchTableViewDataSource for the list and its section index.
class ZQCBaseSearchTableViewController : public ZQCTableViewController,
                                         public ui::TableViewDataSource,
                                         public ui::SearchBarDelegate {
public:
    static constexpr double kBarHeight = 41;
    static constexpr double kSearchingBarHeight = 44.5;
    static constexpr const char* kPlaceholder = "搜索";

    ~ZQCBaseSearchTableViewController() override;

    const std::shared_ptr<MXPSearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& searchResultsTableView() const { return searchResultsTableView_; }
    std::vector<std::shared_ptr<base::Object>>& filteredDataSource() { return filteredDataSource_; }
    bool isSearchActive() const { return searchActive_; }
    // Whether swipe-back stays on while searching.
    bool enableSlideBackInSearchStatus() const { return enableSlideBackInSearchStatus_; }
    void setEnableSlideBackInSearchStatus(bool enable) { enableSlideBackInSearchStatus_ = enable; }

    // The bar's text in lower case.
    std::string getSearchBarText() const;
    bool isSearchTableView(const ui::TableView& tableView) const;
    // Refills filteredDataSource; the base only empties it.
    virtual void filterContentForSearchText(const std::string& text, const std::optional<std::string>& scope);
    void setSlideBack(bool enabled);
    void beginSearch();
    void endSearch();

    void viewDidLoad() override;

    // The results table.
    long numberOfSections(ui::TableView&) override { return 1; }
    long numberOfRows(ui::TableView& tableView, long section) override;
    // A blank row; subclasses make the result cells.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeader(ui::TableView& tableView, long section) override;

    void didBeginEditing(ui::SearchBar& searchBar) override;
    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void cancelButtonClicked(ui::SearchBar& searchBar) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;

private:
    void layoutSearchBar();
    void setLowSevenSearchBarTextFieldEditFrame();
    void setBarHeight(double height);

    std::shared_ptr<MXPSearchBar> searchBar_;
    std::shared_ptr<ui::TableView> searchResultsTableView_;
    std::vector<std::shared_ptr<base::Object>> filteredDataSource_;
    bool enableSlideBackInSearchStatus_ = false;
    bool searchActive_ = false;
};
