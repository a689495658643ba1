/*
 * Converts one picture load's fields into the text pairs of a report.
 */
#include "app/telemetry/ZQCImgPerformReportItem.h"

#include "platform/base/StringFormat.h"

std::shared_ptr<base::Dictionary> ZQCImgPerformReportItem::reportInfos() const {
    // PNG shares "0" with unknown kinds: the report tells JPEG and GIF apart.
    const char* kind = imageType == 1 ? "1" : imageType == 2 ? "2" : "0";
    // The monitor manager adds its own pairs to this dictionary before sending it, so it has to be
    // a fresh, mutable one that no other report shares.
    return base::Dictionary::create({
        {"size_d", base::format("%u", flowcost)},
        {"pic_src", imgSoureType == 1 ? "frs" : "pb"},
        {"pic_c_hit", picHitCacheType},
        {"pic_tp", kind},
        {"pic_o_s", base::format("%lld", static_cast<long long>(imageSettingType))},
        {"pic_isbig", qualityType == 1 ? "1" : "0"},
        {"cost", base::format("%llu", static_cast<unsigned long long>(timeCost))},
    });
}
