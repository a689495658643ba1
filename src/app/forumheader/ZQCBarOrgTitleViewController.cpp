/*
 * Shows the level titles of a forum in a table under a strip with the reader's own level. The push
 * stores forum, status and delegate, and viewDidLoad builds strip, table and model and starts the
 * request. Strip and table stay hidden until the model's completion block runs onDataSucess, which
 * fills both from the model's item, or onDataFail, which leaves only a prompt with a way to ask
 * again. A tap on follow goes out through the weak delegate, and a skin change recolours the page
 * and replaces the table's header and footer.
 */
#include "app/forumheader/ZQCBarOrgTitleViewController.h"

#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCBarOrgTitleDataSource.h"
#include "app/forumheader/ZQCBarOrgTitleModel.h"
#include "app/forumheader/ZQCBarOrgTitleTableHeaderView.h"
#include "app/forumheader/ZQCBarOrgTitleTableViewFootView.h"
#include "app/forumheader/ZQCBarOrgTitleTopView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCBarOrgMemberCurrentStatus.h"
#include "app/items/ZQCBarOrgTitleListItem.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Screen.h"

namespace {

// Shared by the strip's height, the line's y and the table's height, so the three change together.
constexpr double kStripHeight = 50;

} // namespace

void ZQCBarOrgTitleViewController::pushViewControllerWithNavigation(
    const std::shared_ptr<ui::NavigationController>& navigation, const std::optional<std::string>& barID,
    const std::shared_ptr<ZQCBarOrgMemberCurrentStatus>& currentStatus, std::weak_ptr<ZQCBarOrgMemberDelegate> delegate,
    bool animated) {
    if (!navigation)
        return;
    auto page = ZQCTableViewController::create<ZQCBarOrgTitleViewController>(ui::TableViewStyle::Plain);
    // The fields are filled before the push because viewDidLoad reads barID_ and currentStatus_.
    page->barID_ = barID;
    page->delegate_ = std::move(delegate);
    page->currentStatus_ = currentStatus;
    navigation->pushViewController(page, animated);
}

ZQCBarOrgTitleViewController::~ZQCBarOrgTitleViewController() {
    // The plain pointer is used here since no shared pointer to the page can be had any more in
    // its destructor. The model is null if the view never loaded.
    ZQCResManager::sharedInstance()->removeDelegate(this);
    if (barOrgTitleModel_)
        barOrgTitleModel_->cancel();
}

void ZQCBarOrgTitleViewController::createDataSource() {
    setDataSource(ZQCBarOrgTitleDataSource::create());
}

void ZQCBarOrgTitleViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    ZQCResManager::sharedInstance()->addDelegate(
        std::static_pointer_cast<ZQCResManagerDelegate>(base::sharedFrom(*this)));
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTabNavTitle(kTitle);
    // Must come before the table is placed, which reads the strip's frame.
    setTopView();

    const double width = static_cast<double>(ZQCScreenWidth());
    const double top = barOrgTitleTopView_->frame().maxY();
    // In a view 600 high the strip takes 0 to 50 and the table gets y 50 and height 550.
    tableView()->setFrame({0, top, width, view()->frame().size.height - kStripHeight});
    tableView()->setHidden(true);
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    tableView()->setShowsVerticalScrollIndicator(false);
    setUpTableHeaderAndFooter();

    barOrgTitleModel_ = ZQCBarOrgTitleModel::create();
    barOrgTitleModel_->setBarID(barID_);
    std::weak_ptr<ZQCBarOrgTitleViewController> weak = base::weakFrom(*this);
    // The page owns the model and the model keeps this block, so the block holds the page weakly.
    // It is set once and serves the repeated loads of handleHintButtonClicked too.
    barOrgTitleModel_->setCompletionBlock([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->barOrgTitleModel_->isNetworkRequestSuccessful())
            self->onDataSucess();
        else
            self->onDataFail();
    });
    // The prompt is made before the request starts, so that onDataFail has one to show.
    createEmotionPromptView();
    barOrgTitleModel_->getBarOrgManagerData();
}

// Makes new views on each call; a skin change calls it again instead of recolouring the old ones.
// The new footer needs its LinkCallBack each time, and the block is weak because the page holds
// the footer.
void ZQCBarOrgTitleViewController::setUpTableHeaderAndFooter() {
    const double width = static_cast<double>(ZQCScreenWidth());
    tableView()->setTableHeaderView(ZQCBarOrgTitleTableHeaderView::create({0, 0, width, 85}));
    footView_ = ZQCBarOrgTitleTableViewFootView::create({0, 0, width, 107});
    std::weak_ptr<ZQCBarOrgTitleViewController> page = base::weakFrom(*this);
    footView_->LinkCallBack = [page] {
        if (auto self = page.lock())
            self->gotoLevelBar();
    };
    tableView()->setTableFooterView(footView_);
}

void ZQCBarOrgTitleViewController::resoureManagerDelegate() {
    // The strip, the line and the model are made in viewDidLoad, so before that there is nothing
    // to recolour.
    if (!isViewLoaded())
        return;
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    topLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    // Neither call touches the strip's own hidden flag, so a strip still waiting for its answer
    // stays hidden.
    barOrgTitleTopView_->drawTheView();
    barOrgTitleTopView_->resetTheViewColor();
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    setUpTableHeaderAndFooter();
    tableView()->reloadData();
}

void ZQCBarOrgTitleViewController::setTopView() {
    const double width = static_cast<double>(ZQCScreenWidth());
    barOrgTitleTopView_ = ZQCBarOrgTitleTopView::create({0, 0, width, kStripHeight});
    // Without the forum's id the strip would ignore follow and unfollow notifications.
    barOrgTitleTopView_->forumId = barID_;
    std::weak_ptr<ZQCBarOrgTitleViewController> weak = base::weakFrom(*this);
    barOrgTitleTopView_->attenCallBackBlock = [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto delegate = self->delegate_.lock())
            delegate->attentionCurrentForum();
    };
    barOrgTitleTopView_->setHidden(true);
    // The strip is filled from the status handed over at the push while it is still hidden;
    // layoutOrgTopView shows it and replaces these values with the answer's.
    if (currentStatus_)
        fillTopView(currentStatus_->isLike, currentStatus_->levelName, currentStatus_->userLevel);
    else
        fillTopView(std::nullopt, std::nullopt, std::nullopt);
    topLine_ = ui::View::create({0, kStripHeight, width, ui::Screen::main().hairline()});
    topLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    view()->addSubview(topLine_);
    view()->addSubview(barOrgTitleTopView_);
}

void ZQCBarOrgTitleViewController::fillTopView(const std::optional<std::string>& isLike,
                                               const std::optional<std::string>& levelName,
                                               const std::optional<std::string>& userLevel) {
    auto& strip = *barOrgTitleTopView_;
    // A visitor gets the follow layout and level "1", whatever the caller passes. The fields are
    // all written before drawTheView, which reads them.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode()) {
        strip.isLike = "0";
        strip.levelName = "";
        strip.userLevel = "1";
    } else {
        strip.isLike = isLike;
        strip.levelName = levelName;
        strip.userLevel = userLevel;
    }
    strip.drawTheView();
}

void ZQCBarOrgTitleViewController::layoutOrgTopView() {
    barOrgTitleTopView_->setHidden(false);
    const auto& item = barOrgTitleModel_->barOrgTitleListItem();
    if (item)
        fillTopView(item->isLike, item->levelName, item->userLevel);
    else
        fillTopView(std::nullopt, std::nullopt, std::nullopt);
}

void ZQCBarOrgTitleViewController::onDataSucess() {
    layoutOrgTopView();
    // The cast relies on createDataSource having set this type. The rows are handed over before
    // reloadData asks for them.
    std::static_pointer_cast<ZQCBarOrgTitleDataSource>(dataSource())
        ->setDataSourceArray(barOrgTitleModel_->barOrgTitleListItem());
    tableView()->setHidden(false);
    tableView()->reloadData();
}

void ZQCBarOrgTitleViewController::onDataFail() {
    // Both go, also after an earlier success, so that the prompt stands alone. They stay hidden
    // during a new try until onDataSucess.
    barOrgTitleTopView_->setHidden(true);
    tableView()->setHidden(true);
    showEmotionPromptView();
}

// Gives the error's text under the key, or nothing when there is no model, no error, no string
// under the key or an empty one. Callers can thus take any result as text worth showing.
std::optional<std::string> ZQCBarOrgTitleViewController::errorText(const char* key) const {
    const auto& error = barOrgTitleModel_ ? barOrgTitleModel_->error() : std::nullopt;
    if (!error)
        return std::nullopt;
    // The value is kept in a local because text points to a string read from it; the return copies
    // that string.
    const auto value = error->userInfoValue(key);
    const std::string* text = value.string();
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

// The request layer keeps the server's message to the user (its "usermsg",
// else its "errmsg") under "errmsg"; a failure of the network has none.
std::optional<unsigned> ZQCBarOrgTitleViewController::emotionPromptStyle() {
    // Style 2 goes with an empty button title and style 1 with "重新刷新", so this test must match the
    // one in hintButtonTitleText.
    return errorText("errmsg") ? 2u : 1u;
}

std::shared_ptr<const ui::Image> ZQCBarOrgTitleViewController::emotionPromptImage() {
    const auto& item = barOrgTitleModel_ ? barOrgTitleModel_->barOrgTitleListItem() : nullptr;
    return ZQCSkinImage::imageForKey(item && item->levelInfo ? "emotion05" : "emotion06");
}

std::optional<std::string> ZQCBarOrgTitleViewController::hintTitleText() {
    // An item is looked at before the error: one with levels gives an empty title, one without
    // gives "暂无内容". Only without an item does the server's message appear, or else the network
    // text.
    const auto& item = barOrgTitleModel_ ? barOrgTitleModel_->barOrgTitleListItem() : nullptr;
    if (item)
        return item->levelInfo && !item->levelInfo->empty() ? "" : "暂无内容";
    return errorText("errmsg").value_or("网络出错了！请点击按钮重新刷新");
}

std::optional<std::string> ZQCBarOrgTitleViewController::hintButtonTitleText() {
    return errorText("errmsg") ? "" : "重新刷新";
}

void ZQCBarOrgTitleViewController::gotoLevelBar() {
    // The page does not push the forum itself; it sends the open command with its navigation
    // controller in the config.
    auto config = ZQCFrsMessageDataConfig::buildWithNavigationController(navigationController(), "等级", std::nullopt,
                                                                         true);
    sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCBarOrgTitleViewController::handleHintButtonClicked() {
    // The prompt goes first, so a second failure shows it afresh through onDataFail.
    clearEmotionPromptView();
    barOrgTitleModel_->getBarOrgManagerData();
}
