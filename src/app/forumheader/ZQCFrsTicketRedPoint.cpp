/*
 * Keeps two settings per forum, a ticket time and an opened mark, and works out the dot from them.
 * shouldShow() also writes: a newer ticket replaces the time and resets the mark. markOpened()
 * sets the mark again.
 */
#include "app/forumheader/ZQCFrsTicketRedPoint.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/StringNumbers.h"

namespace ZQCFrsTicketRedPoint {

namespace {

constexpr int64_t kOpened = 1;

} // namespace

std::string accessedKey(const std::string& forumName) {
    return "ticketAccessed" + forumName;
}

std::string timeKey(const std::string& forumName) {
    return "ticketTime" + forumName;
}

bool shouldShow(const std::string& forumName, const std::optional<std::string>& ticketTime) {
    MXPConfig config(kNameSpace);
    const int64_t time = base::longLongValue(ticketTime.value_or("0"));
    const auto stored = config.objectForKey(timeKey(forumName));
    const std::string* storedText = stored.string();
    // Reads a time stored as text, the form written below, or as a number.
    const int64_t storedTime = storedText ? base::longLongValue(*storedText) : stored.int64Value();
    // With 200 stored, tickets of 150 and 200 only consult the mark; 201 counts as new.
    if (stored && storedTime >= time)
        return config.integerForKey(accessedKey(forumName)) != kOpened;
    (void)config.setObject(base::Value(std::to_string(time)), timeKey(forumName));
    (void)config.setObject(base::Value(std::string("0")), accessedKey(forumName));
    return true;
}

void markOpened(const std::string& forumName) {
    (void)MXPConfig(kNameSpace).setInteger(kOpened, accessedKey(forumName));
}

} // namespace ZQCFrsTicketRedPoint
