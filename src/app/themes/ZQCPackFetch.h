#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <string>

class MXPHttpRequest;
class MXPRequestResponder;

// One GET of a resource pack (a font or an emoticon archive) for the pack
// downloaders: the share received while it runs, then the body of a whole
// answer or nothing when the transfer or the server failed. A cancelled or
// dropped fetch reports nothing more. Main thread only.
class ZQCPackFetch : public base::SharedRoot {
public:
    using Progress = std::function<void(float progress)>;
    // `body` is null on failure.
    using Done = std::function<void(const base::Data* body)>;

    // Done runs at once with nothing when the request cannot start.
    static std::shared_ptr<ZQCPackFetch> start(const std::string& url, Progress progress, Done done);
    ~ZQCPackFetch();

    void cancel();

private:
    ZQCPackFetch() = default;
    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);

    Progress progress_;
    Done done_;
    std::shared_ptr<MXPRequestResponder> responder_;
};
