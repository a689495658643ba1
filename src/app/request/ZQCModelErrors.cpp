/*
 * Reads a failure's "errno" as a number, whether it came as text ("110" gives 110) or as a number.
 */
#include "app/request/ZQCModelErrors.h"

#include "platform/base/StringNumbers.h"

std::optional<int64_t> errorNumberOf(const std::optional<base::Error>& error) {
    if (!error)
        return std::nullopt;
    // A missing entry and an explicit null both count as no error number, which callers can tell
    // from 0.
    const auto number = error->userInfoValue("errno");
    if (number.isNothing() || number.isNull())
        return std::nullopt;
    return number.string() ? base::longLongValue(*number.string()) : number.int64Value();
}
