/*
 * Opens the share sheet for a thread and supplies what it sends. sharePbContent puts up a new
 * sheet with this controller as its delegate. The delegate calls are contentForType, which gathers
 * text, link and picture for one share type, and createForumShareContentWithType, which combines
 * such content with the floor on screen into a card. Both read the page through the weak pointer
 * and give an empty result when it is gone.
 */
#include "app/thread/ZQCPBMoreController.h"

#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/richtext/ZQCTextCut.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/utils/ZQCMainBundle.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"

namespace {

constexpr int32_t kShareStatType = 100;
// The share sheet's source: the thread page's more menu.
constexpr int32_t kThreadPageSource = 0;
constexpr const char* kDefaultShareText = "在Zequa，看世界。";
// Types from this value up send the display text alone; in contentForType type 5 still gets floor
// text and a picture, type 6 does not.
constexpr int32_t kFirstOutsideOnlyType = 6;
constexpr size_t kCardTextLength = 50;

// Null for a missing or empty list, and also when the first item is not a floor.
std::shared_ptr<ZQCPBCellItem> firstFloorOf(const ZQCPBListItem& list) {
    return list.items && list.items->count() > 0 ? (*list.items)[0].objectAs<ZQCPBCellItem>() : nullptr;
}

// The first floor on screen, from the top.
std::shared_ptr<ZQCPBCell> firstVisibleFloorCell(ui::TableView& table) {
    for (const auto& cell : table.visibleCells()) {
        // Cells without an item are passed over, so a caller may dereference iPbCellItem() of the
        // result unchecked.
        if (auto floor = std::dynamic_pointer_cast<ZQCPBCell>(cell); floor && floor->iPbCellItem())
            return floor;
    }
    return nullptr;
}

} // namespace

std::string ZQCPBMoreController::threadLink() const {
    auto screen = pbViewController();
    const auto& threadID = screen ? screen->pbModel()->themeID() : std::nullopt;
    return ZQCWebConfig::forumWebUrl() + "p/" + threadID.value_or("");
}

void ZQCPBMoreController::sharePbContent() {
    if (!readyForNetworkAction(true))
        return;
    // The menu closes before the page is looked up, so it goes away even when no sheet can follow.
    clickMorePbOtherRegion();
    auto screen = pbViewController();
    if (!screen)
        return;
    // An earlier sheet loses its delegate before it is replaced, so it cannot call back here if
    // something else still holds it.
    if (component_)
        component_->setDelegate({});
    component_ = FMShareUIComponent::create(screen->view(), screen, threadLink(), kThreadPageSource);
    component_->setDelegate(std::static_pointer_cast<FMShareUIComponentDelegate>(base::sharedFrom(*this)));
    component_->show();
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10125", kShareStatType,
                                                              {{"tid", screen->pbModel()->themeID().value_or("")}});
}

void ZQCPBMoreController::dismissShare() {
    if (component_)
        component_->dismiss();
}

ShareContent ZQCPBMoreController::contentForType(int32_t shareType) const {
    ShareContent content;
    auto screen = pbViewController();
    const auto& list = screen ? screen->pbModel()->pbListItem() : nullptr;
    if (!list)
        return content;
    content.linkUrl = ZQCWebConfig::forumWebUrl() + "p/" + list->threadId.value_or("") + "?share=9105&fr=share";
    content.title = list->postTitle.value_or("");
    // The app icon is the fallback; the cached picture further down replaces it.
    if (auto icon = ZQCMainBundle::pathForResource("icon_114", "png"))
        content.iconImagePath = icon->string();
    content.displayText = base::format("%@ 来自[@NuvexZequa] %@", content.title, content.linkUrl);
    if (shareType >= kFirstOutsideOnlyType) {
        content.shareText = content.displayText;
        return content;
    }
    auto first = firstFloorOf(*list);
    const auto& firstText = first && first->iRichTextVO ? first->iRichTextVO->shareText : std::nullopt;
    // The default stands in only for a missing text; a text that is present but empty is sent as
    // it is.
    content.shareText = firstText.value_or(kDefaultShareText);
    // The thread's first picture, when the picture cache has it already.
    const auto& header = list->firstLoorItem;
    if (header && header->iRichTextVO && !header->iRichTextVO->iImageArray.empty()) {
        const auto address = MXPExtension::stringAtPath(header->iRichTextVO->iImageArray.front(), "cdn_pic_url");
        if (address && !address->empty()) {
            // This only asks the cache and starts no download, so a picture not yet cached leaves
            // the app icon in place.
            if (auto cached = ZQCWebImageCache::sharedInstance()->imageFromKey(*address); cached && cached->image()) {
                // From here iconImagePath holds a web address instead of a file path, and the card
                // copies it into themeImageUrl, so readers must cope with both forms.
                content.iconImagePath = *address;
                content.image = cached->image();
            }
        }
    }
    return content;
}

std::optional<ZQCForumShareContent>
ZQCPBMoreController::createForumShareContentWithType(int32_t shareType, const ShareContent& content) const {
    auto screen = pbViewController();
    const auto& table = screen ? screen->pbTableView() : nullptr;
    auto cell = table ? firstVisibleFloorCell(*table) : nullptr;
    // A cell can only come from a live page, so screen needs no further check below.
    if (!cell)
        return std::nullopt;
    const auto& list = screen->pbModel()->pbListItem();
    const auto& floor = *cell->iPbCellItem();
    ZQCForumShareContent card;
    card.themeID = screen->pbModel()->themeID().value_or("");
    card.themeTitle = list ? list->postTitle.value_or("") : std::string();
    const std::string text = floor.iRichTextVO ? floor.iRichTextVO->richTextCopyString : std::string();
    // Length is counted in UTF-16 units: a text of 50 is kept whole, one of 51 is cut.
    card.themeContent = base::utf16Length(text) > kCardTextLength ? ZQCFirstCharacters(text, kCardTextLength) : text;
    card.forumName = list ? list->barName.value_or("") : std::string();
    card.themeImageUrl = content.iconImagePath;
    // The card points at the floor being read, not at the first floor of the thread.
    card.postID = floor.iPostID.value_or("");
    card.theType = shareType;
    return card;
}
