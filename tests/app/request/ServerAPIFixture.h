#pragma once

#include "mxp/core/network/MXPQueueFixture.h"
#include "mxp/core/storage/StorageTestHome.h"

#include "app/request/ZQCServerAPI.h"
#include "app/request/ZQCServerAPINetworkProfiler.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/wire/ZQCIDLTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"

#include "mxp/core/MXPLog.h"
#include "mxp/mvc/MXPServerAPIHelper.h"

#include "platform/base/Digest.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "support/TestValues.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

inline constexpr const char* kSignSuffix = "0123456789abcd";
// A command the tests give a transform of their own.
inline constexpr int32_t kTestCommand = 301001;
// A command number without a row in the command table.
inline constexpr int32_t kCommandWithoutTransform = 309999;

// A logged-in pad on Wi-Fi with keep-alive and small flow on.
inline ZQCRequestFacts fullFacts() {
    ZQCRequestFacts facts;
    facts.clientId = "wappc_1481200120398_716";
    facts.osVersion = "9.3.5";
    facts.brand = "iPad";
    facts.brandType = "iPad 3 (GSM+CDMA)";
    facts.channelId = "1001";
    facts.netType = "1";
    facts.macAddress = "02:00:00:00:00:00";
    facts.uniqueId = "C0FFEE-0001";
    facts.defaultGuid = "GUID-0001";
    facts.loginTicket = "TICKET-secret-0001";
    facts.keepAlive = true;
    facts.smallFlow = true;
    facts.unixMillis = 1481200120398;
    return facts;
}

// The common parameters fullFacts() gives, in the order they are added.
inline std::vector<std::pair<std::string, std::string>> fullFactsParameters() {
    const std::string imei = base::md5HexUpper("02:00:00:00:00:00");
    return {
        {"_client_id", "wappc_1481200120398_716"},
        {"_client_type", "1"},
        {"_client_version", "6.8.0.1"},
        {"_os_version", "9.3.5"},
        {"brand", "iPad"},
        {"brand_type", "iPad 3 (GSM+CDMA)"},
        {"from", "1001"},
        {"net_type", "1"},
        {"_phone_imei", imei},
        {"_phone_newimei", base::md5HexUpper("C0FFEE-0001")},
        {"NXUSS", "TICKET-secret-0001"},
        {"cuid", imei},
        {"_timestamp", "1481200120398"},
        {"ka", "open"},
        {"smallflow", "open"},
        {"subapp_type", "ipad"},
    };
}

// The client with the facts a test gives it.
class TestServerAPI : public ZQCServerAPI {
public:
    static std::shared_ptr<TestServerAPI> create(const std::string& server) {
        return std::shared_ptr<TestServerAPI>(new TestServerAPI(server));
    }
    using ZQCServerAPI::addExtraCookieParams;
    using ZQCServerAPI::addExtraHttpHeaders;

    ZQCRequestFacts facts = fullFacts();

protected:
    explicit TestServerAPI(const std::string& server) : ZQCServerAPI(server, 0) {}
    ZQCRequestFacts requestFacts() const override { return facts; }
};

// Stands in for a command's protobuf messages: the request dictionary as
// JSON, and a JSON reply {"data": ..., "error": {"errorNum", "errorMsg"}}.
class JsonTransform : public ZQCIDLTransform {
public:
    std::optional<base::Data> getProtoBufDataWithDic(const std::shared_ptr<base::Dictionary>& dic) override {
        auto text = base::Json::write(base::Value(dic));
        if (!text)
            return std::nullopt;
        return base::Data(text->begin(), text->end());
    }
    std::shared_ptr<base::Dictionary> getMessageWithData(std::span<const uint8_t> data) override {
        return zqtest::jsonDictionary(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
};

// A command's transform replaced for the life of the object; the command's own
// transform, if it has one, comes back afterwards.
class TransformOverride {
public:
    TransformOverride(int32_t cmd, ZQCIDLTransformFactory::Maker maker)
        : cmd_(cmd), previous_(ZQCIDLTransformFactory::registerTransform(cmd, std::move(maker))) {}
    ~TransformOverride() {
        if (previous_)
            ZQCIDLTransformFactory::registerTransform(cmd_, std::move(previous_));
        else
            ZQCIDLTransformFactory::unregisterTransform(cmd_);
    }
    TransformOverride(const TransformOverride&) = delete;
    TransformOverride& operator=(const TransformOverride&) = delete;

private:
    int32_t cmd_;
    ZQCIDLTransformFactory::Maker previous_;
};

// The shared queue sending to the peer, the signature settings of the tests
// and a fresh profile record and statistics log.
class ServerAPIFixture : public mxptest::MXPQueueFixture {
protected:
    void SetUp() override {
        MXPQueueFixture::SetUp();
        queue()->setSidGenerator([] { return std::string("5eed"); });
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create(
            {{ZQCServerConfig::kSignSuffixKey, kSignSuffix}, {ZQCServerConfig::kCookieDomainKey, "127.0.0.1"}})));
        ZQCServerAPINetworkProfiler::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        MXPServerAPIHelper::sharedInstance()->resetForTesting();
        failures_ = base::NotificationCenter::defaultCenter().addObserver(
            MXPServerAPI::kFailedNotification, nullptr, [this](const base::Notification&) { ++failures; });
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { warnings.push_back(record.message); });
    }

    void TearDown() override {
        MXPSetLogHandlerForTesting(nullptr);
        failures_.reset();
        ZQCServerConfig::setCurrent(base::Value());
        ZQCServerAPINetworkProfiler::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        MXPQueueFixture::TearDown();
    }

    std::shared_ptr<TestServerAPI> makeAPI() { return TestServerAPI::create(server_.baseUrl()); }

    // Makes a call and runs it to its end; how often the block ran.
    int call(TestServerAPI& api, const std::string& path, std::shared_ptr<base::Dictionary> params,
             int32_t method = MXPServerAPI::kMethodPOST) {
        auto calls = std::make_shared<int>(0);
        api.accessAPI(path, std::move(params), nullptr, method, [calls](MXPServerAPI&) { ++*calls; });
        EXPECT_TRUE(runUntil([&] { return *calls > 0; }));
        return *calls;
    }

    zqtest::StorageTestHome home_;
    std::shared_ptr<base::ObserverToken> failures_;
    int failures = 0;
    std::vector<std::string> warnings;
};

} // namespace apptest
