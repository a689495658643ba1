/*
 * Answers the calls that list and edit an account's signature tails. The calls share one wrapper
 * in install(), which checks the ticket, takes the mutex, finds the account's list and passes it
 * to the call's own action; the action changes the list in place and returns the JSON reply. Lists
 * are created from the sample tails at an account's first call and are kept from then on.
 */
#include "peer/TailCommands.h"

#include "peer/ProtobufCommands.h"
#include "peer/Server.h"
#include "peer/ShellCommands.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Value.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace peer {

namespace {

using base::Dictionary;

// Returns the first parameter of that name. A missing one stays distinct from an empty one, and
// the callers choose the default.
std::optional<std::string> paramOf(const ProtobufCommands::Decoded& decoded, std::string_view name) {
    for (const auto& [key, value] : decoded.signedParams)
        if (key == name)
            return value;
    return std::nullopt;
}

// A success carries "errorno" 0; a null `data` leaves the "data" key out of the reply.
std::string envelope(std::shared_ptr<Dictionary> data) {
    auto reply = Dictionary::create({{"error", Dictionary::create({{"errorno", 0}})}});
    if (data)
        reply->set("data", base::Value(data));
    return base::Json::write(base::Value(reply)).value_or("{}");
}

std::string failure(int32_t code, const char* message) {
    auto reply = Dictionary::create({{"error", Dictionary::create({{"errorno", code}, {"usermsg", message}})}});
    return base::Json::write(base::Value(reply)).value_or("{}");
}

std::shared_ptr<Dictionary> tailIdData(uint32_t id) {
    return Dictionary::create({{"tailId", static_cast<int64_t>(id)}});
}

} // namespace

std::vector<TailCommands::Tail> TailCommands::sampleTails() {
    return {{1, true, "来自Zequa平板客户端 #(呵呵)", "ff6600", ""},
            {2, false, "摄影让生活更美好#(太阳)#(彩虹)", "3c8ce7", ""}};
}

const std::vector<std::string>& TailCommands::offeredColors() {
    static const std::vector<std::string> colors = {"333333", "ff6600", "e8505b", "3c8ce7", "2bb673",
                                                    "9b59b6", "f6a623", "8e8e93", "00a0e9"};
    return colors;
}

// The caller must hold mutex_, and the reference may be used just as long as the lock is held. The
// samples are stored at first use, so edits last, and an account that deletes its whole list keeps
// an empty one and does not get the samples back.
std::vector<TailCommands::Tail>& TailCommands::tailsLocked(const std::string& uid) {
    auto found = tails_.find(uid);
    if (found == tails_.end())
        found = tails_.emplace(uid, sampleTails()).first;
    return found->second;
}

// Unlike tailsLocked(), this takes the lock itself and stores nothing for an unknown account: it
// returns a fresh set of samples.
std::vector<TailCommands::Tail> TailCommands::tailsOf(const std::string& uid) const {
    std::lock_guard lock(mutex_);
    auto found = tails_.find(uid);
    return found == tails_.end() ? sampleTails() : found->second;
}

std::shared_ptr<TailCommands> TailCommands::install(Server& server, std::string signSuffix) {
    auto self = std::make_shared<TailCommands>();
    // Every command runs on the account of its ticket, under the lock.
    using Action = std::function<std::string(std::vector<Tail>&, const ProtobufCommands::Decoded&)>;
    // The action runs with mutex_ held, so it must not call tailsOf(), which would lock the same
    // non-recursive mutex again. The handlers own `self`, so the routes keep the tails alive even
    // if the caller drops the returned pointer.
    auto serve = [&server, signSuffix, self](const char* path, int64_t cmd, Action action) {
        server.route(path, cmd,
                     ProtobufCommands::serve(signSuffix, [self, action](const ProtobufCommands::Decoded& decoded) {
                         const auto ticket = paramOf(decoded, "NXUSS");
                         if (!ticket || ticket->empty())
                             return failure(1, "用户未登录或登录已失效");
                         std::lock_guard lock(self->mutex_);
                         return action(self->tailsLocked(ShellCommands::uidOfTicket(*ticket)), decoded);
                     }));
    };
    auto findTail = [](std::vector<Tail>& tails, const ProtobufCommands::Decoded& decoded) {
        const auto id = paramOf(decoded, "tailId");
        // A missing "tailId" searches for 0, which matches nothing: the samples have ids 1 and 2,
        // and added tails count up from 100.
        const auto number = id ? base::longLongValue(*id) : 0;
        return std::find_if(tails.begin(), tails.end(), [number](const Tail& tail) { return tail.id == number; });
    };

    serve(kGetTailsPath, 305001, [](std::vector<Tail>& tails, const ProtobufCommands::Decoded&) {
        auto list = base::Array::create();
        for (const auto& tail : tails)
            list->add(base::Value(Dictionary::create({{"tailId", static_cast<int64_t>(tail.id)},
                                                      {"is_selected", tail.selected ? 1 : 0},
                                                      {"tailContent", tail.content},
                                                      {"fontColor", tail.fontColor},
                                                      {"fontKeyName", tail.fontKeyName}})));
        auto colors = base::Array::create();
        for (const auto& color : offeredColors())
            colors->add(base::Value(Dictionary::create({{"fontColor", color}})));
        return envelope(
            Dictionary::create({{"tailList", list}, {"colorList", colors}, {"default_color", kDefaultColor}}));
    });
    serve(kAddTailPath, 305101, [self](std::vector<Tail>& tails, const ProtobufCommands::Decoded& decoded) {
        // With the two samples in place there is room for one more: the first add makes three
        // tails, and the next is refused until one is deleted.
        if (tails.size() >= kMaxTails)
            return failure(kTooManyTailsCode, "操作失败");
        // An account's first tail is switched on at once.
        Tail tail{self->nextId_++, tails.empty(), paramOf(decoded, "tailContent").value_or(""),
                  paramOf(decoded, "fontColor").value_or(""), paramOf(decoded, "fontKeyName").value_or("")};
        tails.push_back(tail);
        return envelope(tailIdData(tail.id));
    });
    serve(kUpdateTailPath, 305102, [findTail](std::vector<Tail>& tails, const ProtobufCommands::Decoded& decoded) {
        auto tail = findTail(tails, decoded);
        if (tail == tails.end())
            return failure(kNoTailCode, "操作失败");
        // An update replaces the three texts together, so a parameter left out empties its field.
        // The id and the switched-on state stay as they were.
        tail->content = paramOf(decoded, "tailContent").value_or("");
        tail->fontColor = paramOf(decoded, "fontColor").value_or("");
        tail->fontKeyName = paramOf(decoded, "fontKeyName").value_or("");
        return envelope(tailIdData(tail->id));
    });
    serve(kDeleteTailPath, 305103, [findTail](std::vector<Tail>& tails, const ProtobufCommands::Decoded& decoded) {
        auto tail = findTail(tails, decoded);
        if (tail == tails.end())
            return failure(kNoTailCode, "操作失败");
        // The id is copied first because erasing invalidates the iterator the reply would
        // otherwise read from.
        const uint32_t id = tail->id;
        tails.erase(tail);
        return envelope(tailIdData(id));
    });
    serve(kSetTailPath, 305104, [findTail](std::vector<Tail>& tails, const ProtobufCommands::Decoded& decoded) {
        auto tail = findTail(tails, decoded);
        if (tail == tails.end())
            return failure(kNoTailCode, "操作失败");
        // A "type" other than "1", or none, means off.
        const bool on = paramOf(decoded, "type") == "1";
        // The others are cleared before the named tail is set, which keeps at most one switched
        // on: with tail 1 on, switching on tail 2 leaves just tail 2. In the reverse order the
        // loop would clear the new choice too.
        for (auto& other : tails)
            other.selected = false;
        tail->selected = on;
        return envelope(tailIdData(tail->id));
    });
    return self;
}

} // namespace peer
