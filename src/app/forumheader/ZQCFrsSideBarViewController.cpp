#include "app/forumheader/ZQCFrsSideBarViewController.h"

#include "app/forumheader/ZQCFrsSideBarDataSource.h"
#include "app/forumheader/ZQCFrsSideBarDelegate.h"
#include "app/forumheader/ZQCFrsSideBarItem.h"

#include "app/items/ZQCFrsDataListItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/uifoundation/ZQCTableView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"

namespace {

constexpr double kSlideDuration = 0.25;

std::string sideBarNumberText(const std::optional<std::string>& text) {
    return text.value_or("");
}

} // namespace

std::shared_ptr<ZQCFrsSideBarViewController> ZQCFrsSideBarViewController::create() {
    auto bar = ZQCTableViewController::create<ZQCFrsSideBarViewController>(ui::TableViewStyle::Plain);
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
    return std::static_pointer_cast<ZQCFrsSideBarDataSource>(dataSource());
}

void ZQCFrsSideBarViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::clear());
    const auto size = view()->frame().size;
    tableView()->setFrame({size.width - kWidth, 0, kWidth, size.height - 94});
    tableView()->setBackgroundColor(ui::Color::hex(0x000112, 0.9));
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setContentInset({40, 0, 0, 0});
}

void ZQCFrsSideBarViewController::updateDataSource(const ZQCFrsDataListItem& frsData,
                                                   const std::optional<std::string>& forumName, bool isForumManager) {
    using DS = ZQCFrsSideBarDataSource;
    const auto& info = frsData.barInfo;
    forumId_ = info ? info->barId : std::nullopt;
    forumName_ = forumName;
    isForumManager_ = isForumManager;
    auto& state = *sideBarDic_;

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
        state.remove(DS::kExp);
    }
    // Keys whose source is absent keep their earlier value.
    if (frsData.group)
        state.set(DS::kGroup, base::Dictionary::create({{"group_count", frsData.group->groupCount.value_or("0")}}));
    if (info && info->hasGame && base::longLongValue(*info->hasGame) != 0)
        state.set(DS::kGame, *info->hasGame);
    if (frsData.starActivities && !frsData.starActivities->empty())
        state.set(DS::kActivity, frsData.starActivities);
    for (const char* key : {DS::kFeeds, DS::kGoods, DS::kHistory, DS::kForumDetails, DS::kAbstract})
        state.set(key, "1");
    state.set(DS::kForumManager, isForumManager_ ? "1" : "0");
    if (info && info->recommend_forum && !info->recommend_forum->empty())
        state.set(DS::kRecommend, info->recommend_forum);
    state.set(DS::kFollowing, int64_t{following ? 1 : 0});
    if (!state.contains(DS::kSelectedIdentifier))
        state.set(DS::kSelectedIdentifier, DS::kFeeds);
    rebuild();
}

void ZQCFrsSideBarViewController::updateSideBarLevelInfo(const std::shared_ptr<base::Dictionary>& expDic) {
    if (expDic)
        sideBarDic_->set(ZQCFrsSideBarDataSource::kExp, expDic);
    sideBarDic_->set(ZQCFrsSideBarDataSource::kFollowing, int64_t{1});
    rebuild();
}

void ZQCFrsSideBarViewController::rebuild() {
    sideBarDataSource()->updateDataSource(*sideBarDic_);
    if (isViewLoaded())
        tableView()->reloadData();
}

void ZQCFrsSideBarViewController::deletedLikeForums(const base::Notification& notification) {
    auto forum = notification.objectAs<std::string>();
    if (!forum || !forumId_ || *forum != *forumId_)
        return;
    sideBarDic_->remove(ZQCFrsSideBarDataSource::kExp);
    sideBarDic_->set(ZQCFrsSideBarDataSource::kFollowing, int64_t{0});
    rebuild();
}

void ZQCFrsSideBarViewController::showInViewController(const std::shared_ptr<ui::ViewController>& parent,
                                                       bool animated) {
    if (!parent)
        return;
    auto self = base::sharedFrom(static_cast<ui::ViewController&>(*this));
    if (auto delegate = delegate_.lock())
        delegate->sidebarWillShowOnScreenAnimated(*this, animated);
    if (parentViewController()) {
        view()->removeFromSuperview();
        removeFromParentViewController();
    }
    parent->addChildViewController(self);
    view()->setFrame(parent->view()->bounds());
    parent->view()->addSubview(view());
    didMoveToParentViewController(parent);
    leftWithSideBarOpen_ = false;
    if (auto delegate = delegate_.lock())
        delegate->sidebarDidShowOnScreenAnimated(*this, animated);
}

void ZQCFrsSideBarViewController::dismissSideMenu() {
    auto frame = view()->frame();
    std::weak_ptr<ui::ViewController> weak = base::weakFrom(static_cast<ui::ViewController&>(*this));
    ui::ViewAnimation::animate(kSlideDuration, [weak, frame] {
        if (auto self = weak.lock())
            self->view()->setFrame({frame.size.width, 0, kWidth, frame.size.height});
    });
}

void ZQCFrsSideBarViewController::dismissAndJumpTo(const std::string& identifier) {
    leftWithSideBarOpen_ = true;
    if (auto delegate = delegate_.lock())
        delegate->sidebarDidTapItemIdentifier(*this, identifier);
}

ZQCTableOperations ZQCFrsSideBarViewController::answeredOperations() const {
    return ZQCTableOperationDidSelectObject;
}

void ZQCFrsSideBarViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                  const ui::IndexPath&) {
    auto item = std::dynamic_pointer_cast<ZQCFrsSideBarItem>(object);
    if (!item)
        return;
    leftWithSideBarOpen_ = true;
    const std::string id = item->itemIdentifier.value_or("");
    if (id == ZQCFrsSideBarDataSource::kFeeds || id == ZQCFrsSideBarDataSource::kGoods) {
        sideBarDic_->set(ZQCFrsSideBarDataSource::kSelectedIdentifier, id);
        rebuild();
    }
    if (auto delegate = delegate_.lock())
        delegate->sidebarDidTapItem(*this, item);
}
