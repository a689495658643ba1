#pragma once

#include "platform/ui/web/WebLoader.h"

namespace net {
class HttpClient;
}

namespace ui {

// Loads pages with the process's HTTP client, so web pages and API calls
// share one cookie store: cookies a page's server sets go with later API
// requests and the other way round. Answers arrive on the main run loop.
class HttpWebLoader final : public WebLoader {
public:
    struct Options {
        // Nothing means net::HttpClient::shared().
        net::HttpClient* client = nullptr;
        // Plain http pages, for servers whose settings ask for it.
        bool allowsPlainHttp = false;
        double timeout = 30;
        // A page trickled in slowly is given up after this long in all.
        double overallTimeout = 120;
    };

    HttpWebLoader() : HttpWebLoader(Options{}) {}
    explicit HttpWebLoader(Options options);

    Handle load(const WebRequest& request, Completion completion) override;
    void cancel(Handle handle) override;

    // The URL loading error that stands for an HTTP client failure.
    static base::Error urlErrorFor(const base::Error& error);

private:
    net::HttpClient& client() const;

    Options options_;
};

} // namespace ui
