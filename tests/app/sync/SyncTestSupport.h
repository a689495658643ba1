#pragma once

#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/request/ZQCServerAPI.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/AppTestHome.h"
#include "app/telemetry/ZQCCDNProblemUploader.h"
#include "app/themes/ZQCRefreshImgManager.h"

#include "mxp/core/network/MXPHttpRequestQueue.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/Json.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace synctest {

// A finished sync call as the forum-API client leaves it: succeeded with a
// parsed reply, or failed.
class FinishedSyncCall : public ZQCServerAPI {
public:
    static std::shared_ptr<FinishedSyncCall> succeeded(const std::string& replyJson) {
        std::shared_ptr<FinishedSyncCall> call(new FinishedSyncCall());
        call->setState(kSucceeded);
        call->setParsedData(base::Json::parse(replyJson));
        return call;
    }
    static std::shared_ptr<FinishedSyncCall> failed() {
        std::shared_ptr<FinishedSyncCall> call(new FinishedSyncCall());
        call->setState(kFailed);
        call->setError(MXPServerAPIError::network());
        return call;
    }

private:
    FinishedSyncCall() : ZQCServerAPI("127.0.0.1", 0) {}
};

// The application's notification names ("k...") posted while it lives, in
// order.
class PostedNames {
public:
    std::vector<std::string> names() const {
        auto names = recorder_.names();
        std::erase_if(names, [](const std::string& name) { return !name.starts_with("k"); });
        return names;
    }
    int count(const std::string& name) const { return static_cast<int>(recorder_.count(name)); }

private:
    zqtest::NotificationRecorder recorder_;
};

// A fresh app home, a fresh settings holder over it and the services the
// reply configures back at their start. The queue is offline, so downloads
// the reply starts never leave the process.
class SyncSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        resetServices();
        MXPHttpRequestQueue::sharedInstance()->setOnline(false);
    }
    void TearDown() override {
        resetServices();
        MXPHttpRequestQueue::sharedInstance()->resetForTesting();
    }

    static void resetServices() {
        zqtest::AppTestHome::restart();
        ZQCXiaoYingManager::sharedInstance()->resetForTesting();
        ZQCCDNProblemUploader::sharedInstance()->resetForTesting();
        ZQCIMReliabilityMonitorManager::sharedInstance()->resetForTesting();
        ZQCRefreshImgManager::sharedInstance()->resetForTesting();
    }

    // Not getInstance(), which would drop the dismiss callback a test set.
    static const std::shared_ptr<ZQCSyncSettings>& settings() {
        return ZQCSyncSettings::getInstanceAndOnDismiss(nullptr);
    }

    // Hands `replyJson` to the reply handling as a succeeded sync call.
    static void handle(const std::string& replyJson) {
        settings()->syncHandler = FinishedSyncCall::succeeded(replyJson);
        settings()->syncSuccess();
    }

    zqtest::AppTestHome home_;
};

} // namespace synctest
