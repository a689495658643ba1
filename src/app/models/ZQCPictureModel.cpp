/*
 * Joins picture addresses into one request value, sends it with the forum name and keeps the
 * pictures of the parsed reply.
 */
#include "app/models/ZQCPictureModel.h"

#include "app/items/ZQCPictureArrayItem.h"

std::shared_ptr<ZQCPictureModel> ZQCPictureModel::create() {
    return std::shared_ptr<ZQCPictureModel>(new ZQCPictureModel());
}

void ZQCPictureModel::transferPicturesToPid(const base::Value& urls, const std::optional<std::string>& forumName) {
    auto list = urls.array();
    if (!list || list->empty() || !forumName || forumName->empty())
        return;
    std::string joined;
    for (size_t i = 0; i < list->count(); ++i) {
        // The separator precedes each address but the first: a and b give "a&b".
        if (i > 0)
            joined += '&';
        joined += (*list)[i].description();
    }
    loadInner("/c/c/img/transferUrl2Pid", base::Dictionary::create({{"urls[]", joined}, {"kw", *forumName}}),
              &ZQCPictureArrayItem::staticClassInfo());
}

void ZQCPictureModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // A reply of another class leaves the earlier pictures in place.
    if (auto reply = std::dynamic_pointer_cast<ZQCPictureArrayItem>(item))
        pictures = reply->pictures;
}
