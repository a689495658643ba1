#pragma once

#include "app/imstore/ZQCIMServiceDelegate.h"
#include "app/uifoundation/ZQCPersonSearchViewControllerDelegate.h"
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

class MXPMessageManager;
class MXPSearchBar;
class ZQCPersonRelationModel;
class ZQCUserItem;

namespace ui {
class NavigationController;
class TableView;
} // namespace ui

// Picks one person from the user's own contacts: the people the user
// follows (list type 2, from the server, falling back to the stored
// contacts when the load fails) or the stored contacts (any other type),
// filtered by name as the user types. The choice goes to the delegate; the
// screen stays open.
class ZQCPersonSearchViewController : public ZQCSlideBackViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::SearchBarDelegate,
                                      public ZQCIMServiceDelegate {
public:
    static constexpr int64_t kListTypeFollows = 2;
    static constexpr double kRowHeight = 63;
    static constexpr const char* kEmptyTitle = "你还没有添加过任何好友!";
    static constexpr const char* kEmptySubtitle = "去寻找志同道合的朋友吧";

    static std::shared_ptr<ZQCPersonSearchViewController> create(int64_t listType = 1);
    // The screen's command on the bus (ZQCPersonSearchMessageDataConfig).
    static void registerTasks(MXPMessageManager& bus);
    static void pushPersonSearchViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                               const std::string& title,
                                               std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate,
                                               int64_t listType);
    ~ZQCPersonSearchViewController() override;

    int64_t listType() const { return listType_; }
    void setTitleStr(std::string title) { titleStr_ = std::move(title); }
    void setDelegate(std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<ZQCUserItem>>& contactsList() const { return contactsList_; }
    const std::vector<std::shared_ptr<ZQCUserItem>>& suggestContactsList() const { return suggestContactsList_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::SearchBar>& searchBar() const { return searchBar_; }
    // Puts `bar` in the place of the search bar: it filters the people and
    // heads the list as the first one did.
    void replaceSearchBar(std::shared_ptr<ui::SearchBar> bar);
    // The empty prompt, once shown.
    const std::shared_ptr<ui::View>& emptyPromptView() const { return emptyPromptView_; }

    // Suggestions show while the search text is not empty.
    bool showsSuggestions() const;
    std::shared_ptr<ZQCUserItem> userForIndexPath(const ui::IndexPath& indexPath) const;
    // Everyone whose display name holds the text, whatever its case.
    void filterContentForSearchText(const std::string& text);

    void viewDidLoad() override;

    long numberOfSections(ui::TableView&) override { return 1; }
    long numberOfRows(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void willBeginDecelerating(ui::ScrollView& scrollView) override;
    void textDidChange(ui::SearchBar& searchBar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& searchBar) override;
    void handleIMDBResult(const base::Value& result, const std::shared_ptr<base::Dictionary>& userInfo) override;

protected:
    explicit ZQCPersonSearchViewController(int64_t listType) : listType_(listType) {}

private:
    void setupPersonRelationModel();
    void loadContactsAndFollows();
    void loadContacts();
    void handleFetchDataSuccess();
    void handleContacts(const base::Value& result);
    // The list shows the bar and the people, or the empty prompt without the
    // bar; the spinner goes either way.
    void showPeopleOrEmptyPrompt();
    void showFriendListEmptyPrompt();

    int64_t listType_;
    std::string titleStr_;
    std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate_;
    std::vector<std::shared_ptr<ZQCUserItem>> contactsList_;
    std::vector<std::shared_ptr<ZQCUserItem>> suggestContactsList_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ZQCPersonRelationModel> personRelationModel_;
    std::shared_ptr<ui::View> emptyPromptView_;
};
