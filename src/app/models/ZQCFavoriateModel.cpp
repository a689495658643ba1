/*
 * Stores, removes and lists a user's favourite threads through one loader, and merges list pages
 * into MarkListData, which is also written to a cache per user. While a request runs, removals and
 * list loads are dropped, but stores wait in waitingStores_. handleParsedData, handleUnParsedData
 * and onNetError each schedule the next waiting store, so the queue drains one request at a time.
 */
#include "app/models/ZQCFavoriateModel.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "platform/base/DispatchQueue.h"

namespace {

constexpr const char* kStorePath = "/c/c/post/addstore";
constexpr const char* kRemovePath = "/c/c/post/rmstore";
constexpr const char* kListPath = "/c/f/post/threadstore";

bool isMissing(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// Only stored-thread items of a cached list.
std::shared_ptr<base::Array> markItemsOf(const base::Value& value) {
    // A value that is no array gives nullptr, read by the callers as no cache; an array with no
    // fitting entry gives an empty list.
    auto stored = value.array();
    if (!stored)
        return nullptr;
    auto items = base::Array::create();
    for (size_t i = 0; i < stored->count(); ++i) {
        if ((*stored)[i].objectAs<ZQCMarkItem>())
            items->add((*stored)[i]);
    }
    return items;
}

} // namespace

std::shared_ptr<ZQCFavoriateModel> ZQCFavoriateModel::create() {
    return std::shared_ptr<ZQCFavoriateModel>(new ZQCFavoriateModel());
}

// User "42" gets "mark_list_42", which keeps the lists of different accounts apart.
std::string ZQCFavoriateModel::cacheKey(const std::string& userID) {
    return "mark_list_" + userID;
}

void ZQCFavoriateModel::addFavoriateThemeID(const std::optional<std::string>& threadID,
                                            const std::optional<std::string>& postID,
                                            const std::optional<std::string>& status) {
    if (isMissing(threadID) || isMissing(postID) || isMissing(status))
        return;
    auto thread = base::Dictionary::create({{"tid", *threadID}, {"pid", *postID}, {"status", *status}});
    // A single thread is wrapped in a one-element array, as addFavoriate expects a list.
    addFavoriate(base::Array::create({base::Value(thread)}));
}

void ZQCFavoriateModel::addFavoriate(const std::shared_ptr<base::Array>& threads) {
    auto params = base::Dictionary::create();
    if (auto json = MXPExtension::JSONRepresentation(threads ? base::Value(threads) : base::Value()))
        params->set("data", *json);
    // The threads are already turned into JSON here, so later changes to the caller's array do not
    // alter a waiting store.
    if (isLoading()) {
        waitingStores_.push_back(std::move(params));
        return;
    }
    sendStore(std::move(params));
}

void ZQCFavoriateModel::sendStore(std::shared_ptr<base::Dictionary> params) {
    favoriateType = kStore;
    loadInner(kStorePath, std::move(params));
}

void ZQCFavoriateModel::sendWaitingStoreLater() {
    if (waitingStores_.empty())
        return;
    // A weak pointer keeps the pending block from prolonging the model's life.
    std::weak_ptr<ZQCFavoriateModel> weak = base::sharedFrom(*this);
    base::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        // Another request that started meanwhile sends it when it ends.
        if (!self || self->waitingStores_.empty() || self->isLoading())
            return;
        // Taken off the queue before sending, so the same store is not sent twice.
        auto params = std::move(self->waitingStores_.front());
        self->waitingStores_.pop_front();
        self->sendStore(std::move(params));
    });
}

void ZQCFavoriateModel::deleteFavoriate(const std::optional<std::string>& threadID) {
    if (isLoading() || !threadID)
        return;
    favoriateType = kRemove;
    loadInner(kRemovePath, base::Dictionary::create({{"tid", *threadID}}));
}

void ZQCFavoriateModel::scanFavoriteOffset(uint64_t offset) {
    if (isLoading() || !iUserID)
        return;
    // Remembered until the reply, where fillList uses it: offset 0 replaces the list, a later
    // offset extends it.
    isRefresh = offset == 0;
    favoriateType = kList;
    loadInner(kListPath,
              base::Dictionary::create(
                  {{"rn", std::to_string(kPageSize)}, {"offset", std::to_string(offset)}, {"user_id", *iUserID}}),
              &ZQCMarkListItem::staticClassInfo());
}

void ZQCFavoriateModel::scanFavoriteNextPage() {
    // With 25 threads held the next request starts at offset 25; with none it starts at 0 and
    // counts as a refresh.
    scanFavoriteOffset(static_cast<uint64_t>(currentOffset));
}

std::shared_ptr<base::Array> ZQCFavoriateModel::cachedList() {
    if (!iUserID)
        return nullptr;
    return markItemsOf(getItemsFromCache(cacheKey(*iUserID)));
}

const std::shared_ptr<base::Array>& ZQCFavoriateModel::getMarkList() {
    // The cache is read on first use; if that yields nothing, the next call tries again.
    if (!MarkListData)
        MarkListData = cachedList();
    return MarkListData;
}

void ZQCFavoriateModel::loadFromCache() {
    MarkListData = cachedList();
    if (!MarkListData)
        return;
    // Offset, error and state are set before the block runs, so it sees a finished, successful
    // load. Without a cached list the block is not called.
    currentOffset = static_cast<int64_t>(MarkListData->count());
    setError(std::nullopt);
    setProcState(MXPServerAPI::kSucceeded);
    if (auto block = completionBlock())
        block();
}

void ZQCFavoriateModel::updateCache() {
    if (iUserID && MarkListData)
        setCacheItems(base::Value(MarkListData), cacheKey(*iUserID));
}

void ZQCFavoriateModel::fillList(const ZQCMarkListItem& page) {
    // Emptied in place, so holders of this array see the change. With 40 threads held, a refresh
    // bringing 20 leaves 20 and offset 20; a following page of 20 makes both 40.
    if (isRefresh && MarkListData)
        MarkListData->clear();
    if (!MarkListData)
        MarkListData = base::Array::create();
    if (page.threads) {
        for (size_t i = 0; i < page.threads->count(); ++i)
            MarkListData->add((*page.threads)[i]);
    }
    updateCache();
    currentOffset = static_cast<int64_t>(MarkListData->count());
}

void ZQCFavoriateModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    // An item that is no list page, null included, leaves the list untouched.
    if (auto page = std::dynamic_pointer_cast<ZQCMarkListItem>(item))
        fillList(*page);
    sendWaitingStoreLater();
}

void ZQCFavoriateModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    // The path steps into the nested "error" dictionary of the reply.
    errorNum = MXPExtension::stringAtPath(data, "error/errno");
    errorMsg = MXPExtension::stringAtPath(data, "error/errmsg");
    sendWaitingStoreLater();
}

void ZQCFavoriateModel::onNetError() {
    // Without this, a store waiting behind a failed request would stay until some later request
    // ended.
    sendWaitingStoreLater();
}
