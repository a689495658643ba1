#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/request/ZQCToastPresenter.h"
#include "app/widgets/ZQCHUDToastPresenter.h"

#include "peer/ForumApi.h"
#include "peer/MediaUploads.h"

#include <memory>
#include <string>
#include <vector>

namespace mediatest {

// Notes every toast instead of showing it.
class RecordingToasts final : public ZQCToastPresenter {
public:
    void showSpinner() override { shown.push_back("spinner"); }
    void dismiss() override { shown.push_back("dismiss"); }
    void showError(const std::string& text) override { shown.push_back("error:" + text); }
    void showAttention(const std::string& text) override { shown.push_back("attention:" + text); }
    void postFinishMessage(const std::string& text, double) override { shown.push_back("finish:" + text); }
    void postErrorMessage(const std::string& text, double) override { shown.push_back("strip:" + text); }

    std::vector<std::string> shown;
};

// Records the toasts for its lifetime, then puts the program's HUD back.
class ScopedToasts {
public:
    ScopedToasts() { ZQCToastPresenter::install(toasts_); }
    ~ScopedToasts() { ZQCHUDToastPresenter::install(); }
    ScopedToasts(const ScopedToasts&) = delete;
    ScopedToasts& operator=(const ScopedToasts&) = delete;

    const std::vector<std::string>& shown() const { return toasts_->shown; }

private:
    std::shared_ptr<RecordingToasts> toasts_ = std::make_shared<RecordingToasts>();
};

// The forum peer with the media endpoints, signed as the client signs.
class MediaPeerFixture : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        media_ = peer::MediaUploads::install(server_, kSignSuffix);
    }

    // The form or part values of the requests to `path`, by name.
    std::vector<std::string> valuesSentTo(const std::string& path, const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& request : server_.requestsTo(path)) {
            if (const auto* part = request.part(name))
                values.push_back(part->bytes);
            else if (auto value = request.formValue(name))
                values.push_back(*value);
        }
        return values;
    }

    std::shared_ptr<peer::MediaUploads> media_;
};

} // namespace mediatest
