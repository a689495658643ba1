#pragma once

#include "peer/Headers.h"
#include "peer/Response.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace peer {

class Server;

// A picture server: a GET of a stored path answers the picture's bytes with
// its type, and the picture service's own headers ("Src-Content-Type",
// "Error-Message") when the picture carries them; any other path under the
// prefix is 404. The image service path answers the stored picture its
// "src" names (only this host's own pictures). Pictures may be added while
// the server runs.
class PictureHost {
public:
    static constexpr const char* kPrefix = "/pic/";
    // The picture service the client asks for scaled pictures.
    static constexpr const char* kImageServicePath = "/c/p/img";

    struct Picture {
        Picture(std::string bytes = {}, std::string contentType = "image/jpeg", Headers headers = {}, int status = 200)
            : bytes(std::move(bytes)), contentType(std::move(contentType)), headers(std::move(headers)), status(status) {}

        std::string bytes;
        std::string contentType;
        Headers headers;
        int status;
    };

    // Serves the paths under kPrefix from the returned host.
    static std::shared_ptr<PictureHost> install(Server& server);

    // `name` is the path after the prefix.
    void add(const std::string& name, Picture picture);
    // "<server>/pic/<name>".
    static std::string urlOf(const Server& server, const std::string& name);

private:
    Response answer(const std::string& name) const;

    mutable std::mutex mutex_;
    std::map<std::string, Picture> pictures_;
};

} // namespace peer
