/*
 * Packs a crash report and the facts about app, system and user into one upload through the
 * inherited accessAPI. The report is dropped silently when its digest is missing or compression
 * fails.
 */
#include "app/services/CrashReportHttpInterface.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCSyncSettings.h"

#include "platform/base/Compression.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr const char* kErrorTypeCrash = "2";
constexpr const char* kSubappType = "ipad";

} // namespace

std::shared_ptr<CrashReportHttpInterface> CrashReportHttpInterface::create(const std::string& server, double timeout) {
    return std::shared_ptr<CrashReportHttpInterface>(new CrashReportHttpInterface(server, timeout));
}

void CrashReportHttpInterface::reportCrashWithMd5(const std::optional<std::string>& md5,
                                                  std::span<const uint8_t> data) {
    if (!md5)
        return;
    auto compressed = base::gzipCompress(data);
    if (!compressed)
        return;
    auto params = base::Dictionary::create();
    params->set("crashmd5", *md5);
    params->set("errortype", kErrorTypeCrash);
    params->set("iosversion", ui::Screen::main().profile().systemVersion);
    params->set("clientversion", kZQCAppVersion);
    if (const auto& channel = ZQCSyncSettings::getInstance()->getChannelID())
        params->set("from", *channel);
    // A missing user id is sent as empty text, so "uid" is present in each report, while "from" is
    // left out when there is no channel.
    params->set("uid", ZQCAccountSettings::sharedSettings()->getUserUID().value_or(""));
    params->set("subapp_type", kSubappType);
    // The compressed bytes travel in the files dictionary under "pic", apart from the text
    // parameters.
    auto files = base::Dictionary::create();
    files->set("pic", std::move(compressed).value());
    accessAPI(kUploadPath, params, files, [](MXPServerAPI&) {});
}
