/*
 * Both changes go through one shared model with one loading state, so a request made while either
 * is running is dropped and not queued.
 */
#include "app/models/ZQCPersonalPhotoSetModel.h"

#include "mxp/mvc/MXPExtensionJSON.h"

void ZQCPersonalPhotoSetModel::setHeaderPhoto(const std::optional<std::string>& url) {
    if (!url || isLoading())
        return;
    loadInner("/c/c/img/changeportrait", base::Dictionary::create({{"pic_url", *url}}));
}

void ZQCPersonalPhotoSetModel::setPhotoOrder(const std::shared_ptr<base::Array>& photos) {
    if (!photos || isLoading())
        return;
    auto params = base::Dictionary::create();
    // An empty wall is sent as an empty list with "truncat" set.
    if (photos->empty()) {
        params->set("pic_list", "");
        params->set("truncat", "1");
    } else {
        params->set("pic_list", MXPExtension::JSONRepresentation(photos).value_or(""));
    }
    loadInner("/c/c/img/setuserpic", std::move(params));
}
