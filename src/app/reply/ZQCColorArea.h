#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
} // namespace ui

// One colour swatch of the tail colour picker, with a check mark in its top
// right corner while it is chosen.
class ZQCColorArea : public ui::View {
public:
    static std::shared_ptr<ZQCColorArea> create(const ui::Rect& frame);

    const std::string& colorStr() const { return colorStr_; }
    void setColorStr(std::string color) { colorStr_ = std::move(color); }
    const std::shared_ptr<ui::Button>& markButton() const { return markButton_; }

    // Runs on a tap of the mark or of the whole swatch.
    void addTarget(std::function<void(ZQCColorArea&)> action);
    void selectCurrent();
    void unSelected();
    bool isSelected() const;

protected:
    explicit ZQCColorArea(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();
    void tapped();

    std::string colorStr_;
    std::shared_ptr<ui::Button> markButton_;
    std::function<void(ZQCColorArea&)> action_;
};
