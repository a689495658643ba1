/*
 * Loads a forum's group lists page by page and merges the answers into one held list per type. A
 * request goes through send() to the message center, and its answer comes back to handleMessage(),
 * which updates the paging state, caches a first page and tells the delegate. The request's own
 * parameters travel with the answer and say which type and page size it belongs to. The paging
 * state (page count, more-data flag, redraw flag) is shared by the three types, so starting a
 * first page resets it for all of them. The cache has to be opened for a forum before lists or
 * flags are read from it.
 */
#include "app/groups/ZQCIMForumGroupModel.h"

#include "app/imtransport/ZQCMessageCenter.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

constexpr const char* kNeedRefreshKey = "isNeedRefresh";
constexpr const char* kRefreshDateKey = "refreshDate";
constexpr const char* kPictureSide = "140";

// A missing list and a list without an array both count as empty, so callers need no null checks.
size_t groupCount(const std::shared_ptr<ZQCGroupListIDL>& list) {
    return list && list->groupList ? list->groupList->count() : 0;
}

// A request value the model wrote as decimal text; 0 when absent.
int64_t requestNumber(const base::Value& request, std::string_view key) {
    auto params = request.dictionary();
    if (!params)
        return 0;
    return base::longLongValue(params->get(key).stringOr());
}

// The query's forum id is a 32-bit field, which would read a larger id as
// its nearest limit, another forum's: only decimal ids it can hold are asked.
bool fitsTheQuery(const std::string& forum) {
    // At most ten digits keeps the number far inside 64 bits before it is compared: 2147483647
    // passes, 2147483648 does not. Signs and spaces are refused too.
    if (forum.empty() || forum.size() > 10 ||
        !std::all_of(forum.begin(), forum.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return base::longLongValue(forum) <= std::numeric_limits<int32_t>::max();
}

} // namespace

std::shared_ptr<ZQCIMForumGroupModel> ZQCIMForumGroupModel::create() {
    // The constructor is protected, which std::make_shared cannot call.
    return std::shared_ptr<ZQCIMForumGroupModel>(new ZQCIMForumGroupModel());
}

ZQCIMForumGroupModel::~ZQCIMForumGroupModel() {
    // A late answer reaches nobody.
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
}

std::string ZQCIMForumGroupModel::cacheNameSpace(const std::string& forumID) {
    return "ZQCIMForumGroupModel_" + forumID;
}

std::string ZQCIMForumGroupModel::cacheKey(const std::string& forumID, int32_t type) {
    // Forum 123 with type 2 gives "123_2_forumGroupList".
    return forumID + "_" + std::to_string(type) + "_forumGroupList";
}

std::optional<std::string> ZQCIMForumGroupModel::forumID() const {
    // An empty id counts as no id, so the request methods have one case to refuse.
    if (!enterItem_ || !enterItem_->forumID || enterItem_->forumID->empty())
        return std::nullopt;
    return enterItem_->forumID;
}

void ZQCIMForumGroupModel::initFroumGroupOtherData() {
    const std::string forum = enterItem_ && enterItem_->forumID ? *enterItem_->forumID : std::string();
    setMxpCache(std::make_unique<MXPCache>(cacheNameSpace(forum), kMXPCacheFileOnly));
}

void ZQCIMForumGroupModel::setFrsGroupListRefreshWithForumId(const std::optional<std::string>& forum) {
    if (!forum || forum->empty())
        return;
    // Opens that forum's cache directly, so this works without an entry item; the model keeps
    // using this cache afterwards.
    setMxpCache(std::make_unique<MXPCache>(cacheNameSpace(*forum), kMXPCacheFileOnly));
    // Removing the flag is what marks the list stale: getForumGroupListIsNeedRefresh() answers
    // true when nothing is stored.
    mxpCache().removeObjcetForKey(kNeedRefreshKey);
    mxpCache().removeObjcetForKey(kRefreshDateKey);
}

bool ZQCIMForumGroupModel::getForumGroupListIsNeedRefresh() {
    const base::Value stored = getItemsFromCache(kNeedRefreshKey);
    if (!stored.isString())
        return true;
    return base::boolValue(stored.stringOr());
}

void ZQCIMForumGroupModel::setForumGroupListNotNeedRefresh() {
    setCacheItems(base::Value("NO"), kNeedRefreshKey);
}

std::shared_ptr<ZQCGroupListIDL>* ZQCIMForumGroupModel::listForType(int32_t type) {
    if (type < 1 || type > 3)
        return nullptr;
    // Types start at 1 and the array at 0, so type 3 is lists_[2]. The address is returned so that
    // callers can fill an empty slot.
    return &lists_[type - 1];
}

void ZQCIMForumGroupModel::setDataIDLWithGroupType(int32_t type) {
    currentType_ = type;
    // An unknown type becomes current but leaves the previous groupListIDL_ in place.
    if (auto* list = listForType(type))
        groupListIDL_ = *list;
}

bool ZQCIMForumGroupModel::getFromCacheWithGroupType(int32_t type) {
    currentType_ = type;
    if (auto* list = listForType(type)) {
        // A list in memory is never replaced by the cached one.
        if (!*list) {
            const base::Value cached = getItemsFromCache(cacheKey(forumID().value_or(""), type));
            *list = cached.objectAs<ZQCGroupListIDL>();
        }
        groupListIDL_ = *list;
    }
    return groupCount(groupListIDL_) > 0;
}

void ZQCIMForumGroupModel::storeGroupListWithIDL(const std::shared_ptr<ZQCGroupListIDL>& list, int32_t type) {
    if (list)
        setCacheItems(base::Value(list), cacheKey(forumID().value_or(""), type));
}

void ZQCIMForumGroupModel::getFirstPageForumGroupListWithGroupType(int32_t type) {
    currentType_ = type;
    reqPage_ = 0;
    setDataIDLWithGroupType(type);
    isHaveMoreData_ = true;
    if (!forumID() || !fitsTheQuery(*forumID())) {
        reportFailure(std::nullopt);
        return;
    }
    // Both flags are set before send(), because a request that cannot leave is answered inside
    // that call and clears isLoading_ there. isNeedDrawData_ makes the answer replace the held
    // groups instead of being merged behind them; until then the old groups stay readable.
    isLoading_ = true;
    isNeedDrawData_ = true;
    send(type, 0, kFirstPageCount);
}

void ZQCIMForumGroupModel::getNextForumGroupListDataWithGroupType(int32_t type) {
    currentType_ = type;
    if (isLoading_ || !forumID() || !fitsTheQuery(*forumID())) {
        reportFailure(std::nullopt);
        return;
    }
    // Counted up just while more data is expected; the failure branch of handleMessage() takes it
    // back under the same condition.
    if (isHaveMoreData_)
        ++reqPage_;
    // The first page is longer than the others, hence the added 30: page 1 starts at 1 * 20 + 30 =
    // 50, page 2 at 70.
    int64_t offset = reqPage_ * kNextPageCount + (kFirstPageCount - kNextPageCount);
    int count = kNextPageCount;
    // The last first page was not answered: this request starts the list
    // again from its beginning, as long as a first page, so that the next
    // page (from 50) follows it without leaving groups out.
    if (isNeedDrawData_) {
        reqPage_ = 0;
        offset = 0;
        count = kFirstPageCount;
    }
    send(type, offset, count);
}

void ZQCIMForumGroupModel::send(int32_t type, int64_t offset, int count) {
    auto input = base::Dictionary::create({
        {"forumId", forumID().value_or("")},
        {"type", std::to_string(type)},
        {"offset", std::to_string(offset)},
        {"rn", std::to_string(count)},
        {"height", kPictureSide},
        {"width", kPictureSide},
    });
    if (sendRequest(input))
        return;
    // A request that never left is answered as a failure without a text, so
    // the loading flag and the page count are what they would be after one.
    auto failed = std::make_shared<ZQCMessageData>();
    failed->messageType = static_cast<int32_t>(kCommand);
    failed->reqParm = base::Value(input);
    failed->error = base::Error::make(base::Error::kUnsupported, "long connection not available");
    handleMessage(failed);
}

bool ZQCIMForumGroupModel::sendRequest(const std::shared_ptr<base::Dictionary>& input) {
    // The message center gets a weak sender, so a pending request does not keep the model alive.
    auto sender = base::weakFrom(*this);
    return ZQCMessageCenter::sharedInstance()->sendMessage(kCommand, 0, base::Value(input), sender);
}

void ZQCIMForumGroupModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // Cleared before the early returns, so a failed or empty answer cannot block the next page.
    isLoading_ = false;
    if (!message)
        return;
    if (message->error) {
        // Undoes the step of a further page: if page 2 (offset 70) fails, reqPage_ returns to 1
        // and the next try asks for offset 70 again. A request from offset 0 added no step.
        if (requestNumber(message->reqParm, "offset") > 0 && isHaveMoreData_)
            --reqPage_;
        std::optional<std::string> text;
        if (const auto& info = message->error->userInfo(); info && info->get("usermsg").isString())
            text = info->get("usermsg").stringOr();
        reportFailure(text);
        return;
    }
    setForumGroupListNotNeedRefresh();
    // Taken from the request, not from currentType_, since the reader may have changed tabs while
    // it was under way.
    const auto type = static_cast<int32_t>(requestNumber(message->reqParm, "type"));
    auto answer = std::dynamic_pointer_cast<ZQCGroupListIDL>(message->rspItem);
    if (!answer)
        return;
    const size_t answered = groupCount(answer);
    // An empty first page is not stored, so the groups cached earlier stay.
    if (reqPage_ == 0 && answered > 0)
        storeGroupListWithIDL(answer, type);
    auto* held = listForType(type);
    if (held && *held) {
        auto& list = **held;
        if (isNeedDrawData_) {
            isNeedDrawData_ = false;
            // A new array rather than an emptied one: whoever still holds the old array keeps its
            // contents.
            list.groupList = base::Array::create();
            // The permissions of the newest answer go to all held lists, so switching tabs does
            // not bring back older ones.
            for (auto& each : lists_) {
                if (each)
                    each->groupPerm = answer->groupPerm;
            }
        }
        if (answered > 0) {
            if (!list.groupList)
                list.groupList = base::Array::create();
            // Ids listed before this answer; repeats within it all stay.
            std::set<std::string> listed;
            for (const auto& group : *list.groupList) {
                if (auto item = group.objectAs<ZQCIMGroupListItem>(); item && item->groupID)
                    listed.insert(*item->groupID);
            }
            for (const auto& group : *answer->groupList) {
                auto item = group.objectAs<ZQCIMGroupListItem>();
                // Groups without an id cannot be compared and are added as they are; entries of
                // another class are dropped.
                if (item && !(item->groupID && listed.contains(*item->groupID)))
                    list.groupList->add(group);
            }
        }
    } else {
        // First answer for this type: it becomes the held list itself, with nothing to merge.
        isNeedDrawData_ = false;
        if (held) {
            *held = answer;
            groupListIDL_ = answer;
        }
    }
    // A full page means there may be more: 20 asked and 20 answered gives true, 13 answered gives
    // false. When the total ends exactly on a page, one further request with no groups ends the
    // list.
    isHaveMoreData_ = requestNumber(message->reqParm, "rn") == static_cast<int64_t>(answered);
    if (auto delegate = delegate_.lock())
        delegate->dataReturnSucess();
}

void ZQCIMForumGroupModel::reportFailure(const std::optional<std::string>& message) {
    if (auto delegate = delegate_.lock())
        delegate->dataReturnFailtureWithError(message);
}
