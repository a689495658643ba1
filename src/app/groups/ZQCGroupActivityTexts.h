#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the activity form, the activity detail and the group page share.
namespace ZQCGroupActivityTexts {

// Posted after an activity was created, edited or deleted; the object is a
// ZQCCreateActivitiesItem.
constexpr const char* kChangedNotification = "editgroupactivitiesSucuess";
// What a posted ZQCCreateActivitiesItem reports in `operateType`. Every
// posted item names its group and activity (a deletion too), so a screen
// of another group or activity leaves it alone.
constexpr int32_t kCreated = 1;
constexpr int32_t kEdited = 2;
constexpr int32_t kDeleted = 3;
// Every form row hides its time wheel on it.
constexpr const char* kCancelPickerNotification = "notificationCanclePicker";

// "2026-12-19 周六 下午 09:30": the start time in Chinese, from whole seconds
// since 1970; nothing for a text that is not a number.
std::optional<std::string> startTimeText(const std::optional<std::string>& seconds);
std::string startTimeText(double seconds);

} // namespace ZQCGroupActivityTexts
