#pragma once

#include "app/request/ModelTestSupport.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/storage/MXPStorageQueues.h"

#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "peer/ScriptedReply.h"
#include "support/TestValues.h"

#include <memory>
#include <string>

namespace zqtest {

// The peer with its bundled forum replies, for the models of the forum
// page's tabs and sub-pages.
class ForumHeaderPeerFixture : public ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        server_.stop();
        peer::Options options;
        options.fixtureFolder = peer::ForumApi::bundledFixtureFolder();
        ASSERT_TRUE(server_.start(options).ok());
        peer::ForumApi::install(server_, kSignSuffix);
        ZQCServerConfig::setCurrent(base::Value(
            dict({{ZQCServerConfig::kForumServerKey, server_.baseUrl()}, {ZQCServerConfig::kSignSuffixKey, kSignSuffix}})));
    }

    void TearDown() override {
        ZQCProgressHUD::dismiss();
        ForumPeerFixture::TearDown();
    }

    // Cache files are written on the storage's background queue.
    static void finishCacheWrites() { MXPStorageQueues::asyncQueue()->sync([] {}); }

    // The command's reply for the next call of `path`, made from its JSON
    // form; with a gate it waits until the gate opens.
    void scriptReply(const std::string& path, int64_t cmd, const std::string& json,
                     std::shared_ptr<peer::Gate> gate = nullptr) {
        auto bytes = peer::ProtobufCommands::replyBytes(cmd, json);
        ASSERT_TRUE(bytes) << json;
        auto response = peer::Response::binary(*bytes);
        server_.script(path, cmd,
                       gate ? peer::ScriptedReply::stalled(std::move(gate), std::move(response))
                            : peer::ScriptedReply::reply(std::move(response)));
    }
};

} // namespace zqtest
