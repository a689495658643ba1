#pragma once

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPSegmentedControl;

// Hears segment clicks; both calls are made on every click.
class MXPSegmentedControlDelegate {
public:
    virtual ~MXPSegmentedControlDelegate() = default;
    virtual void segmentedControlButtonClickedAtIndex(MXPSegmentedControl& /*control*/, int64_t /*index*/) {}
    virtual void segmentedControlButtonClickedAtIndexButtonClicked(MXPSegmentedControl& /*control*/, int64_t /*index*/,
                                                                   ui::Button& /*button*/) {}
};

// A row of equal-width buttons of which one is selected, styled by the
// caller with colours and with separate background pictures for the first,
// middle and last segment, with an optional badge per segment. The selected
// segment's button is disabled: the disabled state is the selected look.
class MXPSegmentedControl : public ui::View {
public:
    static constexpr double kTitleFontSize = 14;

    static std::shared_ptr<MXPSegmentedControl> create(const ui::Rect& frame = {});
    static std::shared_ptr<MXPSegmentedControl> create(std::vector<std::string> items, const ui::Rect& frame = {});

    const std::optional<std::vector<std::string>>& items() const { return items_; }
    // Rebuilds the buttons and selects segment 0 (telling the delegate); the
    // same items again change nothing. No items only forgets them and leaves
    // the buttons in place.
    void setItems(std::optional<std::vector<std::string>> items);
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

    int64_t buttonIndex() const { return buttonIndex_; }
    // Deselects the old segment and selects `index`; an index without a
    // button is stored all the same and selects none.
    void setButtonIndex(int64_t index);
    // A click on `button`: selects it, then tells the delegate.
    void buttonClicked(ui::Button& button);

    std::shared_ptr<MXPSegmentedControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MXPSegmentedControlDelegate> delegate) { delegate_ = std::move(delegate); }

    // The look, applied by resetColor().
    std::optional<ui::Color> textColor;
    std::optional<ui::Color> textColorHighlight;
    std::optional<ui::Color> selectedBackGroundColor;
    std::optional<ui::Color> defaultBackGroundColor;
    std::shared_ptr<const ui::Image> leftBackgroundImage;
    std::shared_ptr<const ui::Image> centerBackgroundImage;
    std::shared_ptr<const ui::Image> rightBackgroundImage;
    std::shared_ptr<const ui::Image> leftBackgroundImageHighlight;
    std::shared_ptr<const ui::Image> centerBackgroundImageHighlight;
    std::shared_ptr<const ui::Image> rightBackgroundImageHighlight;
    void resetColor();

    // Segment `index` of the current items: equal shares of the width,
    // divided in single precision, full height.
    ui::Rect buttonFrameAtIndex(int32_t index) const;

    // Puts `badge` at the top right of segment `index` (5 from its right
    // edge), replacing the one there; null only removes it.
    void setBadgeView(const std::shared_ptr<ui::View>& badge, int32_t index);
    const std::map<std::string, std::shared_ptr<ui::View>>& badgeViews() const { return badgeViews_; }

    void layoutSubviews() override;

protected:
    explicit MXPSegmentedControl(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::Button> buttonAt(int64_t index) const;

    std::optional<std::vector<std::string>> items_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    int64_t buttonIndex_ = 0;
    std::weak_ptr<MXPSegmentedControlDelegate> delegate_;
    std::map<std::string, std::shared_ptr<ui::View>> badgeViews_;
};
