#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZQCImageView;

// A user's medals in a row of fixed slots, each with a 5 pt gap before it.
// The layout decides the number of slots (0 and 1: 3, 2: 9, 3: 8, others
// none; medals 15 × 15 pt); medals whose right edge passes maxWidth() are
// hidden, from the last one down. Main thread.
class ZQCMedalBannerView : public ui::View {
public:
    static constexpr double kMedalGap = 5;
    static constexpr double kMedalSide = 15;

    // A row with the slots of `layout`.
    static std::shared_ptr<ZQCMedalBannerView> createWithMedalLayout(int64_t layout);
    // A plain view without slots.
    static std::shared_ptr<ZQCMedalBannerView> create(const ui::Rect& frame = {});

    int64_t layout() const { return layout_; }
    int32_t maxMedalNumber() const { return maxMedalNumber_; }
    float medalWidth() const { return medalWidth_; }
    float medalHeight() const { return medalHeight_; }
    float maxWidth() const { return maxWidth_; }
    // Takes effect at the next bind.
    void setMaxWidth(float width) { maxWidth_ = width; }
    const std::vector<std::shared_ptr<ZQCImageView>>& multiViews() const { return multiViews_; }

    // Shows up to maxMedalNumber() ZQCIconInfo medals, trims them to
    // maxWidth() and sizes the row to the medals left. An empty list hides
    // the row and stops its touches.
    void bindMedals(const std::shared_ptr<base::Array>& medals);

protected:
    using ui::View::View;

private:
    void setupMultiViews();
    double slotRightEdge(int32_t slot) const { return (slot + 1) * (medalWidth_ + kMedalGap); }

    int64_t layout_ = 0;
    std::vector<std::shared_ptr<ZQCImageView>> multiViews_;
    int32_t maxMedalNumber_ = 0;
    float medalWidth_ = 0;
    float medalHeight_ = 0;
    float maxWidth_ = 0;
};
