/*
 * Runs a model's load over HTTP or the long connection and brings both kinds of answer to the same
 * hooks and completion block. A load starts in loadInner or loadWithLongConnection; the answer
 * enters through handleMxpBlcok or handleMessage, which record error and state before a hook or
 * the block can read them. messageRequestType_ decides which transport counts as busy and how an
 * HTTP answer is parsed. loadGeneration_ rises with each request sent and each cancel, so late
 * callbacks can tell that they are outdated.
 */
#include "app/request/ZQCBaseModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCBaseItem.h"
#include "app/request/ZQCMessageChannel.h"
#include "app/request/ZQCModelErrors.h"
#include "app/request/ZQCRequestTrail.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/telemetry/ZQCMonitorManager.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/core/network/MXPRequestResponder.h"
#include "mxp/core/storage/MXPCache.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/TypeName.h"

namespace {

constexpr const char* kNetworkProblemText = "你的网络有些问题，请重新再试试!";
constexpr const char* kUnstableText = "网络不稳定，请稍后再试";
// Searched for inside the server's message, which is then shown whole as a notice instead of an
// error.
constexpr const char* kNoMoreText = "没有更多";
// Answers of the long connection that the base handles without a toast.
constexpr int64_t kTicketExpired = 1;
constexpr int64_t kLoginRequired = 320022;
constexpr int64_t kNotOnline = 110004;
// The tab bar asks for the verification code itself.
constexpr int64_t kVerificationNeeded = 5;

double now() {
    return base::Clock::current().absoluteTime();
}

double secondsFromText(const std::optional<std::string>& text) {
    return text ? base::doubleValue(*text) : 0;
}

} // namespace

ZQCBaseModel::ZQCBaseModel()
    : serverApi_(ZQCServerAPI::create()), viewLogData_(std::make_shared<ZQCPerfViewLogData>()) {
}

// By now the weak reference in the HTTP callback no longer locks, so a cancelled call reported
// during cancel() cannot enter the half-destroyed model.
ZQCBaseModel::~ZQCBaseModel() {
    viewLogData_.reset();
    cancel();
}

void ZQCBaseModel::loadInner() {
    if (isLoading())
        return;
    // Set only after the busy check, because isLoading() reads the type of the previous load. The
    // plain type also makes handleMxpBlcok deliver the reply as a dictionary, not as a protobuf
    // item.
    messageRequestType_ = kHttp;
    loadInnerWithShotConnection();
}

void ZQCBaseModel::loadInner(std::string path, std::shared_ptr<base::Dictionary> params,
                             const base::ClassInfo* resultClass) {
    address_ = std::move(path);
    params_ = std::move(params);
    parseDataClassType_ = resultClass;
    loadInner();
}

void ZQCBaseModel::loadWithLongConnection(int32_t type) {
    requestStartTime_ = now();
    // Stored before the checks below, so isLoading() already judges by the new type.
    messageRequestType_ = type;
    if (type == kHttpOnly) {
        if (!isLoading())
            loadInnerWithShotConnection();
        return;
    }
    if (type == kLongConnection) {
        if (isLongConnectLoading_)
            return;
    } else if (type == kLongThenHttp) {
        if (isLongConnectLoading_ || isLoading())
            return;
    } else {
        return;
    }
    // Set before sending: loadInnerWithShotConnection and handleMessage clear the flag, and
    // setting it afterwards would undo that if the channel reached them within the call.
    isLongConnectLoading_ = true;
    ++loadGeneration_;
    ZQCMessageChannel::current().sendMessage(requestCMD_, base::sharedFrom(*this),
                                             params_ ? base::Value(params_) : base::Value(), base::Value());
}

void ZQCBaseModel::loadInnerWithShotConnection() {
    ZQCRequestTrail::append("s-" + address_.value_or("(null)"));
    isLongConnectLoading_ = false;
    // Without an address nothing is sent, and neither a hook nor the completion block runs.
    // Missing parameters only log a warning.
    if (!address_) {
        MXP_WARNING(-1, "address is nil");
        return;
    }
    if (!params_)
        MXP_WARNING(-1, "params is nil");
    std::string path = *address_;
    // The command number goes into the query as well: address "/a/b" with command 12 becomes
    // "/a/b?cmd=12". The address must therefore not carry a query of its own.
    if (messageRequestType_ == kLongThenHttp) {
        path += "?cmd=" + std::to_string(requestCMD_);
        serverApi_->setRequestCMD(static_cast<int32_t>(requestCMD_));
    } else {
        // serverApi_ is reused for every load, so the number of an earlier load has to be cleared.
        serverApi_->setRequestCMD(0);
    }
    // The callback keeps this number to recognise its own load, and holds the model weakly so that
    // a running request does not keep it alive.
    auto generation = ++loadGeneration_;
    std::weak_ptr<ZQCBaseModel> weak = base::weakFrom(*this);
    serverApi_->accessAPI(path, params_, nullptr, [weak, generation](MXPServerAPI& api) {
        auto self = weak.lock();
        // A call that a newer load replaced ends as cancelled (state 5), told
        // at once; nothing else of a replaced call is heard.
        if (self && (self->loadGeneration_ == generation || api.state() == MXPServerAPI::kCancelled))
            self->handleMxpBlcok(api);
    });
}

// A kLongThenHttp load can move from the long connection to HTTP, so it is busy while either one
// is.
bool ZQCBaseModel::isLoading() const {
    const bool httpRunning = serverApi_->state() == MXPServerAPI::kSent;
    if (messageRequestType_ == kLongConnection)
        return isLongConnectLoading_;
    if (messageRequestType_ == kLongThenHttp)
        return isLongConnectLoading_ || httpRunning;
    return httpRunning;
}

void ZQCBaseModel::cancel() {
    // The block goes first, because a cancelled call still reaches handleMxpBlcok whatever its
    // generation. It then runs loadDidEnd() but finds no block to call.
    setCompletionBlock(nullptr);
    ++loadGeneration_;
    serverApi_->cancel();
    serverApi_->responder().cancelRequests();
    ZQCMessageChannel::current().cancelMessages(this);
    // No answer can reach a detached request: the model may load again.
    isLongConnectLoading_ = false;
}

bool ZQCBaseModel::isNetworkRequestSuccessful() const {
    if (error())
        return false;
    // kHttpOnly also demands that the model and the server API both ended in success; for the
    // other types the absence of an error is enough.
    if (messageRequestType_ == kHttpOnly)
        return procState() == MXPServerAPI::kSucceeded && serverApi_->state() == MXPServerAPI::kSucceeded;
    return true;
}

// Created on first use, not in the constructor, where the subclass's getMXPCacheName() and its
// dynamic type name would not be available yet.
MXPCache& ZQCBaseModel::mxpCache() {
    if (!mxpCache_)
        mxpCache_ =
            std::make_unique<MXPCache>(getMXPCacheName().value_or(base::typeName(typeid(*this))), kMXPCacheFileOnly);
    return *mxpCache_;
}

void ZQCBaseModel::setCacheItems(const base::Value& value, const std::string& key) {
    mxpCache().setObj(value, key);
}

base::Value ZQCBaseModel::getItemsFromCache(const std::string& key) {
    return mxpCache().objectForKey(key);
}

void ZQCBaseModel::showErrorProgress() {
    showErrorProgress(kUnstableText);
}

// The checks go from special to general: a "no more" message, then an error with a number, then
// everything else as a network problem. Number 5 shows nothing here.
void ZQCBaseModel::showErrorProgress(std::string_view unknownServerMessage) {
    const auto message = error() ? error()->userInfoValue("errmsg") : base::Value();
    const std::string* text = message.string();
    if (text && text->find(kNoMoreText) != std::string::npos) {
        ZQCToastPresenter::current().showAttention(*text);
        return;
    }
    if (const auto number = errorNumberOf(error())) {
        if (*number != kVerificationNeeded)
            ZQCToastPresenter::current().showError(text && !text->empty() ? *text : std::string(unknownServerMessage));
        return;
    }
    if (showToastOnInternetNotAccessible_)
        ZQCToastPresenter::current().showError(kNetworkProblemText);
}

void ZQCBaseModel::handleMxpBlcok(MXPServerAPI& api) {
    // Measured from the stamp in loadWithLongConnection, so after a switch to HTTP it includes the
    // time spent on the long connection.
    httpCost_ = now() - requestStartTime_;
    if (messageRequestType_ == kLongThenHttp) {
        viewLogData_->isHttp = true;
        if (const auto& request = api.httpClient()) {
            viewLogData_->netConTime = request->timeCostConnect();
            viewLogData_->netRWTime = request->timeCostRecving();
        }
        viewLogData_->dataDeCompressTime = api.dataCompressTime();
        viewLogData_->dataParseTime = api.parseCost();
        viewLogData_->httpSize = api.downSize();
        sendNetLog(true, serverApi_->result(), static_cast<uint64_t>(api.downSize()));
    }
    // Cleared only after the log was sent, which reads both costs.
    socketCost_ = 0;
    httpCost_ = 0;
    setError(api.error());
    setProcState(api.state());

    if (api.state() == MXPServerAPI::kSucceeded && !error()) {
        if (messageRequestType_ == kLongThenHttp) {
            handleParsedData(api.protobufParserData().objectAs<ZQCBaseItem>());
            runCompletion();
            dismissHud();
        } else if (parseDataClassType_) {
            // This only queues the parse. The hook and the completion block run later on the main
            // thread, after the toast has gone.
            onParseData(api.parsedData().dictionary());
            dismissHud();
        } else {
            handleUnParsedData(api.parsedData().dictionary());
            runCompletion();
            dismissHud();
        }
        return;
    }
    // A reported error counts as failure even when the state says success.
    if (api.state() == MXPServerAPI::kFailed || error()) {
        if (showToastOnError_) {
            if (error())
                showErrorProgress();
            else
                ZQCToastPresenter::current().showError(kNetworkProblemText);
        }
        onNetError();
    } else {
        // Neither success nor failure, such as a cancelled call: the toast goes without a message
        // and onNetError() is not called, but the completion block still runs.
        ZQCToastPresenter::current().dismiss();
    }
    runCompletion();
}

void ZQCBaseModel::onParseData(const std::shared_ptr<base::Dictionary>& data) {
    modelParseCost_ = 0;
    const double start = now();
    const base::ClassInfo* cls = parseDataClassType_;
    if (!cls || !cls->isSubclassOf(ZQCBaseItem::staticClassInfo())) {
        MXP_WARNING(-1, "parseDataType is not ZQCBaseItem class");
        return;
    }
    // The worker gets its own copy, so it shares no dictionary with the main thread. A missing
    // reply is parsed as an empty dictionary.
    base::Value copy = data ? base::Value(data).copy() : base::Value(base::Dictionary::create());
    // The parse holds the model weakly: a model its owner let go is gone, and
    // a cancel or a newer load supersedes the result.
    std::weak_ptr<ZQCBaseModel> weak = base::weakFrom(*this);
    const auto generation = loadGeneration_;
    base::DispatchQueue::global()->async([weak, cls, copy = std::move(copy), generation, start] {
        auto item = std::dynamic_pointer_cast<ZQCBaseItem>(cls->create());
        if (item)
            item->setData(copy);
        base::DispatchQueue::main()->async([weak, item = std::move(item), generation, start] {
            auto self = weak.lock();
            if (!self || self->loadGeneration_ != generation)
                return;
            self->handleParsedData(item);
            // Includes the waits in both queues and the hook. It is set before the completion
            // block so that the block can read it.
            self->modelParseCost_ = now() - start;
            self->runCompletion();
        });
    });
}

void ZQCBaseModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    isLongConnectLoading_ = false;
    socketCost_ = now() - requestStartTime_;
    // Queued at 10.0, sent at 10.2 and arrived at 10.9 gives 0.2 of waiting and 0.7 of transfer.
    viewLogData_->queneTime = message->sendStartTime - message->queueStartTime;
    viewLogData_->netRWTime = message->dataArrivalTime - message->sendStartTime;
    viewLogData_->dataDeCompressTime = secondsFromText(message->dataDecompressTime);
    viewLogData_->dataParseTime = secondsFromText(message->dataParseTime);
    viewLogData_->socketSize = static_cast<double>(message->downloadSize);
    viewLogData_->isHttp = false;

    int32_t result = 0;
    if (message->error) {
        const auto& failure = *message->error;
        // Copied so that adding "errno" leaves the error inside the message unchanged.
        const base::Value copied = failure.userInfo() ? base::Value(failure.userInfo()).copy() : base::Value();
        auto info = copied.isDictionary() ? copied.dictionary() : base::Dictionary::create();
        info->set("errno", std::to_string(failure.code()));
        setError(base::Error(failure.domain(), failure.code(), info));
        // The transport's own failures: the HTTP resend answers instead.
        if (failure.code() >= -4 && failure.code() <= -1)
            return;
        result = static_cast<int32_t>(failure.code());
        if (messageRequestType_ == kLongConnection || messageRequestType_ == kLongThenHttp) {
            auto account = ZQCAccountSettings::sharedSettings();
            // The first two codes lead to the account handling and kNotOnline stays silent. All
            // three still count as failures and reach onNetError() and the completion block.
            if (failure.code() == kTicketExpired)
                account->onNXUSSInvalid();
            else if (failure.code() == kLoginRequired)
                account->showLogin();
            else if (failure.code() != kNotOnline && showToastOnError_)
                showErrorProgress();
            onNetError();
            runCompletion();
        }
    } else {
        // Clears what an earlier load left, so that isNetworkRequestSuccessful() is right inside
        // the hook.
        setError(std::nullopt);
        setProcState(MXPServerAPI::kSucceeded);
        const double start = now();
        handleParsedData(message->rspItem);
        // Covers the hook alone, since the item arrives already parsed.
        modelParseCost_ = now() - start;
        runCompletion();
        dismissHud();
    }
    sendNetLog(false, result, message->downloadSize);
    socketCost_ = 0;
}

void ZQCBaseModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>&) {
}

void ZQCBaseModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>&) {
}

void ZQCBaseModel::onNetError() {
}

void ZQCBaseModel::runCompletion() {
    // Comes before the block because the block may start the next load, whose resources would
    // otherwise be released here.
    loadDidEnd();
    // The block may replace itself or release the model.
    if (auto block = completionBlock())
        block();
}

// A model that keeps its errors quiet also leaves a toast on screen that someone else may have
// raised.
void ZQCBaseModel::dismissHud() const {
    if (showToastOnError_)
        ZQCToastPresenter::current().dismiss();
}

void ZQCBaseModel::sendNetLog(bool isHttp, int32_t result, uint64_t downSize) {
    auto item = std::make_shared<ZQCNetLogItem>();
    item->isHttp = isHttp;
    item->result = result;
    item->cmd = static_cast<int32_t>(requestCMD_);
    // One leading slash is dropped, so "/a/b" and "a/b" are logged under the same name.
    if (address_)
        item->interface = address_->starts_with('/') ? address_->substr(1) : *address_;
    if (error()) {
        auto message = error()->userInfoValue("errmsg");
        if (const auto* text = message.string())
            item->errMsg = *text;
    }
    item->downSize = static_cast<int32_t>(downSize);
    item->operationKey = "";
    // Zero for the long connection, whereas socketCost can be set in an HTTP log after a failed
    // first attempt.
    item->httpCost = isHttp ? httpCost_ : 0;
    item->socketCost = socketCost_;
    ZQCMonitorManager::sharedInstance()->sendNetLogWithItem(item);
}
