/*
 * Loads a user's liked forums page by page into barListItems, sends unlikes and can show a cached
 * copy. Parsed pages are appended to what is held, with barIDDict as the index of the forum ids
 * already listed, and the merged result is cached under the user's id. loadFromCache fills the
 * same item and marks it, so that the next network page starts it afresh. requestedPage_ becomes
 * loadedPage_ only when a page has been parsed, so after a failure loadNextPage asks for the same
 * page again.
 */
#include "app/models/ZQCPersonFavBarsModel.h"

#include "app/account/ZQCAccountSettings.h"

namespace {

constexpr const char* kLikeListPath = "/c/f/forum/like";
constexpr const char* kUnlikePath = "/c/c/forum/unfavolike";

bool hasEntries(const std::shared_ptr<base::Array>& list) {
    return list && !list->empty();
}

void appendAll(base::Array& to, const std::shared_ptr<base::Array>& from) {
    if (!from)
        return;
    for (size_t i = 0; i < from->count(); ++i)
        to.add((*from)[i]);
}

} // namespace

std::shared_ptr<ZQCPersonFavBarsModel> ZQCPersonFavBarsModel::create() {
    return std::shared_ptr<ZQCPersonFavBarsModel>(new ZQCPersonFavBarsModel());
}

ZQCPersonFavBarsModel::ZQCPersonFavBarsModel() : barListItems(std::make_shared<ZQCLikeBarListDataItem>()) {
    // loadFromCache appends straight into these containers, so they have to exist before the first
    // load.
    barListItems->barList = base::Array::create();
    barListItems->commonBarList = base::Array::create();
    barListItems->barIDDict = base::Dictionary::create();
}

std::string ZQCPersonFavBarsModel::cacheKey(const std::string& user) {
    return "favbar_list_" + user;
}

void ZQCPersonFavBarsModel::loadLikeList(const std::optional<std::string>& user, int32_t pageNum) {
    if (isLoading())
        return;
    // Page and user are recorded after the busy check, because handleParsedData takes the page
    // count and the cache key of the running request from them.
    requestedPage_ = pageNum;
    userID = user;
    addressEnum = kList;
    auto params =
        base::Dictionary::create({{"page_no", std::to_string(pageNum)}, {"page_size", std::to_string(kPageSize)}});
    if (user) {
        const auto own = ZQCAccountSettings::sharedSettings()->getUserUID();
        // With own id 7, asking for user 7 sends uid 7; asking for user 9 sends uid 7, friend_uid
        // 9 and is_guest 1. A visitor asking for 9 sends only the last two. Without a user just
        // the paging values go out.
        if (own == user) {
            params->set("uid", *user);
        } else {
            // Another user's forums, with those both like; a visitor has no
            // own id to send.
            if (own)
                params->set("uid", *own);
            params->set("friend_uid", *user);
            params->set("is_guest", "1");
        }
    }
    loadInner(kLikeListPath, std::move(params), &ZQCLikeBarListDataItem::staticClassInfo());
}

void ZQCPersonFavBarsModel::loadNextPage(const std::optional<std::string>& user) {
    // Counting the forums held would ask for the same page again whenever a
    // page repeated forums of an earlier one.
    loadLikeList(user, loadedPage_ + 1);
}

void ZQCPersonFavBarsModel::loadFromCache(const std::optional<std::string>& user) {
    const base::Value stored = user ? getItemsFromCache(cacheKey(*user)) : base::Value();
    auto cached = stored.objectAs<ZQCLikeBarListDataItem>();
    // The held lists are emptied even when nothing is cached; the model then still finishes as
    // succeeded, with empty lists.
    barListItems->reset();
    if (cached) {
        appendAll(*barListItems->barList, cached->barList);
        appendAll(*barListItems->commonBarList, cached->commonBarList);
        if (cached->barIDDict && !cached->barIDDict->empty()) {
            // appendForums adds ids to barIDDict, so the held index has to be a copy; a shared
            // dictionary would change the cached one as well.
            const base::Value copied = base::Value(cached->barIDDict).deepCopy();
            barListItems->barIDDict = copied.dictionary();
        }
    }
    loadedFromCache_ = true;
    // The next network page replaces the cached lists: it starts at page 1.
    loadedPage_ = 0;
    // The stored hasMore is not taken over: after a cache load page 1 is still to be fetched,
    // whatever the last reply said.
    barListItems->hasMore.emplace("1");
    setError(std::nullopt);
    setProcState(MXPServerAPI::kSucceeded);
    if (auto block = completionBlock())
        block();
}

void ZQCPersonFavBarsModel::deleteMyLikeForumWithBId(const std::optional<std::string>& forumID,
                                                     const std::optional<std::string>& forumName,
                                                     const std::optional<std::string>& likeType,
                                                     const std::optional<std::string>& zqs) {
    if (!forumID || !forumName || !likeType || !zqs || isLoading())
        return;
    // Set after the checks, so a refused call leaves the kind of the running request in place.
    addressEnum = kUnlike;
    loadInner(kUnlikePath, base::Dictionary::create(
                               {{"fid", *forumID}, {"kw", *forumName}, {"zqs", *zqs}, {"favo_type", *likeType}}));
}

void ZQCPersonFavBarsModel::appendForums(const std::shared_ptr<base::Array>& forums, bool official) {
    if (!forums)
        return;
    // The index spans all pages held: if page 1 brings forums 5 and 6 and page 2 brings 6 and 7,
    // the list becomes 5, 6, 7. The first occurrence wins and keeps its place and its official
    // mark.
    auto& known = *barListItems->barIDDict;
    for (size_t i = 0; i < forums->count(); ++i) {
        auto forum = (*forums)[i].objectAs<ZQCBarDataItem>();
        // A forum without an id cannot be told apart from the others.
        if (!forum || !forum->barID || known.contains(*forum->barID))
            continue;
        known.set(*forum->barID, forum->barName.value_or(""));
        // The mark follows from the list the forum came in, replacing whatever the item held.
        forum->isOfficialForum = official;
        barListItems->barList->add(base::Value(forum));
    }
}

void ZQCPersonFavBarsModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto page = std::dynamic_pointer_cast<ZQCLikeBarListDataItem>(item);
    if (!page)
        return;
    // The cached lists are dropped only now that a page has arrived, so they stay on show if the
    // request fails.
    if (loadedFromCache_) {
        barListItems->reset();
        loadedFromCache_ = false;
    }
    if (!barListItems->barList)
        barListItems->barList = base::Array::create();
    if (!barListItems->commonBarList)
        barListItems->commonBarList = base::Array::create();
    if (!barListItems->barIDDict)
        barListItems->barIDDict = base::Dictionary::create();

    // A plain barList takes precedence over the split lists, and its forums count as not official.
    // Otherwise the official forums are added first. When the page has none of the three, nothing
    // is added.
    if (page->barList || (!page->officialForumList && !page->nonOfficialForumList)) {
        appendForums(page->barList, false);
    } else {
        appendForums(page->officialForumList, true);
        appendForums(page->nonOfficialForumList, false);
    }

    // Common forums are taken only while none are held. They are not checked against an index, so
    // without this condition a later page could add them a second time.
    if (!hasEntries(barListItems->commonBarList)) {
        auto& common = *barListItems->commonBarList;
        auto appendCommon = [&](const std::shared_ptr<base::Array>& forums, bool official) {
            if (!forums)
                return;
            for (size_t i = 0; i < forums->count(); ++i) {
                if (auto forum = (*forums)[i].objectAs<ZQCBarDataItem>()) {
                    forum->isOfficialForum = official;
                    common.add(base::Value(forum));
                }
            }
        };
        if (page->commonBarList || (!page->commonOfficialForumList && !page->commonNonOfficialForumList)) {
            appendCommon(page->commonBarList, false);
        } else {
            appendCommon(page->commonOfficialForumList, true);
            appendCommon(page->commonNonOfficialForumList, false);
        }
    }

    barListItems->hasMore = page->hasMore;
    // The count follows the page asked for, not the forums gained: after page 3 the next request
    // is for page 4 even if page 3 added nothing new.
    loadedPage_ = requestedPage_;
    // What is cached is the merged list of the pages so far, not just this page. Without a user
    // there is no key and nothing is stored.
    if (userID)
        setCacheItems(base::Value(barListItems), cacheKey(*userID));
}
