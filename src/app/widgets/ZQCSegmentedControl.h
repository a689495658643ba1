#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCSegmentedControl;

namespace ui {
class Button;
class Image;
} // namespace ui

// What the screen hears of taps; every operation optional.
class ZQCSegmentedControlDelegate {
public:
    virtual ~ZQCSegmentedControlDelegate() = default;
    virtual void buttonClickedAtIndex(ZQCSegmentedControl&, long /*index*/) {}
    virtual void buttonClickedAtIndexPreviousButtonIndex(ZQCSegmentedControl&, long /*index*/, long /*previous*/) {}
    virtual void buttonClickedAtIndexButtonClicked(ZQCSegmentedControl&, long /*index*/, ui::Button&) {}
    // The sub-menu control only: whether a segment has a sub-menu, and the
    // request to open or close it (the screen shows the menu itself).
    virtual bool hasSubMenuAtIndex(ZQCSegmentedControl&, long /*index*/) { return false; }
    virtual void showSubMenu(bool /*open*/, long /*index*/) {}
};

// A thin line between two segments; a class of its own so the control can
// find and remove them.
class ZQCSegmentedControlSeparateLineView : public ui::View {
public:
    static std::shared_ptr<ZQCSegmentedControlSeparateLineView> create() {
        return std::shared_ptr<ZQCSegmentedControlSeparateLineView>(new ZQCSegmentedControlSeparateLineView());
    }

protected:
    ZQCSegmentedControlSeparateLineView() : ui::View({}) {}
};

// A row of equally wide tabs filling the control, one per title, with
// backgrounds for the first, middle and last segment, an optional underline
// that slides to the selected segment, optional separators on the segment
// boundaries and optional badges.
class ZQCSegmentedControl : public ui::View {
public:
    static constexpr double kLineHeight = 2;
    static constexpr double kLineSlideDuration = 0.25;

    static std::shared_ptr<ZQCSegmentedControl> create(const ui::Rect& frame);

    const std::vector<std::string>& items() const { return items_; }
    // Rebuilds the buttons; the same titles again change nothing.
    void setItems(std::vector<std::string> items);
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    long buttonIndex() const { return buttonIndex_; }
    // Moves the selection and the underline; the delegate is not told.
    void setButtonIndex(long index);
    void selectAtIndex(long index);
    void setDelegate(std::weak_ptr<ZQCSegmentedControlDelegate> delegate) { delegate_ = std::move(delegate); }

    bool hasLine() const { return hasLine_; }
    void setHasLine(bool hasLine);
    const std::shared_ptr<ui::View>& movingLine() const { return movingLine_; }
    bool hasSeparateLine() const { return hasSeparateLine_; }
    void setHasSeparateLine(bool hasSeparateLine);
    std::vector<std::shared_ptr<ui::View>> separateLines() const;

    void setTitle(const std::string& title, long index);
    void setBadgeView(std::shared_ptr<ui::View> view, long index);
    const std::map<std::string, std::shared_ptr<ui::View>>& badgeViews() const { return badgeViews_; }
    // A segment's rectangle when all are equally wide.
    ui::Rect buttonFrameAtIndex(long index) const;

    // Colours and images take effect through resetColor().
    void setTextColor(std::optional<ui::Color> color) { textColor_ = color; }
    void setTextColorHighlight(std::optional<ui::Color> color) { textColorHighlight_ = color; }
    void setBackgroundImages(std::shared_ptr<const ui::Image> left, std::shared_ptr<const ui::Image> center,
                             std::shared_ptr<const ui::Image> right);
    void setBackgroundImagesHighlight(std::shared_ptr<const ui::Image> left, std::shared_ptr<const ui::Image> center,
                                      std::shared_ptr<const ui::Image> right);
    void resetColor();

    virtual void buttonClicked(const std::shared_ptr<ui::Button>& button);
    void layoutSubviews() override;

protected:
    explicit ZQCSegmentedControl(const ui::Rect& frame) : ui::View(frame) {}
    // Called for every new button while the buttons are built.
    virtual void extendMenu(const std::shared_ptr<ui::Button>& /*button*/, long /*index*/) {}
    std::shared_ptr<ZQCSegmentedControlDelegate> delegate() const { return delegate_.lock(); }

private:
    void layoutMovingLine();

    std::vector<std::string> items_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    long buttonIndex_ = 0;
    std::weak_ptr<ZQCSegmentedControlDelegate> delegate_;
    bool hasLine_ = false;
    std::shared_ptr<ui::View> movingLine_;
    // The underline takes the first segment's width only when it was made
    // after the buttons; it follows a segment once one is named.
    bool lineHasWidth_ = false;
    std::optional<long> lineSegment_;
    bool hasSeparateLine_ = false;
    std::map<std::string, std::shared_ptr<ui::View>> badgeViews_;
    std::optional<ui::Color> textColor_;
    std::optional<ui::Color> textColorHighlight_;
    std::shared_ptr<const ui::Image> backgrounds_[3];
    std::shared_ptr<const ui::Image> backgroundsHighlight_[3];
};
