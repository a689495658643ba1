#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCCellLocation.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCLoadingView.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kFrsBarHeight = 44;
constexpr double kFrsStatusBarShift = 20;
constexpr double kFrsLoadingWidth = 50;
constexpr double kFrsLoadingHeight = 80;
constexpr double kFrsRefreshSide = 58;

std::shared_ptr<ui::Button> frsBarButton(const ui::Rect& frame, const char* imageKey) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(ZQCSkinImage::imageForKey(imageKey));
    return button;
}

} // namespace

double ZQCBaOrgViewController::navigationBarBottom() const {
    return kFrsBarHeight + (Hardware::isIOS7() ? kFrsStatusBarShift : 0);
}

void ZQCBaOrgViewController::removeLaidViews() {
    for (const std::shared_ptr<ui::View>& laid : std::initializer_list<std::shared_ptr<ui::View>>{
             navigationBgView_, refreshButton_, loadingIndicator_, listEmotionView_}) {
        if (laid)
            laid->removeFromSuperview();
    }
}

void ZQCBaOrgViewController::layoutUI() {
    // Laid again when visitor mode ends: the views of the earlier pass go,
    // so no stale bar or button stays under the new ones.
    removeLaidViews();
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    layoutNavigationBar();
    layoutBackgroundView();
    layoutRefreshButton();
    addRefreshAnimation();
    tabMenuPlace_ = ui::View::create({0, 0, static_cast<double>(ZQCScreenWidth()), kTabMenuHeight});
    tabMenuPlace_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    layoutLoadingView();
    createEmotionPromptView();
    layoutListEmotionView();
}

void ZQCBaOrgViewController::layoutNavigationBar() {
    const double width = view()->bounds().size.width;
    const double shift = Hardware::isIOS7() ? kFrsStatusBarShift : 0;
    auto weak = weakSelf();

    auto backImage = ZQCSkinImage::imageForKey("icon_back_bar");
    backButton_ = frsBarButton({10, shift, (backImage ? backImage->size().width : 0) + 10, kFrsBarHeight},
                               "icon_back_bar");
    backButton_->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);
    backButton_->addTarget(
        weak, [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                page->onBack();
        },
        ui::ControlEvent::TouchUpInside);

    sendButton_ = frsBarButton({0, 0, 46, kFrsBarHeight}, "icon_send_frs_bar");
    sendButton_->setEnabled(false);

    const double titleWidth = static_cast<double>(ZQCScreenWidth() / 2);
    navigationTitleView_ = ui::Label::create({(width - titleWidth) / 2, shift + (kFrsBarHeight - 25) / 2, titleWidth, 25});
    navigationTitleView_->setText(forumName_ + "吧");
    navigationTitleView_->setBackgroundColor(ui::Color::clear());
    navigationTitleView_->setFont(ui::Font::boldSystemFont(18));
    navigationTitleView_->setTextColor(ui::Color::white(1));
    navigationTitleView_->setTextAlignment(ui::TextAlignment::Center);
    navigationTitleView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);

    const bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    navigationView_ = visitor ? ui::View::create({width - 50, shift, 46, kFrsBarHeight})
                              : ui::View::create({width - 85, shift, 76, kFrsBarHeight});
    navigationView_->setBackgroundColor(ui::Color::clear());
    navigationView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    navigationView_->addSubview(sendButton_);
    if (visitor) {
        sideButton_.reset();
        noticeImageView_.reset();
    } else {
        sideButton_ = frsBarButton({38, 0, 46, kFrsBarHeight}, "icon_more_frs_bar");
        auto badge = ZQCSkinImage::imageForKey("news_remind_orange");
        noticeImageView_ = ui::ImageView::create({60, 6, 18, 18});
        noticeImageView_->setImage(badge ? badge->resizableImage({0, 9, 0, 9}) : nullptr);
        noticeImageView_->setHidden(true);
        auto number = ui::Label::create(noticeImageView_->bounds());
        number->setTag(100);
        number->setFont(ui::Font::systemFont(10));
        number->setTextColor(ui::Color::white(1));
        number->setBackgroundColor(ui::Color::clear());
        number->setTextAlignment(ui::TextAlignment::Center);
        noticeImageView_->addSubview(number);
        navigationView_->addSubview(sideButton_);
        navigationView_->addSubview(noticeImageView_);
    }

    auto bar = ui::ImageView::create({0, 0, width, kFrsBarHeight + shift});
    bar->setImage(ZQCSkinImage::imageForKey("native_topbar_bj"));
    bar->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    bar->setUserInteractionEnabled(true);
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    bar->addSubview(backButton_);
    bar->addSubview(navigationTitleView_);
    bar->addSubview(navigationView_);
    navigationBgView_ = bar;
    view()->addSubview(navigationBgView_);
}

void ZQCBaOrgViewController::layoutBackgroundView() {
    auto list = tableView();
    if (!list)
        return;
    const double top = navigationBarBottom();
    list->setFrame({0, top, view()->bounds().size.width, view()->bounds().size.height - top});
    list->setIsNeedPullDownToRefreshAction(false);
    ZQCCategory::layoutTableView7Style(*list);
    list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    list->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCellLocation::cleanLineWhenNotFullScreen(*list);
}

void ZQCBaOrgViewController::layoutRefreshButton() {
    const double screenHeight = ui::Screen::main().bounds().size.height;
    refreshButton_ = ui::Button::create(
        ui::ButtonType::Custom, {view()->bounds().size.width - 65,
                                 screenHeight - 85 + (Hardware::isIOS7() ? kFrsStatusBarShift : 0), kFrsRefreshSide,
                                 kFrsRefreshSide});
    refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_n"));
    refreshButton_->setBackgroundImage(ZQCSkinImage::imageForKey("pic_fresh_s"), ui::ControlState::Selected);
    auto weak = weakSelf();
    refreshButton_->addTarget(
        weak, [weak](ui::Control&, const ui::Event&) {
            if (auto page = weak.lock())
                page->onRefresh();
        },
        ui::ControlEvent::TouchUpInside);
    refreshImageView_ = ui::ImageView::create({0, 0, kFrsRefreshSide, kFrsRefreshSide});
    refreshImageView_->setImage(ZQCSkinImage::imageForKey("pic_icon_fresh"));
    refreshButton_->addSubview(refreshImageView_);
    view()->addSubview(refreshButton_);
}

void ZQCBaOrgViewController::addRefreshAnimation() {
    refreshSpinning_ = true;
}

void ZQCBaOrgViewController::layoutLoadingView() {
    const auto bounds = view()->bounds();
    loadingIndicator_ = ZQCLoadingView::create({(bounds.size.width - kFrsLoadingWidth) / 2,
                                                (bounds.size.height - kFrsLoadingHeight) / 2 - 10, kFrsLoadingWidth,
                                                kFrsLoadingHeight});
    view()->addSubview(loadingIndicator_);
}

void ZQCBaOrgViewController::layoutListEmotionView() {
    listEmotionView_ = ZQCEmotionPromptView::create();
    listEmotionView_->setFrame(
        {0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())});
    listEmotionView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    listEmotionView_->setEmotionPromptStyle(2);
    listEmotionView_->setEmotionPromptImage(ZQCSkinImage::imageForKey("emotion05"));
    listEmotionView_->setHintTitleText(std::string("暂无内容"));
    listEmotionView_->setDelegate(std::static_pointer_cast<ZQCEmotionPromptViewDelegate>(self()));
    listEmotionView_->setHidden(true);
    if (tableView())
        tableView()->addSubview(listEmotionView_);
}

void ZQCBaOrgViewController::stopLoadingAnimations() {
    refreshSpinning_ = false;
    if (sendButton_)
        sendButton_->setEnabled(true);
    canShowSideVC_ = true;
}

double ZQCBaOrgViewController::tableHeaderHeight() const {
    // The forum header and the banner are placed here once they exist; the
    // tab menu's place is always kept.
    return kTabMenuHeight;
}

std::shared_ptr<ui::View> ZQCBaOrgViewController::getTableHeaderView() {
    const double height = tableHeaderHeight();
    auto container = ui::View::create({0, 0, view()->bounds().size.width, height});
    container->setBackgroundColor(ui::Color::clear());
    tableViewHeaderHeight_ = height;
    tabMenuPlace_->removeFromSuperview();
    tabMenuPlace_->setFrame({0, height - kTabMenuHeight, tabMenuPlace_->frame().size.width, kTabMenuHeight});
    container->addSubview(tabMenuPlace_);
    return container;
}

void ZQCBaOrgViewController::layoutHeaderView() {
    if (!tableView())
        return;
    tableView()->setTableHeaderView(getTableHeaderView());
    if (listEmotionView_) {
        auto frame = listEmotionView_->frame();
        frame.origin.y = tableViewHeaderHeight_;
        listEmotionView_->setFrame(frame);
    }
}

void ZQCBaOrgViewController::showEmotionPromptView() {
    ZQCTableViewController::showEmotionPromptView();
    if (auto prompt = emotionPromptView()) {
        auto frame = prompt->frame();
        frame.origin.y = navigationBarBottom();
        prompt->setFrame(frame);
    }
}

void ZQCBaOrgViewController::showTabEmotionPromptView() {
    setIsNeedPullUpToRefreshAction(false);
    appendEmptyData();
    if (listEmotionView_ && tableView()) {
        listEmotionView_->setHidden(false);
        tableView()->bringSubviewToFront(listEmotionView_);
    }
}

void ZQCBaOrgViewController::hiddenTabEmotionView() {
    if (listEmotionView_)
        listEmotionView_->setHidden(true);
}

void ZQCBaOrgViewController::onBack() {
    refreshSpinning_ = false;
    if (auto navigation = navigationController())
        navigation->popViewController(true);
    base::NotificationCenter::defaultCenter().post(kRemoveLastIdsNotification);
}

void ZQCBaOrgViewController::onRefresh() {
    if (frsModel_->isLoading())
        return;
    isPullDownRefresh_ = true;
    isOverTop_ = false;
    baOrgDataSource_->setRecordContentOffset({0, 0});
    triggerRefresh();
}
