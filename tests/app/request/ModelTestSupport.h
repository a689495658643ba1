/*
 * Gives request tests a model that records its hooks and a fixture that points the app at a local
 * peer. The fixture writes the peer's address and the signature suffix into the server
 * configuration, so it must be set up before requests are sent. A test then sends through a model
 * and reads the recorded events or the model's results.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"
#include "app/request/ZQCBaseModel.h"
#include "app/settings/ZQCServerConfig.h"

#include "mxp/core/network/MXPQueueFixture.h"

#include "app/support/AppTestHome.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zqtest {

// A request model that notes which hook ran, in order.
class RecordingModel : public ZQCBaseModel {
public:
    static std::shared_ptr<RecordingModel> create() {
        auto model = std::make_shared<RecordingModel>();
        // The model owns the block, so a strong pointer inside it would keep the model alive for
        // good.
        std::weak_ptr<RecordingModel> weak = model;
        model->setCompletionBlock([weak] {
            if (auto self = weak.lock())
                self->events.push_back("completion");
        });
        return model;
    }

    // Holds "parsed", "unparsed", "error" and "completion" in the order they came, so a test can
    // compare the whole sequence.
    std::vector<std::string> events;
    std::shared_ptr<ZQCBaseItem> parsed;
    std::shared_ptr<base::Dictionary> unparsed;
    // A test sets this to choose what getMXPCacheName() returns, and unset means no name.
    std::optional<std::string> cacheName;

    std::optional<std::string> getMXPCacheName() const override { return cacheName; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override {
        events.push_back("parsed");
        parsed = item;
    }
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override {
        events.push_back("unparsed");
        unparsed = data;
    }
    void onNetError() override { events.push_back("error"); }
};

// The shared queue against a fresh peer, the forum server and the signature
// suffix pointed at it, and a temporary app home for caches.
class ForumPeerFixture : public mxptest::MXPQueueFixture {
protected:
    static constexpr const char* kSignSuffix = "0123456789abcd";

    // The base SetUp() comes first, as the peer's address is read right after it.
    void SetUp() override {
        mxptest::MXPQueueFixture::SetUp();
        auto settings = base::Dictionary::create();
        settings->set(ZQCServerConfig::kForumServerKey, server_.baseUrl());
        settings->set(ZQCServerConfig::kSignSuffixKey, kSignSuffix);
        ZQCServerConfig::setCurrent(base::Value(settings));
    }

    // Clears the configuration before the base teardown, so the next test doesn't inherit this
    // peer's address.
    void TearDown() override {
        ZQCServerConfig::setCurrent(base::Value());
        mxptest::MXPQueueFixture::TearDown();
    }

    // As a member it exists before SetUp() and until after TearDown().
    AppTestHome home_;
};

} // namespace zqtest
