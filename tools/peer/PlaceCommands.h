#pragma once

#include <memory>
#include <string>
#include <vector>

namespace peer {

class Server;

// The place commands as protobuf calls: the places near a position (303017,
// names, addresses and identifiers, no coordinates) and the places whose
// name holds a searched text (303018, names, coordinates and identifiers).
// Both are signed; a call without its parameters, or with a position that is
// no latitude and longitude, gets 110001.
class PlaceCommands {
public:
    static constexpr const char* kPositionsPath = "/c/s/getPoisByLocation";
    static constexpr const char* kSuggestionsPath = "/c/s/getSuggestionByAddrName";
    static constexpr int64_t kPositionsCommand = 303017;
    static constexpr int64_t kSuggestionsCommand = 303018;

    struct Place {
        std::string name;
        std::string addr;
        std::string sn;
        std::string lat;
        std::string lng;
    };

    static void install(Server& server, const std::string& signSuffix);
    static const std::vector<Place>& samplePlaces();
};

} // namespace peer
