/*
 * Lists the user's liked forums and opens the edit page for the one tapped. Once the view has
 * loaded, the controller creates a model, gives it a completion block and asks for page 1;
 * pull-down asks for page 1 again and pull-up for the next page. The block leads to
 * onRequestFinished, which hands the model's list to the data source, reloads the table and
 * switches pull-up on or off.
 */
#include "app/shareforum/ZQCShareToFourmViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellLocation.h"
#include "app/items/ZQCLikeBarListDataItem.h"
#include "app/models/ZQCPersonFavBarsModel.h"
#include "app/shareforum/ZQCShareSourceApp.h"
#include "app/shareforum/ZQCShareToForumEditViewController.h"
#include "app/shareforum/ZQCShareToFourmDataSource.h"
#include "app/shareforum/ZQCShareToFourmItem.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCTableView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"

std::shared_ptr<ZQCShareToFourmViewController> ZQCShareToFourmViewController::create() {
    return ZQCTableViewController::create<ZQCShareToFourmViewController>(ui::TableViewStyle::Plain);
}

ZQCShareToFourmViewController::~ZQCShareToFourmViewController() {
    if (model_)
        model_->cancel();
}

void ZQCShareToFourmViewController::createDataSource() {
    setDataSource(std::make_shared<ZQCShareToFourmDataSource>());
}

void ZQCShareToFourmViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    layoutUI();
    loadFavBar();
}

void ZQCShareToFourmViewController::viewWillAppear(bool animated) {
    ZQCTableViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(false);
        ZQCNavigationBarSkin::applyTo(*navigation->navigationBar());
    }
}

void ZQCShareToFourmViewController::layoutUI() {
    setTitle(kTitle);
    setIsNeedPullDownToRefreshAction(true);
    setIsNeedPullUpToRefreshAction(false);
    ZQCCellLocation::cleanLineWhenNotFullScreen(*tableView());
    auto cancel = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "取消", ZQCNavigationItemTypeLeft);
    cancel->contentBarItem()->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { disMissButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
}

void ZQCShareToFourmViewController::loadFavBar() {
    model_ = ZQCPersonFavBarsModel::create();
    // The controller owns the model and the model holds this block, so strong captures would form
    // cycles: the objects would not be freed and the destructor's cancel would not run. If either
    // is gone when the block fires, it does nothing.
    std::weak_ptr<ZQCShareToFourmViewController> weak = base::sharedFrom(*this);
    std::weak_ptr<ZQCPersonFavBarsModel> weakModel = model_;
    model_->setCompletionBlock([weak, weakModel] {
        auto self = weak.lock();
        auto model = weakModel.lock();
        if (self && model)
            self->onRequestFinished(*model);
    });
    loadFirstPage();
}

void ZQCShareToFourmViewController::loadFirstPage() {
    if (model_)
        model_->loadLikeList(ZQCAccountSettings::sharedSettings()->getUserUID(), 1);
}

void ZQCShareToFourmViewController::loadNextPage() {
    if (model_)
        model_->loadNextPage(ZQCAccountSettings::sharedSettings()->getUserUID());
}

void ZQCShareToFourmViewController::onRequestFinished(ZQCPersonFavBarsModel& model) {
    // Both animations stop before the result is examined, so a failed request does not leave one
    // running. The early return then keeps the current rows and pull-up setting.
    stopPullDownToRefreshAnimation();
    stopPullUpToRefreshAnimation();
    if (model.procState() != MXPServerAPI::kSucceeded || model.error() || !model.barListItems)
        return;
    // The static cast relies on createDataSource having installed this type; change the two
    // together.
    auto source = std::static_pointer_cast<ZQCShareToFourmDataSource>(dataSource());
    source->setDataSource(model.barListItems->barList);
    tableView()->reloadData();
    // Only the string "1" enables pull-up; a missing hasMore counts as "0".
    setIsNeedPullUpToRefreshAction(model.barListItems->hasMore.value_or("0") == "1");
}

void ZQCShareToFourmViewController::didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) {
    auto item = std::dynamic_pointer_cast<ZQCShareToFourmItem>(object);
    if (!item || !item->barDataItem)
        return;
    auto edit = ZQCShareToForumEditViewController::create();
    // The edit page gets its own copy, so after choosing one forum, going back and choosing
    // another, the first "fname" has not been written into this controller's param. With no param,
    // the page starts from an empty dictionary that gains only the forum name.
    edit->param = param ? param->copy() : base::Dictionary::create();
    edit->param->set("fname", base::Value(item->barDataItem->barName));
    if (auto navigation = navigationController())
        navigation->pushViewController(edit, true);
}

void ZQCShareToFourmViewController::disMissButtonPressed() {
    ZQCShareSourceApp::backToSourceApp(param);
}
