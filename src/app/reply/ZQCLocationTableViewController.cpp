/*
 * Runs the place picker from push to answer. The push stores the caller's handlers and subscribes
 * to location notifications; viewDidLoad builds the search parts and the model, shows the places
 * already known and starts locating. Searching is an overlay: editing puts the results table over
 * the list, the search button sends a request, and the model's completion block sets the hint and
 * reloads. A choice in either table closes the screen first, then updates the rich-media manager
 * and calls the completion handler, so both paths hold a strong reference to the screen across the
 * pop.
 */
#include "app/reply/ZQCLocationTableViewController.h"

#include "app/reply/ZQCLocationTableViewDataSource.h"

#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCLocationSuggestionIDL.h"
#include "app/services/ZQCLocationModel.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

// Used for both the strip's height and the distance the list is lifted during a search; the two
// have to stay equal.
constexpr double kStatusStrip = 20;

double pickerWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

} // namespace

void ZQCLocationTableViewController::pushLocationViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, CompletionHandler completionHandler,
    std::function<void()> beginSearchHandler) {
    // The completion handler is the only way the caller learns the choice, so without one nothing
    // is created or pushed.
    if (!navigation || !completionHandler)
        return;
    auto screen = ZQCTableViewController::create<ZQCLocationTableViewController>(ui::TableViewStyle::Plain);
    screen->locationCompletionHandler_ = std::move(completionHandler);
    screen->locationBeginSearchHandler_ = std::move(beginSearchHandler);
    // Called on the finished object rather than from a constructor, because observe() takes a weak
    // reference to it.
    screen->observe();
    navigation->pushViewController(screen, true);
}

ZQCLocationTableViewController::~ZQCLocationTableViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(base::weakFrom(*this));
    // The model is made in viewDidLoad, so a screen whose view was never loaded has none to
    // cancel.
    if (locationModel_)
        locationModel_->cancel();
}

void ZQCLocationTableViewController::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    // The notification centre keeps these blocks, so they hold the screen weakly and do nothing
    // once it is gone.
    auto weak = base::weakFrom(*this);
    auto changed = [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->onRichMediaLocationChanged();
    };
    center.addObserverSafely(weak, ZQCRichMediaManager::kSuccessNotification, nullptr, changed);
    // Success and failure share one handler: both simply read the manager's current list again.
    center.addObserverSafely(weak, ZQCRichMediaManager::kFailNotification, nullptr, changed);
    center.addObserverSafely(weak, ZQCRichMediaManager::kCancelNotification, nullptr,
                             [weak](const base::Notification&) {
                                 if (auto self = weak.lock())
                                     self->didCancelLoaction();
                             });
}

void ZQCLocationTableViewController::createDataSource() {
    setDataSource(ZQCLocationTableViewDataSource::create());
}

void ZQCLocationTableViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTitle(kTitle);
    auto weak = base::weakFrom(*this);
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        if (auto self = weak.lock())
            self->close();
    });
    ZQCCategory::layoutTableView7Style(*tableView());
    // Sits at y -20 with a height of 20, so it ends exactly at the top edge of the search bar once
    // it is added there.
    topMarginView_ = ui::View::create(ui::Rect{0, -kStatusStrip, pickerWidth(), kStatusStrip});
    topMarginView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("G"));
    setupSearchBar();
    setupSearchResults();
    setupModel();
    // Fills the list from what the manager already holds before locating starts, so the first
    // display does not wait for it. Later changes arrive through the observers.
    onRichMediaLocationChanged();
    ZQCRichMediaManager::sharedInstance()->autoLocate();
}

void ZQCLocationTableViewController::setupSearchBar() {
    const double width = pickerWidth();
    searchBar_ = MXPSearchBar::searchBarWithBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search"), {0, 0, 2, 0}),
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search_box"), {5, 2, 5, 2}));
    // While editing the field is narrower than at rest. On a 320-wide screen it runs from 10 to
    // 270 instead of 10 to 310, leaving 50 on the right rather than 10.
    searchBar_->searchTextFieldEditFrame = {10, 7, width - 60, 31};
    searchBar_->viewHeight = kSearchBarHeight;
    searchBar_->viewWidth = width;
    searchBar_->searchTextFieldFrame = {10, 5, width - 20, 31};
    searchBar_->setCancleBtnBackGroundImage(nullptr, ui::Font::systemFont(15), std::string("取消"),
                                            ZQCResColor::linkTipColorForKey("A"));
    searchBar_->setPlaceholder("搜索");
    searchBar_->setBackgroundColor(ui::Color::clear());
    searchBar_->searchField()->setTextColor(ZQCResColor::contColorForKey("B"));
    searchBar_->setDelegate(std::static_pointer_cast<ZQCLocationTableViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this))));
    auto header = ui::View::create(ui::Rect{0, 0, width, kSearchBarHeight});
    header->setBackgroundColor(ui::Color::clear());
    header->addSubview(searchBar_);
    // As part of the table header, the search bar scrolls with the list and moves up with it when
    // a search begins.
    tableView()->setTableHeaderView(header);
}

void ZQCLocationTableViewController::setupSearchResults() {
    const double width = pickerWidth();
    auto self = std::static_pointer_cast<ZQCLocationTableViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
    searchController_ = std::make_shared<ZQCLocationSearchController>();
    searchController_->setDelegate(std::static_pointer_cast<ZQCLocationSearchControllerDelegate>(self));
    // Made without a frame and not yet in the view; searchDisplayControllerWillBeginSearch() sizes
    // and adds it.
    searchResultsTableView_ = ui::TableView::create({}, ui::TableViewStyle::Plain);
    searchResultsTableView_->setDataSource(searchController_);
    searchResultsTableView_->setDelegate(searchController_);
    searchResultsTableView_->setTableFooterView(ui::View::create());
    // Centred across the screen: at a width of 320 the left edge is (320 - 189) / 2 = 65.5. The
    // hint label starts at the image's lower edge, y 180.
    noSearchResultImageView_ = ui::ImageView::create(ui::Rect{(width - 189) / 2, 0, 189, 180});
    noSearchResultImageView_->setImage(ZQCSkinImage::imageForKey("pic_emotion05"));
    noSearchResultImageView_->setBackgroundColor(ui::Color::clear());
    noSearchResultImageView_->setHidden(true);
    // The hint views belong to the results table, so they scroll with it and leave the screen when
    // it is removed.
    searchResultsTableView_->addSubview(noSearchResultImageView_);
    noSearchResultLabel_ = ui::Label::create(ui::Rect{0, noSearchResultImageView_->frame().maxY(), width, 14});
    noSearchResultLabel_->setFont(ui::Font::systemFont(14));
    noSearchResultLabel_->setTextAlignment(ui::TextAlignment::Center);
    noSearchResultLabel_->setText("换个地址试试");
    noSearchResultLabel_->setBackgroundColor(ui::Color::clear());
    noSearchResultLabel_->setHidden(true);
    searchResultsTableView_->addSubview(noSearchResultLabel_);
}

void ZQCLocationTableViewController::setupModel() {
    locationModel_ = ZQCLocationModel::create();
    // The screen owns the model and the model keeps this block, so a strong capture would form a
    // cycle.
    locationModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->locationModel_->isNetworkRequestSuccessful())
            self->onLoadSuggestionsSuccess();
        else
            self->onLoadSuggestionFail();
    });
}

void ZQCLocationTableViewController::onRichMediaLocationChanged() {
    if (auto source = std::dynamic_pointer_cast<ZQCLocationTableViewDataSource>(dataSource()))
        source->setDataSourceArray(ZQCRichMediaManager::sharedInstance()->positionInfoArray());
    if (tableView())
        tableView()->reloadData();
}

void ZQCLocationTableViewController::didCancelLoaction() {
    close();
}

// Does nothing outside a navigation stack. The pop may release the last outside reference to the
// screen, so a caller that goes on to use members has to hold its own.
void ZQCLocationTableViewController::close() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ZQCLocationTableViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                     const ui::IndexPath& indexPath) {
    if (!std::dynamic_pointer_cast<ZQCLocationItem>(object))
        return;
    // Keeps the screen, and with it the completion handler, alive until this method returns.
    auto self = base::sharedFrom(static_cast<ui::ViewController&>(*this));
    close();
    if (!locationCompletionHandler_)
        return;
    const auto& manager = ZQCRichMediaManager::sharedInstance();
    const auto& places = manager->positionInfoArray();
    const auto row = static_cast<size_t>(indexPath.row());
    // The place is looked up by row in the manager's current list, which may have changed since
    // the table was last loaded. A negative row turns into a huge size_t and is rejected here too.
    if (row >= places.size())
        return;
    // Copies the shared pointer out, because places refers to the manager's own list and
    // updateLocationInfo() is about to run on that manager.
    auto place = places[row];
    manager->updateLocationInfo(place);
    // The manager is given the chosen entry in both cases; only the caller gets null when the
    // location is not to be shown.
    if (place->showLocation)
        locationCompletionHandler_(true, place);
    else
        locationCompletionHandler_(false, nullptr);
}

void ZQCLocationTableViewController::searchDisplayControllerWillBeginSearch() {
    // Editing can begin more than once in a single search; the guard keeps the caller's handler
    // from running again and the overlay from being set up twice.
    if (searchActive_)
        return;
    searchActive_ = true;
    if (locationBeginSearchHandler_)
        locationBeginSearchHandler_();
    searchBar_->addSubview(topMarginView_);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(0.3, [weak] {
        if (auto self = weak.lock()) {
            auto frame = self->tableView()->frame();
            // Lifts the list by the strip's height; ending the search puts it back at 0.
            frame.origin = ui::Point{0, -kStatusStrip};
            self->tableView()->setFrame(frame);
        }
    });
    // The overlay leaves the top 45 points free and takes the rest: a view 500 high gives a table
    // at y 45 with a height of 455.
    auto bounds = view()->bounds();
    searchResultsTableView_->setFrame(
        ui::Rect{0, kSearchBarHeight, bounds.size.width, bounds.size.height - kSearchBarHeight});
    view()->addSubview(searchResultsTableView_);
    ZQCCategory::layoutTableView7Style(*searchResultsTableView_);
    // Shows whatever suggestions the model holds at this moment; no request is sent until the
    // search button is pressed.
    searchResultsTableView_->reloadData();
}

void ZQCLocationTableViewController::searchDisplayControllerWillEndSearch() {
    // Reached from the cancel button and from choosing a result; outside a search there is nothing
    // to undo.
    if (!searchActive_)
        return;
    searchActive_ = false;
    topMarginView_->removeFromSuperview();
    // The counterpart of the Default style set when the search began; a way out that skipped this
    // would leave the changed style on the next screen.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    auto weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(0.3, [weak] {
        if (auto self = weak.lock()) {
            auto frame = self->tableView()->frame();
            frame.origin = ui::Point{0, 0};
            self->tableView()->setFrame(frame);
        }
    });
    searchResultsTableView_->removeFromSuperview();
    // Clears the text so that the next search starts with an empty field, then gives up the
    // keyboard focus.
    searchBar_->setText("");
    searchBar_->resignFirstResponder();
}

void ZQCLocationTableViewController::didBeginEditing(ui::SearchBar&) {
    searchDisplayControllerWillBeginSearch();
}

void ZQCLocationTableViewController::cancelButtonClicked(ui::SearchBar&) {
    searchDisplayControllerWillEndSearch();
}

void ZQCLocationTableViewController::searchButtonClicked(ui::SearchBar& searchBar) {
    const std::string text = searchBar.text();
    // An empty field sends no request and leaves the current results standing.
    if (text.empty())
        return;
    locationModel_->loadSuggestionsWithParams(base::Dictionary::create({{"addr_name", text}}));
}

// Typing does not search; only emptying the field has an effect. The suggestions are dropped
// before the reload because the table takes its row count from the model.
void ZQCLocationTableViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    if (!text.empty())
        return;
    locationModel_->setLocationSuggestionsInfo(nullptr);
    nodataHint(false);
    if (searchResultsTableView_)
        searchResultsTableView_->reloadData();
}

void ZQCLocationTableViewController::onLoadSuggestionsSuccess() {
    // A successful request may still find no places, so the hint follows the list and not the
    // outcome of the request.
    nodataHint(ZQCLocationModel::placesOf(locationModel_->locationSuggestionsInfo().get()).empty());
    searchResultsTableView_->reloadData();
}

// A failed request shows the same hint as an empty answer, so the user sees no difference between
// them.
void ZQCLocationTableViewController::onLoadSuggestionFail() {
    nodataHint(true);
    searchResultsTableView_->reloadData();
}

void ZQCLocationTableViewController::nodataHint(bool show) {
    noSearchResultImageView_->setHidden(!show);
    noSearchResultLabel_->setHidden(!show);
}

// Derived from the model on each call, like the items below, so count and rows follow the same
// suggestions without a second copy to keep in step.
int32_t ZQCLocationTableViewController::searchResultTableViewCount() {
    return static_cast<int32_t>(ZQCLocationModel::placesOf(locationModel_->locationSuggestionsInfo().get()).size());
}

std::shared_ptr<ZQCLocationItem> ZQCLocationTableViewController::getSearchTableViewItem(long row) {
    const auto places = ZQCLocationModel::placesOf(locationModel_->locationSuggestionsInfo().get());
    // A row outside the current suggestions gives null; the cell binding and didSelectedRow() both
    // accept that.
    return row >= 0 && static_cast<size_t>(row) < places.size() ? places[static_cast<size_t>(row)] : nullptr;
}

void ZQCLocationTableViewController::didSelectedRow(long row) {
    // Fetched before the search ends, since ending it empties the search text and textDidChange()
    // drops the suggestions when the text is empty.
    auto place = getSearchTableViewItem(row);
    auto self = base::sharedFrom(static_cast<ui::ViewController&>(*this));
    // Has to come before the pop, so that the status bar style and the list position are restored
    // while the screen is still in place.
    searchDisplayControllerWillEndSearch();
    close();
    if (!locationCompletionHandler_ || !place)
        return;
    ZQCRichMediaManager::sharedInstance()->updateLocationInfo(place);
    // The manager receives the place in any case, but the caller hears of it only when name,
    // latitude and longitude are all filled in. A place with a name and an empty lat closes the
    // picker without a callback.
    if (!place->name.value_or("").empty() && !place->lat.value_or("").empty() && !place->lng.value_or("").empty())
        locationCompletionHandler_(true, place);
}
