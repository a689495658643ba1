#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCPromotionItem;

// The two records of one advert display or tap; a value the advert lacks
// leaves its key out.
namespace ZQCSendLogRecords {

// Sent as they are by the real-time advert log.
std::shared_ptr<base::Dictionary> realTimeRecord(const ZQCPromotionItem& ad, int32_t adLogType,
                                                 const std::string& adSource, const std::optional<std::string>& fid,
                                                 const std::optional<std::string>& tid);
// Logged through the statistics log; a display adds its time, the device
// model and the screen size.
std::shared_ptr<base::Dictionary> statisticRecord(const ZQCPromotionItem& ad, int32_t adLogType,
                                                  const std::string& adSource, const std::optional<std::string>& fid,
                                                  const std::optional<std::string>& tid);

} // namespace ZQCSendLogRecords
