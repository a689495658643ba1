/*
 * Makes share components on demand and keeps one per type, so a delegate set through
 * registerAllComponent() is still in place when getShareComponent() later returns the same object.
 */
#include "app/share/FMSocialFactory.h"

FMSocialFactory& FMSocialFactory::getInstance() {
    // Never deleted, so no destructor runs for it at process exit.
    static FMSocialFactory* factory = new FMSocialFactory();
    return *factory;
}

std::shared_ptr<FMShareComponent> FMSocialFactory::getShareComponent(int32_t type) {
    if (type < kWeixinFriend || type > kTencentWeibo)
        return nullptr;
    auto& slot = components_[type];
    if (!slot)
        slot = std::make_shared<FMShareComponent>(type);
    return slot;
}

void FMSocialFactory::registerAllComponent(const std::shared_ptr<FMShareComponentDelegate>& delegate) {
    for (int32_t type : {kQZone, kSina, kTencentWeibo})
        getShareComponent(type)->setDelegate(delegate);
}

bool FMSocialFactory::handleOpenURL(const base::Url&) {
    return false;
}
