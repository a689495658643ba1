/*
 * Draws a rating as a row of star images, rebuilt on each bind so that a reused view keeps nothing
 * of the earlier rating.
 */
#include "app/cells/ZQCRankLevelView.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"

#include <algorithm>
#include <vector>

std::shared_ptr<ZQCRankLevelView> ZQCRankLevelView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCRankLevelView>(new ZQCRankLevelView(frame));
}

void ZQCRankLevelView::bindRankLevel(int32_t level) {
    constexpr int kStars = 5;
    constexpr double kStarSide = 11, kStarStep = 13;
    // The stars are the view's only subviews.
    for (auto star : std::vector<std::shared_ptr<ui::View>>(subviews()))
        star->removeFromSuperview();
    if (level > kMaxLevel)
        return;
    level = std::max(level, 0);
    for (int i = 0; i < kStars; ++i) {
        // At level 7, 7 / 2 is 3, so stars 0 to 2 are full, star 3 is half because 7 is odd, and
        // star 4 is empty.
        const char* key = i < level / 2                      ? "icon_frs_game_grade"
                          : i == level / 2 && level % 2 == 1 ? "icon_frs_game_grade_half"
                                                             : "icon_frs_game_grade_d";
        auto star = ui::ImageView::create({kStarStep * i, 0, kStarSide, kStarSide});
        star->setImage(ZQCSkinImage::imageForKey(key));
        addSubview(star);
    }
}
