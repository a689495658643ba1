/*
 * Keeps the side bar's state in one dictionary, shows the bar over another screen and reports
 * choices to a weakly held delegate. Forum data, a new level, an unfollow notification or a tap on
 * a thread list changes sideBarDic_, and rebuild() then makes new sections from it. Showing adds
 * the bar as a child of the parent, with a blurred picture of that parent under the list.
 * Dismissing only slides the view to the right, so the bar stays a child until it is shown again
 * or removed. leftWithSideBarOpen_ tells a choice made in the bar (true) from closing it (false).
 */
#include "app/forumheader/ZQCFrsSideBarViewController.h"

#include "app/forumheader/ZQCFrsSideBarBottomView.h"
#include "app/forumheader/ZQCFrsSideBarDataSource.h"
#include "app/forumheader/ZQCFrsSideBarDelegate.h"
#include "app/forumheader/ZQCFrsSideBarItem.h"
#include "app/forumheader/ZQCViewScreenshot.h"

#include "app/items/ZQCFrsDataListItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/themes/ZQCResFont.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/ui/MXPExtensionImageBlur.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr double kSlideDuration = 0.25;
constexpr double kBottomHeight = 94;
// Zero-based position of "SideBarSection5" when the level section is present: sections 1 to 4 then
// take indexes 0 to 3. Adding or reordering sections in the data source means changing this number
// too.
constexpr long kRecommendSectionIndex = 4;
constexpr double kBlurRadius = 5;
constexpr uint32_t kBlurIterations = 3;
constexpr double kBlurSaturation = 1.8;

// Turns an absent field into empty text, so the level dictionary carries the same keys whatever
// the forum data lacks.
std::string sideBarNumberText(const std::optional<std::string>& text) {
    return text.value_or("");
}

} // namespace

std::shared_ptr<ZQCFrsSideBarViewController> ZQCFrsSideBarViewController::create() {
    auto bar = ZQCTableViewController::create<ZQCFrsSideBarViewController>(ui::TableViewStyle::Plain);
    // The observer is registered here because the weak owner can only be taken once a shared
    // pointer holds the bar. The closure uses a bare pointer on purpose: a strong one would keep
    // the bar alive through its own registration. It is usable only while the bar lives.
    std::weak_ptr<ui::ViewController> owner = base::weakFrom(static_cast<ui::ViewController&>(*bar));
    auto* raw = bar.get();
    base::NotificationCenter::defaultCenter().addObserverSafely(
        owner, ZQCFollowModel::kLikeForumsInfoDeletedNotification, nullptr,
        [raw](const base::Notification& note) { raw->deletedLikeForums(note); });
    return bar;
}

ZQCFrsSideBarViewController::~ZQCFrsSideBarViewController() = default;

void ZQCFrsSideBarViewController::createDataSource() {
    setDataSource(ZQCFrsSideBarDataSource::create());
}

std::shared_ptr<ZQCFrsSideBarDataSource> ZQCFrsSideBarViewController::sideBarDataSource() const {
    // An unchecked cast that holds because createDataSource installs exactly this type. Installing
    // another data source would break rebuild().
    return std::static_pointer_cast<ZQCFrsSideBarDataSource>(dataSource());
}

void ZQCFrsSideBarViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clear());
    leftWithSideBarOpen_ = false;
    // The recogniser and the bottom view's blocks are owned by the bar, so they capture it weakly;
    // a strong capture would form a cycle and the bar would never be freed.
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    panGestureRecognizer_ = ui::PanGestureRecognizer::create(weak, [weak](ui::PanGestureRecognizer& pan) {
        if (auto self = std::static_pointer_cast<ZQCFrsSideBarViewController>(weak.lock()))
            self->handlePan(pan);
    });
    panGestureRecognizer_->setMinimumNumberOfTouches(1);
    panGestureRecognizer_->setMaximumNumberOfTouches(1);
    view()->addGestureRecognizer(panGestureRecognizer_);
    const auto size = view()->frame().size;
    // The list and the bottom view split the right-hand 275 points. In a view of 320 by 568 the
    // list gets {45, 0, 275, 474} and the bottom view {45, 474, 275, 94}.
    tableView()->setFrame({size.width - kWidth, 0, kWidth, size.height - kBottomHeight});
    tableView()->setBackgroundColor(ui::Color::hex(0x000112, 0.9));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setContentInset({40, 0, 0, 0});
    tableView()->setScrollsToTop(false);
    bottomView_ = ZQCFrsSideBarBottomView::create({size.width - kWidth, size.height - kBottomHeight, kWidth,
                                                    kBottomHeight});
    bottomView_->messageBlock = [weak] {
        if (auto self = std::static_pointer_cast<ZQCFrsSideBarViewController>(weak.lock()))
            self->dismissAndJumpTo("kSideBarMessage");
    };
    bottomView_->desktopBlock = [weak] {
        if (auto self = std::static_pointer_cast<ZQCFrsSideBarViewController>(weak.lock()))
            self->dismissAndJumpTo("kSideBarDesktop");
    };
    view()->addSubview(bottomView_);
}

void ZQCFrsSideBarViewController::updateDataSource(const ZQCFrsDataListItem& frsData,
                                                   const std::optional<std::string>& forumName, bool isForumManager) {
    using DS = ZQCFrsSideBarDataSource;
    const auto& info = frsData.barInfo;
    forumId_ = info ? info->barId : std::nullopt;
    forumName_ = forumName;
    isForumManager_ = isForumManager;
    // The dictionary is edited in place and lives as long as the bar, so whatever is not written
    // below carries over from the last call.
    auto& state = *sideBarDic_;

    // Missing forum info, a missing flag and a false flag all count as not following.
    const bool following = info && info->islike && info->islike->boolValue();
    if (following) {
        const std::string member = frsData.isMember.value_or("");
        state.set(DS::kExp, base::Dictionary::create({
                                {"level_name", sideBarNumberText(info->level_name)},
                                {"level_id", sideBarNumberText(info->level_id)},
                                {"cur_score", sideBarNumberText(info->cur_score)},
                                {"levelup_score", sideBarNumberText(info->levelup_score)},
                                {"memberInfo", member.empty() ? std::string("0") : member},
                                {"can_use_accelerate", sideBarNumberText(info->canUseAccelerate)},
                            }));
    } else {
        // Needed because the state outlives the call: without it, the level section would stay
        // after the reader stops following the forum.
        state.remove(DS::kExp);
    }
    // Keys whose source is absent keep their earlier value.
    if (frsData.group)
        state.set(DS::kGroup, base::Dictionary::create({{"group_count", frsData.group->groupCount.value_or("0")}}));
    // A value such as "0" is not stored, since the data source makes a game row for any text it
    // finds.
    if (info && info->hasGame && base::longLongValue(*info->hasGame) != 0)
        state.set(DS::kGame, *info->hasGame);
    if (frsData.starActivities && !frsData.starActivities->empty())
        state.set(DS::kActivity, frsData.starActivities);
    for (const char* key : {DS::kFeeds, DS::kGoods, DS::kHistory, DS::kForumDetails, DS::kAbstract})
        state.set(key, "1");
    // Written on each call, also as "0", so the manager row goes away when the reader is no longer
    // a manager.
    state.set(DS::kForumManager, isForumManager_ ? "1" : "0");
    if (info && info->recommend_forum && !info->recommend_forum->empty())
        state.set(DS::kRecommend, info->recommend_forum);
    // Stored as 0 rather than removed; the data source reads 0 as no unfollow row.
    state.set(DS::kFollowing, int64_t{following ? 1 : 0});
    // Set only the first time, so a refresh does not undo the thread list the reader has picked.
    if (!state.contains(DS::kSelectedIdentifier))
        state.set(DS::kSelectedIdentifier, DS::kFeeds);
    rebuild();
}

void ZQCFrsSideBarViewController::updateSideBarLevelInfo(const std::shared_ptr<base::Dictionary>& expDic) {
    // With null the earlier level, if there was one, stays; the forum is marked as followed in
    // either case.
    if (expDic)
        sideBarDic_->set(ZQCFrsSideBarDataSource::kExp, expDic);
    sideBarDic_->set(ZQCFrsSideBarDataSource::kFollowing, int64_t{1});
    rebuild();
}

void ZQCFrsSideBarViewController::rebuild() {
    sideBarDataSource()->updateDataSource(*sideBarDic_);
    // State may arrive before the view is loaded. The sections are then only prepared, and the
    // table is left alone.
    if (isViewLoaded())
        tableView()->reloadData();
}

void ZQCFrsSideBarViewController::deletedLikeForums(const base::Notification& notification) {
    auto forum = notification.objectAs<std::string>();
    // The notification concerns any forum, so it is ignored unless its id equals the one shown
    // here. Before the first updateDataSource there is no id and nothing can match.
    if (!forum || !forumId_ || *forum != *forumId_)
        return;
    // Both keys must change together: this one removes the level section, the next one the
    // unfollow row. The other rows stay as they were.
    sideBarDic_->remove(ZQCFrsSideBarDataSource::kExp);
    sideBarDic_->set(ZQCFrsSideBarDataSource::kFollowing, int64_t{0});
    rebuild();
}

void ZQCFrsSideBarViewController::showAnimated(bool animated) {
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    // Follows the chain of presented screens to its end, since a bar added to a covered screen
    // would not be seen. Without a key window the result is null and showInViewController does
    // nothing.
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    showInViewController(top, animated);
}

void ZQCFrsSideBarViewController::showInViewController(const std::shared_ptr<ui::ViewController>& parent,
                                                       bool animated) {
    if (!parent)
        return;
    // Reported after the null check, so the delegate hears of a showing only when there is a
    // parent to show it in.
    if (auto delegate = delegate_.lock())
        delegate->sidebarWillShowOnScreenAnimated(*this, animated);
    // What was on screen, frosted, behind the bar.
    auto picture = ZQCViewScreenshot::screenshot(*parent->view());
    auto blurred = picture ? MXPExtension::applyBlurWithRadius(*picture, kBlurRadius, kBlurIterations,
                                                                ui::Color::white(0.2, 0.73), kBlurSaturation)
                           : nullptr;
    addToParentViewController(parent, true);
    // Also brings the bar back after dismissSideMenu, which left its frame beyond the right edge
    // of the screen.
    view()->setFrame(parent->view()->bounds());
    // Each showing has its own picture, so the previous backdrop is removed first; otherwise they
    // would pile up under the list.
    if (blurView_)
        blurView_->removeFromSuperview();
    blurView_ = ui::ImageView::create(view()->bounds());
    blurView_->setImage(blurred);
    blurView_->setClipsToBounds(true);
    // The backdrop has to accept touches for the tap recogniser added below to work.
    blurView_->setUserInteractionEnabled(true);
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    blurView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = std::static_pointer_cast<ZQCFrsSideBarViewController>(weak.lock()))
            self->tapGestureHandle();
    }));
    // Placed under the list, so a tap on a row reaches the table and only a tap on the uncovered
    // part closes the bar.
    view()->insertSubviewBelow(blurView_, tableView());
    if (!animated) {
        if (auto delegate = delegate_.lock())
            delegate->sidebarDidShowOnScreenAnimated(*this, animated);
        return;
    }
    // The animation block is empty, so nothing moves in; only the completion is used, to report
    // that the bar is shown. The bar may be gone by then, hence the weak pointer.
    ui::ViewAnimation::animate(kSlideDuration, [] {}, [weak](bool) {
        auto self = std::static_pointer_cast<ZQCFrsSideBarViewController>(weak.lock());
        auto delegate = self ? self->delegate_.lock() : nullptr;
        if (delegate)
            delegate->sidebarDidShowOnScreenAnimated(*self, true);
    });
}

void ZQCFrsSideBarViewController::addToParentViewController(const std::shared_ptr<ui::ViewController>& parent,
                                                            bool callingAppearanceMethods) {
    // A controller has one parent at a time. This is the usual path on a second showing, because
    // dismissing leaves the bar attached.
    if (parentViewController())
        removeFromParentViewControllerCallingAppearanceMethods(callingAppearanceMethods);
    // The appearance calls enclose the whole move: begin before the view enters the parent, end
    // after the containment is complete. Both depend on the same flag, so they stay paired.
    if (callingAppearanceMethods)
        beginAppearanceTransition(true, false);
    auto self = base::sharedFrom(static_cast<ui::ViewController&>(*this));
    parent->addChildViewController(self);
    parent->view()->addSubview(view());
    didMoveToParentViewController(parent);
    if (callingAppearanceMethods)
        endAppearanceTransition();
}

void ZQCFrsSideBarViewController::removeFromParentViewControllerCallingAppearanceMethods(
    bool callingAppearanceMethods) {
    if (callingAppearanceMethods)
        beginAppearanceTransition(false, false);
    // The mirror image of adding: the controller is told first, then its view leaves the parent's
    // view, then the parent link is cut.
    willMoveToParentViewController(nullptr);
    view()->removeFromSuperview();
    removeFromParentViewController();
    if (callingAppearanceMethods)
        endAppearanceTransition();
}

void ZQCFrsSideBarViewController::tapGestureHandle() {
    leftWithSideBarOpen_ = false;
    dismissSideMenu();
}

void ZQCFrsSideBarViewController::handlePan(ui::PanGestureRecognizer& pan) {
    // Judged only when the finger lifts, and only by direction: a drag that ends 12 points to the
    // right closes the bar, one to the left or back at the start does nothing. The panel does not
    // follow the finger.
    if (pan.state() == ui::GestureRecognizerState::Ended && pan.translationInView(view().get()).x > 0) {
        leftWithSideBarOpen_ = false;
        dismissSideMenu();
    }
}

void ZQCFrsSideBarViewController::dismissSideMenu() {
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    const double width = static_cast<double>(ZQCScreenWidth());
    const double height = static_cast<double>(ZQCScreenHeight());
    // Moves the view to start at the right screen edge. Nothing is detached here and the delegate
    // is not called.
    ui::ViewAnimation::animate(kSlideDuration, [weak, width, height] {
        if (auto self = weak.lock())
            self->view()->setFrame({width, 0, kWidth, height});
    });
}

void ZQCFrsSideBarViewController::dismissAndJumpTo(const std::string& identifier) {
    // Leaves the bar where it is; the flag records that the reader chose something, and the
    // delegate decides what happens with the identifier.
    leftWithSideBarOpen_ = true;
    if (auto delegate = delegate_.lock())
        delegate->sidebarDidTapItemIdentifier(*this, identifier);
}

ZQCTableOperations ZQCFrsSideBarViewController::answeredOperations() const {
    // Names the five table callbacks overridden below; keep the mask in step with them.
    return ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewHeightForSectionObject |
           ZQCTableOperationHeaderViewForSectionObject | ZQCTableOperationFooterViewHeightForSectionObject |
           ZQCTableOperationFooterViewForSectionObject;
}

double ZQCFrsSideBarViewController::headerViewHeightForSectionObject(
    const std::shared_ptr<ZQCTableViewSectionObject>& section, long index) {
    // Both the position and the identifier must match. Without a level section index 4 can be the
    // unfollow section, which the identifier check excludes.
    return index == kRecommendSectionIndex && section && section->identifier == "SideBarSection5" ? 24 : 0;
}

std::shared_ptr<ui::View> ZQCFrsSideBarViewController::headerViewForSectionObject(
    const std::shared_ptr<ZQCTableViewSectionObject>& section, long index) {
    // Asks the height method instead of repeating its test, so a view is made exactly for the
    // sections that reserve room for it.
    if (headerViewHeightForSectionObject(section, index) == 0)
        return nullptr;
    auto header = ui::View::create({0, 0, kWidth, 24});
    header->setBackgroundColor(ui::Color::clear());
    auto title = ui::Label::create({35, 0, 80, 24});
    title->setFont(ZQCResFont::fontForKey("E"));
    title->setTextColor(ui::Color::hex(0x9bafcc, 0.7));
    title->setBackgroundColor(ui::Color::clear());
    title->setText("相关吧推荐");
    header->addSubview(title);
    return header;
}

double ZQCFrsSideBarViewController::footerViewHeightForSectionObject(
    const std::shared_ptr<ZQCTableViewSectionObject>&, long) {
    // The same height as the view made below; the two must change together.
    return ui::Screen::main().hairline();
}

std::shared_ptr<ui::View> ZQCFrsSideBarViewController::footerViewForSectionObject(
    const std::shared_ptr<ZQCTableViewSectionObject>&, long) {
    const double hairline = ui::Screen::main().hairline();
    auto footer = ui::View::create({0, 0, kWidth, hairline});
    footer->setBackgroundColor(ui::Color::clear());
    auto line = ui::View::create({35, 0, static_cast<double>(ZQCScreenWidth()) - 35, hairline});
    line->setBackgroundColor(ui::Color::white(1, 0.08));
    footer->addSubview(line);
    return footer;
}

void ZQCFrsSideBarViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                  const ui::IndexPath&) {
    auto item = std::dynamic_pointer_cast<ZQCFrsSideBarItem>(object);
    if (!item)
        return;
    leftWithSideBarOpen_ = true;
    // An item without an identifier becomes empty text, which matches neither list, and is still
    // reported to the delegate.
    const std::string id = item->itemIdentifier.value_or("");
    if (id == ZQCFrsSideBarDataSource::kFeeds || id == ZQCFrsSideBarDataSource::kGoods) {
        // Only the two thread lists keep a selection; the other rows act once. The rebuild creates
        // new rows, so the item passed on below is the tapped one from before it, with its old
        // selected value.
        sideBarDic_->set(ZQCFrsSideBarDataSource::kSelectedIdentifier, id);
        rebuild();
    }
    if (auto delegate = delegate_.lock())
        delegate->sidebarDidTapItem(*this, item);
}
