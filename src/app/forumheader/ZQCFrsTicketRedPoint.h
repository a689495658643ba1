#pragma once

#include <optional>
#include <string>

// The "new" dot of a star forum's ticket row, per forum name, in the
// settings namespace "TicketInfo": "ticketTime<forum>" holds the time of the
// newest ticket seen and "ticketAccessed<forum>" 1 once the row was opened.
// Both forum pages' ticket rows and the header's extension rows share it.
namespace ZQCFrsTicketRedPoint {

inline constexpr const char* kNameSpace = "TicketInfo";

std::string accessedKey(const std::string& forumName);
std::string timeKey(const std::string& forumName);
// Whether the dot shows for a ticket of `ticketTime`: a first or newer
// ticket is stored as seen and not yet opened, and shows it; a ticket seen
// before shows it until the row is opened. A ticket without a time counts
// as time 0, so opening its row hides the dot for good.
bool shouldShow(const std::string& forumName, const std::optional<std::string>& ticketTime);
void markOpened(const std::string& forumName);

} // namespace ZQCFrsTicketRedPoint
