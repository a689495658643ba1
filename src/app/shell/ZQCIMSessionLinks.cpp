/*
 * Registers the three models and then fills one table of callbacks for the message manager, which
 * lets the lower layer call these services without including them.
 */
#include "app/shell/ZQCIMSessionLinks.h"

#include "app/games/ZQCGameCenterDoorCacheManager.h"
#include "app/imtransport/ZQCIMCommonModel.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/postactions/ZQCGiftManager.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/settings/ZQCSyncSettings.h"

namespace ZQCIMSessionLinks {

void install() {
    ZQCIMOnlineModel::registerModel();
    ZQCHeartbeatModel::registerModel();
    ZQCIMCommonModel::registerModel();

    // Each callback fetches its manager when it is called, not here, so `install` itself touches
    // none of the services behind the table.
    ZQCIMMessageManager::Links links;
    links.isNeedUpdateGift = [](const std::string& version) {
        return ZQCGiftManager::sharedInstance()->isNeedUpdateGift(version);
    };
    links.sendUpdateGiftMessage = [] {
        ZQCGiftManager::sharedInstance()->sendUpdateGiftMessage();
    };
    links.updateGameCenter = [](bool on) {
        ZQCGameCenterDoorCacheManager::sharedInstance()->updateGameCenter(on);
    };
    links.updateGameBadgeTimeStame = [](const std::string& timeStamp) {
        return ZQCGameCenterDoorCacheManager::sharedInstance()->updateGameBadgeTimeStame(timeStamp);
    };
    links.updateShowGameBadgeWichClick = [](bool clicked) {
        ZQCGameCenterDoorCacheManager::sharedInstance()->updateShowGameBadgeWichClick(clicked);
    };
    // The token is read at each call, so one that changes after start-up is still seen.
    links.apnsToken = [] {
        return ZQCApnsPushManager::sharedZQCApnsPushManager()->apnsToken();
    };
    links.syncSettings = [] {
        ZQCSyncSettings::getInstance()->sync();
    };
    // The table is moved out, so every callback must be set before this line.
    ZQCIMMessageManager::sharedInstance()->installLinks(std::move(links));
}

} // namespace ZQCIMSessionLinks
