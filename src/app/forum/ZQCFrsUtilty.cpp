/*
 * Works out which list entries come just after the last visible row and collects the addresses of
 * their pictures, sized by how many media elements each thread shows. It reads the model and the
 * settings without changing them.
 */
#include "app/forum/ZQCFrsUtilty.h"

#include "app/forum/ZQCFrsModel.h"

#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/settings/ZQCSyncSettings.h"

#include "mxp/ui/Resolutions.h"

#include <algorithm>

namespace {

constexpr int32_t kFrsPrefetchAbstractsShown = 2;
// Video elements have no picture to fetch.
constexpr int64_t kFrsPrefetchVideoElement = 5;

struct frsPrefetchDisplaySize {
    int32_t width;
    int32_t height;
};

// The size a thread's pictures are drawn at, by how many it shows.
frsPrefetchDisplaySize frsPrefetchDisplaySizeFor(size_t count) {
    if (count >= 3)
        return {204, 193};
    if (count == 2)
        return {146, 146};
    // One element lands here, as the caller skips threads without media.
    return {306, Resolutions::resolution() > 2 ? 200 : 150};
}

} // namespace

std::vector<std::string> ZQCFrsUtilty::prefetImageArray(const std::vector<ui::IndexPath>& visibleRows,
                                                        const ZQCFrsModel& model, long firstListRow) {
    std::vector<std::string> urls;
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    const auto& list = model.frsList();
    if (visibleRows.empty() || !list || !notice || notice->abstractOnStatus != kFrsPrefetchAbstractsShown)
        return urls;
    // The rows ahead, as positions in the list.
    const long last = visibleRows.back().row() - firstListRow;
    // With firstListRow 3 and last visible row 7, last is 4 and positions 5 to 10 are read, or 5
    // to 7 in a list of 8. A last visible row above the list makes last negative, so the loop
    // starts at 0.
    const long end = std::min(last + kRowsAhead, static_cast<long>(list->count()) - 1);
    for (long position = std::max(last + 1, 0L); position <= end; ++position) {
        auto thread = (*list)[static_cast<size_t>(position)].objectAs<ZQCFrsDataItem>();
        if (!thread)
            break;
        if (ZQCFrsDataItemHelper::isTop(*thread) || !thread->pMediaArray || thread->pMediaArray->empty())
            continue;
        // Videos count towards the three: a video followed by three pictures yields the first two
        // pictures, at the three-picture size.
        const size_t count = std::min(thread->pMediaArray->count(), kPicturesPerThread);
        const frsPrefetchDisplaySize size = frsPrefetchDisplaySizeFor(count);
        for (size_t i = 0; i < count; ++i) {
            auto element = (*thread->pMediaArray)[i].objectAs<Content>();
            if (!element || element->type == kFrsPrefetchVideoElement)
                continue;
            auto url = element->isNewCDNUrl ? element->src : element->getFrsSmallImageUrl(size.width, size.height);
            if (url && !url->empty())
                urls.push_back(std::move(*url));
        }
    }
    return urls;
}
