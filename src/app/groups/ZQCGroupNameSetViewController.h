#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class TextField;
} // namespace ui

// Step "2/4": the group's name, 2 to 10 wide characters (a CJK character
// counts 1, a Latin letter half). Longer input is cut while typing and
// again when going on; what goes on is trimmed of spaces and tabs.
class ZQCGroupNameSetViewController final : public ZQCCreateGroupFlowBaseViewController {
public:
    static constexpr size_t kMinLength = 2;
    static constexpr size_t kMaxLength = 10;

    static std::shared_ptr<ZQCGroupNameSetViewController> create();

    const std::shared_ptr<ui::TextField>& nameTextField() const { return nameTextField_; }

    // What "下一步" goes on with, or the error text that keeps the user here.
    struct NameCheck {
        std::string name;
        std::string error;
    };
    static NameCheck checkName(const std::string& text);

    void viewDidLoad() override;
    void navRightItemButtonClick(ui::Button& button) override;
    void textFieldValueChanged(const base::Notification& notification) override;
    void resignAllFirstResponder() override;
    double keyboardWillShow() override;

private:
    ZQCGroupNameSetViewController() : ZQCCreateGroupFlowBaseViewController(kNavRightItemNext) {}

    void layoutPage();

    std::shared_ptr<ui::ImageView> inputBackground_;
    std::shared_ptr<ui::TextField> nameTextField_;
};
