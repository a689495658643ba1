#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The lucky-bag entry of the forum services row: icon, "福袋", the bag's
// description and an arrow; the button covers the row.
class ZQCFortuneBagView : public ui::View {
public:
    static std::shared_ptr<ZQCFortuneBagView> create(const ui::Rect& frame);

    // Nothing shows "".
    void setDetailText(const std::optional<std::string>& text);
    void resetView();

    const std::shared_ptr<ui::Button>& fortuneClickButton() const { return fortuneClickButton_; }
    const std::shared_ptr<ui::Label>& fortuneBagDetailLabel() const { return fortuneBagDetailLabel_; }
    const std::shared_ptr<ui::Label>& fortuneBagLabel() const { return fortuneBagLabel_; }

protected:
    using ui::View::View;

private:
    void loadView();

    std::shared_ptr<ui::Button> fortuneClickButton_;
    std::shared_ptr<ui::Label> fortuneBagDetailLabel_;
    std::shared_ptr<ui::Label> fortuneBagLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};

// The service-account entry: icon, "消息", the account's menu name and an
// arrow; the button covers the row.
class ZQCGconAccountView : public ui::View {
public:
    static std::shared_ptr<ZQCGconAccountView> create(const ui::Rect& frame);

    // Shows the menu line with `text`.
    void setMenuText(const std::string& text);
    void resetView();

    const std::shared_ptr<ui::Button>& btnGconAccount() const { return btnGconAccount_; }
    const std::shared_ptr<ui::Label>& labelMenu() const { return labelMenu_; }
    const std::shared_ptr<ui::Label>& labelName() const { return labelName_; }

protected:
    using ui::View::View;

private:
    void loadView();

    std::shared_ptr<ui::Button> btnGconAccount_;
    std::shared_ptr<ui::Label> labelMenu_;
    std::shared_ptr<ui::Label> labelName_;
    std::shared_ptr<ui::ImageView> arrow_;
};
