#pragma once

#include <memory>
#include <string>
#include <vector>

namespace peer {

class Server;

// The emoticon shop's packs as the service offers them: a pack's detail
// ("/c/e/faces/getfacelist", "pid") with its emoticons' still and animated
// pictures, the address of its archive ("/c/e/faces/dpack", "pid", "scr_w",
// "scr_h") and the archive itself, a zip holding "map.txt" ("title=name"
// lines), "s_<name>.png" and "d_<name>.gif" per emoticon. Both calls are
// signed; an unknown pack gets the service's error. Among the packs are a
// hostile archive (an entry that climbs out of its folder), a damaged one
// (no zip at all), a withdrawn pack, one not yet offered and one of still
// pictures only.
class EmoticonCommands {
public:
    static constexpr const char* kFaceListPath = "/c/e/faces/getfacelist";
    static constexpr const char* kPackUrlPath = "/c/e/faces/dpack";
    static constexpr const char* kFilesPrefix = "/faces/";
    static constexpr const char* kNoPackCode = "220012";

    static constexpr const char* kRabbitPack = "1001";
    static constexpr const char* kHostilePack = "1002";
    static constexpr const char* kDamagedPack = "1003";
    static constexpr const char* kWithdrawnPack = "1004";
    static constexpr const char* kComingPack = "1005";
    // Still pictures only: its detail lists no animated ones.
    static constexpr const char* kStillPack = "1006";

    struct Pack {
        std::string pid;
        std::string name;
        std::string description;
        std::string price;
        bool canDownload = true;
        std::string buyStatus = "1";
        // Emoticon titles and file names, in order.
        std::vector<std::pair<std::string, std::string>> faces;
    };

    static void install(Server& server, std::string signSuffix);
    static const std::vector<Pack>& packs();
    // The archive the pack's address names.
    static std::string archiveOf(const Pack& pack);
};

} // namespace peer
