/*
 * Requests a forum's level list by one of two routes that share the path, the parameters and the
 * parsed class, and keeps an answer that has levels.
 */
#include "app/forumheader/ZQCBarOrgTitleModel.h"

#include "app/items/ZQCBarOrgTitleListItem.h"

std::shared_ptr<ZQCBarOrgTitleModel> ZQCBarOrgTitleModel::create() {
    return std::shared_ptr<ZQCBarOrgTitleModel>(new ZQCBarOrgTitleModel());
}

std::shared_ptr<base::Dictionary> ZQCBarOrgTitleModel::getRequestParams() const {
    auto params = base::Dictionary::create();
    // Without a forum ID the parameter is left out, not sent empty.
    if (barID_)
        params->set("forum_id", *barID_);
    return params;
}

void ZQCBarOrgTitleModel::getBarOrgManagerData() {
    setAddress(std::string(kPath));
    setParams(getRequestParams());
    setRequestCMD(kCommand);
    setParseDataClassType(&ZQCBarOrgTitleListItem::staticClassInfo());
    loadWithLongConnection(kLongThenHttp);
}

// Resetting the command matters when the same object has already used getBarOrgManagerData, which
// leaves its number set.
void ZQCBarOrgTitleModel::getBarOrgManagerDataShortConnection() {
    // A plain form request: no command number.
    setRequestCMD(0);
    loadInner(std::string(kPath), getRequestParams(), &ZQCBarOrgTitleListItem::staticClassInfo());
}

void ZQCBarOrgTitleModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCBarOrgTitleListItem>(item);
    // A rejected answer leaves the earlier list in place.
    if (answer && answer->levelInfo && !answer->levelInfo->empty())
        barOrgTitleListItem_ = std::move(answer);
}
