/*
 * Plays a clip in two steps: requestSource() checks it and asks for its playable address, and
 * playSource() takes the answer and starts the player or shows an error. The progress HUD spans
 * both steps.
 */
#include "app/forumheader/ZQCFrsClipPlayback.h"

#include "app/items/ZQCFrsMediaItem.h"
#include "app/media/ZQCXiaoYingKit.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/widgets/ZQCProgressHUD.h"

namespace ZQCFrsClipPlayback {

bool requestSource(const base::Value& clip, std::weak_ptr<XiaoYingSourceURLDelegate> screen) {
    if (clip.isNothing() || clip.isNull() || ZQCXiaoYingManager::checkIPadIOS6())
        return false;
    const auto media = clip.objectAs<ZQCFrsMediaItem>();
    auto& manager = *ZQCXiaoYingManager::sharedInstance();
    // The network is checked last, so a value without a page address brings no network warning.
    if (!media || !media->vsrc || media->vsrc->empty() || !manager.goodNetwork())
        return false;
    ZQCProgressHUD::show();
    manager.kit()->requestVideoSourceURLFromPageURL(*media->vsrc, std::move(screen));
    return true;
}

void playSource(int32_t result, const std::optional<std::string>& sourceURL,
                const std::shared_ptr<ui::ViewController>& screen) {
    // Dismissed before the error is shown, so the error HUD stays up.
    ZQCProgressHUD::dismiss();
    if (result != 0 || !sourceURL || sourceURL->empty()) {
        ZQCProgressHUD::showErrorWithStatus(kClipUnresolved);
        return;
    }
    ZQCXiaoYingManager::sharedInstance()->playWithUrl(*sourceURL, screen);
}

} // namespace ZQCFrsClipPlayback
