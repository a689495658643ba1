#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace peer {

class PictureHost;
class Server;

// The reply bubbles on offer ("/c/e/bu/getbubblelist", pages of "rn") and
// the choice of one ("/c/e/bu/setbubble" with "bcode"). Each account (its
// call's session ticket) starts with no bubble; a member-only bubble is
// refused ("can_use" 0), a trial bubble is granted and stays usable. The
// bubbles' pictures are served by `pictures`. A call without a ticket gets
// error 1, an unknown code 110001.
class BubbleCommands {
public:
    static constexpr const char* kListPath = "/c/e/bu/getbubblelist";
    static constexpr const char* kSetPath = "/c/e/bu/setbubble";
    static constexpr const char* kFormat = "80_100_52_50_190_100_306";

    struct Bubble {
        std::string code;
        std::string name;
        bool usable = true;
        bool trial = false;
        int64_t trialSeconds = 0;
        std::string levelName;
    };

    static std::shared_ptr<BubbleCommands> install(Server& server, std::string signSuffix, PictureHost& pictures,
                                                   std::vector<Bubble> offered = sampleBubbles());
    static std::vector<Bubble> sampleBubbles();
    // A pale bubble 306 × 200 with a rim of `rim` (0xRRGGBB) and rounded corners.
    static std::string backgroundPng(uint32_t rim);

    // The account's current bubble code ("0" for none), and the choices it sent.
    std::string currentOf(const std::string& ticket) const;
    std::vector<std::string> choices() const;

private:
    std::vector<Bubble> offered_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> current_;
    std::map<std::string, std::set<std::string>> trials_;
    std::vector<std::string> choices_;
};

} // namespace peer
