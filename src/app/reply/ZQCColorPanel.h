#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <vector>

class ZQCColorArea;
class ZQCColorPanelDelegate;
class ZQCTailColorItem;

// The tail editor's colour picker: a grid of at most nine swatches (three
// rows of three) of the colours the service offers.
class ZQCColorPanel : public ui::View {
public:
    static std::shared_ptr<ZQCColorPanel> create(const ui::Rect& frame,
                                                 std::vector<std::shared_ptr<ZQCTailColorItem>> colorList);

    void setDelegate(std::weak_ptr<ZQCColorPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<ZQCTailColorItem>>& colorArr() const { return colorArr_; }
    const std::vector<std::shared_ptr<ZQCColorArea>>& colorAreaArr() const { return colorAreaArr_; }

    // Marks the swatch at `index`, when there is one.
    void changeSelectedColor(long index);
    // Marks `area`, tells the delegate its colour and unmarks the others.
    void selectedColorArea(ZQCColorArea& area);
    // Panel width / 320 x 96 and the gap between three swatches, in whole
    // points.
    double realAreaWidth() const;
    double realAreaMargin() const;

protected:
    ZQCColorPanel(const ui::Rect& frame, std::vector<std::shared_ptr<ZQCTailColorItem>> colorList);

private:
    void setupUI();

    std::weak_ptr<ZQCColorPanelDelegate> delegate_;
    std::vector<std::shared_ptr<ZQCTailColorItem>> colorArr_;
    std::vector<std::shared_ptr<ZQCColorArea>> colorAreaArr_;
};
