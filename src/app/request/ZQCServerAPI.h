#pragma once

#include "app/request/ZQCRequestFacts.h"

#include "mxp/mvc/MXPServerAPI.h"

#include "platform/base/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The client of the forum API: adds the common parameters and the "sign"
// signature to every call, the keep-alive and small-flow cookies and the
// headers, wraps a command call's parameters into a protobuf body, and
// parses every reply, turning server error blocks into failures.
//
// The signature suffix is a deployment secret (ZQCServerConfig); without
// one every call fails before anything is sent.
class ZQCServerAPI : public MXPServerAPI {
public:
    // The outcome codes of a reply; any other value is a server error number.
    enum Outcome : int32_t {
        kResultAccepted = 0,
        kResultHttpFailed = -1,
        kResultTimedOut = -2,
        kResultUnusableReply = -3,
        kResultCancelled = -4,
    };
    static constexpr const char* kUserAgentFormat = "nxzq for iOS %@";
    // Seconds the keep-alive cookie lives.
    static constexpr double kKeepAliveCookieLife = 2629743;

    static std::shared_ptr<ZQCServerAPI> create(const std::string& server, double timeout);
    // A call to the configured forum-API server with the default time-out.
    static std::shared_ptr<ZQCServerAPI> create();

    // The protobuf command of the call; 0 or less for a form call.
    int32_t requestCMD() const { return requestCMD_; }
    void setRequestCMD(int32_t cmd) { requestCMD_ = cmd; }
    // The outcome code of the last reply: 0 accepted, -1 HTTP failure, -2
    // time-out, -3 unusable reply, -4 cancelled (a server error leaves 0).
    int32_t result() const { return result_; }

    // The common parameters with the caller's (or, without them, alone)
    // and "sign", which covers the caller's parameters either way. Nothing
    // when no signature suffix is configured.
    std::shared_ptr<base::Dictionary> addExtraParamsWithIsContaintRequestParams(bool withRequestParams);
    // The synchronised keep-alive switch of the present network.
    bool shouldKeepAlive() const;
    bool shouldGoSmallFlow() const;
    // Hands the call's measures to the monitor log; nothing for protobuf.
    void sendLog(bool isProtobuf);

protected:
    ZQCServerAPI(const std::string& server, double timeout);

    // What the common parameters and cookies are made from.
    virtual ZQCRequestFacts requestFacts() const;

    std::optional<base::Error> errorBeforeSending() override;
    std::optional<base::Data> getProtobufRequest() override;
    std::shared_ptr<base::Dictionary> addExtraParams() override;
    std::shared_ptr<base::Dictionary> addExtraHttpHeaders() override;
    std::vector<net::HttpCookie> addExtraCookieParams() override;
    void parseBodyIsProtobuf(bool isProtobuf) override;

private:
    // What a readable reply says: the server's error number (0 when it
    // accepted the call) and its text.
    struct ServerAnswer {
        int64_t errorNumber = 0;
        std::string message;
    };

    void recordCosts();
    void recordTransportOutcome();
    // The reply's answer, or the error of a reply that cannot be read. The
    // parsers keep what they decoded (parsedData, protobufParserData).
    base::Result<ServerAnswer> parseReply(bool isProtobuf);
    base::Result<ServerAnswer> parseProtobuf();
    base::Result<ServerAnswer> parseJson();
    void failAsUnusable(base::Error error);
    void failWithServerError(const ServerAnswer& answer);

    int32_t requestCMD_ = 0;
    int32_t result_ = 0;
};
