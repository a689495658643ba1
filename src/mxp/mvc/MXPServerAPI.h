#pragma once

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/net/HttpCookie.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPHttpRequest;
class MXPRequestResponder;

// One call of a server API: joins the server address and a path, lets a
// subclass add parameters, headers, cookies or a protobuf body, sends the
// request through the shared queue, hands the reply to the subclass's parser
// and calls the completion block once when the request ends. Main thread
// only.
//
// Its requests name its responder(), which it holds and gives out for
// look-ups and cancels by responder.
//
// A server written without a scheme is taken as "http://"; a server written
// with "http://" is a setting that allows plain http to it.
class MXPServerAPI : public base::SharedRoot {
public:
    using Block = std::function<void(MXPServerAPI& api)>;
    enum State : int32_t {
        kIdle = 0,
        kSent = 1,
        kSucceeded = 3,
        kFailed = 4,
        kCancelled = 5,
    };
    static constexpr int32_t kMethodGET = 1;
    static constexpr int32_t kMethodPOST = 2;
    static constexpr const char* kFailedNotification = "MXPServerAPIFailedNotification";
    // The request header that marks a protobuf call.
    static constexpr const char* kDataTypeHeader = "x_nx_data_type";
    // The part a protobuf body is sent in.
    static constexpr const char* kProtobufPartName = "data";

    // A time-out of 0 or less is taken as 20 seconds.
    static std::shared_ptr<MXPServerAPI> create(const std::string& server, double timeout);
    // Ends a call in flight without telling anyone.
    virtual ~MXPServerAPI();

    // Sends a call (method kMethodGET or any other value for POST); a call in
    // flight ends first as cancelled. False when nothing could be sent: the
    // call then has failed and its block has run.
    bool accessAPI(const std::string& api, const std::shared_ptr<base::Dictionary>& params,
                   const std::shared_ptr<base::Dictionary>& files, int32_t requestMethod, Block block);
    bool accessAPI(const std::string& api, const std::shared_ptr<base::Dictionary>& params,
                   const std::shared_ptr<base::Dictionary>& files, Block block);
    bool accessAPI(const std::string& api, const std::shared_ptr<base::Dictionary>& params, Block block);
    // Ends a call that is sending or receiving as cancelled; one still
    // waiting for its start is left to run.
    void cancel();
    // Sends the last call again, as a POST.
    bool refresh();

    // The responder of this call's requests.
    MXPRequestResponder& responder();

    const std::string& server() const { return server_; }
    const std::string& api() const { return api_; }
    double timeout_s() const { return timeout_s_; }
    const std::shared_ptr<base::Dictionary>& reqParams() const { return reqParams_; }
    const std::shared_ptr<base::Dictionary>& files() const { return files_; }
    const std::shared_ptr<MXPHttpRequest>& httpClient() const { return httpClient_; }

    State state() const { return state_; }
    // Plain setters: a screen that ends a finished call as cancelled marks it
    // and calls its block itself; nothing else happens.
    void setState(State state) { state_ = state; }
    // The completion block of the call, which a re-send may keep or swap.
    const Block& userBlock() const { return userBlock_; }
    void setUserBlock(Block block) { userBlock_ = std::move(block); }
    // Who owns the call, leaving out the references it takes on itself while
    // it ends and tells its block.
    long holderCount() const { return SharedRoot::weak_from_this().use_count() - ownReferences_; }
    const std::optional<base::Error>& error() const { return error_; }
    const base::Value& parsedData() const { return parsedData_; }
    const base::Value& protobufParserData() const { return protobufParserData_; }
    // The reply body, decoded when it came compressed; nothing before a reply.
    const std::optional<base::Data>& rawData() const { return rawData_; }
    // The UTF-8 text of rawData(); nothing without one or when it is not UTF-8.
    const std::optional<std::string>& rawString() const;

    double startTime() const { return startTime_; }
    double netCost() const { return netCost_; }
    double dataCompressTime() const { return dataCompressTime_; }
    double parseCost() const { return parseCost_; }
    double totalCost() const { return totalCost_; }
    // The reply body's length as received.
    float downSize() const { return downSize_; }

protected:
    MXPServerAPI(const std::string& server, double timeout);

    // Asked first when a call is made: an error ends the call as failed
    // (block, notification) before any other hook runs or anything is sent.
    virtual std::optional<base::Error> errorBeforeSending();
    // Hooks, called when a call is made; a protobuf body replaces the form
    // values and goes as the multipart part "data".
    virtual std::optional<base::Data> getProtobufRequest();
    virtual std::shared_ptr<base::Dictionary> addExtraParams();
    virtual std::shared_ptr<base::Dictionary> addExtraHttpHeaders();
    virtual std::vector<net::HttpCookie> addExtraCookieParams();
    // Called when the request ended, with whether the request was sent as
    // protobuf; may set the state to failed with its own error.
    virtual void parseBodyIsProtobuf(bool isProtobuf);

    void setError(std::optional<base::Error> error) { error_ = std::move(error); }
    void setParsedData(base::Value data) { parsedData_ = std::move(data); }
    void setProtobufParserData(base::Value data) { protobufParserData_ = std::move(data); }

private:
    void handleRequest(const std::shared_ptr<MXPHttpRequest>& request);
    std::shared_ptr<MXPHttpRequest> send(int32_t requestMethod, const std::optional<base::Data>& protobufBody,
                                         const std::shared_ptr<base::Dictionary>& params);
    void finish();
    void dropRequest();

    std::string server_;
    std::string api_;
    double timeout_s_;
    std::shared_ptr<base::Dictionary> reqParams_;
    std::shared_ptr<base::Dictionary> files_;
    Block userBlock_;
    std::shared_ptr<MXPRequestResponder> responder_;
    std::shared_ptr<MXPHttpRequest> httpClient_;

    State state_ = kIdle;
    long ownReferences_ = 0;
    std::optional<base::Error> error_;
    base::Value parsedData_;
    base::Value protobufParserData_;
    std::optional<base::Data> rawData_;
    mutable std::optional<std::optional<std::string>> rawString_;

    double startTime_ = 0;
    double netCost_ = 0;
    double dataCompressTime_ = 0;
    double parseCost_ = 0;
    double totalCost_ = 0;
    float downSize_ = 0;
};
