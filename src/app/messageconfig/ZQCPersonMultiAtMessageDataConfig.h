#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
} // namespace ui

class ZQCPersonSearchViewControllerDelegate;

// The parameters that open the people picker for mentions, sent with kOpenCommand.
class ZQCPersonMultiAtMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000011;

    static std::shared_ptr<ZQCPersonMultiAtMessageDataConfig>
    buildWithFatherViewController(std::weak_ptr<ui::ViewController> fatherViewController,
                                  std::optional<std::string> title, std::optional<std::string> strContent,
                                  std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate, int32_t listType);

    std::optional<std::string> title;
    std::optional<std::string> strContent;
    std::weak_ptr<ZQCPersonSearchViewControllerDelegate> delegate; // not kept alive by the object
    int32_t listType = 0;
    std::weak_ptr<ui::ViewController> fatherViewController; // not kept alive by the object

    BASE_OBJECT(ZQCPersonMultiAtMessageDataConfig, ZQCBaseMessageDataConfig, title, strContent, listType)
};
