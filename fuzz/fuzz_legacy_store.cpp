// The stores of earlier versions as found under Documents: the bytes become
// every legacy file at once and every loader reads them. Loaders answer
// nothing or records of their own classes, and an archived blob is never
// read past the bytes stored, whatever length its row states.
#include "ScratchHome.h"
#include "app/database/DBCacheService.h"
#include "app/database/ZQCDBService.h"
#include "platform/base/AppHome.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

constexpr const char* kLegacyFiles[] = {"ZQLoginCache.plist",   "ZQForumDraftCache.plist", "ZQAppConfig.plist",
                                        "ZQNoticeConfig.plist", "ZQClientInfo.plist",      "ZQConfigData.plist",
                                        "ZQLoginDefCache.plist"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zqfuzz::useScratchHome();
    static const bool ready = (ZQCDBService::registerRecordClasses(), true);
    (void)ready;
    auto documents = base::AppHome::current()->documents();
    for (const char* name : kLegacyFiles)
        std::ofstream(documents / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), size);

    (void)DBCacheService::dbCacheLoadUserLoginData();
    (void)DBCacheService::dbCacheLoadForumEditorDraft();
    (void)DBCacheService::dbCacheLoadAppConfigData();
    (void)DBCacheService::dbCacheLoadNoticeConfigData();
    (void)DBCacheService::dbCacheLoadClientID();
    (void)DBCacheService::dbCacheLoadConfigData();

    // The same bytes as a blob whose row states a longer length.
    std::span<const uint8_t> blob(data, size);
    if (DBCacheService::archivedObject(blob, static_cast<int64_t>(size) + 1))
        std::abort();
    return 0;
}
