// The thread page's furniture: navigation bar, forum strip, header, table
// set-up, view mode, floor marks, the failure page and the no-network tip.

#include "app/thread/ZQCPBViewController.h"

#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBImageDownController.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/thread/ZQCPBTexts.h"
#include "app/thread/ZQCPBTopView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCNoDataView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/core/MXPExtensionRelativeTime.h"
#include "mxp/ui/MXPExtensionColor.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Window.h"

namespace {

// The strip has no member of its own: getTopViewBG finds it by this tag, so no other view under
// the screen's view may use the number.
constexpr long kStripTag = 8000;
constexpr long kStripLabelTag = 4002;
constexpr long kMarkedFloorSection = 1;
// Used both for the strip's contents and for the distance the table moves, so the opened strip
// fills exactly the gap above the rows.
constexpr double kStripHeight = 44;
constexpr double kBarButtonWidth = 46;
constexpr double kBarButtonHeight = 44;
constexpr const char* kNetworkFailedHint = "网络出错了！请点击按钮重新刷新";

std::shared_ptr<ui::Button> navBarButton(const char* imageKey, double x, double y) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {x, y, kBarButtonWidth, kBarButtonHeight});
    button->setImage(ZQCSkinImage::imageForKey(imageKey));
    return button;
}

} // namespace

// Navigation bar.

void ZQCPBViewController::layoutNavigationBar() {
    layoutNavigationBar(false);
}

// Builds the back button, the right-hand buttons and the title anew on each call. A visitor gets
// the floor button alone, and withAppend then has no effect. Otherwise the buttons sit 46 apart:
// floor at 0 and more at 46, or append at 0, floor at 46 and more at 92.
void ZQCPBViewController::layoutNavigationBar(bool withAppend) {
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    // Turns a method without arguments into a touch handler. It captures the screen weakly,
    // because the screen holds buttons that in turn hold their handlers, and a strong capture
    // would close an ownership cycle.
    auto act = [weak](void (ZQCPBViewController::*action)()) {
        return [weak, action](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    if (auto back =
            ZQCNavigationCustomItem::setItemWithImage(*navigationItem(), "icon_back_bar", ZQCNavigationItemTypeLeft);
        back && back->contentBarItem())
        back->contentBarItem()->addTarget(weak, act(&ZQCPBViewController::returnLastView),
                                          ui::ControlEvent::TouchUpInside);

    const bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    const auto navigation = navigationController();
    const double barHeight =
        navigation && navigation->navigationBar() ? navigation->navigationBar()->frame().height() : kBarButtonHeight;
    // Centres a 44-high button in the bar: a bar of 50 gives 3, a bar of 44 or no bar gives 0.
    const double y = (barHeight - kBarButtonHeight) / 2;
    const double width = visitor ? 46 : withAppend ? 122 : 78;
    auto container = ui::View::create({0, 0, width, kBarButtonHeight});
    double floorX = 0;
    if (!visitor && withAppend) {
        appendButton_ = navBarButton("icon_add_pb_bar_n", 0, y);
        const auto pressed = ZQCSkinImage::imageForKey("icon_add_pb_bar_d");
        appendButton_->setImage(pressed, ui::ControlState::Highlighted);
        appendButton_->setImage(pressed, ui::ControlState::Selected);
        appendButton_->addTarget(
            weak,
            [weak](ui::Control& sender, const ui::Event&) {
                if (auto self = weak.lock())
                    self->appendButtonClick(std::static_pointer_cast<ui::Button>(base::sharedFrom(sender)));
            },
            ui::ControlEvent::TouchUpInside);
        appendButton_->setHidden(true);
        container->addSubview(appendButton_);
        floorX = kBarButtonWidth;
    }
    floorButton_ = navBarButton("icon_host_pb_bar", floorX, y);
    floorButton_->addTarget(
        weak,
        [weak](ui::Control& sender, const ui::Event&) {
            if (auto self = weak.lock())
                self->pbFloorOwnerClick(std::static_pointer_cast<ui::Button>(base::sharedFrom(sender)));
        },
        ui::ControlEvent::TouchUpInside);
    container->addSubview(floorButton_);
    if (!visitor) {
        pbMoreButton_ = navBarButton("icon_more_pb_bar", floorX + kBarButtonWidth, y);
        pbMoreButton_->setImageEdgeInsets({0, -10, 0, 0});
        pbMoreButton_->addTarget(weak, act(&ZQCPBViewController::doMoreThing), ui::ControlEvent::TouchUpInside);
        container->addSubview(pbMoreButton_);
    } else {
        // Drops a button left from an earlier layout as a non-visitor, so setNavigationBarEnabled
        // does not go on switching a view that is no longer in the bar.
        pbMoreButton_.reset();
    }
    ZQCCategory::setRightBarItem(*this, container);

    auto title = ui::Label::create({0, 0, 150, kBarButtonHeight});
    title->layer().setShadowColor(ui::Color::rgba(1, 1, 1, 0.5));
    title->layer().setShadowOffset({0, -1});
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(ui::Color::clear());
    title->setTextColor(MXPExtension::colorWithRGBHex(0xFFFFFF));
    title->setFont(ui::Font::boldSystemFont(18));
    title->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    // Carries the text over from the previous label when the bar is rebuilt, which is why
    // pbTitleView_ is replaced only at the end. setPBThemeView sets the text that fits the thread.
    if (pbTitleView_)
        title->setText(pbTitleView_->text());
    if (!isFrsGoin_) {
        // The strip opens with the first thread header; a tap on the title
        // folds it shut and open again.
        showTopViewBool_ = true;
        title->setUserInteractionEnabled(true);
        title->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
            if (auto self = weak.lock())
                self->clickTitle();
        }));
        if (!pbTitleImageView_)
            pbTitleImageView_ = ui::ImageView::create({0, 0, 8, 8});
        pbTitleImageView_->setImage(ZQCSkinImage::imageForKey("icon_nav_up"));
        // The title is 150 by 44, so the centre falls at x 75 and y 44 - 8 + 4 = 40. The 8-point
        // arrow then covers y 36 to 44, the bottom edge of the title.
        pbTitleImageView_->setCenter({title->bounds().midX(), title->bounds().height() - 8 + 4});
        title->addSubview(pbTitleImageView_);
    }
    ZQCCategory::setTitleView(*this, title);
    pbTitleView_ = title;
}

void ZQCPBViewController::setNavigationBarEnabled(bool enabled) {
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{pbTitleView_, floorButton_, pbMoreButton_})
        if (view)
            view->setUserInteractionEnabled(enabled);
}

void ZQCPBViewController::showStatusBar() {
    ui::Application::shared().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
}

// Forum strip.

void ZQCPBViewController::clickTitle() {
    showTopViewBool_ = !showTopViewBool_;
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    // The animation block is empty and serves for its completion, which picks the arrow from the
    // flag as it stands then. After two quick taps the arrow thus follows the final state, not the
    // state at each tap.
    ui::ViewAnimation::animate(
        0.5, [] {},
        [weak](bool) {
            auto self = weak.lock();
            if (self && self->pbTitleImageView_)
                self->pbTitleImageView_->setImage(
                    ZQCSkinImage::imageForKey(self->showTopViewBool_ ? "icon_nav_up" : "icon_nav_down"));
        });
    layoutTopViewDefault(showTopViewBool_);
}

std::shared_ptr<ui::View> ZQCPBViewController::getTopViewBG() {
    return view()->viewWithTag(kStripTag);
}

// Builds the strip once and afterwards only refreshes its label, so it can be called before every
// fold. Needs pbModel_ to be set, though its list may still be missing.
void ZQCPBViewController::addTopView() {
    const double windowWidth = static_cast<double>(getZQCWindowWidth());
    auto strip = getTopViewBG();
    if (!strip) {
        // Starts with no height: layoutTopViewDefault adds the 44 when it opens the strip, and
        // clipping keeps the full-height children out of sight until then.
        strip = ui::View::create({0, 0, windowWidth, 0});
        strip->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
        strip->setTag(kStripTag);
        view()->addSubview(strip);
        auto open = ui::Button::create(ui::ButtonType::Custom, {0, 0, windowWidth, kStripHeight});
        std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
        open->addTarget(
            weak,
            [weak](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    self->gotoFrsView();
            },
            ui::ControlEvent::TouchUpInside);
        strip->addSubview(open);
        auto label = ui::Label::create({15, 25, 100, 16});
        label->setFont(ui::Font::boldSystemFont(16));
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(ZQCResColor::contColorForKey("B"));
        label->setTag(kStripLabelTag);
        strip->addSubview(label);
        const double hairline = ui::Screen::main().hairline();
        auto line = ui::View::create({0, kStripHeight - hairline, windowWidth, hairline});
        line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        strip->addSubview(line);
    }
    auto label = std::dynamic_pointer_cast<ui::Label>(strip->viewWithTag(kStripLabelTag));
    if (label) {
        const auto& list = pbModel_->pbListItem();
        label->setText((list ? list->barName.value_or("") : std::string()) + "吧");
        label->sizeToFit();
        auto frame = label->frame();
        // The width fitted to the text is replaced, while the fitted height stays. In a 320-wide
        // window the label is 280 wide, from x 15 to 295; the centre is then read from the new
        // frame so that only y changes.
        frame.size.width = windowWidth - 40;
        label->setFrame(frame);
        label->setCenter({label->center().x, kStripHeight / 2});
    }
    strip->setClipsToBounds(true);
}

// Opens or folds the strip by adding 44 to the current frames or taking it away, so opening and
// folding must alternate; a second opening in a row would shift the table again. Opening with a
// table at y 0 and height 439 gives y 44 and height 395, and folding restores it.
void ZQCPBViewController::layoutTopViewDefault(bool show) {
    addTopView();
    auto strip = getTopViewBG();
    if (!strip || !pbTableView_)
        return;
    ui::Rect tableFrame = pbTableView_->frame();
    ui::Rect stripFrame = strip->frame();
    if (show) {
        tableFrame.origin.y += kStripHeight;
        tableFrame.size.height -= kStripHeight;
        // Shown before the animation so the opening can be seen; when folding, hiding waits for
        // the completion for the same reason.
        strip->setHidden(false);
        stripFrame.size.height += kStripHeight;
    } else {
        tableFrame.origin.y -= kStripHeight;
        tableFrame.size.height += kStripHeight;
        stripFrame.size.height -= kStripHeight;
    }
    view()->bringSubviewToFront(strip);
    auto table = pbTableView_;
    ui::ViewAnimation::animate(
        0.3,
        [table, strip, tableFrame, stripFrame] {
            strip->setFrame(stripFrame);
            table->setFrame(tableFrame);
        },
        [strip, show](bool) { strip->setHidden(!show); });
}

// Thread header.

void ZQCPBViewController::setPBThemeView(const std::shared_ptr<ZQCPBModel>& /*model*/) {
    // The parameter is unused; the header is built from pbModel_, which must be set.
    const auto& model = *pbModel_;
    // The first matching flag wins, so a thread that is both pinned and fine shows the pinned
    // title.
    const char* title = model.topPostFlag()       ? "置顶贴"
                        : model.isFinePost()      ? "精华贴"
                        : model.isTopNoticePost() ? "公告贴"
                        : model.isLivePost()      ? "直播贴"
                                                  : "主题贴";
    if (pbTitleView_)
        pbTitleView_->setText(title);

    const auto& list = model.pbListItem();
    // The first floor's own item is preferred. When the loaded list lacks it, a substitute is put
    // together from the list's author and title fields, so the header can still be shown.
    std::shared_ptr<ZQCPBCellItem> item = list ? list->firstLoorItem : nullptr;
    if (!item && list) {
        auto top = std::make_shared<ZQCPBTopViewItem>();
        top->iFloorNum = "1";
        top->profile = list->iUserPortrait;
        top->iUserGender = list->iUserGender;
        top->nameShow = list->postAuthorName;
        top->userMedals = list->userMedals;
        top->zshowIcon = list->zshowIcon;
        top->iUserLevel = list->iUserLevel;
        // The converted text is stored back in the list, so a later call finds it and skips the
        // conversion.
        if (!ZQCPBTexts::filled(list->showPostTime) && list->createTime)
            list->showPostTime = MXPExtension::convertDateIntervalToStringWith(base::Value(*list->createTime));
        top->time = list->showPostTime;
        item = std::make_shared<ZQCPBCellItem>();
        item->isFinePost = list->isFinePost;
        item->topPostFlag = list->topPostFlag;
        item->isLivePost = list->isLivePost && list->isLivePost->int64Value() != 0;
        item->postTitle = list->postTitle;
        item->uIdAuthor = list->floorOwnerId;
        item->iPostID = list->firstFloorID;
        item->topViewItem = top;
    }
    // An item exists only if the list does, so this test also guards the uses of list below.
    if (!item || !pbTableView_)
        return;
    // When the item is the list's own first floor, these two writes change that shared object, not
    // a copy.
    item->forumTitle = list->barName;
    item->isNTitle = list->tIsNTitle;
    auto header = ZQCPBTopView::create();
    header->setPbViewController(cellHost());
    header->setIsFirstFloor(true);
    const auto& news = list->newsInfoItem;
    if (news && ZQCPBTexts::filled(news->newsLink) && ZQCPBTexts::filled(news->summary))
        header->setPBTableViewItem(item, news);
    else
        header->setPBTableViewItem(item);
    header->setTag(kTopViewTag);
    auto container = ui::View::create(header->bounds());
    container->addSubview(header);
    pbTableView_->setTableHeaderView(container);
    topView_ = header;
    // The header keeps growing after it is placed (its like panel, manager
    // bar and pictures): the rows start below its final height.
    std::weak_ptr<ui::View> weakContainer = container;
    std::weak_ptr<ZQCPullingRefreshTableView> weakTable = pbTableView_;
    // The handler is stored in the header, which sits inside the container, so strong captures
    // would tie them in a cycle.
    header->setHeightChangeHandler([weakContainer, weakTable](double height) {
        auto holder = weakContainer.lock();
        auto table = weakTable.lock();
        // Once a newer header has been installed the old one's reports are ignored, and an
        // unchanged height stops here to avoid laying out the rows for nothing.
        if (!holder || !table || table->tableHeaderView() != holder || holder->frame().height() == height)
            return;
        auto frame = holder->frame();
        frame.size.height = height;
        holder->setFrame(frame);
        // The table places its rows when it is handed a header.
        table->setTableHeaderView(nullptr);
        table->setTableHeaderView(holder);
    });
    container->setUserInteractionEnabled(true);
    // Opens the strip only while none has been built, so later headers leave the reader's folding
    // choice alone.
    if (!getTopViewBG() && !isFrsGoin_)
        layoutTopViewDefault(true);
}

// View mode.

void ZQCPBViewController::setPBStatus(int64_t status) {
    // Ascending wins if both order flags are set, and a status with neither keeps the current
    // order. Choosing an order assigns the mode and so clears the starter-only flag, which is
    // added back only if this status carries it. Descending plus starter-only followed by plain
    // ascending thus ends as ascending alone with the normal icon.
    const auto host = ZQCSkinImage::imageForKey("icon_host_pb_bar");
    if (status & ZQCPBModel::kAscending) {
        if (floorButton_)
            floorButton_->setImage(host);
        pbViewMode_ = ZQCPBModel::kAscending;
        if (pbMoreController_)
            pbMoreController_->setIsDescendScan(false);
    } else if (status & ZQCPBModel::kDescending) {
        if (floorButton_)
            floorButton_->setImage(host);
        pbViewMode_ = ZQCPBModel::kDescending;
        if (pbMoreController_)
            pbMoreController_->setIsDescendScan(true);
    }
    if (status & ZQCPBModel::kStarterOnly) {
        if (floorButton_)
            floorButton_->setImage(ZQCSkinImage::imageForKey("icon_host_pb_bar_s"));
        pbViewMode_ |= ZQCPBModel::kStarterOnly;
    }
    pbModel_->setPbViewMode(pbViewMode_);
}

// Table, reply box and failure page.

void ZQCPBViewController::setupSubviews() {
    if (!pbTableView_)
        return;
    const auto self = std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this));
    pbTableView_->setDataSource(self);
    pbTableView_->setDelegate(self);
    pbTableView_->setPullingDelegate(self);
    auto bounds = view()->bounds();
    // Leaves 41 points free at the bottom: a view 480 high gives a table of 439.
    pbTableView_->setFrame({0, 0, bounds.width(), bounds.height() - 41});
    pbTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                                      ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleBottomMargin);
    pbTableView_->setAutoScrollToNextPage(false);
    view()->addSubview(pbTableView_);
    pbTableView_->setTableHeaderView(ui::View::create({0, 0, pbTableView_->bounds().width(), 7}));
    ZQCCategory::layoutTableView7Style(*pbTableView_);
    pbTableView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    pbTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    pbTableView_->setHeaderOnly(true);
    // Comes after the table is in place, because the failure page is added as a subview of it.
    lazySetupViews();
}

void ZQCPBViewController::lazySetupViews() {
    const auto bounds = view()->bounds();
    // The superview test skips a box that has already been placed, so calling the method again
    // does not reset one in use. The box goes just below the visible area: in a view 480 high it
    // starts at y 480.
    if (replayView_ && !replayView_->superview()) {
        replayView_->setFrame({0, bounds.height(), bounds.width(), 59});
        replayView_->setBackgroundColor(ui::Color::opaqueWhite());
        // A thread page's box: its bar, emoticons and tool panel (video
        // button included) are the thread reply's.
        replayView_->setIsPBViewReplay(true);
        replayView_->setShowXiaoYing(true);
        const auto& list = pbModel_->pbListItem();
        replayView_->setIsUsingTail(list && base::boolValue(list->tailIsSelected.value_or("")));
        replayView_->initInputBarWithStyleOptions(ZQCPbReplyView::kHideVoiceBadge);
        replayView_->setHidden(true);
        view()->addSubview(replayView_);
    }
    if (!nodataHintView_) {
        nodataHintView_ = ZQCNoDataView::create(bounds);
        nodataHintView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
        nodataHintView_->setImage(ZQCSkinImage::imageForKey("pic_emotion07"));
        nodataHintView_->setHintText("失败了");
        nodataHintView_->setHidden(true);
        pbTableView_->addSubview(nodataHintView_);
    }
}

void ZQCPBViewController::updateNodatahintViewStatus(const std::optional<std::string>& message) {
    if (!nodataHintView_)
        return;
    // A loaded list takes precedence over the message: with content to show, the failure page
    // stays hidden even when an error is passed in.
    if (pbModel_->pbListItem()) {
        nodataHintView_->setHidden(true);
        return;
    }
    const bool hasMessage = ZQCPBTexts::filled(message);
    // A message from the caller is shown with no button text; without one the network hint is
    // paired with a refresh label, since that hint tells the user to press the button.
    nodataHintView_->setSubHintText(hasMessage ? *message : kNetworkFailedHint);
    nodataHintView_->setHintButtonText(hasMessage ? "" : "重新刷新");
    nodataHintView_->setHidden(false);
    pbTableView_->bringSubviewToFront(nodataHintView_);
}

void ZQCPBViewController::showInternetAccessViewInPB() {
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return;
    ZQCProgressHUD::dismiss();
    showAccessInternetTipInEmptyView(false, 0);
}

// Floor marks: floors are found by their place among the list's entries,
// section 1 of the table.

std::optional<size_t> ZQCPBViewController::floorIndexOf(const std::optional<std::string>& postID,
                                                        bool markedOnly) const {
    // Searches by post id, or with markedOnly for the first favourite floor, in which case postID
    // is ignored. Entries that are not floors are skipped but still counted: if entry 0 is
    // something else and the match is entry 1, the result is 1, which is also its table row.
    const auto& list = pbModel_->pbListItem();
    const auto& items = list ? list->items : nullptr;
    for (size_t i = 0; items && i < items->count(); ++i) {
        auto floor = (*items)[i].objectAs<ZQCPBCellItem>();
        if (!floor)
            continue;
        if (markedOnly ? floor->isFavoriate : ZQCPBTexts::same(floor->iPostID, postID))
            return i;
    }
    return std::nullopt;
}

std::shared_ptr<ZQCPBCellItem> ZQCPBViewController::floorItemAt(size_t index) const {
    // No checks here: the index must come from floorIndexOf on the unchanged list, which ensures
    // that the list, its items and the floor exist.
    return (*pbModel_->pbListItem()->items)[index].objectAs<ZQCPBCellItem>();
}

void ZQCPBViewController::showFloorMark(size_t index, bool marked) {
    if (!pbTableView_)
        return;
    auto cell = std::dynamic_pointer_cast<ZQCPBCell>(
        pbTableView_->cellForRow(ui::IndexPath::forRow(static_cast<long>(index), kMarkedFloorSection)));
    // Without a post cell for the row there is nothing to animate; the callers have already
    // changed the item, so the mark itself is not lost.
    if (!cell)
        return;
    if (marked)
        cell->starredAnimated(true);
    else
        cell->unstarredAnimated(true);
}

void ZQCPBViewController::showTheUnStarredFloor(const std::shared_ptr<base::Object>& /*floor*/, bool /*animated*/) {
    // Both parameters are unused. The floor is found by its flag, and if several were marked this
    // would clear the first one only.
    if (auto index = floorIndexOf(std::nullopt, true)) {
        floorItemAt(*index)->isFavoriate = false;
        showFloorMark(*index, false);
    }
}

void ZQCPBViewController::restoreTheUnstarredFloor(const std::string& postID, bool /*animated*/) {
    const auto& list = pbModel_->pbListItem();
    // The first floor is drawn in the table header, so its flag is cleared without looking for a
    // row to animate.
    if (list && list->firstLoorItem && ZQCPBTexts::same(list->firstLoorItem->iPostID, postID)) {
        list->firstLoorItem->isFavoriate = false;
        return;
    }
    if (auto index = floorIndexOf(postID, false)) {
        floorItemAt(*index)->isFavoriate = false;
        showFloorMark(*index, false);
    }
}

void ZQCPBViewController::restoreThePreviousStarredFloorAnimated(bool /*animated*/) {
    if (!ZQCPBTexts::filled(previousStarredFloorId_))
        return;
    const auto& list = pbModel_->pbListItem();
    if (list && list->firstLoorItem && ZQCPBTexts::same(list->firstLoorItem->iPostID, previousStarredFloorId_)) {
        list->firstLoorItem->isFavoriate = true;
        return;
    }
    if (auto index = floorIndexOf(previousStarredFloorId_, false)) {
        floorItemAt(*index)->isFavoriate = true;
        showFloorMark(*index, true);
    }
}

void ZQCPBViewController::markFloor(const std::string& postID, bool marked) {
    const auto& list = pbModel_->pbListItem();
    if (!marked && list && list->firstLoorItem && ZQCPBTexts::same(list->firstLoorItem->iPostID, postID)) {
        list->firstLoorItem->isFavoriate = false;
        return;
    }
    auto index = floorIndexOf(postID, false);
    if (!index)
        return;
    auto floor = floorItemAt(*index);
    floor->isFavoriate = marked;
    // The flag is held in two places, on the floor and on its top view item, and they have to
    // agree.
    if (floor->topViewItem)
        floor->topViewItem->isFavoriate = marked;
    floor->needRefresh = true;
    // The row is reloaded at once only when popToBack_ is set; otherwise the item just stays
    // marked as needing a refresh.
    if (popToBack_)
        reloadRow(floor, static_cast<int64_t>(*index));
}

void ZQCPBViewController::setTheFloorStarred(const std::string& postID) {
    markFloor(postID, true);
}

void ZQCPBViewController::setTheFloorUnstarred(const std::string& postID) {
    markFloor(postID, false);
}

void ZQCPBViewController::starTheFloor(const std::string& postID) {
    // Raised before the controller is asked, so starring() already answers true while the request
    // runs. The floor's mark is not touched here; setTheFloorStarred does that.
    starring_ = true;
    if (pbMoreController_)
        pbMoreController_->addPBFavoriateWithPostID(postID);
}

void ZQCPBViewController::unstarTheFloor(const std::string& postID) {
    starring_ = true;
    if (pbMoreController_)
        pbMoreController_->deletePBFavoriateWithPostID(postID);
}

// Special rows and companions.

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::getLoadingCell() {
    auto cell = ZQCPBLoadMoreCell::createWithStyle(ui::TableViewCellStyle::Default);
    cell->setDelegate(std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    pbLoadMoreCell_ = cell;
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::getVisitorCell() {
    auto cell = ZQCPBVisitorCell::createWithStyle(ui::TableViewCellStyle::Default);
    cell->setDelegate(std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    return cell;
}

void ZQCPBViewController::setupCompanionControllers() {
    const auto self = std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this));
    pbMoreController_ = ZQCPBMoreController::create(self);
    pbImageDowntroller_ = ZQCPBImageDownController::create(self);
}

void ZQCPBViewController::doMoreThing() {
    dismissOnScreenFavoriteAndCommentBtn(false);
    if (replayView_)
        replayView_->cancelKeyBoard(true);
    if (!pbMoreController_)
        return;
    // Page numbers and scan order are refreshed on each opening and must be set before reloadData,
    // so that the panel is filled from current values.
    pbMoreController_->setCurrentPage(pbModel_->currentLastPage());
    pbMoreController_->setTotalPage(pbModel_->totalPage());
    pbMoreController_->setPbViewController(std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    pbMoreController_->setIsDescendScan((pbViewMode_ & kViewModeDescending) != 0);
    pbMoreController_->reloadData();
    auto window = view()->window();
    // A view outside a window has nowhere to show the panel; the controller has been updated all
    // the same.
    if (!window)
        return;
    // Added to the window rather than the view, so the panel also covers the navigation bar.
    const auto& overlay = pbMoreController_->pbMoreView();
    overlay->setFrame(window->bounds());
    window->addSubview(overlay);
}
