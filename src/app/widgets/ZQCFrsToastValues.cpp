#include "app/widgets/ZQCFrsToastValues.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "platform/base/StringNumbers.h"

int64_t ZQCFrsToastInteger(const std::shared_ptr<base::Dictionary>& data, const char* key) {
    auto text = MXPExtension::stringAtPath(data, key);
    return text ? base::longLongValue(*text) : 0;
}
