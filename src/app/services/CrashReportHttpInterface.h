#pragma once

#include "app/utils/ZQCAppVersion.h"
#include "app/request/ZQCServerAPI.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

// Uploads one crash report to the forum API's log upload.
class CrashReportHttpInterface : public ZQCServerAPI {
public:
    static constexpr const char* kUploadPath = "/c/s/logupload";

    static std::shared_ptr<CrashReportHttpInterface> create(const std::string& server, double timeout);

    // Posts the gzip-compressed report with its digest; nothing without a
    // digest. The answer is not read and a failure is not retried.
    void reportCrashWithMd5(const std::optional<std::string>& md5, std::span<const uint8_t> data);

protected:
    using ZQCServerAPI::ZQCServerAPI;
};
