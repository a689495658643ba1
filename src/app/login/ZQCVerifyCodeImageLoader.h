#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
}

// Fetches a verification-code picture with a plain GET and decodes it on a
// background queue, so the form never waits on the network; the result
// (nothing when no picture arrived) reaches `done` on the main thread. A
// newer load replaces an older one, whose result is dropped, as is every
// result once the loader is gone.
class ZQCVerifyCodeImageLoader final {
public:
    using Done = std::function<void(std::shared_ptr<const ui::Image>)>;

    static constexpr double kTimeout = 20;
    static constexpr uint64_t kMaxPictureBytes = 1 << 20;

    ZQCVerifyCodeImageLoader() = default;
    ~ZQCVerifyCodeImageLoader();
    ZQCVerifyCodeImageLoader(const ZQCVerifyCodeImageLoader&) = delete;
    ZQCVerifyCodeImageLoader& operator=(const ZQCVerifyCodeImageLoader&) = delete;

    // `url` is escaped as UTF-8 before it is fetched.
    void load(const std::string& url, Done done);
    // Whether a load has not answered yet.
    bool isLoading() const { return loading_; }

private:
    std::shared_ptr<std::atomic<uint64_t>> generation_ = std::make_shared<std::atomic<uint64_t>>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool loading_ = false;
};
