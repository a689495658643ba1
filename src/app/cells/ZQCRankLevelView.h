#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

// A rating from 0 to 10 as five 11-point stars 13 points apart: full stars
// for each two, a half star for an odd rest, empty stars up to five. The
// adverts of the forum and thread pages show a game's rating with it.
class ZQCRankLevelView : public ui::View {
public:
    static constexpr int32_t kMaxLevel = 10;

    static std::shared_ptr<ZQCRankLevelView> create(const ui::Rect& frame = {});

    // Replaces the stars of an earlier call. Above 10 shows no stars; below
    // 0 shows five empty ones.
    void bindRankLevel(int32_t level);

protected:
    using ui::View::View;
};
