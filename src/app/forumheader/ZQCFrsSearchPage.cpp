// The in-forum search page: its views, opening and closing, and the history.
#include "app/forumheader/ZQCFrsSearchPage.h"

#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsSearchDataSource.h"
#include "app/forumheader/ZQCFrsSearchDelegate.h"
#include "app/forumheader/ZQCFrsSearchPageView.h"

#include "app/search/ZQCCommonSearchView.h"
#include "app/search/ZQCSearchBar.h"
#include "app/search/ZQCSearchHistoryDataSource.h"
#include "app/search/ZQCSearchPostModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCSubMenuSegmentedControl.h"

#include "mxp/core/storage/MXPCache.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kSearchViewHeight = 40;
constexpr double kSegmentHeight = 40;
constexpr double kStatusBand = 20;
constexpr double kCloseDuration = 0.3;
constexpr int32_t kMemoryAndFile = 2;

double windowWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

double windowHeight() {
    return static_cast<double>(ZQCScreenHeight());
}

} // namespace

// Built in two steps because build() hands out shared and weak references to the page, which need
// an owning shared_ptr; the constructor is too early for that.
std::shared_ptr<ZQCFrsSearchPage> ZQCFrsSearchPage::create(const ui::Rect& frame,
                                                           std::weak_ptr<ui::NavigationController> navigation,
                                                           std::optional<std::string> forumName) {
    auto page = std::shared_ptr<ZQCFrsSearchPage>(new ZQCFrsSearchPage(std::move(navigation), std::move(forumName)));
    page->build(frame);
    return page;
}

ZQCFrsSearchPage::ZQCFrsSearchPage(std::weak_ptr<ui::NavigationController> navigation,
                                   std::optional<std::string> forumName)
    : navigationController_(std::move(navigation)), forumName_(std::move(forumName)) {
}

// Stops a search still under way, as nobody is left to show its result. The completion block holds
// the page weakly and would find it gone.
ZQCFrsSearchPage::~ZQCFrsSearchPage() {
    if (frsSearchModel_)
        frsSearchModel_->cancel();
}

// The order matters: the data sources exist before the tables that take them, and the tables, the
// prompt and the loading view measure themselves by views from setupSubviews(). Views added later
// also lie above earlier ones, which puts the loading view on top.
void ZQCFrsSearchPage::build(const ui::Rect& frame) {
    loadSearchHistory();
    frsSearchDataSource_ = ZQCFrsSearchDataSource::create();
    searchHistoryDataSource_ = ZQCSearchHistoryDataSource::create();
    setupSubviews(frame);
    setupTableView();
    setupFooterWaterfallView();
    setupModel();
    setupEmotionView();
    setupLoadingView();
}

// Fills the list in memory from the cache, in stored order and up to kHistoryLength texts. With
// nothing stored the list is empty, not null, so it can be bound to the table at once.
void ZQCFrsSearchPage::loadSearchHistory() {
    historyCache_ = std::make_unique<MXPCache>(kHistoryNameSpace, kMemoryAndFile);
    searchHistory_ = base::Array::create();
    // Files left by another run are read as texts only.
    const auto kept = historyCache_->objectForKey(kHistoryKey);
    if (auto stored = kept.array()) {
        for (const auto& value : *stored) {
            if (value.isString() && searchHistory_->count() < kHistoryLength)
                searchHistory_->add(value);
        }
    }
}

void ZQCFrsSearchPage::setupSubviews(const ui::Rect& frame) {
    const double width = frame.width();
    const double hairline = ui::Screen::main().hairline();
    frsSearchView_ = ui::View::create(frame);
    frsSearchView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));

    commonSearchView_ = ZQCCommonSearchView::create({0, 0, width, kSearchViewHeight});
    commonSearchView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The page owns the search view and so the button with its handler; a strong reference in the
    // handler would close a cycle and keep the page alive for good.
    std::weak_ptr<ZQCFrsSearchPage> weak = base::weakFrom(*this);
    commonSearchView_->cancelBtn()->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->cancelSearch();
        },
        ui::ControlEvent::TouchUpInside);
    auto& bar = *commonSearchView_->searchBar();
    bar.setPlaceholder("吧内搜索");
    bar.setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(base::sharedFrom(*this)));
    bar.searchField()->setTextColor(ZQCResColor::contColorForKey("B"));
    frsSearchView_->addSubview(commonSearchView_);

    middleLineView_ = ui::View::create({0, kSearchViewHeight, width, hairline});
    middleLineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    frsSearchView_->addSubview(middleLineView_);

    // Lies straight under the separator: with a hairline of 0.5 it runs from 40.5 to 80.5, and the
    // pages start there.
    segmentedControl_ = ZQCSubMenuSegmentedControl::create({0, kSearchViewHeight + hairline, width, kSegmentHeight});
    segmentedControl_->setItems({"时间倒序", "相关性排序", "只看主题贴"});
    segmentedControl_->setDelegate(std::static_pointer_cast<ZQCSegmentedControlDelegate>(base::sharedFrom(*this)));
    segmentedControl_->setHasLine(true);
    segmentedControl_->setHasSeparateLine(true);
    segmentedControl_->setTextColor(ZQCResColor::contColorForKey("C"));
    segmentedControl_->setTextColorHighlight(ui::Color::rgba(0.25, 0.53, 0.88));
    const auto segmentBackground = ZQCSkinImage::imageForKey("bg_subnav_bar");
    segmentedControl_->setBackgroundImages(segmentBackground, segmentBackground, segmentBackground);
    segmentedControl_->setBackgroundImagesHighlight(segmentBackground, segmentBackground, segmentBackground);
    segmentedControl_->resetColor();
    // Segments and result pages start hidden and are switched together by
    // frsSearchPageControlHidden().
    segmentedControl_->setHidden(true);
    frsSearchView_->addSubview(segmentedControl_);

    const double pagesTop = segmentedControl_->frame().maxY();
    scrollView_ = ZQCAutoLayoutScrollView::create({0, pagesTop, width, frame.height() - pagesTop});
    // Room for three pages side by side, each a screen wide. The 80 is the search bar and the
    // segments, 40 each; on a screen 568 high with a hairline of 0.5 the height is 568 - 80 - 0.5
    // - 20 = 467.5.
    scrollView_->setContentSize({3 * windowWidth(), windowHeight() - 80 - hairline - kStatusBand});
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setBackgroundColor(ui::Color::clear());
    // The scroll delegate is reached through ZQCTableViewDelegate, the interface the page also
    // gives to both tables.
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<ZQCTableViewDelegate>(base::sharedFrom(*this))));
    scrollView_->setHidden(true);
    frsSearchView_->addSubview(scrollView_);
}

void ZQCFrsSearchPage::setupTableView() {
    std::weak_ptr<ZQCTableViewDelegate> delegate =
        std::static_pointer_cast<ZQCTableViewDelegate>(base::sharedFrom(*this));
    // The result list fills the first of the three pages and takes its height from the content
    // size, so the scroll view must be set up before it.
    frsSearchPage_ = ZQCFrsSearchPageView::create({0, 0, windowWidth(), scrollView_->contentSize().height},
                                                  ui::TableViewStyle::Plain);
    frsSearchPage_->setZqDelegate(delegate);
    frsSearchPage_->setZqDataSource(frsSearchDataSource_);
    scrollView_->addSubview(frsSearchPage_);

    // The history starts right under the separator and so covers the segments and the result pages
    // as well. That is why checkEmotionPromptView() hides those when it shows the history.
    const double top = middleLineView_->frame().maxY();
    searchHistoryView_ = ZQCTableView::create(
        {0, top, frsSearchView_->frame().width(), frsSearchView_->frame().height() - top}, ui::TableViewStyle::Plain);
    searchHistoryView_->setBackgroundColor(ui::Color::clear());
    searchHistoryView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    searchHistoryView_->setZqDelegate(delegate);
    searchHistoryView_->setZqDataSource(searchHistoryDataSource_);
    frsSearchView_->addSubview(searchHistoryView_);
}

// The footer is only prepared here and not added to any view; its label fills it.
void ZQCFrsSearchPage::setupFooterWaterfallView() {
    loadMoreView_ = ui::View::create({0, 0, windowWidth(), 44});
    loadMoreView_->setBackgroundColor(ui::Color::clear());
    loadMoreLabel_ = ui::Label::create(loadMoreView_->bounds());
    loadMoreLabel_->setText("暂无更多");
    loadMoreLabel_->setFont(ui::Font::systemFont(14));
    loadMoreLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    loadMoreLabel_->setTextAlignment(ui::TextAlignment::Center);
    loadMoreLabel_->setBackgroundColor(ui::Color::clear());
    loadMoreView_->addSubview(loadMoreLabel_);
}

// The model is a member and keeps this block, so the block holds the page weakly. With a strong
// reference the destructor, and the cancel() in it, would not run while the model keeps the block.
void ZQCFrsSearchPage::setupModel() {
    frsSearchModel_ = ZQCSearchPostModel::create();
    std::weak_ptr<ZQCFrsSearchPage> weak = base::weakFrom(*this);
    frsSearchModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onSearchDone();
    });
}

// Takes the same area as the history list, as the two stand in for each other. It stays hidden
// until checkEmotionPromptView() finds no history.
void ZQCFrsSearchPage::setupEmotionView() {
    const double top = middleLineView_->frame().maxY();
    emotionPromptView_ = ZQCEmotionPromptView::create();
    emotionPromptView_->setFrame({0, top, frsSearchView_->frame().width(), frsSearchView_->frame().height() - top});
    emotionPromptView_->setEmotionPromptStyle(2);
    emotionPromptView_->setEmotionPromptImage(ZQCSkinImage::imageForKey("emotion05"));
    emotionPromptView_->setHintTitleText(std::string("你还没有搜索过任何内容"));
    emotionPromptView_->setBackgroundColor(ui::Color::clear());
    emotionPromptView_->setHidden(true);
    frsSearchView_->addSubview(emotionPromptView_);
}

void ZQCFrsSearchPage::setupLoadingView() {
    // Every tablet resolution class is 4 or higher.
    const double raise = Resolutions::resolution() >= 4 ? 50 : 0;
    // Centred on the screen for a size of 50 by 80: on a phone of 320 by 568 it starts at 135,
    // 244. Tablets get it 50 higher.
    indicator_ = ZQCLoadingView::create({(windowWidth() - 50) / 2, (windowHeight() - 80) / 2 - raise, 50, 80});
    frsSearchView_->addSubview(indicator_);
}

// Valid once setupSubviews() has made the search view; the pointers are not checked.
ui::SearchBar& ZQCFrsSearchPage::searchBar() const {
    return *commonSearchView_->searchBar();
}

void ZQCFrsSearchPage::resignSearchBar() {
    searchBar().resignFirstResponder();
}

// Expects a freshly built page, since the call adds a status band and moves the frame. It attaches
// the page to the top controller's view, fades it in and gives the search field the focus.
void ZQCFrsSearchPage::showWithSearchBarAnimation(double duration) {
    // The band lies above the page's own top edge. A page built at 0 moves down to 20, so the band
    // at -20 ends up at 0 to 20 of the parent, behind the status bar.
    auto band = ui::View::create({0, -kStatusBand, windowWidth(), kStatusBand});
    band->setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    frsSearchView_->addSubview(band);
    auto frame = frsSearchView_->frame();
    frame.origin.y += kStatusBand;
    frsSearchView_->setFrame(frame);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    // A page that already has a parent stays there, and the controller below is not told again.
    // Without a live navigation controller there is nothing to attach to.
    if (!frsSearchView_->superview()) {
        changeSuperVCState(false);
        auto navigation = navigationController_.lock();
        auto top = navigation ? navigation->topViewController() : nullptr;
        if (top)
            top->view()->addSubview(frsSearchView_);
    }
    frsSearchView_->setAlpha(0);
    // The animation needs just the view, so it holds that and not the page.
    auto view = frsSearchView_;
    ui::ViewAnimation::animate(duration, [view] { view->setAlpha(1); });
    commonSearchView_->openingAnimation(duration);
    // Once the page is on screen the keyboard can come up.
    searchBar().becomeFirstResponder();
}

// The flag is turned round on the way: false means the page now covers the controller, true means
// it has left. A top controller of another type, or none, is passed over.
void ZQCFrsSearchPage::changeSuperVCState(bool enabled) {
    auto navigation = navigationController_.lock();
    auto top = navigation ? navigation->topViewController() : nullptr;
    if (auto page = std::dynamic_pointer_cast<ZQCFrsHeaderController>(top))
        page->searchPageCovers(!enabled);
}

void ZQCFrsSearchPage::cancelSearch() {
    resignSearchBar();
    // A strong reference on purpose: the owner may let go of the page while it closes, and the
    // completion still needs its members.
    auto self = base::sharedFrom(*this);
    // The page leaves after a short pause; the keyboard goes first.
    ui::ViewAnimation::animate(
        kCloseDuration, [] {},
        [self](bool) {
            // The view is taken down before the delegate hears of the end, so endSearch() finds
            // the page already off screen. If the owner drops the page there, self keeps it alive
            // for the last call.
            self->frsSearchView_->setAlpha(0);
            self->frsSearchView_->removeFromSuperview();
            if (auto delegate = self->delegate_.lock())
                delegate->endSearch();
            self->changeSuperVCState(true);
        });
    // Runs right after the closing is started and does not wait for its completion.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

bool ZQCFrsSearchPage::checkHistory() const {
    return searchHistory_ && !searchHistory_->empty();
}

// Binds the list anew each time because searchHistory_ can point to another array by now, as it
// does after clearing.
void ZQCFrsSearchPage::reloadHistory() {
    searchHistoryDataSource_->bindSearchHistory(searchHistory_);
    searchHistoryView_->reloadData();
}

// Without history the prompt takes the list's place, whatever isHistory_ says. With history the
// list comes up and the results go away, provided isHistory_ is set; otherwise the views stay as
// they are.
void ZQCFrsSearchPage::checkEmotionPromptView() {
    if (!checkHistory()) {
        searchHistoryView_->setHidden(true);
        auto frame = emotionPromptView_->frame();
        frame.origin.y = kSearchViewHeight + ui::Screen::main().hairline();
        emotionPromptView_->setFrame(frame);
        emotionPromptView_->setHidden(false);
        return;
    }
    if (isHistory_) {
        searchHistoryView_->setHidden(false);
        emotionPromptView_->setHidden(true);
        frsSearchPageControlHidden(true);
    }
}

void ZQCFrsSearchPage::frsSearchPageControlHidden(bool hidden) {
    segmentedControl_->setHidden(hidden);
    scrollView_->setHidden(hidden);
    frsSearchPage_->setHidden(hidden);
}

// Puts a new text at the front of the stored history and returns the resulting list, newest first.
// An empty key or text gives null and writes nothing. searchHistory_ is not touched here, so a
// caller that wants to show the result has to take the returned list.
std::shared_ptr<base::Array> ZQCFrsSearchPage::updateHistoryCache(const std::string& key, const std::string& text) {
    if (key.empty() || text.empty())
        return nullptr;
    const auto kept = historyCache_->objectForKey(key);
    auto stored = kept.array();
    // Works on a fresh list, which also drops stored entries that are not texts.
    std::shared_ptr<base::Array> list = base::Array::create();
    if (stored) {
        for (const auto& value : *stored) {
            if (value.isString())
                list->add(value);
        }
        const bool known = std::any_of(list->begin(), list->end(),
                                       [&](const base::Value& value) { return value.stringOr() == text; });
        // A known text keeps its place: searching "a" again leaves "b", "a" as it was, while a new
        // "c" gives "c", "b", "a" if the limit allows.
        if (!known) {
            // Makes room before the insert by dropping the oldest from the end. A full list loses
            // one entry and is back at exactly kHistoryLength afterwards.
            while (list->count() >= kHistoryLength)
                list->removeAt(list->count() - 1);
            list->insert(0, base::Value(text));
        }
    } else {
        list->add(base::Value(text));
    }
    historyCache_->removeObjcetForKey(key);
    historyCache_->setObj(base::Value(list), key);
    return list;
}

// Drops the stored entry alone; the list in memory and the table are up to the caller.
void ZQCFrsSearchPage::clearHistoryCache(const std::string& key) {
    if (!key.empty())
        historyCache_->removeObjcetForKey(key);
}

void ZQCFrsSearchPage::showClearHistoryAlert() {
    auto alert = ui::AlertView::create("", "确认要清空搜索历史？",
                                       std::static_pointer_cast<ui::AlertViewDelegate>(base::sharedFrom(*this)), "取消",
                                       {"清空"});
    // The page may be the delegate of other alerts too, so the tag tells the answer to this one
    // apart.
    alert->setTag(kClearHistoryAlertTag);
    alert->show();
}

// Index 1 is "清空", after "取消" at 0. Any other button or alert leaves the history alone.
void ZQCFrsSearchPage::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    if (alert.tag() != kClearHistoryAlertTag || buttonIndex != 1)
        return;
    currentSearchText_.clear();
    // Memory and cache are both emptied, or the old texts would return when the next page loads
    // its history. The table is then bound to the new list, and the last check brings up the
    // prompt because that list is empty.
    searchHistory_ = base::Array::create();
    clearHistoryCache(kHistoryKey);
    reloadHistory();
    checkEmotionPromptView();
}
