#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace peer {

class Server;

// The accounts' signature tails, as protobuf calls: list (305001), add
// (305101), update (305102), delete (305103) and switch on or off (305104).
// Each account, named by its call's session ticket, starts with the sample
// tails; at most one tail is switched on, and a first tail added to an
// empty list is switched on at once. A call without a ticket gets error
// 1; one naming a tail the account does not have gets kNoTailCode.
class TailCommands {
public:
    static constexpr const char* kGetTailsPath = "/c/u/tail/getTails";
    static constexpr const char* kAddTailPath = "/c/u/tail/addTail";
    static constexpr const char* kUpdateTailPath = "/c/u/tail/updateTail";
    static constexpr const char* kDeleteTailPath = "/c/u/tail/deleteTail";
    static constexpr const char* kSetTailPath = "/c/u/tail/setTail";
    static constexpr int32_t kNoTailCode = 3100045;
    static constexpr int32_t kTooManyTailsCode = 3100044;
    static constexpr size_t kMaxTails = 3;
    static constexpr const char* kDefaultColor = "333333";

    struct Tail {
        uint32_t id = 0;
        bool selected = false;
        std::string content;
        std::string fontColor;
        std::string fontKeyName;
    };

    static std::shared_ptr<TailCommands> install(Server& server, std::string signSuffix);

    // The tails an account has now (its sample tails before its first call).
    std::vector<Tail> tailsOf(const std::string& uid) const;
    static std::vector<Tail> sampleTails();
    static const std::vector<std::string>& offeredColors();

private:
    std::vector<Tail>& tailsLocked(const std::string& uid);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Tail>> tails_;
    uint32_t nextId_ = 100;
};

} // namespace peer
