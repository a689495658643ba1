// The passport's web side: the login certificate, the configuration document
// and page modules of the offline cache, the statistics pixel, the library's
// update file, the enhanced login's proxy result and the account pages.

#include "peer/Server.h"
#include "peer/passport/PassportRoutes.h"

namespace peer {

namespace {

// The account pages the sandbox serves: a title and the bridge's object, so
// that a browser shows something and a page engine can be driven.
std::string accountPage(const std::string& title) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><link href=\"\" type=text/css rel=stylesheet id=product-skin></head><body><h1>" + title +
           "</h1><script>window.paqi_bridge={queue:[],fetchNativeCommands:function(){var q=this.queue;"
           "this.queue=[];return JSON.stringify(q);}};</script></body></html>";
}

} // namespace

void PassportRoutes::installPages(Server& server, const std::shared_ptr<PassportService>& service) {
    server.route("/sslcrypt/get_last_cert", [service](const Request&) {
        return json(base::Value(base::Dictionary::create({{"cert", service->loginCertPem_}})));
    });
    auto configuration = [service](const Request& request) {
        if (!value(request.queryItems, "cdnversion"))
            return Response::notFound();
        std::lock_guard lock(service->mutex_);
        return Response::json(service->configuration_);
    };
    server.route("/static/apppaqi/conf/config.txt", configuration);
    server.route("/export/paqi/paqi-config.txt", configuration);
    server.routePrefix("/static/apppaqi/modules/", [service](const Request& request) {
        std::lock_guard lock(service->mutex_);
        auto found = service->descriptors_.find(request.path);
        return found == service->descriptors_.end() ? Response::notFound() : Response::json(found->second);
    });
    server.routePrefix("/pages/", [service](const Request& request) {
        std::lock_guard lock(service->mutex_);
        auto found = service->pages_.find(request.path);
        if (found == service->pages_.end())
            return Response::notFound();
        Response page = Response::text(found->second);
        page.headers.set("Content-Type", "text/html; charset=utf-8");
        return page;
    });
    server.route("/v.gif", [](const Request&) { return Response::binary("GIF89a", "image/gif"); });
    server.route("/export/mobilesdk/update.txt", [service](const Request&) {
        std::lock_guard lock(service->mutex_);
        return json(base::Value(base::Dictionary::create({{"ios", service->latestVersion_}})));
    });
    server.route("/wp/login/proxy", [service](const Request&) {
        std::lock_guard lock(service->mutex_);
        return json(base::Value(
            base::Dictionary::create({{"data", base::Dictionary::create({{"xml", service->proxyResult_}})}})));
    });
    for (const char* path : {"/passport/login", "/passport/getpass", "/passport/authwidget", "/wp/wappassword",
                             "/wp/recordindex", "/wp/unitewidget", "/wp/accountwidget-init", "/v2/"}) {
        server.route(path, [title = std::string(path)](const Request&) {
            Response page = Response::text(accountPage(title));
            page.headers.set("Content-Type", "text/html; charset=utf-8");
            return page;
        });
    }
}

} // namespace peer
