#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
class ImageView;
} // namespace ui

// A user's forum level badge, levels 1 to 18 in a normal (1) and a small (2)
// style, from the skin pictures "icon_grade_lv<n>" and
// "icon_small_grade_lv<n>". The picture fills the frame the view was made
// with. Main thread.
class ZQCLevelIconView : public ui::View {
public:
    static constexpr int64_t kMinLevel = 1;
    static constexpr int64_t kMaxLevel = 18;

    static std::shared_ptr<ZQCLevelIconView> create(const ui::Rect& frame = {});

    const std::shared_ptr<ui::ImageView>& levelImage() const { return levelImage_; }

    // Shows the badge of `levelId` (decimal text) in `type`. Nothing changes
    // for a missing or empty level or a style other than 1 and 2; a level
    // outside 1 to 18 empties the badge.
    void setLevelId(const std::optional<std::string>& levelId, int64_t type);
    // The badge picture, or null for a level or style out of range.
    static std::shared_ptr<const ui::Image> imageForLevel(const std::optional<std::string>& levelId, int64_t type);
    // The picture's resource name, or nothing out of range.
    static std::optional<std::string> imageNameForLevel(const std::optional<std::string>& levelId, int64_t type);

protected:
    using ui::View::View;

private:
    void createSubViews();

    std::shared_ptr<ui::ImageView> levelImage_;
};
