// The good area: loads, the class menu, the banner and the list.
#include "app/forumheader/ZQCFRSGoodAreaViewController.h"

#include "app/forumheader/ZQCFRSGoodAreaDataSource.h"
#include "app/forumheader/ZQCFrsClipPlayback.h"
#include "app/forumheader/ZQCGoodAreaPromotionCell.h"

#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/request/ZQCBaseModel.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/LoadingRefreshView.h"
#include "app/widgets/ZQCLoadingView.h"

#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

// Height of the class menu together with the line under it. The menu view is one hairline less:
// with a hairline of 0.5 it is 39.5 high and the line fills up to 40.
constexpr double kMenuHeight = 40;
constexpr double kMenuTabWidth = 80;
constexpr unsigned kMenuScene = 2;
constexpr double kBannerFade = 0.25;
constexpr double kReadReloadDelay = 0.5;
constexpr int32_t kGameStatType = 100;

double screenWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

// The game a banner link names: "detail…ZQCGameID=<id>…", a non-zero id.
std::optional<std::string> bannerGameId(const std::string& value) {
    if (!value.starts_with("detail"))
        return std::nullopt;
    const size_t key = value.find("ZQCGameID");
    if (key == std::string::npos)
        return std::nullopt;
    // The search starts at the key, so the '=' of an earlier parameter is passed over:
    // "detail?a=1&ZQCGameID=42" gives 42, not 1.
    const size_t equals = value.find('=', key);
    if (equals == std::string::npos)
        return std::nullopt;
    std::string id = value.substr(equals + 1);
    if (base::longLongValue(id) == 0)
        return std::nullopt;
    return id;
}

} // namespace

void ZQCFRSGoodAreaViewController::pushFRSGoodAreaViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& forumName) {
    if (!navigation)
        return;
    auto page = ZQCTableViewController::create<ZQCFRSGoodAreaViewController>(ui::TableViewStyle::Plain);
    // Set before the push because viewDidLoad reads it for the title and the request. A missing
    // name shows as an empty title but goes to the model as missing.
    page->forumName_ = forumName;
    page->setTitle(forumName.value_or(""));
    navigation->pushViewController(page, true);
}

ZQCFRSGoodAreaViewController::~ZQCFRSGoodAreaViewController() {
    // Late answers reach nobody.
    if (frsGoodModel_) {
        // The delegate is cleared before the cancel, so the cancel cannot call into a page being
        // destroyed. The completion block needs no clearing, since its weak pointer no longer
        // locks here. The model, menu and banner are made late, so each may still be null.
        frsGoodModel_->setDelegate({});
        frsGoodModel_->requestModel().cancel();
    }
    if (scrollMenu_)
        scrollMenu_->setSmDeleagte({});
    if (bannerView_)
        bannerView_->setDelegate({});
}

// A shared pointer to the page, reached through its ui::ViewController base and cast back down,
// for the delegates and blocks below. It needs a living owner, so the destructor must not call it.
std::shared_ptr<ZQCFRSGoodAreaViewController> ZQCFRSGoodAreaViewController::self() {
    return std::static_pointer_cast<ZQCFRSGoodAreaViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

void ZQCFRSGoodAreaViewController::createDataSource() {
    setDataSource(ZQCFRSGoodAreaDataSource::create());
}

std::shared_ptr<ZQCFRSGoodAreaDataSource> ZQCFRSGoodAreaViewController::goodDataSource() const {
    // The cast holds because createDataSource sets this very type.
    return std::static_pointer_cast<ZQCFRSGoodAreaDataSource>(dataSource());
}

// None until an answer with bar info has come; layoutBanner passes it on to the banner view.
std::optional<std::string> ZQCFRSGoodAreaViewController::forumId() const {
    const auto answer = frsGoodModel_ ? frsGoodModel_->frsData() : nullptr;
    return answer && answer->barInfo ? answer->barInfo->barId : std::nullopt;
}

void ZQCFRSGoodAreaViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTabNavTitle(forumName_.value_or(""));
    frsGoodModel_ = ZQCFrsGoodAreaModel::make();
    if (frsGoodModel_) {
        // Name, delegate and completion block are in place before loadClass starts the request.
        // The block is weak because the page owns the model and the model's request keeps the
        // block.
        frsGoodModel_->setBaName(forumName_);
        frsGoodModel_->setDelegate(std::static_pointer_cast<ZQCFrsGoodAreaModelDelegate>(self()));
        frsGoodModel_->requestModel().setShowToastOnError(false);
        std::weak_ptr<ZQCFRSGoodAreaViewController> weak = self();
        frsGoodModel_->requestModel().setCompletionBlock([weak] {
            if (auto page = weak.lock())
                page->afterLoad();
        });
        // Stays true until the menu announces its first tab, and tells didSelectTag and the
        // prompt's button that no tab has been chosen yet.
        isFirstRequest_ = true;
        loadClass(std::string(kAllClassId), std::string(kAllClassName));
    }
    const auto bounds = view()->bounds();
    // Centred across and set above the middle: in a view of 320 by 480, x is (320 - 50) / 2 = 135
    // and y is 240 - 90 - 40 = 110.
    indicator_ = ZQCLoadingView::create({(bounds.width() - 50) / 2, bounds.height() / 2 - 90 - 40, 50, 80});
    view()->addSubview(indicator_);
    indicator_->startAnimation();
    createEmotionPromptView();

    // Pulling down stays off until a load has succeeded; requestSuccess turns it on once.
    setIsNeedPullDownToRefreshAction(false);
    ZQCCategory::layoutTableView7Style(*tableView());
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setTableFooterView(ui::View::create());

    // Only built here. showList makes it the table's footer while the model has more pages and
    // takes it away after the last.
    loadingView_ = LoadingRefreshView::create({0, 0, screenWidth(), 50}, false);
    auto loadingLabel = ui::Label::create({0, 14, screenWidth(), 16});
    loadingLabel->setTextAlignment(ui::TextAlignment::Center);
    loadingLabel->setFont(ZQCResFont::fontForKey("D"));
    loadingLabel->setTextColor(ZQCResColor::contColorForKey("D"));
    loadingLabel->setBackgroundColor(ui::Color::clear());
    loadingLabel->setText("正在加载...");
    loadingView_->addSubview(loadingLabel);
}

void ZQCFRSGoodAreaViewController::viewWillDisappear(bool animated) {
    ZQCTableViewController::viewWillDisappear(animated);
    // Runs when another page covers this one as well as on the way back, so a voice clip ends in
    // both cases.
    ZQCVoicePlayer::stop();
}

// The first load, the tabs, the pull-down and the prompt's button all ask through here. It needs
// the model, so it must not run before viewDidLoad has made it.
void ZQCFRSGoodAreaViewController::loadClass(const std::optional<std::string>& cid,
                                             const std::optional<std::string>& name) {
    auto& request = frsGoodModel_->requestModel();
    // The load of another class gives way: its answer would show under
    // this class's tab.
    if (request.isLoading()) {
        // The block is taken out before the cancel and put back after it, so the new answer still
        // reaches afterLoad whatever the cancel does to the old block.
        auto completion = request.completionBlock();
        request.cancel();
        request.setCompletionBlock(std::move(completion));
    }
    frsGoodModel_->getGoodWithCid(cid, name);
}

// Ends a load, good or bad. It first shows again the table and prompt that didSelectTag hid; both
// outcomes then finish with updateEmptyState, which decides whether the prompt stays.
void ZQCFRSGoodAreaViewController::afterLoad() {
    indicator_->stopAnimation("finish", false);
    tableView()->setHidden(false);
    if (const auto& prompt = emotionPromptView())
        prompt->setHidden(false);
    stopPullDownToRefreshAnimation();
    if (frsGoodModel_->requestModel().isNetworkRequestSuccessful())
        requestSuccess();
    else
        requestFail();
}

void ZQCFRSGoodAreaViewController::requestSuccess() {
    if (!pullDownOn_) {
        pullDownOn_ = true;
        setIsNeedPullDownToRefreshAction(true);
    }
    stopPullDownToRefreshAnimation();
    if (!scrollMenu_) {
        // Set again just before the menu is built, because buildMenu makes the menu announce its
        // first tab and didSelectTag must not start a load then.
        isFirstRequest_ = true;
        buildMenu();
    }
    // A banner the reader has closed comes back with the next successful load. The flag is set
    // before layoutHeader and updateEmptyState, which both ask bannerShows.
    showBanner_ = true;
    layoutHeader();
    showList();
    updateEmptyState();
}

// Empties the model's list in place, so updateEmptyState finds no rows and shows the prompt. A
// menu built earlier stays, and with it the way to another class.
void ZQCFRSGoodAreaViewController::requestFail() {
    if (auto list = frsGoodModel_->frsList())
        list->clear();
    tableView()->setTableFooterView(nullptr);
    goodDataSource()->clearFRSGoodDataSource();
    tableView()->reloadData();
    updateEmptyState();
}

// Runs once, on the first success; later answers keep these tabs. The delegate is set before
// setupScrollMenu, so the first tab's announcement reaches didSelectTag and fills goodClassify_.
void ZQCFRSGoodAreaViewController::buildMenu() {
    const double hairline = ui::Screen::main().hairline();
    // This y is provisional, since layoutHeader runs next and places the menu again.
    scrollMenu_ = ZQCScrollMenuView::create(
        {0, bannerShows() ? bannerHeight() : 0, screenWidth(), kMenuHeight - hairline}, kMenuTabWidth);
    scrollMenu_->setHasLine(true);
    scrollMenu_->setSmDeleagte(std::static_pointer_cast<ZQCScrollMenuViewDelegate>(self()));
    scrollMenu_->setSelectedIndex(0);
    scrollMenu_->setCurrentScene(kMenuScene);
    std::vector<std::string> titles;
    const auto answer = frsGoodModel_->frsData();
    if (answer && answer->barInfo && answer->barInfo->good_classify) {
        for (const auto& value : *answer->barInfo->good_classify) {
            auto goodClass = value.objectAs<ZQCFrsGoodClassifyItem>();
            // A value that is no class item still gets a tab, with an empty title; skipping it
            // would shift the later tabs against the classes that didSelectTag looks up by index.
            titles.push_back(goodClass ? goodClass->className.value_or("") : std::string());
        }
    }
    // Announces the first tab, which the first load already covered.
    scrollMenu_->setupScrollMenu(titles);
}

void ZQCFRSGoodAreaViewController::didSelectTag(long index) {
    const auto answer = frsGoodModel_->frsData();
    const auto classes = answer && answer->barInfo ? answer->barInfo->good_classify : nullptr;
    // The test for a negative index comes before the cast, which would turn -1 into a huge number.
    // An index beyond the classes keeps the class chosen last; a value that is no class item
    // clears it, and then nothing loads.
    if (classes && index >= 0 && static_cast<size_t>(index) < classes->count())
        goodClassify_ = (*classes)[static_cast<size_t>(index)].objectAs<ZQCFrsGoodClassifyItem>();
    if (!isFirstRequest_ && goodClassify_) {
        // The table goes back to its top for the new class, and table and prompt stay hidden under
        // the indicator until afterLoad.
        indicator_->startAnimation();
        tableView()->setContentOffset({0, 0}, false);
        tableView()->setHidden(true);
        if (const auto& prompt = emotionPromptView())
            prompt->setHidden(true);
        loadClass(goodClassify_->classId, goodClassify_->className);
    }
    isFirstRequest_ = false;
}

void ZQCFRSGoodAreaViewController::pullDownToRefreshAction() {
    // Without a class (an answer that carries none) the forum's whole good
    // area is asked again, as the first load asked it.
    if (goodClassify_)
        loadClass(goodClassify_->classId, goodClassify_->className);
    else
        loadClass(std::string(kAllClassId), std::string(kAllClassName));
}

// Decides for both the header's height and the prompt's position, so the two agree. The reader
// must not have closed the banner, and the item needs a picture, a link value and type 1.
bool ZQCFRSGoodAreaViewController::bannerShows() const {
    const auto answer = frsGoodModel_ ? frsGoodModel_->frsData() : nullptr;
    const auto banner = answer && answer->barInfo ? answer->barInfo->bannerItem : nullptr;
    return showBanner_ && banner && !banner->bannerUrl.value_or("").empty() && !banner->value.value_or("").empty() &&
           base::longLongValue(banner->type.value_or("")) == 1;
}

double ZQCFRSGoodAreaViewController::bannerHeight() const {
    return kBannerHeight;
}

// Builds the header anew from banner, menu and line, stacked in that order, and gives the table
// the rest of the view. In a view 600 high without a banner the header takes 0 to 40 and the table
// gets y 40 and height 560; a banner moves menu, line and table down by its height. It can run at
// any time after a load: the views are kept and only placed again.
void ZQCFRSGoodAreaViewController::layoutHeader() {
    const double hairline = ui::Screen::main().hairline();
    if (!lineView_) {
        lineView_ = ui::View::create({0, 0, screenWidth(), hairline});
        lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    }
    if (!headerView_) {
        headerView_ = ui::View::create();
        headerView_->setBackgroundColor(ui::Color::clear());
    }
    // Walks a copy of the subviews, because each removal changes the header's own list.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(headerView_->subviews()))
        sub->removeFromSuperview();
    headerView_->removeFromSuperview();
    const bool banner = bannerShows();
    // The hairlines cancel out: the menu is 40 less one hairline and the line adds it back.
    const double height = (banner ? bannerHeight() : 0) + kMenuHeight - hairline + hairline;
    headerView_->setFrame({0, 0, screenWidth(), height});
    auto table = tableView()->frame();
    table.size.height = view()->bounds().height() - height;
    if (scrollMenu_) {
        auto menu = scrollMenu_->frame();
        menu.origin.y = banner ? bannerHeight() : 0;
        scrollMenu_->setFrame(menu);
    }
    if (banner) {
        layoutBanner();
        headerView_->addSubview(bannerView_);
    }
    auto line = lineView_->frame();
    // Without a menu the line takes the place it would have under one.
    line.origin.y = scrollMenu_ ? scrollMenu_->frame().maxY() : kMenuHeight - hairline;
    lineView_->setFrame(line);
    if (scrollMenu_)
        headerView_->addSubview(scrollMenu_);
    headerView_->addSubview(lineView_);
    view()->addSubview(headerView_);
    table.origin.y = headerView_->frame().maxY();
    tableView()->setFrame(table);
}

void ZQCFRSGoodAreaViewController::layoutBanner() {
    const auto answer = frsGoodModel_->frsData();
    const auto banner = answer && answer->barInfo ? answer->barInfo->bannerItem : nullptr;
    // The banner view is made once and then given each new item. Its alpha is set back to 1 in
    // both cases, as the view may be shown again after it was closed.
    if (!bannerView_) {
        bannerView_ =
            ZQCFrsBannerView::create({0, 0, screenWidth(), bannerHeight()}, banner, forumId(), navigationController());
        bannerView_->setDelegate(std::static_pointer_cast<ZQCFrsBannerViewDelegate>(self()));
    } else {
        bannerView_->setBannerItem(banner);
    }
    bannerView_->setAlpha(1);
    // layoutHeader runs several times for one answer, for instance again when the banner's picture
    // has loaded. Comparing the item's pointer lets each item through to the log once in a row.
    if (banner == shownBanner_)
        return;
    shownBanner_ = banner;
    if (auto game = bannerGameId(banner ? banner->value.value_or("") : std::string()))
        ZQCNewStatisticLogService::sharedInstance()->logStatEvent("game_down", kGameStatType,
                                                                  {{"dev_id", *game}, {"ref_id", "4000601"}});
}

void ZQCFRSGoodAreaViewController::zqcFrsBannerLoadFinished() {
    layoutHeader();
}

void ZQCFRSGoodAreaViewController::zqcFrsBannerViewDidClosed() {
    // Cleared before the animation, so layoutHeader finds no banner and the menu and table slide
    // up. The prompt lies outside the header and has to be moved by hand, to 39.5 with a hairline
    // of 0.5.
    showBanner_ = false;
    auto page = self();
    // The block holds a shared pointer, so the page lives as long as the block does.
    ui::ViewAnimation::animate(kBannerFade, [page] {
        page->layoutHeader();
        const auto& prompt = page->emotionPromptView();
        if (prompt && !prompt->isHidden()) {
            auto frame = prompt->frame();
            frame.origin.y = kMenuHeight - ui::Screen::main().hairline();
            prompt->setFrame(frame);
        }
    });
}

void ZQCFRSGoodAreaViewController::showList() {
    tableView()->setTableFooterView(frsGoodModel_->hasMore() ? std::shared_ptr<ui::View>(loadingView_) : nullptr);
    goodDataSource()->bindFRSGoodDataSource(frsGoodModel_->frsList());
    // With 200 removed and the table at 500, the new offset is 300 and the same rows stay in
    // sight. At 150 the reader is still within the removed part, and the table is just reloaded.
    const double removed = frsGoodModel_->removedItemsHeight();
    if (removed > 0 && tableView()->contentOffset().y > removed) {
        // The model dropped rows from the list's top: the rows shown stay
        // where they are.
        isSettingContentOffset_ = true;
        // The reload comes before the offset is read and moved, so the shift applies to the
        // shortened list. The flag around both keeps didScroll from asking for the next page
        // meanwhile.
        tableView()->reloadData();
        auto offset = tableView()->contentOffset();
        offset.y -= removed;
        tableView()->setContentOffset(offset, false);
        frsGoodModel_->setRemovedItemsHeight(0);
        isSettingContentOffset_ = false;
    } else {
        tableView()->reloadData();
    }
    ZQCVoicePlayer::stop();
}

// Goes by the model's list, not by the table, so the list must be up to date before the call.
void ZQCFRSGoodAreaViewController::updateEmptyState() {
    const auto list = frsGoodModel_->frsList();
    if (list && !list->empty()) {
        clearEmotionPromptView();
        return;
    }
    showEmotionPromptView();
    if (const auto& prompt = emotionPromptView()) {
        auto frame = prompt->frame();
        // Puts the prompt right under the menu: at 39.5 with a hairline of 0.5, and lower by the
        // banner's height when one shows.
        frame.origin.y = (bannerShows() ? bannerHeight() : 0) + kMenuHeight - ui::Screen::main().hairline();
        prompt->setFrame(frame);
    }
}

std::optional<unsigned> ZQCFRSGoodAreaViewController::emotionPromptStyle() {
    // Error and empty list are told apart by the request's error alone, here as in the title and
    // button texts: an error gives style 1 and "重新加载", an empty list style 2 and no button title.
    return frsGoodModel_ && frsGoodModel_->requestModel().error() ? 1u : 2u;
}

std::shared_ptr<const ui::Image> ZQCFRSGoodAreaViewController::emotionPromptImage() {
    return ZQCSkinImage::imageForKey("emotion05");
}

std::optional<std::string> ZQCFRSGoodAreaViewController::hintTitleText() {
    return frsGoodModel_ && frsGoodModel_->requestModel().error() ? "数据加载失败" : "暂无内容";
}

std::optional<std::string> ZQCFRSGoodAreaViewController::hintButtonTitleText() {
    return frsGoodModel_ && frsGoodModel_->requestModel().error() ? "重新加载" : "";
}

void ZQCFRSGoodAreaViewController::handleHintButtonClicked() {
    indicator_->startAnimation();
    // Before the first tab has been announced there is no chosen class, so the whole good area is
    // asked for; afterwards the class of the current tab is tried again.
    if (isFirstRequest_ || !goodClassify_)
        loadClass(std::string(kAllClassId), std::string(kAllClassName));
    else
        loadClass(goodClassify_->classId, goodClassify_->className);
}

ZQCTableOperations ZQCFRSGoodAreaViewController::answeredOperations() const {
    // Adds the tap on an object to whatever the base class answers, so didSelectObject goes with
    // this bit.
    return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject;
}

void ZQCFRSGoodAreaViewController::didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) {
    auto navigation = navigationController();
    // Taps count only while this page is on top, so a second quick tap does not open another page
    // over the one just pushed.
    if (!navigation || navigation->topViewController().get() != this)
        return;
    if (auto promotion = std::dynamic_pointer_cast<ZQCPromotionItem>(object)) {
        // A tap on the row passes 1; the advert cell's own block, set in willDisplayCell, passes
        // 2.
        openPromotion(promotion, 1);
        return;
    }
    auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(object);
    if (!thread)
        return;
    frsGoodModel_->openThread(*this, *thread);
    // The thread shows as read when the list comes back.
    std::weak_ptr<ZQCFRSGoodAreaViewController> weak = self();
    // The wait is half a second and the page may be gone by then, hence the weak pointer. After
    // the reload, the thread rows in sight are told to load their pictures, since no scroll
    // follows that would do it.
    base::RunLoop::main().performAfter(kReadReloadDelay, [weak] {
        auto page = weak.lock();
        if (!page)
            return;
        page->tableView()->reloadData();
        for (const auto& cell : page->tableView()->visibleCells()) {
            if (auto row = std::dynamic_pointer_cast<ZQCFrsCell>(cell))
                row->loadImageNet();
        }
    });
}

void ZQCFRSGoodAreaViewController::openPromotion(const std::shared_ptr<ZQCPromotionItem>& promotion,
                                                 int32_t adLogType) {
    if (promotion)
        frsGoodModel_->openPromotion(*this, promotion, adLogType);
}

void ZQCFRSGoodAreaViewController::xiaoYingVideoPlayClick(const base::Value& clip) {
    // The answer comes back through requestSourceURLResult. The weak pointer lets the page go away
    // while the source is still being asked for.
    ZQCFrsClipPlayback::requestSource(clip, std::weak_ptr<XiaoYingSourceURLDelegate>(self()));
}

void ZQCFRSGoodAreaViewController::requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) {
    ZQCFrsClipPlayback::playSource(result, sourceURL, self());
}

void ZQCFRSGoodAreaViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) {
    ZQCTableViewController::willDisplayCell(table, cell, indexPath);
    const auto answer = frsGoodModel_->frsData();
    if (auto row = dynamic_cast<ZQCFrsCell*>(&cell)) {
        // Cells are reused, so delegate, page and bar info are set each time a row is about to
        // show. Bar info comes from the latest answer and may be null.
        row->setDelegate(std::static_pointer_cast<ZQCFrsCellDelegate>(self()));
        row->setFromViewController(self());
        row->setBarInfo(answer ? answer->barInfo : nullptr);
    } else if (auto advert = dynamic_cast<ZQCGoodAreaPromotionCell*>(&cell)) {
        // The advert the row shows now, whatever row it takes later.
        auto promotion = advert->promotionItem();
        std::weak_ptr<ZQCFRSGoodAreaViewController> weak = self();
        advert->setPromotionCellBlock([weak, promotion] {
            if (auto page = weak.lock())
                page->openPromotion(promotion, 2);
        });
    }
}

void ZQCFRSGoodAreaViewController::didScroll(ui::ScrollView& scrollView) {
    ZQCTableViewController::didScroll(scrollView);
    // Skips scrolls that showList causes itself, and those during a load, so a page is not asked
    // for twice.
    if (isSettingContentOffset_ || frsGoodModel_->requestModel().isLoading())
        return;
    const auto list = frsGoodModel_->frsList();
    const auto visible = tableView()->indexPathsForVisibleRows();
    if (!list || list->empty() || visible.empty())
        return;
    // Asks for the next page once the last row is in sight: with 20 rows, at row 19. The empty
    // list was ruled out above; otherwise count() - 1 would wrap to a huge number.
    if (static_cast<size_t>(visible.back().row()) >= list->count() - 1)
        frsGoodModel_->mergeNextPage();
}

void ZQCFRSGoodAreaViewController::didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    ZQCTableViewController::didEndDragging(scrollView, willDecelerate);
    // Pictures load when the list comes to rest: here if the finger stops it, otherwise in
    // didEndDecelerating.
    if (!willDecelerate)
        loadImagesAfterScrolling();
}

void ZQCFRSGoodAreaViewController::didEndDecelerating(ui::ScrollView& scrollView) {
    ZQCTableViewController::didEndDecelerating(scrollView);
    loadImagesAfterScrolling();
}

void ZQCFRSGoodAreaViewController::loadImagesAfterScrolling() {
    frsGoodModel_->loadImagesAfterScrolling(*tableView(), prefetch_);
}

void ZQCFRSGoodAreaViewController::frsDataHasUpdated() {
    reloadList();
}

void ZQCFRSGoodAreaViewController::reloadList() {
    // The data source holds a copy of the model's list: it takes the list
    // again, so a deleted thread leaves the screen and a re-sort shows.
    goodDataSource()->bindFRSGoodDataSource(frsGoodModel_->frsList());
    tableView()->reloadData();
}
