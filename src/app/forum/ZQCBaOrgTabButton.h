#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>
#include <optional>
#include <string>

// One tab of the forum page's tab menu, carrying its tab: native tabs
// ("tabType" "0") are threads "1", hot threads "2", members "3" and groups
// "4"; any other id is a web tab showing `tabUrl`.
class ZQCBaOrgTabButton final : public ui::Button {
public:
    static constexpr const char* kGroupTabId = "4";

    static std::shared_ptr<ZQCBaOrgTabButton> create(const ui::Rect& frame) {
        auto button = std::shared_ptr<ZQCBaOrgTabButton>(new ZQCBaOrgTabButton(frame));
        button->build();
        return button;
    }

    std::optional<std::string> tabType;
    std::optional<std::string> tabUrl;
    std::optional<std::string> tabId;
    std::optional<std::string> tabName;

private:
    explicit ZQCBaOrgTabButton(const ui::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}
};
