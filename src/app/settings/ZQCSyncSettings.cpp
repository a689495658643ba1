#include "app/settings/ZQCSyncSettings.h"

namespace {
std::shared_ptr<ZQCSyncSettings>& instanceSlot() {
    static auto* slot = new std::shared_ptr<ZQCSyncSettings>();
    return *slot;
}
} // namespace

ZQCSyncSettings::ZQCSyncSettings()
    : syncData(std::make_shared<SyncData>()),
      configInfo(std::make_shared<ConfigData>()),
      appConfig(std::make_shared<AppConfigData>()),
      noticeConfig(std::make_shared<NoticeConfig>()),
      client_id("0") {}

const std::shared_ptr<ZQCSyncSettings>& ZQCSyncSettings::getInstanceAndOnDismiss(DismissBlock block) {
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new ZQCSyncSettings());
    if (block)
        slot->dismiss = std::move(block);
    return slot;
}

const std::shared_ptr<ZQCSyncSettings>& ZQCSyncSettings::getInstance() {
    const auto& instance = getInstanceAndOnDismiss(nullptr);
    instance->dismiss = nullptr;
    return instance;
}

const std::optional<std::string>& ZQCSyncSettings::getChannelID() {
    chanelIDRead_ = true;
    return chanelID_;
}
