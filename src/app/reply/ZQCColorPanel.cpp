/*
 * Lays out up to nine colours as swatches and keeps one choice among them. A tapped swatch comes
 * back through selectedColorArea, which marks it, passes its colour text to the delegate and
 * clears the others. The owner marks the starting colour with changeSelectedColor, which tells the
 * delegate nothing.
 */
#include "app/reply/ZQCColorPanel.h"

#include "app/reply/ZQCColorArea.h"
#include "app/reply/ZQCColorPanelDelegate.h"

#include "app/items/ZQCTailColorItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "mxp/ui/MXPExtensionColor.h"

#include <cmath>

namespace {

constexpr size_t kGridSide = 3;
constexpr double kSwatchHeight = 53;

} // namespace

std::shared_ptr<ZQCColorPanel> ZQCColorPanel::create(const ui::Rect& frame,
                                                     std::vector<std::shared_ptr<ZQCTailColorItem>> colorList) {
    auto panel = std::shared_ptr<ZQCColorPanel>(new ZQCColorPanel(frame, std::move(colorList)));
    // Runs once the shared_ptr exists, because setupUI takes a weak reference to the panel.
    panel->setupUI();
    return panel;
}

ZQCColorPanel::ZQCColorPanel(const ui::Rect& frame, std::vector<std::shared_ptr<ZQCTailColorItem>> colorList)
    : ui::View(frame), colorArr_(std::move(colorList)) {
}

double ZQCColorPanel::realAreaWidth() const {
    // At a width of 375 this is 112.5, rounded to 113; at 320 it is 96.
    return std::round(frame().size.width / 320 * 96);
}

double ZQCColorPanel::realAreaMargin() const {
    // The 20 is a margin of 10 on either side. At a width of 375: (375 - 20 - 3 * 113) / 2 = 8.
    return std::round((frame().size.width - 20 - 3 * realAreaWidth()) / 2);
}

void ZQCColorPanel::setupUI() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    const double width = realAreaWidth();
    const double gap = realAreaMargin();
    const double alpha = ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kNightBundleName ? 0.6 : 1.0;
    // The panel holds its swatches, so a strong reference in their actions would keep it alive for
    // good.
    auto weak = base::weakFrom(*this);
    for (size_t row = 0; row < kGridSide; ++row) {
        for (size_t column = 0; column < kGridSide; ++column) {
            const size_t index = row * kGridSide + column;
            // A row ends at the first missing colour.
            if (index >= colorArr_.size() || !colorArr_[index])
                return;
            auto area = ZQCColorArea::create(ui::Rect{10 + static_cast<double>(column) * (width + gap),
                                                      20 + 65 * static_cast<double>(row), width, kSwatchHeight});
            const std::string color = colorArr_[index]->fontColor.value_or("");
            area->setColorStr(color);
            area->setBackgroundColor(MXPExtension::colourWithHexString("0x" + color, alpha));
            area->addTarget([weak](ZQCColorArea& chosen) {
                if (auto self = weak.lock())
                    self->selectedColorArea(chosen);
            });
            addSubview(area);
            // Filling stops at the first gap, so a swatch has the same index here as its colour
            // has in colorArr_.
            colorAreaArr_.push_back(area);
        }
    }
}

// Leaves other marks as they are, so it suits a panel where nothing is marked yet.
void ZQCColorPanel::changeSelectedColor(long index) {
    if (index >= 0 && static_cast<size_t>(index) < colorAreaArr_.size())
        colorAreaArr_[static_cast<size_t>(index)]->selectCurrent();
}

void ZQCColorPanel::selectedColorArea(ZQCColorArea& area) {
    area.selectCurrent();
    if (auto delegate = delegate_.lock())
        delegate->changeTextColor(area.colorStr());
    for (const auto& other : colorAreaArr_)
        if (other.get() != &area)
            other->unSelected();
}
