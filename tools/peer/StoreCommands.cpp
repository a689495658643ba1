/*
 * Keeps in memory which threads an account has stored and at which post its reading mark stands.
 * The two signed routes first resolve the account from the request, then check the parameters, and
 * then change one map under the mutex; markOf() reads the same map. The handlers hold the object
 * weakly, so it lives as long as the caller keeps the pointer install() returns.
 */
#include "peer/StoreCommands.h"

#include "peer/ForumApi.h"
#include "peer/ForumRights.h"
#include "peer/Server.h"

#include "platform/base/Json.h"
#include "platform/base/Value.h"

#include <string>

namespace peer {

namespace {

Response storeReply(const char* code, const char* message) {
    return Response::jsonValue(base::Value(base::Dictionary::create(
        {{"error",
          base::Value(base::Dictionary::create({{"errno", code}, {"errmsg", message}, {"usermsg", message}}))}})));
}

// Ids may come as JSON text or as numbers; both turn into the same text, so 123 and "123" reach
// the same mark. Other kinds of value give an empty string, which the store route refuses for a
// "tid".
std::string textOf(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    return value.isNumber() ? std::to_string(value.int64Value()) : std::string();
}

} // namespace

std::shared_ptr<StoreCommands> StoreCommands::install(Server& server, std::string signSuffix) {
    auto store = std::shared_ptr<StoreCommands>(new StoreCommands());
    std::weak_ptr<StoreCommands> weak = store;
    server.route(
        kStorePath, ForumApi::requireSign(signSuffix, [weak](const Request& request) {
            auto self = weak.lock();
            const auto account = ForumRights::accountOf(request);
            if (!self || !account)
                return storeReply(kNotLoggedInCode, "请先登录");
            const base::Value data = base::Json::parse(request.formValue("data").value_or(""));
            const auto* threads = data.arrayView();
            // A value that is no array and an array without entries get the same parameter error.
            if (!threads || threads->empty())
                return storeReply(kBadParamCode, "参数错误");
            std::lock_guard lock(self->mutex_);
            for (const auto& entry : *threads) {
                const auto record = entry.dictionary();
                const std::string tid = record ? textOf(record->lookup("tid")) : std::string();
                if (tid.empty())
                    return storeReply(kBadParamCode, "参数错误");
                // Assignment replaces an earlier mark, so storing a thread again moves its mark,
                // and a thread listed twice keeps the later entry.
                self->marks_[{*account, tid}] = Mark{textOf(record->lookup("pid")), textOf(record->lookup("status"))};
            }
            return storeReply("0", "");
        }));
    server.route(kRemovePath, ForumApi::requireSign(signSuffix, [weak](const Request& request) {
                     auto self = weak.lock();
                     const auto account = ForumRights::accountOf(request);
                     if (!self || !account)
                         return storeReply(kNotLoggedInCode, "请先登录");
                     const auto tid = request.formValue("tid");
                     if (!tid || tid->empty())
                         return storeReply(kBadParamCode, "参数错误");
                     std::lock_guard lock(self->mutex_);
                     // Erasing a thread the account has not stored changes nothing and is still
                     // answered as a success.
                     self->marks_.erase({*account, *tid});
                     return storeReply("0", "");
                 }));
    return store;
}

// Returns a copy made under the lock, so the result stays valid when a later call moves or removes
// the mark.
std::optional<StoreCommands::Mark> StoreCommands::markOf(const std::string& account,
                                                         const std::string& threadId) const {
    std::lock_guard lock(mutex_);
    const auto found = marks_.find({account, threadId});
    if (found == marks_.end())
        return std::nullopt;
    return found->second;
}

} // namespace peer
