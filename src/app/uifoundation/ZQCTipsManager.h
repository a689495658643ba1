#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MXPStorage;

namespace ui {
class View;
class Window;
} // namespace ui

// One-time tips: a picture or a prepared view over the whole screen that
// points out a feature, shown once per tip name on this device. The names
// shown are kept in the storage namespace "TipsManager" (value "1").
//
// Cell tips: the cells of a list compete for one tip by priority while the
// list lays out; the winner is shown next to the cell that asked for it.
//
// A screen tip and a cell tip each keep their own layer, so hiding one never
// leaves the other's layer behind on screen.
class ZQCTipsManager : public MXPSingleton<ZQCTipsManager> {
public:
    static constexpr const char* kNameSpace = "TipsManager";
    static constexpr double kFadeDuration = 0.2;

    const std::shared_ptr<MXPStorage>& storage();
    bool isTipShown(const std::string& name);
    // Marks the tip as shown; shows nothing.
    void showTip(const std::string& name);
    // A picture tip (the skin picture of the name) at the point: level 2
    // above alerts in a window of its own, 1 below them, 0 in the key window.
    void showTip(const std::string& name, ui::Point locate, int level = 0);
    void showTipInTopWindow(const std::string& name, ui::Point locate) { showTip(name, locate, 2); }
    // A prepared view at the point, over a dimmed (mask) or clear layer. The
    // view carries its own control that calls hideTip().
    void showTip(const std::string& name, const std::shared_ptr<ui::View>& view, ui::Point locate,
                 bool maskLayer = true);
    void hideTipInMainWindow();
    void hideTip();

    void prepareCellTip(const std::optional<std::string>& name, int32_t level, const std::string& cellID);
    void updateCellTip(const std::string& name, ui::Point locate, const std::string& cellID);
    void updatePointInCell(const std::string& name, ui::Point locate, const std::string& cellID);
    // Pending or shown.
    bool isShowingTheCellTip(const std::string& name) const { return cellTipName_ && *cellTipName_ == name; }
    void showCellTip(const std::shared_ptr<ui::View>& tipView, ui::Point basedPoint);
    void hideCellTip();

    bool isTipShowing() const { return isTipShowing_; }
    bool isCellTipShowing() const { return isCellTipShowing_; }
    const std::optional<std::string>& cellTipName() const { return cellTipName_; }
    // The cell the prepared tip belongs to.
    const std::optional<std::string>& cellTipID() const { return cellID_; }
    // Where the prepared tip goes: the cell's place in the list and the
    // point inside the cell.
    ui::Point tipPointInTableView() const { return tipPointInTableView_; }
    ui::Point tipPointInCell() const { return tipPointInCell_; }
    int32_t priority() const { return priority_; }
    // The layers of the screen tip and of the cell tip.
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::View>& cellBackgroundView() const { return cellBackgroundView_; }
    const std::shared_ptr<ui::Window>& topWindow() const { return topWindow_; }

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCTipsManager>;
    ZQCTipsManager() = default;

    void markShown(const std::string& name);
    std::shared_ptr<ui::View> makeLayer(const ui::Color& color) const;
    void closeTopWindow();
    static void fadeOut(std::shared_ptr<ui::View>& layer, std::function<void()> then = {});

    std::shared_ptr<MXPStorage> storage_;
    bool isTipShowing_ = false;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<ui::View> cellBackgroundView_;
    std::shared_ptr<ui::Window> topWindow_;
    std::optional<std::string> cellTipName_;
    std::optional<std::string> cellID_;
    int32_t priority_ = 0;
    ui::Point tipPointInTableView_;
    ui::Point tipPointInCell_;
    bool isCellTipShowing_ = false;
};
