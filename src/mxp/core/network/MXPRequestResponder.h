#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/net/HttpCookie.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MXPHttpRequest;

// Starts requests on the shared queue for its owner and follows them: it
// becomes the responder of each request it builds, and the request hands it
// every state change, which it passes to the owner's handler.
//
// A class that answers requests holds one as a member and gives it out; it
// is not a base class, so answering requests never adds a second root to a
// class. Requests hold their responder weakly: once its owner drops it, they
// tell nobody. The handler should hold the owner weakly too (base::bindWeak).
class MXPRequestResponder final : public base::SharedRoot {
public:
    using Handler = std::function<void(const std::shared_ptr<MXPHttpRequest>&)>;
    using Headers = std::shared_ptr<base::Dictionary>;
    using Cookies = std::vector<net::HttpCookie>;
    using Pairs = std::vector<std::pair<std::string, base::Value>>;

    static std::shared_ptr<MXPRequestResponder> create(Handler handler);
    MXPRequestResponder(const MXPRequestResponder&) = delete;
    MXPRequestResponder& operator=(const MXPRequestResponder&) = delete;

    // Called by a request of this responder at every state change.
    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);

    // The queue's builders with this object as the responder; each gives
    // nothing while the queue is offline.
    std::shared_ptr<MXPHttpRequest> GET(const std::string& url, const Headers& headers, const Cookies& cookies);
    std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& dict,
                                         const Headers& headers, const Cookies& cookies);
    std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& files,
                                         const std::shared_ptr<base::Dictionary>& dict, const Headers& headers,
                                         const Cookies& cookies);
    // Form values from key, value pairs; the list ends at the first pair
    // with an empty key or no value.
    std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const Pairs& params);
    std::shared_ptr<MXPHttpRequest> POST(const std::string& url, const std::shared_ptr<base::Dictionary>& files,
                                         const Pairs& params);

    // Whether this object is the responder of a request in the queue (for
    // `url`, when given).
    bool requestingURL() const;
    bool requestingURL(const std::string& url) const;
    std::vector<std::shared_ptr<MXPHttpRequest>> requests() const;
    std::vector<std::shared_ptr<MXPHttpRequest>> requests(const std::string& url) const;
    // Cancels every request of this responder.
    void cancelRequests();

private:
    explicit MXPRequestResponder(Handler handler);

    std::shared_ptr<MXPHttpRequest> adopt(std::shared_ptr<MXPHttpRequest> request);

    Handler handler_;
};
