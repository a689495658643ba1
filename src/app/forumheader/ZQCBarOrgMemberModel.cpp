/*
 * Loads a forum's member data from the cache or the network and keeps the latest usable answer in
 * orgMemberItem_. The cache key is fixed when a request is sent and used again when its answer is
 * stored, which ties the two steps together.
 */
#include "app/forumheader/ZQCBarOrgMemberModel.h"

#include "app/forumheader/ZQCFrsCacheKey.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCBarOrgMemberItem.h"

std::shared_ptr<ZQCBarOrgMemberModel> ZQCBarOrgMemberModel::create() {
    return std::shared_ptr<ZQCBarOrgMemberModel>(new ZQCBarOrgMemberModel());
}

// Forum \"12\" and user \"7\" are joined into one key; with no user ID the key is made from the
// forum alone.
std::string ZQCBarOrgMemberModel::cacheKey() const {
    const std::string forum = forumID_.value_or("");
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (uid && !uid->empty())
        return ZQCFrsCacheKey::join({forum, *uid});
    return ZQCFrsCacheKey::join({forum});
}

// A miss leaves orgMemberItem_ as it was.
bool ZQCBarOrgMemberModel::loadDataFromCach() {
    const base::Value stored = getItemsFromCache(cacheKey());
    auto cached = stored.objectAs<ZQCBarOrgMemberItem>();
    if (!cached)
        return false;
    orgMemberItem_ = std::move(cached);
    return true;
}

std::shared_ptr<base::Dictionary> ZQCBarOrgMemberModel::getRequestParams() const {
    auto params = base::Dictionary::create();
    if (forumID_)
        params->set("forum_id", *forumID_);
    return params;
}

void ZQCBarOrgMemberModel::getBarOrgMemberData() {
    // The transport drops a load while one is under way; so does the key.
    if (isLoading())
        return;
    // The answer belongs to the user it was asked for, even when another
    // user is current by the time it comes.
    requestCacheKey_ = cacheKey();
    setAddress(std::string(kPath));
    setParams(getRequestParams());
    setRequestCMD(kCommand);
    // handleParsedData casts to this same class and ignores anything else.
    setParseDataClassType(&ZQCBarOrgMemberItem::staticClassInfo());
    loadWithLongConnection(kLongThenHttp);
}

void ZQCBarOrgMemberModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCBarOrgMemberItem>(item);
    if (!answer)
        return;
    // Storing comes first because the move below empties the answer pointer.
    setCacheItems(base::Value(answer), requestCacheKey_.value_or(cacheKey()));
    if (answer->currentStatus && answer->barOrgSectionArr && !answer->barOrgSectionArr->empty())
        orgMemberItem_ = std::move(answer);
}
