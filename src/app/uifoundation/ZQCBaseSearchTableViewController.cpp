/*
 * Puts a search bar in the table's header and lays a second table over the view while a search
 * runs. Focus on the bar leads to beginSearch(), typing refilters and reloads the results, and
 * cancelling or entering the background leads to endSearch(). searchActive_ makes a repeated begin
 * or end do nothing. filteredDataSource_ supplies the result rows; the filter here just empties
 * it, so rows appear once other code fills it.
 */
#include "app/uifoundation/ZQCBaseSearchTableViewController.h"

#include "app/cells/ZQCCellLocation.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/view/PanGestureRecognizer.h"

namespace {

double searchLayoutWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

} // namespace

// The bar and the results table may be held elsewhere for longer, so they are cut off from this
// object. Both are null if viewDidLoad() never ran, hence the tests.
ZQCBaseSearchTableViewController::~ZQCBaseSearchTableViewController() {
    if (searchBar_)
        searchBar_->setDelegate(nullptr);
    if (searchResultsTableView_) {
        searchResultsTableView_->setDataSource({});
        searchResultsTableView_->setDelegate({});
    }
}

void ZQCBaseSearchTableViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    tableView()->setSectionIndexBackgroundColor(ui::Color::clear());
    ZQCCellLocation::cleanLineWhenNotFullScreen(*tableView());
    layoutSearchBar();
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    // The handler captures a plain this and so must not run once the controller is gone; the weak
    // reference goes along as the observer.
    center.addObserverSafely(weak, ui::kApplicationDidEnterBackgroundNotification, nullptr,
                             [this](const base::Notification&) {
                                 if (searchActive_)
                                     endSearch();
                             });
}

void ZQCBaseSearchTableViewController::layoutSearchBar() {
    double width = searchLayoutWidth();
    searchBar_ = MXPSearchBar::searchBarWithBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search"), {0, 0, 2, 0}),
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search_box"), {5, 2, 5, 2}));
    // On a width of 320 the field is 260 wide while editing, leaving 50 points on its right for
    // the cancel button; the frame in setLowSevenSearchBarTextFieldEditFrame() is 300 wide.
    searchBar_->searchTextFieldEditFrame = {10, 6.5, width - 60, 31};
    searchBar_->viewHeight = kBarHeight;
    searchBar_->viewWidth = width;
    setLowSevenSearchBarTextFieldEditFrame();
    searchBar_->setCancleBtnBackGroundImage(nullptr, ui::Font::systemFont(15), std::string("取消"),
                                            ZQCResColor::linkTipColorForKey("A"));
    searchBar_->setPlaceholder(kPlaceholder);
    searchBar_->setBackgroundColor(ui::Color::clear());
    // The shared pointer comes from the ViewController base, so it is cast down to this class
    // first and then up to the interface wanted.
    auto self = std::static_pointer_cast<ZQCBaseSearchTableViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));

    auto container = ui::View::create({0, 0, width, kBarHeight});
    container->setBackgroundColor(ui::Color::clear());
    container->addSubview(searchBar_);
    tableView()->setTableHeaderView(container);

    // Starts with an empty frame and outside the view tree; beginSearch() gives it its place.
    searchResultsTableView_ = ui::TableView::create({}, ui::TableViewStyle::Plain);
    searchResultsTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    searchResultsTableView_->setDelegate(
        std::static_pointer_cast<ui::TableViewDelegate>(std::static_pointer_cast<ZQCTableViewDelegate>(self)));
    ZQCCategory::layoutTableView7Style(*searchResultsTableView_);
}

void ZQCBaseSearchTableViewController::setLowSevenSearchBarTextFieldEditFrame() {
    searchBar_->searchTextFieldFrame = {10, 5, searchLayoutWidth() - 20, 31};
}

// Lower-cased, so whatever it is compared with must be lower case too. Empty before the bar
// exists.
std::string ZQCBaseSearchTableViewController::getSearchBarText() const {
    return searchBar_ ? base::lowercase(searchBar_->text()) : std::string();
}

// Compares addresses: only the very table made in layoutSearchBar() counts, whatever another one
// shows.
bool ZQCBaseSearchTableViewController::isSearchTableView(const ui::TableView& tableView) const {
    return &tableView == searchResultsTableView_.get();
}

void ZQCBaseSearchTableViewController::filterContentForSearchText(const std::string&,
                                                                  const std::optional<std::string>&) {
    filteredDataSource_.clear();
}

// The controller's own slide settings and the navigation controller's pop gesture change together,
// so they do not disagree. Outside a navigation controller the gesture is skipped.
void ZQCBaseSearchTableViewController::setSlideBack(bool enabled) {
    setIsSlideEnabled(enabled);
    setSlideBackEnabled(enabled);
    if (auto navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setEnabled(enabled);
}

// viewHeight is the bar's own record of its height and has to follow the frame.
void ZQCBaseSearchTableViewController::setBarHeight(double height) {
    auto frame = searchBar_->frame();
    frame.size.height = height;
    searchBar_->setFrame(frame);
    searchBar_->viewHeight = height;
}

void ZQCBaseSearchTableViewController::beginSearch() {
    if (searchActive_)
        return;
    // Set before the layout work, so a nested call returns at the test above.
    searchActive_ = true;
    setBarHeight(kSearchingBarHeight);
    setSlideBack(enableSlideBackInSearchStatus_);
    auto bounds = view()->bounds();
    // Worked out at every start from the current bounds. If the bar took 50 points of a view 568
    // high, the table would start at 50 and be 518 high.
    searchResultsTableView_->setFrame(
        {0, kSearchingBarHeight, bounds.size.width, bounds.size.height - kSearchingBarHeight});
    view()->addSubview(searchResultsTableView_);
    // endSearch() empties the list without a reload, so this clears rows left from the previous
    // search.
    searchResultsTableView_->reloadData();
}

void ZQCBaseSearchTableViewController::endSearch() {
    if (!searchActive_)
        return;
    // Cleared first: should emptying the text or giving up focus lead back here, the nested call
    // returns at once.
    searchActive_ = false;
    // The bar keeps its searching height: the systems this runs on do.
    setSlideBack(true);
    searchResultsTableView_->removeFromSuperview();
    searchBar_->setText("");
    filteredDataSource_.clear();
    searchBar_->resignFirstResponder();
}

// Tables other than the results table get 0 rows from this base.
long ZQCBaseSearchTableViewController::numberOfRows(ui::TableView& tableView, long) {
    return isSearchTableView(tableView) ? static_cast<long>(filteredDataSource_.size()) : 0;
}

// A blank cell, so a table that does have rows still receives a valid one.
std::shared_ptr<ui::TableViewCell> ZQCBaseSearchTableViewController::cellForRow(ui::TableView&, const ui::IndexPath&) {
    return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
}

std::optional<std::string> ZQCBaseSearchTableViewController::titleForHeader(ui::TableView&, long) {
    return std::nullopt;
}

void ZQCBaseSearchTableViewController::didBeginEditing(ui::SearchBar&) {
    beginSearch();
}

void ZQCBaseSearchTableViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    // The filter has to run before the reload, because the reload counts rows in
    // filteredDataSource_; the other order would show the hits of the previous text.
    filterContentForSearchText(text, std::nullopt);
    searchResultsTableView_->reloadData();
}

void ZQCBaseSearchTableViewController::cancelButtonClicked(ui::SearchBar&) {
    endSearch();
}
