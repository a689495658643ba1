/*
 * Requests a forum's thread prefixes and keeps the parsed answer. The class given to the loader is
 * the one handleParsedData() casts to, so the two must change together.
 */
#include "app/models/ZQCPostPrefixModel.h"

#include "app/items/ZQCPostPrefixItem.h"

std::shared_ptr<ZQCPostPrefixModel> ZQCPostPrefixModel::create() {
    return std::shared_ptr<ZQCPostPrefixModel>(new ZQCPostPrefixModel());
}

ZQCPostPrefixModel::ZQCPostPrefixModel() {
    // Set here too, so path and reply class are in place before the first load.
    setAddress(std::string(kPath));
    setParseDataClassType(&ZQCPostPrefixItem::staticClassInfo());
}

void ZQCPostPrefixModel::loadSendThreadPrefix(const std::optional<std::string>& forumName) {
    auto params = base::Dictionary::create();
    if (forumName)
        params->set("fname", *forumName);
    loadInner(kPath, params, &ZQCPostPrefixItem::staticClassInfo());
}

void ZQCPostPrefixModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (auto prefixes = std::dynamic_pointer_cast<ZQCPostPrefixItem>(item))
        postPrefixItem_ = std::move(prefixes);
}
