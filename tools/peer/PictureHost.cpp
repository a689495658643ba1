/*
 * Serves in-memory pictures over two GET routes that both end in answer(): one takes the stored
 * name from the path, the other from an absolute "src" address. The map is shared with add() under
 * one mutex, so a picture added later is found by the next request.
 */
#include "peer/PictureHost.h"

#include "peer/Request.h"
#include "peer/Response.h"
#include "peer/Server.h"

namespace peer {

std::shared_ptr<PictureHost> PictureHost::install(Server& server) {
    auto host = std::make_shared<PictureHost>();
    // The handlers hold shared pointers, so the host lives as long as its routes even if the
    // caller drops the returned one.
    server.routePrefix(kPrefix, [host](const Request& request) {
        if (request.method != "GET")
            return Response::text("Method Not Allowed", 405);
        return host->answer(request.path.substr(std::string_view(kPrefix).size()));
    });
    // The image service: "src" names a picture of this host; the picture is
    // answered as stored, whatever size and quality were asked for.
    server.route(kImageServicePath, [host, &server](const Request& request) {
        if (request.method != "GET")
            return Response::text("Method Not Allowed", 405);
        const std::string ownPrefix = server.baseUrl() + kPrefix;
        auto source = request.queryValue("src");
        // A source shorter than the prefix compares unequal too, so the substr below stays in
        // range.
        if (!source || source->compare(0, ownPrefix.size(), ownPrefix) != 0)
            return Response::notFound();
        return host->answer(source->substr(ownPrefix.size()));
    });
    return host;
}

Response PictureHost::answer(const std::string& name) const {
    Picture picture;
    {
        std::lock_guard lock(mutex_);
        auto it = pictures_.find(name);
        if (it == pictures_.end())
            return Response::notFound();
        // Copied under the lock, so the reply is built without it and a concurrent add() may
        // replace the entry.
        picture = it->second;
    }
    Response response = Response::binary(std::move(picture.bytes), picture.contentType);
    // The stored status wins, so a picture can be kept as an error reply with its own body and
    // headers.
    response.status = picture.status;
    for (const auto& [header, value] : picture.headers.items())
        response.headers.set(header, value);
    return response;
}

void PictureHost::add(const std::string& name, Picture picture) {
    std::lock_guard lock(mutex_);
    pictures_[name] = std::move(picture);
}

std::string PictureHost::urlOf(const Server& server, const std::string& name) {
    return server.baseUrl() + kPrefix + name;
}

} // namespace peer
