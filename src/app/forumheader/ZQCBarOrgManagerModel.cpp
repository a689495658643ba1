/*
 * Asks for one forum's management team and keeps the last answer that has groups. The forum id
 * must be set before getBarOrgManagerData, which reads it as it builds the parameters.
 */
#include "app/forumheader/ZQCBarOrgManagerModel.h"

#include "app/items/ZQCBarOrgManagerListItem.h"

std::shared_ptr<ZQCBarOrgManagerModel> ZQCBarOrgManagerModel::create() {
    return std::shared_ptr<ZQCBarOrgManagerModel>(new ZQCBarOrgManagerModel());
}

void ZQCBarOrgManagerModel::getBarOrgManagerData() {
    auto params = base::Dictionary::create();
    // Without an id the request still goes out, just without this parameter.
    if (forumID_)
        params->set("forum_id", *forumID_);
    setAddress(std::string(kPath));
    setParams(std::move(params));
    setRequestCMD(kCommand);
    setParseDataClassType(&ZQCBarOrgManagerListItem::staticClassInfo());
    loadWithLongConnection(kLongThenHttp);
}

void ZQCBarOrgManagerModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCBarOrgManagerListItem>(item);
    // An empty or mistyped answer leaves the earlier data in place.
    if (answer && answer->bawuTeamInfo && !answer->bawuTeamInfo->empty())
        barOrgListData_ = std::move(answer);
}
