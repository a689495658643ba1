#pragma once

#include "app/request/ZQCMessageData.h"
#include "app/request/ZQCServerAPI.h"
#include "app/telemetry/ZQCPerfViewLogData.h"

#include "mxp/mvc/MXPBaseModel.h"

#include "platform/base/ClassInfo.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class MXPCache;
class ZQCBaseItem;

// Base of every forum request model. A subclass sets the path, the
// parameters, the command number and the result item class, starts a load,
// and receives the result in one of the hooks; the base hides whether the
// request went over HTTP or the long connection. Models are owned through
// std::shared_ptr; main thread only.
class ZQCBaseModel : public MXPBaseModel, public base::SharedRoot {
public:
    // Transports of a load.
    enum RequestType : int32_t { kHttp = 0, kHttpOnly = 1, kLongConnection = 2, kLongThenHttp = 3 };

    ZQCBaseModel();
    ~ZQCBaseModel() override;

    // Plain HTTP load, unless one is under way.
    void loadInner();
    // Load over the given transport (1, 2 or 3; other values only stamp).
    void loadWithLongConnection(int32_t type);
    void loadWithConnectionShortAfterLong() { loadWithLongConnection(kLongThenHttp); }
    // Sends over HTTP now; the message center calls it when it chooses HTTP.
    void loadInnerWithShotConnection();

    bool isLoading() const;
    // Drops the completion block and cancels every request of the model, so
    // that no answer reaches it any more.
    void cancel() override;
    bool isNetworkRequestSuccessful() const;

    void setCacheItems(const base::Value& value, const std::string& key);
    base::Value getItemsFromCache(const std::string& key);
    MXPCache& mxpCache();
    // The cache namespace; nothing takes the class name.
    virtual std::optional<std::string> getMXPCacheName() const { return std::nullopt; }

    // The standard error toast for the current error.
    void showErrorProgress();

    // Answer entry points of the transports.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message);
    void handleMxpBlcok(MXPServerAPI& api);

    const std::shared_ptr<ZQCServerAPI>& serverApi() const { return serverApi_; }
    const std::shared_ptr<base::Dictionary>& params() const { return params_; }
    void setParams(std::shared_ptr<base::Dictionary> params) { params_ = std::move(params); }
    const std::optional<std::string>& address() const { return address_; }
    void setAddress(std::optional<std::string> address) { address_ = std::move(address); }
    const base::ClassInfo* parseDataClassType() const { return parseDataClassType_; }
    void setParseDataClassType(const base::ClassInfo* cls) { parseDataClassType_ = cls; }
    int64_t requestCMD() const { return requestCMD_; }
    void setRequestCMD(int64_t cmd) { requestCMD_ = cmd; }
    bool showToastOnError() const { return showToastOnError_; }
    void setShowToastOnError(bool show) { showToastOnError_ = show; }
    bool showToastOnInternetNotAccessible() const { return showToastOnInternetNotAccessible_; }
    void setShowToastOnInternetNotAccessible(bool show) { showToastOnInternetNotAccessible_ = show; }
    int32_t messageRequestType() const { return messageRequestType_; }
    bool isLongConnectLoading() const { return isLongConnectLoading_; }
    double modelParseCost() const { return modelParseCost_; }
    double requestStartTime() const { return requestStartTime_; }
    double httpCost() const { return httpCost_; }
    double socketCost() const { return socketCost_; }
    const std::shared_ptr<ZQCPerfViewLogData>& viewLogData() const { return viewLogData_; }

protected:
    // Sets the path, the parameters and the result item class (none: the
    // raw reply goes to handleUnParsedData) and starts a plain HTTP load.
    void loadInner(std::string path, std::shared_ptr<base::Dictionary> params,
                   const base::ClassInfo* resultClass = nullptr);

    // The error toast with another text for a server error without message.
    void showErrorProgress(std::string_view unknownServerMessage);

    // Result hooks, main thread; empty here.
    virtual void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item);
    virtual void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data);
    virtual void onNetError();
    // Runs once at the end of every load that reaches the completion block
    // (success, failure or a cancelled call), just before the block: where a
    // model releases what it holds for the load in flight.
    virtual void loadDidEnd() {}

private:
    void onParseData(const std::shared_ptr<base::Dictionary>& data);
    void runCompletion();
    void dismissHud() const;
    void sendNetLog(bool isHttp, int32_t result, uint64_t downSize);

    std::shared_ptr<ZQCServerAPI> serverApi_;
    std::shared_ptr<base::Dictionary> params_;
    std::optional<std::string> address_;
    const base::ClassInfo* parseDataClassType_ = nullptr;
    std::unique_ptr<MXPCache> mxpCache_;
    bool showToastOnError_ = true;
    bool showToastOnInternetNotAccessible_ = true;
    double modelParseCost_ = 0;
    int64_t requestCMD_ = 0;
    bool isLongConnectLoading_ = false;
    int32_t messageRequestType_ = kHttp;
    std::shared_ptr<ZQCPerfViewLogData> viewLogData_;
    double requestStartTime_ = 0;
    double httpCost_ = 0;
    double socketCost_ = 0;
    // Raised by every load and cancel: a background parse of an older load
    // delivers nothing.
    uint64_t loadGeneration_ = 0;
};
