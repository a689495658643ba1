/*
 * Requests a pack's archive address and keeps the parsed reply until the next request.
 */
#include "app/memberstore/ZQCGetFacesUrlModel.h"

#include "app/items/ZQCEmoticonUrlItem.h"

#include "mxp/ui/Resolutions.h"

#include "platform/base/StringFormat.h"

void ZQCGetFacesUrlModel::loadFacesUrlData(const std::optional<std::string>& packId) {
    const ui::Size phone = Resolutions::resolutionIphoneOnly();
    auto params = base::Dictionary::create();
    // Without a pack id "pid" is left out; an empty id is still sent.
    if (packId)
        params->set("pid", *packId);
    params->set("scr_w", base::format("%d", static_cast<int>(phone.width)));
    params->set("scr_h", base::format("%d", static_cast<int>(phone.height)));
    // Drops the previous answer, so a stale address is not read meanwhile.
    facesUrlItem_.reset();
    loadInner(kPath, std::move(params), &ZQCEmoticonUrlItem::staticClassInfo());
}

void ZQCGetFacesUrlModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // Becomes null for another item type.
    facesUrlItem_ = std::dynamic_pointer_cast<ZQCEmoticonUrlItem>(item);
}
