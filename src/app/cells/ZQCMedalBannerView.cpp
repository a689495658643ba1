/*
 * Lays out a fixed row of hidden image slots when the view is made, then shows, fills and trims
 * them on each bind. The slots are reused, so a bind must also hide those the new list does not
 * reach. The slot count and medal size come from the layout number and have to be set before the
 * slots are built.
 */
#include "app/cells/ZQCMedalBannerView.h"

#include "app/items/ZQCIconInfo.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include <algorithm>

namespace {

struct MedalLayout {
    int32_t slots;
    float side;
};

MedalLayout medalLayoutOf(int64_t layout) {
    switch (layout) {
    case 0:
    case 1:
        return {3, ZQCMedalBannerView::kMedalSide};
    case 2:
        return {9, ZQCMedalBannerView::kMedalSide};
    case 3:
        return {8, ZQCMedalBannerView::kMedalSide};
    default:
        return {0, 0};
    }
}

} // namespace

std::shared_ptr<ZQCMedalBannerView> ZQCMedalBannerView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCMedalBannerView>(new ZQCMedalBannerView(frame));
}

std::shared_ptr<ZQCMedalBannerView> ZQCMedalBannerView::createWithMedalLayout(int64_t layout) {
    auto view = create();
    view->setBackgroundColor(ui::Color::clear());
    view->setClipsToBounds(true);
    view->layout_ = layout;
    const auto medals = medalLayoutOf(layout);
    view->maxMedalNumber_ = medals.slots;
    view->medalWidth_ = medals.side;
    view->medalHeight_ = medals.side;
    view->setupMultiViews();
    return view;
}

void ZQCMedalBannerView::setupMultiViews() {
    constexpr uint64_t kMedalPlaceholderType = 10;
    // The screen width is the starting limit; a narrower one has to be set after the slots are
    // built, or this line replaces it.
    maxWidth_ = static_cast<float>(ZQCScreenWidth());
    setFrame({0, 0, maxMedalNumber_ * medalWidth_, medalHeight_});
    multiViews_.clear();
    for (int32_t i = 0; i < maxMedalNumber_; ++i) {
        // Slots start at 5, 25 and 45 pt, so the third ends at 60, the same as slotRightEdge(2) =
        // 3 × 20.
        auto slot = ZQCImageView::create(
            {kMedalGap * (i + 1) + i * medalWidth_, 0, medalWidth_, medalHeight_}, kMedalPlaceholderType);
        slot->setHidden(true);
        multiViews_.push_back(slot);
        addSubview(slot);
    }
}

void ZQCMedalBannerView::bindMedals(const std::shared_ptr<base::Array>& medals) {
    const bool shown = medals && !medals->empty();
    setHidden(!shown);
    setUserInteractionEnabled(shown);

    // The count is capped before the cast, since a size_t above INT32_MAX would not fit.
    const int32_t count = shown ? static_cast<int32_t>(std::min<size_t>(medals->count(), INT32_MAX)) : 0;
    const int32_t n = std::min(count, maxMedalNumber_);
    for (int32_t i = 0; i < n; ++i) {
        // A record of another kind leaves its slot as it was.
        if (auto medal = (*medals)[static_cast<size_t>(i)].objectAs<ZQCIconInfo>()) {
            multiViews_[static_cast<size_t>(i)]->setHidden(false);
            multiViews_[static_cast<size_t>(i)]->setImageWithURL(medal->icon);
        }
    }
    // Clears what a longer earlier list left showing.
    for (int32_t i = n; i < maxMedalNumber_; ++i)
        multiViews_[static_cast<size_t>(i)]->setHidden(true);

    // Hides the medals that pass the right edge, from the last one down.
    int32_t visible = n;
    // With a limit of 50 and three medals, the third ends at 60 and is hidden, the second ends at
    // 40 and stays; the row becomes 40 pt wide.
    while (visible > 0 && slotRightEdge(visible - 1) > maxWidth_) {
        multiViews_[static_cast<size_t>(visible - 1)]->setHidden(true);
        --visible;
    }
    auto own = frame();
    own.size = {visible * (medalWidth_ + kMedalGap), medalHeight_};
    setFrame(own);
}
