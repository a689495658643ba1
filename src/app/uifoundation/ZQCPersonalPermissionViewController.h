#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCPersonalPermissionModel;

namespace ui {
class Button;
}

// The base of the personal-page lists whose visibility the owner controls.
// Its lock button shows who may see the list (1 everyone, 2 friends, 3
// nobody) and moves the setting one step per tap through the server. A
// subclass names the setting (getOperationName) and places the button.
//
// Each screen sends its change with a model of its own and hears only its
// own answer, so two permission screens alive at once never leave one of
// them waiting.
class ZQCPersonalPermissionViewController : public ZQCSlideBackViewController {
public:
    static constexpr const char* kFailedToast = "设置失败";

    const std::shared_ptr<ui::Button>& permissionButton() const { return permissionButton_; }
    // The setting this list controls; nothing in the base.
    virtual std::optional<std::string> getOperationName() const { return std::nullopt; }
    // The stored value, 0 (never set) and names outside the list read as 1.
    int32_t currentPermission() const;
    // "完全公开", "好友可见" or "完全隐藏"; nothing for another value.
    std::optional<std::string> getPermissionName() const;
    void setupPermissionButton();
    void changePermission();

    void viewDidLoad() override;

protected:
    ZQCPersonalPermissionViewController() = default;

    void operationIsCompleted(std::string_view operation, int32_t value);
    void operationFailed();

private:
    std::shared_ptr<ZQCPersonalPermissionModel> model_;
    std::shared_ptr<ui::Button> permissionButton_;
};
