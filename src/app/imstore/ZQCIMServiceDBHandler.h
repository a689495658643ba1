#pragma once

#include "platform/base/Value.h"

#include <map>
#include <memory>
#include <string>

// In-memory caches of the facade: per account, the group id of an aggregate
// conversation of the group list. Main thread only.
class ZQCIMServiceBaseDBHandler {
public:
    virtual ~ZQCIMServiceBaseDBHandler() = default;
    virtual base::Value queryResultFromCache(const base::Value& /*key*/) const { return {}; }
    virtual void updateQueryResultToCache(const base::Value& /*value*/, const base::Value& /*key*/) {}
};

// The private-chat aggregate (gtype 6).
class ZQCIMServicePrivateGidDBHandler : public ZQCIMServiceBaseDBHandler {
public:
    // The text stored under a text key; nothing otherwise.
    base::Value queryResultFromCache(const base::Value& key) const override;
    // Stores only a text under a text key.
    void updateQueryResultToCache(const base::Value& value, const base::Value& key) override;

private:
    std::map<std::string, std::string, std::less<>> privateGidDict_;
};

// The official-forum aggregate (gtype 30).
class ZQCIMServiceForumGidDBHandler final : public ZQCIMServicePrivateGidDBHandler {};

class ZQCIMServiceDBHandlerFactory {
public:
    enum Type : int64_t { PrivateGid = 1, ForumGid = 2 };
    static std::shared_ptr<ZQCIMServiceBaseDBHandler> dbHandlerWithType(int64_t type);
};

class ZQCIMServiceDBHandlerManager {
public:
    ZQCIMServiceDBHandlerManager();
    base::Value queryResultFromCache(const base::Value& key, int64_t type) const;
    void updateQueryResultToCache(const base::Value& value, const base::Value& key, int64_t type);

private:
    std::map<std::string, std::shared_ptr<ZQCIMServiceBaseDBHandler>> handlerDict_;
};
