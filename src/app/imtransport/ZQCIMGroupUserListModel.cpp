/*
 * Loads a group's members page by page and removes the ones marked for deletion, with one shared
 * list for the screen. A request method fills a request record, sends it through the message
 * centre and remembers the dictionary it sent. handleMessage() checks a page answer against that
 * dictionary, moves the offset on, updates the list and its index together, and then tells the
 * delegate. The offset decides whether an answer replaces the list or extends it, so it must
 * change only after an accepted page or a new first request.
 */
#include "app/imtransport/ZQCIMGroupUserListModel.h"

#include "app/imtransport/ZQCIMGroupModelSupport.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace {

// A member id the server may send for a record without one.
bool isMemberId(const std::optional<std::string>& userId) {
    // The id "0" counts as no id, just like an empty one. Both list builders rely on this test
    // before append() dereferences the id.
    return userId && !userId->empty() && *userId != "0";
}

} // namespace

const std::shared_ptr<ZQCIMGroupUserListModel>& ZQCIMGroupUserListModel::sharedInstance() {
    static const std::shared_ptr<ZQCIMGroupUserListModel> instance(new ZQCIMGroupUserListModel());
    return instance;
}

bool ZQCIMGroupUserListModel::send(int32_t command, int64_t modelID, const std::shared_ptr<base::Dictionary>& input) {
    return ZQCMessageCenter::sharedInstance()->sendMessage(command, modelID, base::Value(input), base::weakFrom(*this));
}

// Starts the list again in the given order. Asking again for the order already loading is refused,
// while a different order replaces the request still out. A refusal returns false without telling
// the delegate, but a failed send does tell it.
bool ZQCIMGroupUserListModel::requestFirst(int sortType) {
    if (sortType == kNoList || (isLoading_ && sortType == currentSortType))
        return false;
    // The marks belong to the list about to be replaced and must not reach a removal made from the
    // new one.
    clearDelUsers();
    // The cancel names only the command, so it has to come before sendPage(), whose new request
    // carries the same command.
    ZQCMessageCenter::sharedInstance()->cancelMessage(kPageCommand);
    currentSortType = sortType;
    currentReqData->offset = "0";
    currentReqData->rn = std::to_string(kFirstPageSize);
    currentReqData->orderType = std::to_string(sortType);
    // With the count unknown, isReachedEnd() stays false until an answer brings a new one.
    totalCount_ = -1;
    return sendPage();
}

bool ZQCIMGroupUserListModel::requestLoadMore() {
    if (isLoading_)
        return false;
    // Until a first page has come the offset is still 0: ask the first
    // page's size then, so the next page starts where that one ends.
    const bool noFirstPage = base::longLongValue(currentReqData->offset.value_or("0")) == 0;
    // With offset 0 this asks for 100 members, and the answer moves the offset to 100. The next
    // calls ask for 50 from 100, then 50 from 150.
    currentReqData->rn = std::to_string(noFirstPage ? kFirstPageSize : kNextPageSize);
    currentReqData->orderType = std::to_string(currentSortType);
    if (!currentReqData->offset)
        currentReqData->offset = "0";
    return sendPage();
}

bool ZQCIMGroupUserListModel::sendPage() {
    // The dictionary object itself is kept, not just its contents, because answersCurrentPage()
    // compares addresses.
    auto input = currentReqData->getPropDic();
    lastPageRequest_ = input;
    if (send(kPageCommand, kModelID, input)) {
        isLoading_ = true;
        return true;
    }
    isLoading_ = false;
    lastPageRequest_.reset();
    tellFailed(std::nullopt, kPageCommand);
    return false;
}

// Sends the marked ids for removal and leaves the list as it is until the answer comes. The marks
// must survive a successful send, since handleDelMessageData() reads them to know which members to
// drop. Without marks it returns false and the delegate hears nothing.
bool ZQCIMGroupUserListModel::requestDelUser() {
    delReqData->groupId = currentReqData->groupId;
    delReqData->userIds = stringWithDelUsers();
    if (!delReqData->userIds)
        return false;
    if (send(kRemoveCommand, 0, delReqData->getPropDic()))
        return true;
    // Nothing was removed: the manager marks again what is still to go.
    clearDelUsers();
    tellFailed(std::nullopt, kRemoveCommand);
    return false;
}

void ZQCIMGroupUserListModel::addDelUser(const std::optional<std::string>& userId) {
    if (!userId || userId->empty())
        return;
    if (!delUserDic_) {
        delUserDic_ = std::make_shared<std::vector<std::string>>();
        delUserDic_->reserve(20);
    }
    // A second mark of the same id is ignored, so marking 7, 9 and 7 again sends "7,9".
    if (std::find(delUserDic_->begin(), delUserDic_->end(), *userId) == delUserDic_->end())
        delUserDic_->push_back(*userId);
}

void ZQCIMGroupUserListModel::delDelUser(const std::optional<std::string>& userId) {
    if (!userId || userId->empty() || !delUserDic_)
        return;
    // This may leave an empty vector instead of none. The count and stringWithDelUsers() treat
    // both as no marks.
    std::erase(*delUserDic_, *userId);
}

bool ZQCIMGroupUserListModel::getDelUser(const std::string& userId) const {
    return delUserDic_ && std::find(delUserDic_->begin(), delUserDic_->end(), userId) != delUserDic_->end();
}

size_t ZQCIMGroupUserListModel::getDelUserCount() const {
    return delUserDic_ ? delUserDic_->size() : 0;
}

void ZQCIMGroupUserListModel::clearDelUsers() {
    delUserDic_.reset();
}

std::optional<std::string> ZQCIMGroupUserListModel::stringWithDelUsers() const {
    if (!delUserDic_ || delUserDic_->empty())
        return std::nullopt;
    // The text is empty only before the first id, because addDelUser() refuses empty ids. That
    // makes it a sound test for leaving out the first comma.
    std::string joined;
    for (const std::string& id : *delUserDic_)
        joined += (joined.empty() ? "" : ",") + id;
    return joined;
}

bool ZQCIMGroupUserListModel::isReachedEnd() const {
    // An unknown count of -1 or a missing list means the end is not reached. With a count of 120,
    // a list of 100 gives false and one of 120 gives true.
    return totalCount_ >= 0 && currentData_ && static_cast<int64_t>(currentData_->size()) >= totalCount_;
}

void ZQCIMGroupUserListModel::cancelAllMessage() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    // requestFirst() never accepts kNoList, so the next first request always differs from this
    // order and passes the loading check, even if isLoading_ is still set.
    currentSortType = kNoList;
    currentData_.reset();
    currentGroupDic_.reset();
    delegate.reset();
    totalCount_ = -1;
}

void ZQCIMGroupUserListModel::handleSaveMsg(const std::shared_ptr<ZQCMessageData>& message) {
    (void)message;
}

// Identity is what counts: two requests with equal contents are still different requests. After a
// page has been handled lastPageRequest_ is empty, so a repeated answer is dropped as well.
bool ZQCIMGroupUserListModel::answersCurrentPage(const ZQCMessageData& message) const {
    return lastPageRequest_ && message.reqParm.dictionaryView() == lastPageRequest_.get();
}

void ZQCIMGroupUserListModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    // A null message gets command 0, skips both success branches and is reported as a failure
    // without text.
    const int32_t command = message ? message->messageType : 0;
    // A page asked for before the current one (another order or offset)
    // would merge at the wrong place: the current request is still out.
    if (command == kPageCommand && !answersCurrentPage(*message))
        return;
    isLoading_ = false;
    handleSaveMsg(message);
    if (message && !message->error) {
        if (command == kRemoveCommand) {
            // The list is changed before the delegate is called, so a screen that reads
            // currentData() in the callback sees the members gone.
            handleDelMessageData(*message);
            if (auto listener = delegate.lock())
                listener->handleRefreshSuccess(command);
            return;
        }
        lastPageRequest_.reset();
        // Read before it is moved on, because this old value chooses below between replacing and
        // extending the list, and between the two delegate calls.
        const int64_t offset = base::longLongValue(currentReqData->offset.value_or("0"));
        // The next page starts after what was asked for, not after what came.
        const auto* asked = message->reqParm.dictionaryView();
        // If 100 were asked for at offset 0 and only 97 came, the next offset is still 100. When
        // the request has no usable size, the default page size for this offset is used.
        int64_t size = asked ? base::longLongValue(asked->lookup("rn").stringOr()) : 0;
        if (size <= 0)
            size = offset == 0 ? kFirstPageSize : kNextPageSize;
        currentReqData->offset = std::to_string(offset + size);
        if (offset == 0)
            handleRefreshMessageData(*message);
        else
            handleLoadMoreMessageData(*message);
        if (auto listener = delegate.lock()) {
            if (offset == 0)
                listener->handleRefreshSuccess(command);
            else
                listener->handleLoadMoreSuccess(command);
        }
        return;
    }
    if (command == kPageCommand)
        lastPageRequest_.reset();
    // A refused removal removed nothing; marks kept would go out again with
    // whatever the manager marks next.
    if (command == kRemoveCommand)
        clearDelUsers();
    // A failed page leaves the offset and the loaded members alone, so the next requestLoadMore()
    // asks for the same page again.
    tellFailed(message ? ZQCIMGroupModelSupport::userMessage(*message) : std::nullopt, command);
}

void ZQCIMGroupUserListModel::takeMemberCount(const ZQCMessageData& message) {
    auto list = std::dynamic_pointer_cast<ZQCIMGroupUserListIDL>(message.rspItem);
    // An answer without a count keeps the previous one instead of resetting it to unknown.
    if (list && list->memberNum && !list->memberNum->empty())
        totalCount_ = base::longLongValue(*list->memberNum);
}

// Adds to the list and the index together, since loading more and removing rely on the two
// matching. Callers must have created both and checked that the id is set.
void ZQCIMGroupUserListModel::append(const std::shared_ptr<ZQCIMGroupUserListItem>& member) {
    currentData_->push_back(member);
    (*currentGroupDic_)[*member->userId] = member;
}

void ZQCIMGroupUserListModel::handleRefreshMessageData(const ZQCMessageData& message) {
    // The old list goes before the answer is examined, so an answer of another type or without
    // members leaves no list at all, and currentData() is then null.
    currentData_.reset();
    currentGroupDic_.reset();
    auto list = std::dynamic_pointer_cast<ZQCIMGroupUserListIDL>(message.rspItem);
    if (!list)
        return;
    takeMemberCount(message);
    if (!list->userList || list->userList->empty())
        return;
    currentData_ = std::make_shared<std::vector<std::shared_ptr<ZQCIMGroupUserListItem>>>();
    currentData_->reserve(20);
    currentGroupDic_ = std::make_shared<std::map<std::string, std::shared_ptr<ZQCIMGroupUserListItem>>>();
    for (const base::Value& entry : *list->userList) {
        auto member = entry.objectAs<ZQCIMGroupUserListItem>();
        if (member && isMemberId(member->userId))
            append(member);
    }
}

void ZQCIMGroupUserListModel::handleLoadMoreMessageData(const ZQCMessageData& message) {
    auto list = std::dynamic_pointer_cast<ZQCIMGroupUserListIDL>(message.rspItem);
    if (!list)
        return;
    takeMemberCount(message);
    if (!list->userList || list->userList->empty())
        return;
    // An earlier page may have had no members, in which case the list and its index do not exist
    // yet.
    if (!currentData_) {
        currentData_ = std::make_shared<std::vector<std::shared_ptr<ZQCIMGroupUserListItem>>>();
        currentData_->reserve(20);
        currentGroupDic_ = std::make_shared<std::map<std::string, std::shared_ptr<ZQCIMGroupUserListItem>>>();
    }
    for (const base::Value& entry : *list->userList) {
        auto member = entry.objectAs<ZQCIMGroupUserListItem>();
        // Pages can overlap when the membership changes between requests. A member already in the
        // index keeps its place and its record, and the newer copy is skipped.
        if (member && isMemberId(member->userId) && !currentGroupDic_->count(*member->userId))
            append(member);
    }
}

// Removes the member from both list and index. An id that was never loaded is simply not found.
void ZQCIMGroupUserListModel::removeItemFromArray(const std::string& userId) {
    if (!currentData_)
        return;
    auto found = std::find_if(currentData_->begin(), currentData_->end(),
                              [&](const auto& member) { return member->userId == userId; });
    if (found != currentData_->end())
        currentData_->erase(found);
    if (currentGroupDic_)
        currentGroupDic_->erase(userId);
}

void ZQCIMGroupUserListModel::handleDelMessageData(const ZQCMessageData& message) {
    (void)message;
    if (!delUserDic_)
        return;
    for (const std::string& id : *delUserDic_) {
        if (!id.empty())
            removeItemFromArray(id);
    }
}

void ZQCIMGroupUserListModel::tellFailed(const std::optional<std::string>& text, int32_t command) {
    // The delegate is held weakly, so a failure that arrives after the screen has gone is dropped.
    if (auto listener = delegate.lock())
        listener->handleFailed(text, command);
}

void ZQCIMGroupUserListModel::resetForTesting() {
    currentSortType = 0;
    currentReqData->clear();
    delReqData->clear();
    delegate.reset();
    isLoading_ = false;
    totalCount_ = -1;
    currentData_.reset();
    currentGroupDic_.reset();
    delUserDic_.reset();
    lastPageRequest_.reset();
}
