#pragma once

#include "app/uifoundation/ZQCTableViewDelegate.h"
#include "app/widgets/ZQCSegmentedControl.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/controls/SearchBar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPCache;
class ZQCAutoLayoutScrollView;
class ZQCCommonSearchView;
class ZQCEmotionPromptView;
class ZQCFrsSearchDataSource;
class ZQCFrsSearchDelegate;
class ZQCFrsSearchPageView;
class ZQCLoadingView;
class ZQCSearchHistoryDataSource;
class ZQCSearchPostItem;
class ZQCSearchPostModel;
class ZQCSubMenuSegmentedControl;
class ZQCTableView;

namespace ui {
class Label;
class NavigationController;
class View;
} // namespace ui

// The in-forum search: a full-window view laid over the forum page that
// searches the forum's posts by time, by relevance or threads only, page by
// page, and keeps the last five texts searched (in any forum, newest first)
// in the cache namespace "searchHistoryNameSpace" under "searchFrsKey".
//
// A new first page cancels the search in flight, so an answer always
// belongs to the text and sort shown, and the history records the text that
// was searched. A tapped hit opens the thread page, or the floor page for a
// reply inside a floor. Main thread.
class ZQCFrsSearchPage : public base::SharedRoot,
                         public ui::SearchBarDelegate,
                         public ZQCTableViewDelegate,
                         public ZQCSegmentedControlDelegate,
                         public ui::AlertViewDelegate {
public:
    static constexpr const char* kHistoryNameSpace = "searchHistoryNameSpace";
    static constexpr const char* kHistoryKey = "searchFrsKey";
    static constexpr size_t kHistoryLength = 5;
    static constexpr long kClearHistoryAlertTag = 1;

    static std::shared_ptr<ZQCFrsSearchPage> create(const ui::Rect& frame,
                                                    std::weak_ptr<ui::NavigationController> navigation,
                                                    std::optional<std::string> forumName);
    ~ZQCFrsSearchPage() override;

    void setDelegate(std::weak_ptr<ZQCFrsSearchDelegate> delegate) { delegate_ = std::move(delegate); }

    // Lays the page over the navigation controller's top screen and slides
    // the cancel button in over `duration`.
    void showWithSearchBarAnimation(double duration);
    // "取消": fades the page out, removes it and tells the delegate.
    void cancelSearch();

    // The sort segment 0 to 2, and the search mode it stands for (1 to 3).
    long currentSelectedIndex() const { return currentSelectedIndex_; }
    void setCurrentSelectedIndex(long index);
    int64_t currentSearchModel() const { return currentSearchModel_; }
    const std::string& currentSearchText() const { return currentSearchText_; }
    bool isHistory() const { return isHistory_; }
    const std::shared_ptr<base::Array>& searchHistory() const { return searchHistory_; }

    // History storage: the list under `key` with `text` in front (a text
    // already there keeps its place), at most five; nothing for an empty key
    // or text.
    std::shared_ptr<base::Array> updateHistoryCache(const std::string& key, const std::string& text);
    void clearHistoryCache(const std::string& key);

    const std::shared_ptr<ui::View>& frsSearchView() const { return frsSearchView_; }
    const std::shared_ptr<ZQCCommonSearchView>& commonSearchView() const { return commonSearchView_; }
    const std::shared_ptr<ZQCSubMenuSegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::shared_ptr<ZQCAutoLayoutScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZQCFrsSearchPageView>& frsSearchPage() const { return frsSearchPage_; }
    const std::shared_ptr<ZQCFrsSearchDataSource>& frsSearchDataSource() const { return frsSearchDataSource_; }
    const std::shared_ptr<ZQCTableView>& searchHistoryView() const { return searchHistoryView_; }
    const std::shared_ptr<ZQCEmotionPromptView>& emotionPromptView() const { return emotionPromptView_; }
    const std::shared_ptr<ZQCLoadingView>& indicator() const { return indicator_; }
    const std::shared_ptr<ui::View>& loadMoreView() const { return loadMoreView_; }
    const std::shared_ptr<ZQCSearchPostModel>& frsSearchModel() const { return frsSearchModel_; }

    // ui::SearchBarDelegate
    void searchButtonClicked(ui::SearchBar& bar) override;
    void didBeginEditing(ui::SearchBar& bar) override;
    void textDidChange(ui::SearchBar& bar, const std::string& text) override;

    // ZQCSegmentedControlDelegate
    void buttonClickedAtIndex(ZQCSegmentedControl& control, long index) override;

    // ZQCTableViewDelegate (both tables and the paged view)
    ZQCTableOperations answeredOperations() const override;
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;
    double footerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                            long index) override;
    std::shared_ptr<ui::View> footerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section,
                                                         long index) override;
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath& indexPath) override;
    void pullUpToRefreshAction() override;
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

    // ui::AlertViewDelegate
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    ZQCFrsSearchPage(std::weak_ptr<ui::NavigationController> navigation, std::optional<std::string> forumName);

private:
    void build(const ui::Rect& frame);
    void loadSearchHistory();
    void setupSubviews(const ui::Rect& frame);
    void setupTableView();
    void setupFooterWaterfallView();
    void setupModel();
    void setupEmotionView();
    void setupLoadingView();

    // Whether the forum page below may slide back and scroll to the top.
    void changeSuperVCState(bool enabled);
    void reloadSearchResult();
    bool checkHistory() const;
    void reloadHistory();
    void checkEmotionPromptView();
    void frsSearchPageControlHidden(bool hidden);
    void changeSearchModel();
    // Sends page 1 of `text` in `mode`, dropping a search still in flight.
    void searchFirstPage(const std::string& text, int64_t mode);
    void onSearchDone();
    void frsSearchSuccess();
    void frsSearchFailed();
    void gotoPB(const ZQCSearchPostItem& hit);
    void showClearHistoryAlert();
    void resignSearchBar();
    ui::SearchBar& searchBar() const;

    std::shared_ptr<ui::View> frsSearchView_;
    std::weak_ptr<ZQCFrsSearchDelegate> delegate_;
    std::shared_ptr<ZQCCommonSearchView> commonSearchView_;
    std::shared_ptr<ZQCSubMenuSegmentedControl> segmentedControl_;
    std::shared_ptr<ZQCAutoLayoutScrollView> scrollView_;
    long currentSelectedIndex_ = 0;
    int64_t currentSearchModel_ = 0;
    std::weak_ptr<ui::NavigationController> navigationController_;
    std::unique_ptr<MXPCache> historyCache_;
    std::shared_ptr<base::Array> searchHistory_;
    std::shared_ptr<ZQCFrsSearchPageView> frsSearchPage_;
    std::shared_ptr<ZQCFrsSearchDataSource> frsSearchDataSource_;
    std::shared_ptr<ZQCTableView> searchHistoryView_;
    std::shared_ptr<ZQCSearchHistoryDataSource> searchHistoryDataSource_;
    std::shared_ptr<ZQCSearchPostModel> frsSearchModel_;
    std::shared_ptr<ZQCEmotionPromptView> emotionPromptView_;
    std::shared_ptr<ZQCLoadingView> indicator_;
    std::shared_ptr<ui::View> loadMoreView_;
    std::shared_ptr<ui::Label> loadMoreLabel_;
    std::string currentSearchText_;
    std::optional<std::string> forumName_;
    bool isHistory_ = false;
    std::shared_ptr<ui::View> middleLineView_;
};
