#include "peer/PictureHost.h"

#include "peer/Request.h"
#include "peer/Response.h"
#include "peer/Server.h"

namespace peer {

std::shared_ptr<PictureHost> PictureHost::install(Server& server) {
    auto host = std::make_shared<PictureHost>();
    server.routePrefix(kPrefix, [host](const Request& request) {
        if (request.method != "GET")
            return Response::text("Method Not Allowed", 405);
        Picture picture;
        {
            std::lock_guard lock(host->mutex_);
            auto it = host->pictures_.find(request.path.substr(std::string_view(kPrefix).size()));
            if (it == host->pictures_.end())
                return Response::notFound();
            picture = it->second;
        }
        Response response = Response::binary(std::move(picture.bytes), picture.contentType);
        response.status = picture.status;
        for (const auto& [name, value] : picture.headers.items())
            response.headers.set(name, value);
        return response;
    });
    return host;
}

void PictureHost::add(const std::string& name, Picture picture) {
    std::lock_guard lock(mutex_);
    pictures_[name] = std::move(picture);
}

std::string PictureHost::urlOf(const Server& server, const std::string& name) {
    return server.baseUrl() + kPrefix + name;
}

} // namespace peer
