// Server replies the shell reads: the statistics switches and the answers
// of the user-name check and fill. Any reply leaves every kind of record
// either open or shut, and the answers read as records or nothing.
#include "ScratchHome.h"
#include "app/account/CheckUnameData.h"
#include "app/account/UnameData.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    const auto value = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    auto reply = value.dictionary();
    if (!reply)
        return 0;
    auto& service = *ZQCNewStatisticLogService::sharedInstance();
    service.applySwitchReply(*reply);
    using Kind = ZQCNewStatisticLogService::Kind;
    for (Kind kind : {Kind::Stat, Kind::Error, Kind::Performance})
        (void)service.isKindOpen(kind);
    auto check = CheckUnameData::initWithReply(*reply);
    auto fill = UnameData::initWithReply(*reply);
    if (check && check->suggestList && fill && fill->suggestList &&
        check->suggestList->count() != fill->suggestList->count())
        std::abort();
    return 0;
}
