#pragma once

#include "app/request/ModelTestSupport.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/models/ZQCPersonalPhotoSetModel.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "mxp/core/storage/MXPStorageQueues.h"
#include "mxp/mvc/MXPExtensionJSON.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zqtest {

// The forum peer, a fresh account and fresh user-model singletons.
class UserModelFixture : public ForumPeerFixture {
protected:
    static constexpr const char* kOwnID = "1001";
    static constexpr const char* kToken = "zqs-token";

    void SetUp() override {
        ForumPeerFixture::SetUp();
        resetSingletons();
    }

    void TearDown() override {
        // Cache files are written in the background: none may outlive the
        // test's app home (or the process).
        MXPStorageQueues::asyncQueue()->sync([] {});
        resetSingletons();
        ForumPeerFixture::TearDown();
    }

    static void resetSingletons() {
        ZQCAccountSettings::resetForTesting();
        ZQCPersonalInfoManager::sharedInstance()->resetForTesting();
        ZQCPersonalPhotoSetModel::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCProgressHUD::dismiss();
    }

    static void logout() {
        const auto& settings = ZQCAccountSettings::sharedSettings();
        while (const auto uid = settings->getUserUID())
            ASSERT_TRUE(settings->removeUserLogin(*uid));
    }

    // With a ticket the login is stored as a login road stores one, and so
    // survives the start-up's tidying of the login table.
    static void login(const std::string& uid = kOwnID, std::optional<std::string> zqs = kToken,
                      std::optional<std::string> ticket = std::nullopt) {
        auto account = std::make_shared<UserAccountData>();
        account->uID = uid;
        account->uZqs = std::move(zqs);
        if (ticket) {
            account->NXUSS = ticket;
            account->pToken = "P-" + *ticket;
        }
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    }

    template <class T> static std::shared_ptr<T> item(std::string_view json) {
        auto value = MXPExtension::JSONValue(json);
        EXPECT_TRUE(value.isDictionary()) << json;
        return ZQCBaseItem::initWithData<T>(value);
    }

    // A long-connection answer carrying `result`.
    static std::shared_ptr<ZQCMessageData> answer(std::shared_ptr<ZQCIMBaseMessageItem> result) {
        auto message = std::make_shared<ZQCMessageData>();
        message->rspItem = std::move(result);
        return message;
    }

    static std::shared_ptr<ZQCMessageData> failure(int64_t code, std::string errmsg) {
        auto message = std::make_shared<ZQCMessageData>();
        message->error = base::Error("com.zequa.im", code, base::Dictionary::create({{"errmsg", std::move(errmsg)}}));
        return message;
    }

    // Cache files are written in the background: waits until the model's
    // cache holds the key.
    template <class Model> static void waitForCache(Model& model, const std::string& key) {
        ASSERT_TRUE(runUntil([&] { return !model.getItemsFromCache(key).isNothing(); })) << key;
    }

    void replyJson(const std::string& path, std::string body = R"({"error_code": "0"})") {
        server_.route(path, [body](const peer::Request&) { return peer::Response::json(body); });
    }

    // The one request the peer got for `path`; fails the test without one.
    peer::Request requestTo(const std::string& path) {
        // The queue starts requests from the main loop.
        EXPECT_TRUE(runUntil([&] { return !server_.requestsTo(path).empty(); })) << path;
        auto requests = server_.requestsTo(path);
        EXPECT_EQ(requests.size(), 1u) << path;
        return requests.empty() ? peer::Request{} : requests.front();
    }

    // Each expected form value arrived (the client may add its own).
    static void expectForm(const peer::Request& request,
                           const std::vector<std::pair<std::string, std::string>>& expected) {
        for (const auto& [key, value] : expected)
            EXPECT_EQ(request.formValue(key), value) << key;
    }

    // Only these keys, with these values.
    static void expectParams(const std::shared_ptr<base::Dictionary>& params, const base::Value& expected) {
        ASSERT_TRUE(params);
        EXPECT_EQ(base::Value(params), expected) << base::Value(params).description();
    }
};

} // namespace zqtest
