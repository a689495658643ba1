/*
 * Declares a list screen that also serves as delegate of its own search bar and of the adapter
 * behind its results table. Choices from the main list come in through didSelectObject and choices
 * from a search through didSelectedRow; both answer through the same stored handler. The search
 * views and the model are made in viewDidLoad, so their getters return null before that.
 */
#pragma once

#include "app/reply/ZQCLocationSearchController.h"

#include "app/uifoundation/ZQCTableViewController.h"

#include "platform/ui/controls/SearchBar.h"

#include <functional>
#include <memory>

class MXPSearchBar;
class ZQCLocationItem;
class ZQCLocationModel;
namespace base {
class Notification;
} // namespace base
namespace ui {
class ImageView;
class Label;
class NavigationController;
class TableView;
} // namespace ui

// "当前位置": the place shown with a post. The list is the rich-media
// manager's ("不显示位置" first, then the places near the device); a search
// finds places by name. The choice goes to the completion block, (true,
// place) or (false, nothing) for "不显示位置", and into the rich-media
// manager.
class ZQCLocationTableViewController final : public ZQCTableViewController,
                                             public ui::SearchBarDelegate,
                                             public ZQCLocationSearchControllerDelegate {
public:
    using CompletionHandler = std::function<void(bool show, const std::shared_ptr<ZQCLocationItem>& place)>;
    static constexpr const char* kTitle = "当前位置";
    static constexpr double kSearchBarHeight = 45;

    // Nothing without a navigation controller or a completion block.
    static void pushLocationViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                           CompletionHandler completionHandler,
                                           std::function<void()> beginSearchHandler);
    // Also cancels the location model, so a suggestion request does not outlive the screen.
    ~ZQCLocationTableViewController() override;

    const std::shared_ptr<MXPSearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ZQCLocationSearchController>& searchController() const { return searchController_; }
    // Lies over the list while the user searches.
    const std::shared_ptr<ui::TableView>& searchResultsTableView() const { return searchResultsTableView_; }
    bool isSearchActive() const { return searchActive_; }
    const std::shared_ptr<ZQCLocationModel>& locationModel() const { return locationModel_; }
    const std::shared_ptr<ui::ImageView>& noSearchResultImageView() const { return noSearchResultImageView_; }
    const std::shared_ptr<ui::Label>& noSearchResultLabel() const { return noSearchResultLabel_; }
    const std::shared_ptr<ui::View>& topMarginView() const { return topMarginView_; }

    // Begin and end form a pair that checks and flips searchActive_; calling either one twice in a
    // row has no further effect.
    void searchDisplayControllerWillBeginSearch();
    void searchDisplayControllerWillEndSearch();

    void createDataSource() override;
    void viewDidLoad() override;
    // Row selection is the one table operation this screen announces to its base class.
    ZQCTableOperations answeredOperations() const override { return ZQCTableOperationDidSelectObject; }
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;

    // ui::SearchBarDelegate
    void didBeginEditing(ui::SearchBar& searchBar) override;
    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& searchBar) override;
    void cancelButtonClicked(ui::SearchBar& searchBar) override;
    // ZQCLocationSearchControllerDelegate
    int32_t searchResultTableViewCount() override;
    // Null when the row is outside the current suggestions.
    std::shared_ptr<ZQCLocationItem> getSearchTableViewItem(long row) override;
    void didSelectedRow(long row) override;

protected:
    using ZQCTableViewController::ZQCTableViewController;
    // The push goes through the base class's create(), which needs access to the constructors that
    // are not public here.
    friend class ZQCTableViewController;

private:
    void observe();
    void setupSearchBar();
    void setupSearchResults();
    void setupModel();
    void onRichMediaLocationChanged();
    void didCancelLoaction();
    void onLoadSuggestionsSuccess();
    void onLoadSuggestionFail();
    void nodataHint(bool show);
    // Callers that use members afterwards must hold a shared reference, as the pop may drop the
    // last one.
    void close();

    // Set before the push and not empty on a pushed screen, since the push refuses an empty one.
    CompletionHandler locationCompletionHandler_;
    // Optional, so it is tested before the call; it runs once at the start of each search.
    std::function<void()> locationBeginSearchHandler_;
    std::shared_ptr<MXPSearchBar> searchBar_;
    std::shared_ptr<ZQCLocationSearchController> searchController_;
    std::shared_ptr<ui::TableView> searchResultsTableView_;
    // Changed only by the two search methods, which also use it as their guard against repeated
    // calls.
    bool searchActive_ = false;
    // Holds the current suggestions for the results table; its completion block refers back to the
    // screen weakly.
    std::shared_ptr<ZQCLocationModel> locationModel_;
    std::shared_ptr<ui::ImageView> noSearchResultImageView_;
    std::shared_ptr<ui::Label> noSearchResultLabel_;
    // Attached to the search bar only during a search; this pointer keeps it for the next one.
    std::shared_ptr<ui::View> topMarginView_;
};
