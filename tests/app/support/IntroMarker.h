#pragma once

#include "app/login/ZQCIntroViewController.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Value.h"

#include <string>

namespace zqtest {

// Whether the first start's intro pages count as shown: shown for a start
// that is not the first, removed for the first start itself.
inline void setIntroShown(bool shown) {
    MXPConfig config(ZQCIntroViewController::kConfigNamespace);
    if (shown)
        (void)config.setObject(base::Value(std::string(ZQCIntroViewController::kFirstIntroKey)),
                               ZQCIntroViewController::kFirstIntroKey);
    else
        config.removeObjectForKey(ZQCIntroViewController::kFirstIntroKey);
}

} // namespace zqtest
