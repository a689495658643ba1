/*
 * Flattens one advert display or tap into a dictionary of text, in two layouts that share the
 * task, page and main advert keys. The fid and tid arguments go under "da_fid" and "da_threadid"
 * in the real-time record, but under "fid" and "tid" in the statistic one. ZQCSendLogService later
 * sorts records by "da_type", compares them by "da_obj_id" and looks up the statistic values by
 * key, so a key renamed here has to be renamed there as well.
 */
#include "app/telemetry/ZQCSendLogRecords.h"

#include "app/items/ZQCPromotionGoodsItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"
#include "platform/services/AdvertisingIdentifier.h"
#include "platform/ui/view/Screen.h"

namespace {

// Only an absent value leaves the key out; an empty text is still set, so the key being there does
// not mean it has content.
void sendLogPut(base::Dictionary& record, const char* key, const std::optional<std::string>& value) {
    if (value)
        record.set(key, *value);
}

std::optional<std::string> sendLogGoodsId(const ZQCPromotionItem& ad) {
    // Only the first goods entry is used. No list, an empty list or a first entry that is not a
    // goods item gives no id.
    if (!ad.goodsInfo || ad.goodsInfo->empty())
        return std::nullopt;
    auto goods = (*ad.goodsInfo)[0].objectAs<ZQCPromotionGoodsItem>();
    return goods ? goods->goodsId : std::nullopt;
}

// Scale times points, "width,height".
std::string sendLogScreenPixels() {
    // The scale is taken as a whole number: 3 with 375 by 812 points gives "1125,2436".
    const auto scale = static_cast<int64_t>(ui::Screen::main().scale());
    return base::format("%lld,%lld", static_cast<long long>(scale * Resolutions::currentDeviceResolutionWidth()),
                        static_cast<long long>(scale * Resolutions::currentDeviceResolutionHeight()));
}

} // namespace

namespace ZQCSendLogRecords {

std::shared_ptr<base::Dictionary> realTimeRecord(const ZQCPromotionItem& ad, int32_t adLogType,
                                                 const std::string& adSource, const std::optional<std::string>& fid,
                                                 const std::optional<std::string>& tid) {
    auto record = base::Dictionary::create();
    record->set("da_task", "zqda");
    record->set("da_page", adSource);
    sendLogPut(*record, "da_locate", ad.position);
    sendLogPut(*record, "da_obj_id", ad.adId);
    sendLogPut(*record, "da_fid", fid);
    sendLogPut(*record, "da_threadid", tid);
    sendLogPut(*record, "da_good_id", sendLogGoodsId(ad));
    // The plan and advertiser ids are in the real-time record only.
    sendLogPut(*record, "da_plan_id", ad.planId);
    sendLogPut(*record, "da_user_id", ad.advertiserId);
    sendLogPut(*record, "da_price", ad.adPrice);
    sendLogPut(*record, "da_verify", ad.adVerify);
    sendLogPut(*record, "da_cpid", ad.cpId);
    sendLogPut(*record, "da_ext_info", ad.extInfo);
    record->set("ext", "");
    // Both kinds of tap become "click". The service lists a record as a display only when this
    // value is "show", and handles any other record, even one without the key, as a tap.
    if (adLogType == ZQCSendLogService::kAdLogShow)
        record->set("da_type", "show");
    else if (adLogType == ZQCSendLogService::kAdLogAreaClick || adLogType == ZQCSendLogService::kAdLogButtonClick)
        record->set("da_type", "click");
    return record;
}

std::shared_ptr<base::Dictionary> statisticRecord(const ZQCPromotionItem& ad, int32_t adLogType,
                                                  const std::string& adSource, const std::optional<std::string>& fid,
                                                  const std::optional<std::string>& tid) {
    auto record = base::Dictionary::create();
    record->set("da_task", "zqda");
    record->set("da_page", adSource);
    sendLogPut(*record, "da_locate", ad.position);
    sendLogPut(*record, "da_obj_id", ad.adId);
    sendLogPut(*record, "da_good_id", sendLogGoodsId(ad));
    sendLogPut(*record, "da_ext_info", ad.extInfo);
    sendLogPut(*record, "da_price", ad.adPrice);
    sendLogPut(*record, "da_verify", ad.adVerify);
    sendLogPut(*record, "da_cpid", ad.cpId);
    sendLogPut(*record, "fid", fid);
    sendLogPut(*record, "tid", tid);
    // These four values are in the statistic record only.
    sendLogPut(*record, "da_obj_name", ad.adName);
    sendLogPut(*record, "da_first_name", ad.adFirstName);
    sendLogPut(*record, "da_second_name", ad.adSecondName);
    sendLogPut(*record, "da_abtest", ad.adTest);
    switch (adLogType) {
    case ZQCSendLogService::kAdLogShow:
        record->set("da_type", "show");
        // Whole seconds, the fraction cut off by the cast. This is when the record was made, not
        // when it is sent, and a batch later shows the time of its first display.
        record->set("da_stime", base::format("%lld", static_cast<long long>(base::Clock::current().unixTime())));
        // The model and screen size are among the keys sendShowLog requires from the first record
        // of a batch, so a display must carry them; a tap's event does not use them.
        record->set("model", Hardware::zqcPlatformString());
        record->set("phone_screen", sendLogScreenPixels());
        break;
    // Area and button taps stay apart here, where the real-time record merges them.
    case ZQCSendLogService::kAdLogAreaClick:
        record->set("da_type", "area_click");
        break;
    case ZQCSendLogService::kAdLogButtonClick:
        record->set("da_type", "btn_click");
        break;
    default:
        break;
    }
    // Set for displays and taps alike, since both kinds of statistics event carry it.
    record->set("da_idfa", services::AdvertisingIdentifier::uuidString());
    return record;
}

} // namespace ZQCSendLogRecords
