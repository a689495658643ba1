/*
 * Requests the forum-list row of one posted thread and keeps the parsed result. loadMyPostData()
 * sends the record's three ids with the screen size and image quality; the answer arrives in
 * handleParsedData(), which stores it for myPostItem().
 */
#include "app/forum/ZQCFrsMyPostModel.h"

#include "app/items/ZQCFrsMyPostItem.h"
#include "app/media/ZQCImageService.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Resolutions.h"

std::shared_ptr<ZQCFrsMyPostModel> ZQCFrsMyPostModel::create(std::function<void()> succeeded) {
    auto model = create();
    // The model holds this block, so a strong capture would make it own itself and never be freed.
    // A destroyed model, a failed request or an empty callback runs nothing.
    model->setCompletionBlock([weak = std::weak_ptr<ZQCFrsMyPostModel>(model), succeeded = std::move(succeeded)] {
        auto self = weak.lock();
        if (self && self->isNetworkRequestSuccessful() && succeeded)
            succeeded();
    });
    return model;
}

bool ZQCFrsMyPostModel::namesPostedThread(const std::shared_ptr<base::Dictionary>& posted) {
    for (const char* key : {"tid", "pid", "fid"}) {
        if (MXPExtension::stringAtPath(posted, key, "").empty())
            return false;
    }
    return true;
}

void ZQCFrsMyPostModel::loadMyPostData(const std::shared_ptr<base::Dictionary>& posted) {
    // The ids read below are optionals dereferenced unchecked, so this test must stay ahead of
    // them.
    if (!namesPostedThread(posted))
        return;
    const auto tid = MXPExtension::stringAtPath(posted, "tid");
    const auto pid = MXPExtension::stringAtPath(posted, "pid");
    const auto fid = MXPExtension::stringAtPath(posted, "fid");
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
    // An item of another type, or null, fails the cast and keeps the earlier row.
    if (auto answer = std::dynamic_pointer_cast<ZQCFrsMyPostItem>(item))
        myPostItem_ = std::move(answer);
}
