/*
 * Runs the management team page from load to display. viewDidLoad prepares the model, the prompt
 * and the spinner and starts the request; the completion block then leads to onSuccess, which
 * fills the data source and reloads the table, or to onFailure, which shows the prompt. The
 * prompt's button starts the same request again. Taps come back from the member rows through the
 * delegate interface, which willDisplayCell connects.
 */
#include "app/forumheader/ZQCBarOrgManagerViewController.h"

#include "app/forumheader/ZQCBarOrgManagerCells.h"
#include "app/forumheader/ZQCBarOrgManagerDataSource.h"
#include "app/forumheader/ZQCBarOrgManagerModel.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"

#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCLoadingView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"

void ZQCBarOrgManagerViewController::pushViewControllerWithNavigation(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& barID, bool) {
    if (!navigation || !barID)
        return;
    auto page = ZQCTableViewController::create<ZQCBarOrgManagerViewController>(ui::TableViewStyle::Plain);
    // Set before the push, because viewDidLoad hands the id to the model.
    page->forumID_ = barID;
    navigation->pushViewController(page, true);
}

ZQCBarOrgManagerViewController::~ZQCBarOrgManagerViewController() {
    // The model exists only once viewDidLoad has run, so a page that never loaded its view has
    // nothing to cancel.
    if (barOrgMode_)
        barOrgMode_->cancel();
}

void ZQCBarOrgManagerViewController::createDataSource() {
    setDataSource(ZQCBarOrgManagerDataSource::create());
}

// The static cast relies on createDataSource having installed this very type; installing another
// there would make the cast invalid.
std::shared_ptr<ZQCBarOrgManagerDataSource> ZQCBarOrgManagerViewController::managerDataSource() const {
    return std::static_pointer_cast<ZQCBarOrgManagerDataSource>(dataSource());
}

void ZQCBarOrgManagerViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTabNavTitle(kTitle);
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    if (!barOrgMode_)
        barOrgMode_ = ZQCBarOrgManagerModel::create();
    barOrgMode_->setForumID(forumID_);
    // The page owns the model and the model holds this block, so a strong capture would keep both
    // alive. A completion that arrives after the page has gone finds no owner and returns.
    std::weak_ptr<ZQCBarOrgManagerViewController> weak = base::weakFrom(*this);
    barOrgMode_->setCompletionBlock([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->barOrgMode_->isNetworkRequestSuccessful())
            self->onSuccess();
        else
            self->onFailure();
    });
    // Comes before the request so that the prompt is already set up when a failure wants to show
    // it.
    createEmotionPromptView();
    barOrgMode_->getBarOrgManagerData();
    const auto bounds = view()->bounds();
    // Centred across and 10 points above the middle: bounds of 375 by 667 put the 50 by 80 spinner
    // at x 162.5 and y 283.5.
    loadingIndicator_ = ZQCLoadingView::create({(bounds.width() - 50) / 2, (bounds.height() - 80) / 2 - 10, 50, 80});
    view()->addSubview(loadingIndicator_);
    view()->bringSubviewToFront(loadingIndicator_);
    loadingIndicator_->startAnimation();
}

void ZQCBarOrgManagerViewController::viewWillAppear(bool animated) {
    ZQCTableViewController::viewWillAppear(animated);
    // Restores the offset saved by viewWillDisappear; on the first appearance that is the initial
    // 0. Without animation the list doesn't visibly scroll into place.
    tableView()->setContentOffset({0, tableContainOffY_}, false);
}

void ZQCBarOrgManagerViewController::viewWillDisappear(bool animated) {
    ZQCTableViewController::viewWillDisappear(animated);
    tableContainOffY_ = tableView()->contentOffset().y;
}

void ZQCBarOrgManagerViewController::onSuccess() {
    if (loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", false);
    clearEmotionPromptView();
    const auto& team = barOrgMode_->barOrgListData();
    // A successful request can still bring no groups. The spinner and prompt are gone by then, and
    // the table keeps the rows it had.
    if (!team || !team->bawuTeamInfo || team->bawuTeamInfo->empty())
        return;
    // This also prunes nameless members from the model's own answer, as both share the one object.
    managerDataSource()->setModeWithItem(team);
    tableView()->reloadData();
}

void ZQCBarOrgManagerViewController::onFailure() {
    if (loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", false);
    showEmotionPromptView();
}

// Gives the error's "errmsg" text, or nothing when there is no model, no error, no such string or
// an empty one. The prompt's style, text and button title all branch on this result, so they stay
// in step with each other.
std::optional<std::string> ZQCBarOrgManagerViewController::errorMessage() const {
    const auto& error = barOrgMode_ ? barOrgMode_->error() : std::nullopt;
    if (!error)
        return std::nullopt;
    const auto value = error->userInfoValue("errmsg");
    const std::string* text = value.string();
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

std::optional<unsigned> ZQCBarOrgManagerViewController::emotionPromptStyle() {
    return errorMessage() ? 2u : 1u;
}

std::shared_ptr<const ui::Image> ZQCBarOrgManagerViewController::emotionPromptImage() {
    return ZQCSkinImage::imageForKey("emotion06");
}

std::optional<std::string> ZQCBarOrgManagerViewController::hintTitleText() {
    // The error's own message wins; the fixed text, which asks the reader to press the button and
    // reload, goes with the "重新刷新" button title below.
    return errorMessage().value_or("网络出错了！请点击按钮重新刷新");
}

std::optional<std::string> ZQCBarOrgManagerViewController::hintButtonTitleText() {
    return errorMessage() ? "" : "重新刷新";
}

void ZQCBarOrgManagerViewController::handleHintButtonClicked() {
    clearEmotionPromptView();
    // Reuses the spinner from viewDidLoad, raised again in case other views were placed over it.
    // The forum id and completion block set there are relied on too.
    view()->bringSubviewToFront(loadingIndicator_);
    loadingIndicator_->startAnimation();
    barOrgMode_->getBarOrgManagerData();
}

void ZQCBarOrgManagerViewController::willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                                     const ui::IndexPath& indexPath) {
    ZQCTableViewController::willDisplayCell(tableView, cell, indexPath);
    // Header and spacer cells fail this cast and need no delegate. Connecting here covers reused
    // cells as well, since it happens whenever a row is about to show.
    if (auto row = dynamic_cast<ZQCBarOrgManagerCell*>(&cell))
        row->setDelegate(std::static_pointer_cast<ZQCBarOrgManagerDelegate>(base::sharedFrom(*this)));
}

void ZQCBarOrgManagerViewController::gotoTheMemberInfoViewWithItem(
    const std::shared_ptr<ZQCBarOrgManagerInfo>& member) {
    if (!member)
        return;
    auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
        navigationController(), member->userID, kPersonalSourceType, std::nullopt, nullptr, nullptr, true);
    // The page isn't pushed directly: the configuration, with this navigation controller and the
    // member's user id, travels as the value of an open command.
    ZQCFrsHeaderLinks::sendScreenCommand(ZQCPersonalMessageDataConfig::kOpenCommand, base::Value(config));
}
