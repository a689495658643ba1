/*
 * Chooses picture work for a thread page from the network state at the moment of the call. On
 * Wi-Fi startPreLoadImageAndLoadCurrImage collects addresses from the list items below the screen
 * and hands them to the prefetcher; otherwise it works on the cells in view.
 * startLoadCurrentScreenBigEmoji covers only the second case and returns at once on Wi-Fi. Both
 * entry points lock the weak page and need a non-empty list before they go on.
 */
#include "app/thread/ZQCPBImageDownController.h"

#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/widgets/ZQNetImageView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

namespace {

constexpr int32_t kWifi = 1;

// Checks each link from the model to the items. prefetchBelowScreen follows the same chain without
// tests, so it must run after this has returned true.
bool hasItems(const ZQCPBViewController& screen) {
    const auto& model = screen.pbModel();
    const auto& list = model ? model->pbListItem() : nullptr;
    return list && list->items && list->items->count() > 0;
}

bool onWifi() {
    return ZQCReachabilityService::sharedInstance()->netStatus() == kWifi;
}

// The floor cells on screen from the top, up to the first row that is not
// a floor: a pass never reaches past it.
std::vector<std::shared_ptr<ZQCPBCell>> visibleFloorCells(ui::TableView& table) {
    std::vector<std::shared_ptr<ZQCPBCell>> cells;
    for (const auto& path : table.indexPathsForVisibleRows()) {
        auto cell = std::dynamic_pointer_cast<ZQCPBCell>(table.cellForRow(path));
        // Stops instead of skipping: floor, floor, other, floor gives two cells. A row for which
        // the table has no cell ends the walk as well.
        if (!cell)
            break;
        cells.push_back(std::move(cell));
    }
    return cells;
}

} // namespace

ZQCPBImageDownController::ZQCPBImageDownController(std::weak_ptr<ZQCPBViewController> pbViewController)
    : pbViewController_(std::move(pbViewController)) {
}

// Defined here because the unique_ptr needs the full ZQCImagePrefetch type to delete it, and the
// header only declares that class.
ZQCPBImageDownController::~ZQCPBImageDownController() = default;

std::shared_ptr<ZQCPBImageDownController>
ZQCPBImageDownController::create(std::weak_ptr<ZQCPBViewController> pbViewController) {
    // The constructor is protected, so make_shared could not reach it.
    return std::shared_ptr<ZQCPBImageDownController>(new ZQCPBImageDownController(std::move(pbViewController)));
}

ZQCImagePrefetch& ZQCPBImageDownController::prefetch() {
    if (!prefetch_)
        prefetch_ = std::make_unique<ZQCImagePrefetch>();
    return *prefetch_;
}

std::optional<std::string> ZQCPBImageDownController::getSmallImageUrl(const std::optional<std::string>& url) {
    return ZQCPBCell::getSmallImageUrl(url);
}

void ZQCPBImageDownController::startPreLoadImageAndLoadCurrImage() {
    // The locked pointer keeps the page alive for the whole pass.
    auto screen = pbViewController();
    if (!screen || !hasItems(*screen))
        return;
    if (onWifi())
        prefetchBelowScreen(*screen);
    else
        loadVisiblePictures(*screen);
}

// Row numbers serve directly as indexes into the items: with row 7 last on screen the walk starts
// at item 8. Without a table or visible rows it starts at 0.
void ZQCPBImageDownController::prefetchBelowScreen(ZQCPBViewController& screen) {
    const auto& items = *screen.pbModel()->pbListItem()->items;
    size_t start = 0;
    if (const auto& table = screen.pbTableView()) {
        const auto visible = table->indexPathsForVisibleRows();
        if (!visible.empty())
            start = static_cast<size_t>(std::max<long>(visible.back().row() + 1, 0));
    }
    std::vector<std::string> addresses;
    // The limit is tested between floors. With 18 addresses a floor of 5 pictures brings 23 and
    // ends the walk, while exactly 20 still lets one more floor in.
    for (size_t i = start; i < items.count() && addresses.size() <= kPrefetchLimit; ++i) {
        auto floor = items[i].objectAs<ZQCPBCellItem>();
        if (!floor || !floor->iRichTextVO)
            continue;
        // A floor's pictures are taken whole.
        for (const auto& record : floor->iRichTextVO->iImageArray) {
            auto address = MXPExtension::stringAtPath(record, "cdn_pic_url");
            // The small-image address is only a fallback for a record without cdn_pic_url; a
            // record that yields neither is left out.
            if (!address)
                address = getSmallImageUrl(MXPExtension::stringAtPath(record, "url"));
            if (address)
                addresses.push_back(std::move(*address));
        }
    }
    // Worked out before the list is moved away; 23 addresses give 11. An empty list gives 0 and is
    // still handed over.
    const auto half = static_cast<int32_t>(addresses.size() / 2);
    prefetch().setPrefetchList(std::move(addresses));
    prefetch().startPrefetchAtIndex(half, half);
}

void ZQCPBImageDownController::loadVisiblePictures(ZQCPBViewController& screen) {
    if (!screen.pbTableView())
        return;
    for (const auto& cell : visibleFloorCells(*screen.pbTableView())) {
        for (const auto& [address, picture] : cell->zqcImageViewDic()) {
            // A picture already set to this address is left alone, so repeated passes do not
            // restart its load.
            if (picture->netCurrentURL() == address)
                continue;
            picture->cancelLoad();
            picture->setContentMode(ui::ContentMode::ScaleToFill);
            picture->loadFromURL(address, kDefaultImage);
        }
    }
}

void ZQCPBImageDownController::startLoadCurrentScreenBigEmoji() {
    auto screen = pbViewController();
    if (!screen || !hasItems(*screen) || onWifi() || !screen->pbTableView())
        return;
    for (const auto& cell : visibleFloorCells(*screen->pbTableView())) {
        for (const auto& emoticon : cell->bigEmojiArr()) {
            // The load below is handed this same value, so a view without it is passed over.
            if (!emoticon->shouldUseData())
                continue;
            emoticon->setBShowGif(true);
            emoticon->setIsShowAnimateCorner(false);
            emoticon->cancelLoad();
            emoticon->setContentMode(ui::ContentMode::ScaleToFill);
            emoticon->loadEmoticonWithEmoticonInfo(emoticon->shouldUseData(), kDefaultImage, true, true);
        }
    }
}
