/*
 * Fetches and decodes on the global queue and answers on the main queue. Each load takes the next
 * number of generation_, and its answer counts only while that number is current and the loader
 * lives. The job shares ownership of both markers, so it can read them after the loader is gone.
 */
#include "app/login/ZQCVerifyCodeImageLoader.h"

#include "mxp/core/MXPExtensionString.h"

#include "platform/base/DispatchQueue.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/image/ImageDecoder.h"

ZQCVerifyCodeImageLoader::~ZQCVerifyCodeImageLoader() {
    ++*generation_;
    *alive_ = false;
}

void ZQCVerifyCodeImageLoader::load(const std::string& url, Done done) {
    // With two loads numbered 1 and 2, the first answer finds the counter at 2 and is dropped.
    const uint64_t generation = ++*generation_;
    loading_ = true;
    net::HttpRequest request;
    request.url = MXPExtension::UTF8Encoding(url);
    request.timeout = kTimeout;
    request.maxResponseSize = kMaxPictureBytes;
    // Code pictures come from wherever the answer says, as other pictures do.
    request.allowsPlainHttp = true;
    base::DispatchQueue::global()->async([request = std::move(request), generation, counter = generation_,
                                          alive = alive_, this, done = std::move(done)]() mutable {
        std::shared_ptr<const ui::Image> picture;
        auto response = net::HttpClient::shared().startSynchronous(std::move(request));
        // Integer division accepts statuses 200 to 299. Any other outcome leaves the picture null,
        // and `done` is still called with it.
        if (response.ok() && response.value().head.statusCode / 100 == 2 && !response.value().body.empty())
            picture = ui::ImageDecoder::decode(response.value().body);
        base::DispatchQueue::main()->async(
            [generation, counter, alive, this, done = std::move(done), picture = std::move(picture)] {
                // The loader lives on the main thread, so `alive` tells
                // whether `this` may still be touched.
                if (!*alive || counter->load() != generation)
                    return;
                // Cleared before `done` runs, so a load started from within it keeps its own flag.
                loading_ = false;
                done(picture);
            });
    });
}
