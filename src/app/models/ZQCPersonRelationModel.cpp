/*
 * Requests lists of a user's friends and keeps what the replies bring, so that follow suggestions
 * can be matched against them. The list requests note in isRefresh_ whether their reply is to
 * replace or extend the lists, and handleParsedData acts on it when the reply arrives. Suggestions
 * come as bare names and are looked up in userList_, so they yield nothing until a list has been
 * loaded.
 */
#include "app/models/ZQCPersonRelationModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPersonRelationItem.h"
#include "app/items/ZQCPersonRelationSuggestListItem.h"
#include "app/items/ZQCUserItem.h"

namespace {
void append(base::Array& to, const std::shared_ptr<base::Array>& from) {
    if (from)
        for (const auto& value : *from)
            to.add(value);
}
} // namespace

std::shared_ptr<ZQCPersonRelationModel> ZQCPersonRelationModel::initWithUserID(const std::optional<std::string>& userID,
                                                                               int64_t type) {
    const auto accountID = ZQCAccountSettings::sharedSettings()->getUserUID();
    // The account's own id given explicitly also makes the model an owner. With no id and nobody
    // logged in, userID_ stays empty and canLoad refuses the list requests.
    auto id = userID && !userID->empty() ? userID : accountID;
    const bool isOwner = id && id == accountID;
    return std::shared_ptr<ZQCPersonRelationModel>(new ZQCPersonRelationModel(std::move(id), isOwner, type));
}

ZQCPersonRelationModel::ZQCPersonRelationModel(std::optional<std::string> userID, bool isOwner, int64_t type)
    : userID_(std::move(userID)), isOwner_(isOwner), type_(type) {
}

void ZQCPersonRelationModel::load(int64_t page) {
    if (!canLoad())
        return;
    isRefresh_ = page == 1;
    auto params = base::Dictionary::create({{"page_num", page}});
    if (!isOwner_) {
        params->set("friend_uid", *userID_);
        params->set("is_guest", "1");
    }
    loadInner("/c/r/friend/listFriend", std::move(params), &ZQCPersonRelationItem::staticClassInfo());
}

void ZQCPersonRelationModel::loadNum(int64_t count) {
    if (!canLoad())
        return;
    isRefresh_ = true;
    loadInner("/c/r/friend/listFriend", base::Dictionary::create({{"page_num", "1"}, {"res_num", count}}),
              &ZQCPersonRelationItem::staticClassInfo());
}

void ZQCPersonRelationModel::loadContactsAndFollows() {
    if (!canLoad())
        return;
    isRefresh_ = true;
    loadInner("/c/u/follow/list", base::Dictionary::create({{"rn", 1000}}), &ZQCPersonRelationItem::staticClassInfo());
}

void ZQCPersonRelationModel::loadSuggest(const std::optional<std::string>& query) {
    if (!query || query->empty() || !userID_)
        return;
    // pageNum_ moves only when a list reply is taken in, so nextPage can ask again for a page
    // cancelled here.
    if (isLoading())
        cancel();
    loadInner("/c/u/follow/sug", base::Dictionary::create({{"uid", *userID_}, {"q", *query}}),
              &ZQCPersonRelationSuggestListItem::staticClassInfo());
}

void ZQCPersonRelationModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    if (auto relation = std::dynamic_pointer_cast<ZQCPersonRelationItem>(item)) {
        // A reply without page data sets pageNum_ to 0, so nextPage then asks for page 1 and
        // thereby replaces the lists.
        pageNum_ = relation->page ? relation->page->currentPage() : 0;
        total_ = relation->page ? relation->page->totalCount() : 0;
        friendNum_ = relation->taFriendNum;
        commonFriendNum_ = relation->commonFriendNum;
        if (isRefresh_) {
            // Emptied in place, since callers of userList() may hold the same array.
            userList_->clear();
            commonUserList_->clear();
        }
        append(*userList_, relation->userList);
        append(*commonUserList_, relation->commonUserList);
        return;
    }
    auto suggest = std::dynamic_pointer_cast<ZQCPersonRelationSuggestListItem>(item);
    if (!suggest)
        return;
    suggestList_->clear();
    if (!suggest->suggestList)
        return;
    // Keeps the order of the reply and adds at most one user for a name: the first in userList_
    // whose display name is equal. Names without a match are dropped.
    for (const auto& name : *suggest->suggestList) {
        for (const auto& value : *userList_) {
            auto user = value.objectAs<ZQCUserItem>();
            if (user && user->uNameShow && name.string() && *user->uNameShow == *name.string()) {
                suggestList_->add(value);
                break;
            }
        }
    }
}
