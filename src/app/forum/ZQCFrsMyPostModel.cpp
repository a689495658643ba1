#include "app/forum/ZQCFrsMyPostModel.h"

#include "app/items/ZQCFrsMyPostItem.h"
#include "app/media/ZQCImageService.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Resolutions.h"

void ZQCFrsMyPostModel::loadMyPostData(const std::shared_ptr<base::Dictionary>& posted) {
    const auto tid = MXPExtension::stringAtPath(posted, "tid");
    const auto pid = MXPExtension::stringAtPath(posted, "pid");
    const auto fid = MXPExtension::stringAtPath(posted, "fid");
    if (!tid || tid->empty() || !pid || pid->empty() || !fid || fid->empty())
        return;
    const ui::Size size = Resolutions::resolutionIphoneOnly();
    // Unlike the forum page's, the screen and quality values go as numbers.
    auto params = base::Dictionary::create({
        {"thread_id", *tid},
        {"post_id", *pid},
        {"forum_id", *fid},
        {"scr_w", static_cast<int64_t>(size.width)},
        {"scr_h", static_cast<int64_t>(size.height)},
        {"q_type", static_cast<int64_t>(ZQCImageService::sharedInstance()->imageQuality())},
    });
    loadInner(kPath, std::move(params), &ZQCFrsMyPostItem::staticClassInfo());
}

void ZQCFrsMyPostModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (auto answer = std::dynamic_pointer_cast<ZQCFrsMyPostItem>(item))
        myPostItem_ = std::move(answer);
}
