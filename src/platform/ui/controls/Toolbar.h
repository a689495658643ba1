#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/controls/ToolbarItem.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

// A bar of items laid out left to right, kMargin from the ends and
// kSpacing apart; flexible spaces share what is left. Each item shows as its
// own view or as a Button the toolbar makes (tapping it sends the item's
// action). Items are read again on every layout pass, so a changed title or
// enabled state shows after setNeedsLayout().
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kMargin = 12;
    static constexpr double kSpacing = 8;

    static std::shared_ptr<Toolbar> create(const Rect& frame = {});

    const std::vector<std::shared_ptr<ToolbarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<ToolbarItem>> items, bool animated = false);
    // The view showing each item, in order (none for spaces).
    const std::vector<std::shared_ptr<View>>& itemViews() const { return itemViews_; }

    const std::optional<Color>& tintColor() const { return tintColor_; }
    void setTintColor(const std::optional<Color>& color);
    const std::optional<Color>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const std::optional<Color>& color);
    const std::shared_ptr<const Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<const Image> image);

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    explicit Toolbar(const Rect& frame);

private:
    std::shared_ptr<View> makeView(const std::shared_ptr<ToolbarItem>& item);
    double widthOf(size_t index) const;

    std::vector<std::shared_ptr<ToolbarItem>> items_;
    std::vector<std::shared_ptr<View>> itemViews_;
    std::optional<Color> tintColor_;
    std::optional<Color> barTintColor_;
    std::shared_ptr<const Image> backgroundImage_;
};

} // namespace ui
