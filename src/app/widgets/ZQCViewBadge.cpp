#include "app/widgets/ZQCViewBadge.h"

#include "app/widgets/ZQCBadgeView.h"

#include "platform/ui/view/View.h"

#include <unordered_map>

namespace {

struct AttachedBadge {
    // Tells a living view from a later one at the same address.
    std::weak_ptr<ui::View> owner;
    ui::Rect frame;
    std::shared_ptr<ZQCBadgeView> badge;
};

std::unordered_map<const ui::View*, AttachedBadge>& attachedBadges() {
    static auto* badges = new std::unordered_map<const ui::View*, AttachedBadge>();
    return *badges;
}

// The view's entry, made when missing; entries of views gone are dropped on
// the way, so nothing of theirs outlives them for long.
AttachedBadge& entryOf(ui::View& view) {
    auto& badges = attachedBadges();
    std::erase_if(badges, [](const auto& item) { return item.second.owner.expired(); });
    auto& entry = badges[&view];
    if (entry.owner.expired())
        entry = AttachedBadge{base::weakFrom(view), {}, nullptr};
    return entry;
}

} // namespace

namespace ZQCViewBadge {

void setBadgeViewFrame(ui::View& view, const ui::Rect& frame) {
    entryOf(view).frame = frame;
}

ui::Rect badgeViewFrame(const ui::View& view) {
    auto& badges = attachedBadges();
    auto found = badges.find(&view);
    if (found == badges.end() || found->second.owner.expired())
        return {};
    return found->second.frame;
}

std::shared_ptr<ZQCBadgeView> badgeView(ui::View& view) {
    auto& entry = entryOf(view);
    if (!entry.badge) {
        entry.badge = ZQCBadgeView::create(entry.frame);
        view.addSubview(entry.badge);
    }
    return entry.badge;
}

void setBadgeView(ui::View& view, std::shared_ptr<ZQCBadgeView> badge) {
    entryOf(view).badge = std::move(badge);
}

void clearBadgeView(ui::View& view) {
    auto& entry = entryOf(view);
    if (!entry.badge)
        return;
    entry.badge->removeFromSuperview();
    entry.badge.reset();
}

size_t attachedCountForTesting() {
    auto& badges = attachedBadges();
    std::erase_if(badges, [](const auto& item) { return item.second.owner.expired(); });
    return badges.size();
}

} // namespace ZQCViewBadge
