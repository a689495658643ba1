#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Value.h"

#include <memory>

namespace ui {
class NavigationController;
}

// The parameter object a screen is opened with over the message bus (3000xxx
// commands), and with its free dictionary the carrier of a query (3001xxx).
// Each kind of screen has a subclass that adds its fields and one build
// operation; nothing is checked when building: nothing passes through as
// nothing and the screen decides.
class ZQCBaseMessageDataConfig : public base::Object {
public:
    // A base object pushing onto `navigation`; subclasses inherit it and it
    // still makes a base object.
    static std::shared_ptr<ZQCBaseMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation);
    // A base object carrying `dataInfo` itself, not a copy: keys the sender
    // adds before sending reach the task.
    static std::shared_ptr<ZQCBaseMessageDataConfig> buildWithDataInfo(std::shared_ptr<base::Dictionary> dataInfo);

    // The stack the task pushes onto or presents from; not kept alive by the
    // object (the synchronous send keeps it alive meanwhile).
    std::weak_ptr<ui::NavigationController> navigationController;
    bool pushAnimated = true;
    std::shared_ptr<base::Dictionary> dataInfo;

    BASE_OBJECT(ZQCBaseMessageDataConfig, base::Object, pushAnimated, dataInfo)
};

// Every parameter class, registered by name.
void registerMessageDataConfigClasses();
