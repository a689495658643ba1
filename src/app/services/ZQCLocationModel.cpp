#include "app/services/ZQCLocationModel.h"

#include "mxp/core/MXPExtensionKeyPath.h"

void ZQCLocationModel::loadPositionsWithParams(const std::shared_ptr<base::Dictionary>& params) {
    if (isLoading())
        return;
    locationPositionsInfo_ = {};
    loadInner(kPath, params);
}

void ZQCLocationModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    locationPositionsInfo_.formattedAddress = MXPExtension::stringAtPath(data, "formatted_address");
    const auto places = data ? data->lookup("poi_info").array() : nullptr;
    if (!places)
        return;
    for (size_t i = 0; i < places->count(); ++i) {
        const auto place = (*places)[i].dictionary();
        if (!place)
            continue;
        auto item = std::make_shared<ZQCLocationItem>();
        item->name = MXPExtension::stringAtPath(place, "name");
        item->addr = MXPExtension::stringAtPath(place, "addr");
        item->sn = MXPExtension::stringAtPath(place, "sn");
        item->lat = MXPExtension::stringAtPath(place, "lat");
        item->lng = MXPExtension::stringAtPath(place, "lng");
        locationPositionsInfo_.positionInfo.push_back(std::move(item));
    }
}
