#pragma once

// Instants around the turn of a year, where the test zone (Asia/Shanghai) and
// UTC disagree on the date.

#include "platform/base/Date.h"

namespace zqtest {

// 2024-12-31 16:30:00 UTC: already 2025-01-01 00:30 in Shanghai.
inline const base::Date kNewYearInShanghai = base::Date::fromUnixSeconds(1735662600);
// 2024-12-29 12:00 in Shanghai, a Sunday in the last days of the year.
inline const base::Date kLastSundayOf2024 = base::Date::fromUnixSeconds(1735444800);

} // namespace zqtest
