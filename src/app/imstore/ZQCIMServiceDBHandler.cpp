/*
 * Keeps text answers in memory, with one dictionary per handler. The manager builds a handler for
 * each of its two types up front and routes lookups and stores by the type's number written as
 * text. An unknown type stores nothing and finds nothing. A miss and a key that is not text look
 * the same to the caller: both give an empty value.
 */
#include "app/imstore/ZQCIMServiceDBHandler.h"

base::Value ZQCIMServicePrivateGidDBHandler::queryResultFromCache(const base::Value& key) const {
    const std::string* text = key.string();
    if (!text)
        return {};
    auto found = privateGidDict_.find(*text);
    return found == privateGidDict_.end() ? base::Value() : base::Value(found->second);
}

void ZQCIMServicePrivateGidDBHandler::updateQueryResultToCache(const base::Value& value, const base::Value& key) {
    const std::string* text = value.string();
    const std::string* name = key.string();
    if (text && name)
        privateGidDict_[*name] = *text;
}

// Null for any other number; the manager's constructor passes just the two known types, so the
// handlers it keeps can be called without a null check.
std::shared_ptr<ZQCIMServiceBaseDBHandler> ZQCIMServiceDBHandlerFactory::dbHandlerWithType(int64_t type) {
    if (type == PrivateGid)
        return std::make_shared<ZQCIMServicePrivateGidDBHandler>();
    if (type == ForumGid)
        return std::make_shared<ZQCIMServiceForumGidDBHandler>();
    return nullptr;
}

ZQCIMServiceDBHandlerManager::ZQCIMServiceDBHandlerManager() {
    for (int64_t type : {ZQCIMServiceDBHandlerFactory::PrivateGid, ZQCIMServiceDBHandlerFactory::ForumGid})
        handlerDict_[std::to_string(type)] = ZQCIMServiceDBHandlerFactory::dbHandlerWithType(type);
}

base::Value ZQCIMServiceDBHandlerManager::queryResultFromCache(const base::Value& key, int64_t type) const {
    auto found = handlerDict_.find(std::to_string(type));
    return found == handlerDict_.end() ? base::Value() : found->second->queryResultFromCache(key);
}

void ZQCIMServiceDBHandlerManager::updateQueryResultToCache(const base::Value& value, const base::Value& key,
                                                            int64_t type) {
    auto found = handlerDict_.find(std::to_string(type));
    if (found != handlerDict_.end())
        found->second->updateQueryResultToCache(value, key);
}
