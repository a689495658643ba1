// The in-forum search page: searching, sorting, paging and opening hits.
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsSearchDataSource.h"
#include "app/forumheader/ZQCFrsSearchPage.h"
#include "app/forumheader/ZQCFrsSearchPageView.h"

#include "app/items/ZQCSearchHistoryTableViewItem.h"
#include "app/items/ZQCSearchPostIDL.h"
#include "app/messageconfig/ZQCFloorMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/search/ZQCCommonSearchView.h"
#include "app/search/ZQCSearchBar.h"
#include "app/search/ZQCSearchPostModel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCSubMenuSegmentedControl.h"

#include "mxp/core/MXPExtensionString.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Utf16.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

// Used both as the height told to the table and as the frame height of the header view, so the two
// cannot drift apart. kHistoryFooterHeight works the same way for the footer.
constexpr double kHistoryHeaderHeight = 32;
constexpr double kHistoryFooterHeight = 43;
constexpr int32_t kSearchStatType = 2;

// Used only to tell whether a text is blank; the text that is sent and stored keeps its outer
// spaces.
std::string trimmed(const std::string& text) {
    return MXPExtension::trimWhitespace(text);
}

// The search mode of a sort segment: 0 time, 1 relevance, 2 threads only.
int64_t modeOfSegment(long index) {
    // Maps 0, 1, 2 to 1, 2, 3. frsSearchSuccess compares this with modeOfParams, so both must use
    // the same numbering.
    return index + 1;
}

// The mode a request was sent with, from its parameters.
int64_t modeOfParams(const base::Dictionary& params) {
    // The thread filter is checked first, so it decides the mode whatever "sm" holds. With neither
    // "only_thread" of "1" nor "sm" of "2", a missing value included, the request counts as mode
    // 1.
    if (params.get("only_thread").stringOr() == "1")
        return 3;
    return params.get("sm").stringOr() == "2" ? 2 : 1;
}

} // namespace

// Keeps the segment and its mode in step; index 2 stores mode 3. It only records the choice and
// sends no request, so a caller that wants new hits goes on to changeSearchModel.
void ZQCFrsSearchPage::setCurrentSelectedIndex(long index) {
    currentSelectedIndex_ = index;
    currentSearchModel_ = modeOfSegment(index);
}

void ZQCFrsSearchPage::reloadSearchResult() {
    // Set before the history is reloaded, because the header and footer callbacks answer from this
    // flag: while it is false they give height 0 and no view. It falls back to false when
    // checkHistory finds nothing to show.
    isHistory_ = true;
    indicator_->stopAnimation("finish", false);
    if (checkHistory())
        reloadHistory();
    else
        isHistory_ = false;
    checkEmotionPromptView();
    frsSearchPageControlHidden(true);
}

void ZQCFrsSearchPage::didBeginEditing(ui::SearchBar&) {
    reloadSearchResult();
}

void ZQCFrsSearchPage::textDidChange(ui::SearchBar&, const std::string& text) {
    // Only emptying the field matters here; typing starts no search. An emptied field forgets the
    // searched text, returns to the first sort and brings back the history.
    if (!text.empty())
        return;
    currentSearchText_.clear();
    segmentedControl_->selectAtIndex(0);
    reloadSearchResult();
}

void ZQCFrsSearchPage::searchFirstPage(const std::string& text, int64_t mode) {
    // The search in flight is for another text or sort: its answer must not
    // land under this one.
    if (frsSearchModel_->isLoading()) {
        // The completion block is read before cancel() and set again after it, so the new request
        // reports to the same block whatever cancel() does with it.
        auto completion = frsSearchModel_->completionBlock();
        frsSearchModel_->cancel();
        frsSearchModel_->setCompletionBlock(std::move(completion));
    }
    frsSearchModel_->searchKey(text, 1, forumName_, mode);
}

void ZQCFrsSearchPage::searchButtonClicked(ui::SearchBar& bar) {
    const std::string text = bar.text();
    // A text of spaces alone is ignored, and the hits on screen stay untouched.
    if (trimmed(text).empty())
        return;
    // The old hits are emptied at once, scrolled back to the top, so that none of them remain
    // under the new text while its first page loads.
    frsSearchPage_->setContentOffset({0, 0}, false);
    frsSearchDataSource_->clearDataSource();
    frsSearchPage_->reloadData();
    // Must be false by the time the answer comes: frsSearchSuccess fills the data source only
    // outside history mode.
    isHistory_ = false;
    currentSearchText_ = text;
    scrollView_->setHidden(true);
    emotionPromptView_->setHidden(true);
    searchHistoryView_->setHidden(true);
    // The sort shown is the sort searched.
    searchFirstPage(currentSearchText_, modeOfSegment(currentSelectedIndex_));
    // onSearchDone drops an answer that arrives while the search bar still has the focus, so the
    // focus is given up as part of starting the search.
    resignSearchBar();
    indicator_->startAnimation();
}

// Brings the paged view to the chosen sort: on a screen 320 wide, index 2 gives an offset of 640.
// Choosing the current segment again only realigns the view and sends nothing. Otherwise the new
// index is stored first, since changeSearchModel reads the mode from it.
void ZQCFrsSearchPage::buttonClickedAtIndex(ZQCSegmentedControl&, long index) {
    scrollView_->setContentOffset({static_cast<double>(index) * static_cast<double>(ZQCScreenWidth()), 0}, false);
    if (index == currentSelectedIndex_)
        return;
    setCurrentSelectedIndex(index);
    changeSearchModel();
}

void ZQCFrsSearchPage::changeSearchModel() {
    scrollView_->setHidden(true);
    // With no text yet, or while the user is still typing, the sort is merely remembered;
    // searchButtonClicked later derives its mode from currentSelectedIndex_.
    if (trimmed(currentSearchText_).empty() || searchBar().isFirstResponder())
        return;
    frsSearchPage_->setContentOffset({0, 0}, false);
    frsSearchDataSource_->clearDataSource();
    frsSearchPage_->reloadData();
    searchFirstPage(currentSearchText_, currentSearchModel_);
    indicator_->startAnimation();
}

void ZQCFrsSearchPage::didScroll(ui::ScrollView&) {
    resignSearchBar();
}

// The end of a swipe between sort pages. The tables report here too, so any scroll view other than
// the paged one is ignored.
void ZQCFrsSearchPage::didEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != scrollView_.get())
        return;
    const double pageWidth = std::floor(scrollView.frame().width());
    // Guards the division below against a view that has no width yet; written this way round it
    // also turns away NaN.
    if (!(pageWidth > 0))
        return;
    // Rounds down to the page holding the left edge: with a width of 320, an offset of 640 is page
    // 2 and one of 400 is page 1.
    const long page = static_cast<long>(std::floor(scrollView.contentOffset().x / pageWidth));
    if (page != currentSelectedIndex_)
        segmentedControl_->selectAtIndex(page);
    // Stores the page whether or not the segmented control reported the selection back through
    // buttonClickedAtIndex.
    setCurrentSelectedIndex(page);
}

void ZQCFrsSearchPage::onSearchDone() {
    // Both animations end before any early return, so they stop on success, on failure and for a
    // dropped answer alike.
    indicator_->stopAnimation("finish", false);
    frsSearchPage_->stopPullUpToRefreshAnimation();
    // While the user edits, the answer is dropped: it neither replaces the history on screen nor
    // enters it.
    if (searchBar().isFirstResponder())
        return;
    if (frsSearchModel_->isNetworkRequestSuccessful())
        frsSearchSuccess();
    else
        frsSearchFailed();
}

// Takes an answer in this order: check that it belongs to the current text and sort, set up paging
// and the footer, add the rows, then choose between hits and the empty prompt. Only a first page
// with posts reaches the history, so a search without hits leaves no entry.
void ZQCFrsSearchPage::frsSearchSuccess() {
    const auto reply = frsSearchModel_->searchPostIDL();
    const auto params = frsSearchModel_->params();
    if (!reply || !params)
        return;
    // An answer of another text or sort than the one shown is dropped.
    const std::string ranWord = params->get("word").stringOr();
    // The page that was asked for, read from the request and not from the reply; it decides below
    // whether the history is written.
    const int64_t ranPage = base::longLongValue(params->get("pn").stringOr());
    // The current text gets the same length cut before the comparison; without it, a text longer
    // than kMaxWordLength would never match the word that was sent. The mode must agree too: with
    // segment 2 shown, mode 3 is expected, and an answer to a request with "sm" of "2" is dropped.
    if (ranWord != base::cutAtComposedBoundary(currentSearchText_, ZQCSearchPostModel::kMaxWordLength) ||
        modeOfParams(*params) != modeOfSegment(currentSelectedIndex_))
        return;
    // One table serves every sort, so it is moved under the page now showing before it gets its
    // rows.
    frsSearchPage_->changeXoffset(currentSelectedIndex_);
    const bool hasPosts = reply->searchPostArr && !reply->searchPostArr->empty();
    // A reply without hasMore counts as the last page, which turns off pulling up for more.
    const bool hasMore = reply->hasMore && base::longLongValue(*reply->hasMore) != 0;
    frsSearchPage_->setIsNeedPullUpToRefreshAction(hasMore);
    if (!hasMore)
        frsSearchPage_->setTableFooterView(hasPosts ? loadMoreView_ : nullptr);
    if (!isHistory_) {
        frsSearchDataSource_->updateDataSource(reply);
        frsSearchPage_->reloadData();
    }
    frsSearchPageControlHidden(false);
    if (!hasPosts) {
        // An empty later page leaves the earlier hits in place; the prompt appears only when there
        // are no hits at all.
        if (frsSearchDataSource_->hitCount() == 0)
            frsSearchPage_->showEmotionView();
        return;
    }
    frsSearchPage_->clearEmotionView();
    isHistory_ = false;
    // The history keeps the text that was searched.
    if (ranPage == 1) {
        // An empty result keeps the list already in memory. The recorded word is the one from the
        // request, so it carries the length cut.
        if (auto list = updateHistoryCache(kHistoryKey, ranWord))
            searchHistory_ = list;
    }
}

// Does not itself clear the data source, so hits from earlier pages are not thrown away because a
// later page failed.
void ZQCFrsSearchPage::frsSearchFailed() {
    checkEmotionPromptView();
}

// Asks for the page after the last one answered. It refuses while typing or while a request is
// running, which keeps two pages from loading at once.
void ZQCFrsSearchPage::pullUpToRefreshAction() {
    if (searchBar().isFirstResponder() || frsSearchModel_->isLoading()) {
        frsSearchPage_->stopPullUpToRefreshAnimation();
        return;
    }
    const auto reply = frsSearchModel_->searchPostIDL();
    // A reply on page 3 leads to page 4. Without a reply or a page number this is 0, so page 1 is
    // asked for; the clamp below does the same for a negative number.
    const int64_t shown = reply && reply->pageNumber ? base::longLongValue(*reply->pageNumber) : 0;
    frsSearchModel_->searchKey(currentSearchText_, static_cast<uint32_t>(std::max<int64_t>(shown, 0) + 1), forumName_,
                               currentSearchModel_);
    // If no request got under way, no completion can be counted on to end the animation, so it is
    // stopped here.
    if (!frsSearchModel_->isLoading())
        frsSearchPage_->stopPullUpToRefreshAnimation();
}

ZQCTableOperations ZQCFrsSearchPage::answeredOperations() const {
    // Selection plus the height and view callbacks for headers and footers; each height flag goes
    // with its view flag, since both answer from isHistory_.
    return ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewHeightForSectionObject |
           ZQCTableOperationHeaderViewForSectionObject | ZQCTableOperationFooterViewHeightForSectionObject |
           ZQCTableOperationFooterViewForSectionObject;
}

// The page is the delegate of more than one table, and the section is not looked at: isHistory_
// alone decides. Outside the history the height is 0, matching the null view below.
double ZQCFrsSearchPage::headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long) {
    return isHistory_ ? kHistoryHeaderHeight : 0;
}

std::shared_ptr<ui::View> ZQCFrsSearchPage::headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                      long) {
    if (!isHistory_)
        return nullptr;
    const double width = static_cast<double>(ZQCScreenWidth());
    auto header = ui::View::create({0, 0, width, kHistoryHeaderHeight});
    header->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    auto title = ui::Label::create({10, 14, width, 14});
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setFont(ui::Font::systemFont(14));
    title->setTextColor(ZQCResColor::contColorForKey("C"));
    title->setBackgroundColor(ui::Color::clear());
    title->setText("搜索历史");
    header->addSubview(title);
    return header;
}

double ZQCFrsSearchPage::footerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&, long) {
    return isHistory_ ? kHistoryFooterHeight : 0;
}

std::shared_ptr<ui::View> ZQCFrsSearchPage::footerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                                      long) {
    if (!isHistory_)
        return nullptr;
    const double width = static_cast<double>(ZQCScreenWidth());
    auto footer = ui::View::create({0, 0, width, kHistoryFooterHeight});
    footer->setBackgroundColor(ui::Color::clear());
    // The button fills the footer, so the whole strip can be tapped.
    auto clear = ui::Button::create(ui::ButtonType::Custom, footer->bounds());
    clear->setBackgroundColor(ui::Color::clear());
    clear->setTitle(std::string("清空搜索记录"));
    clear->titleLabel()->setFont(ui::Font::systemFont(16));
    clear->setTitleColor(ZQCResColor::linkTipColorForKey("A"));
    // The page holds the table that shows this footer, so a strong pointer in the button's action
    // could form a cycle and keep the page alive.
    std::weak_ptr<ZQCFrsSearchPage> weak = base::weakFrom(*this);
    clear->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->showClearHistoryAlert();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(clear);
    return footer;
}

void ZQCFrsSearchPage::didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) {
    if (auto row = std::dynamic_pointer_cast<ZQCSearchHistoryTableViewItem>(object)) {
        // Must come before changeSearchModel, which sends nothing while the search bar has the
        // focus.
        resignSearchBar();
        currentSearchText_ = row->text.value_or("");
        searchBar().setText(currentSearchText_);
        changeSearchModel();
        searchHistoryView_->setHidden(true);
        // Leaves history mode so that the answer to this search is allowed to fill the hits table.
        isHistory_ = false;
        return;
    }
    if (auto hit = std::dynamic_pointer_cast<ZQCSearchPostItem>(object))
        gotoPB(*hit);
}

// A hit counts as a floor reply only when isFloor is present and not zero; otherwise it opens as a
// thread, and then only if the navigation controller still exists. The tap is logged and the
// status bar set in either case.
void ZQCFrsSearchPage::gotoPB(const ZQCSearchPostItem& hit) {
    ZQCNewStatisticLogService::sharedInstance()->logStat("search_4", kSearchStatType);
    auto navigation = navigationController_.lock();
    if (hit.isFloor && base::longLongValue(*hit.isFloor) != 0) {
        auto config = ZQCFloorMessageDataConfig::buildWithNavigationController(navigation, hit.tid, hit.pid,
                                                                             std::nullopt, std::nullopt, "");
        ZQCFrsHeaderLinks::sendScreenCommand(ZQCFloorMessageDataConfig::kOpenCommand, base::Value(config));
    } else if (navigation) {
        auto config = ZQCPbMessageDataConfig::buildWithNavigationController(navigation, hit.tid, hit.pid, nullptr);
        ZQCFrsHeaderLinks::sendScreenCommand(ZQCPbMessageDataConfig::kOpenCommand, base::Value(config));
    }
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}
