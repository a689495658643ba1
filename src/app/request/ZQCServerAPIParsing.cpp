// Reading a forum-API reply into the call's result fields and outcome code.

#include "app/request/ZQCServerAPI.h"

#include "app/request/ZQCServerAPINetworkProfiler.h"
#include "app/telemetry/ZQCMonitorManager.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "mxp/core/network/MXPHttpRequest.h"
#include "mxp/mvc/MXPExtensionJSON.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/ClassInfo.h"
#include "platform/base/StringNumbers.h"
#include "platform/net/HttpError.h"

namespace {

constexpr const char* kEmptyBody = "server return empty body";
constexpr const char* kNotJsonDict = "body is not json dict";
constexpr const char* kNoErrorCode = "error code not found";
constexpr const char* kBadProtobuf = "protobuf data is Error";
constexpr int64_t kBadProtobufErrno = 2;

// A field of a decoded reply's error record, which is an item or a
// dictionary.
std::optional<std::string> errorField(const base::Value& record, std::string_view name) {
    // Stays empty when the record is neither kind, so a reply without an error record yields
    // nothing.
    base::Value value;
    if (auto dictionary = record.dictionary())
        value = dictionary->get(name);
    else if (auto object = record.object())
        value = base::valueForKey(*object, name);
    if (const auto* text = value.string())
        return *text;
    if (auto number = value.number())
        return number->stringValue();
    return std::nullopt;
}

// The reply's keys without their values, which may hold account data.
std::string keysOf(const base::Dictionary& reply) {
    // Keys a and b give "[a, b]"; a reply without keys gives "[]".
    std::string keys;
    for (const auto& key : reply.keys())
        keys += (keys.empty() ? "" : ", ") + key;
    return "[" + keys + "]";
}

// Accepts text or a number. Anything else gives 0, which the next request takes as no log id.
uint64_t logidOf(const base::Value& value) {
    if (const auto* text = value.string())
        return static_cast<uint64_t>(base::longLongValue(*text));
    if (auto number = value.number())
        return number->uint64Value();
    return 0;
}

uint32_t clampToUint32(uint64_t value) {
    // Caps instead of wrapping: 5000000000 becomes 4294967295, where a bare cast would give
    // 705032704.
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// The failure of a reply that cannot be read, with the line that says why.
base::Error unusable(base::Error error, const std::string& warning) {
    MXP_WARNING(-1, "%@", warning);
    return error;
}

// The same reason serves as the error's text and as the log line.
base::Error unusable(const char* reason) {
    return unusable(MXPServerAPIError::unusableReply(reason), reason);
}

} // namespace

void ZQCServerAPI::parseBodyIsProtobuf(bool isProtobuf) {
    // Must come first: it marks the call as accepted, and the later steps overwrite that outcome
    // when they find a failure.
    recordCosts();
    // Without a successful HTTP exchange there is no reply to parse, and the byte counts are left
    // as they were.
    if (state() != kSucceeded) {
        recordTransportOutcome();
        sendLog(isProtobuf);
        return;
    }
    auto& profiler = *ZQCServerAPINetworkProfiler::sharedInstance();
    profiler.uploadBytes = clampToUint32(httpClient()->transSendBytes());
    profiler.downloadBytes = clampToUint32(httpClient()->transReceiveBytes());
    auto answer = parseReply(isProtobuf);
    // The two failures stay apart: an unreadable reply sets this call's result to -3, while a
    // server error leaves it at 0 and puts its number in the profiler.
    if (!answer.ok())
        failAsUnusable(std::move(answer).error());
    else if (answer.value().errorNumber != 0)
        failWithServerError(answer.value());
    // Comes last because it reads the outcome that the steps above leave in the profiler.
    sendLog(isProtobuf);
}

void ZQCServerAPI::recordCosts() {
    auto& profiler = *ZQCServerAPINetworkProfiler::sharedInstance();
    // Drops the leading "/", so "/c/x" becomes "c/x". The path must not be empty, since substr(1)
    // throws on an empty string. Setting it also marks the measures as ready for the next request
    // to report.
    profiler.api = api().substr(1);
    // The costs arrive in seconds and are kept in milliseconds: 0.25 becomes 250.
    profiler.cost = netCost() * 1000;
    profiler.dnsCost = httpClient()->timeCostOverDNS() * 1000;
    profiler.conCost = httpClient()->timeCostConnect() * 1000;
    profiler.rspCost = httpClient()->timeCostRecving() * 1000;
    profiler.result = kResultAccepted;
    result_ = kResultAccepted;
}

void ZQCServerAPI::recordTransportOutcome() {
    // HTTP failure is the default; cancellation and time-out replace it.
    int32_t outcome = kResultHttpFailed;
    // Tested first, so a cancelled call counts as cancelled whatever error the HTTP client holds.
    if (state() == kCancelled) {
        outcome = kResultCancelled;
    } else if (const auto& error = httpClient()->libraryError();
               error && error->domain() == net::HttpError::kDomain && error->code() == net::HttpError::kTimedOut) {
        outcome = kResultTimedOut;
    }
    ZQCServerAPINetworkProfiler::sharedInstance()->result = outcome;
    result_ = outcome;
}

base::Result<ZQCServerAPI::ServerAnswer> ZQCServerAPI::parseReply(bool isProtobuf) {
    if (!rawData() || rawData()->empty())
        return unusable(kEmptyBody);
    return isProtobuf ? parseProtobuf() : parseJson();
}

base::Result<ZQCServerAPI::ServerAnswer> ZQCServerAPI::parseProtobuf() {
    // Without a command there is no message type to decode with, so the reply is unusable even if
    // its bytes are sound.
    if (requestCMD_ <= 0)
        return unusable(kNotJsonDict);
    auto decoded = ZQCMsgDecodeAndEncode::decodeDataWith(*rawData(), requestCMD_);
    if (!decoded) {
        // Clears the decoded data so that the failed call does not show any from before.
        setProtobufParserData({});
        return unusable(MXPServerAPIError::unusableReply(kBadProtobuf, kBadProtobufErrno), kBadProtobuf);
    }
    const auto error = decoded->get("error");
    const int64_t errorNumber = base::longLongValue(errorField(error, "errorNum").value_or(""));
    // Numbers below 1, negative ones included, count as accepted here, whereas parseJson() treats
    // any number but 0 as an error.
    if (errorNumber < 1) {
        setProtobufParserData(decoded->get("data"));
        return ServerAnswer{};
    }
    // The reply's "data" is not stored on this path; just the number and text go on to
    // failWithServerError().
    return ServerAnswer{errorNumber, errorField(error, "errorMsg").value_or("")};
}

base::Result<ZQCServerAPI::ServerAnswer> ZQCServerAPI::parseJson() {
    auto parsed = MXPExtension::JSONValue(*rawData());
    auto reply = parsed.dictionary();
    if (!reply)
        return unusable(kNotJsonDict);
    // Stored before the error checks, so the body stays readable even when the call then fails.
    setParsedData(parsed);
    const auto errorCode = MXPExtension::stringAtPath(reply, "error_code");
    const auto errorNo = MXPExtension::stringAtPath(reply, "error/errno");
    // An accepted reply must say so: at least one of the two codes has to be there, even if it is
    // 0.
    if (!errorCode && !errorNo)
        return unusable(MXPServerAPIError::unusableReply(kNoErrorCode),
                        std::string("error code not found in server ret: keys ") + keysOf(*reply));
    ServerAnswer answer;
    // The top-level code wins when both are non-zero. With error_code 0 and error/errno 4, the
    // second branch reports 4.
    if (errorCode && base::longLongValue(*errorCode) != 0) {
        answer.errorNumber = base::longLongValue(*errorCode);
        answer.message = MXPExtension::stringAtPath(reply, "error_msg").value_or("");
    } else if (errorNo && base::longLongValue(*errorNo) != 0) {
        answer.errorNumber = base::longLongValue(*errorNo);
        // The text meant for the user is preferred, and "errmsg" is read when "usermsg" is absent.
        auto text = MXPExtension::stringAtPath(reply, "error/usermsg");
        answer.message = (text ? text : MXPExtension::stringAtPath(reply, "error/errmsg")).value_or("");
    }
    // Recorded for accepted replies and server errors alike. A reply without a log id leaves the
    // profiler's earlier value in place.
    if (auto logid = MXPExtension::objectAtPath(reply, "logid"); logid.hasValue())
        ZQCServerAPINetworkProfiler::sharedInstance()->logid = logidOf(logid);
    return answer;
}

void ZQCServerAPI::failAsUnusable(base::Error error) {
    // The HTTP exchange succeeded, so the state has to be turned to failed here for the call to
    // end as a failure.
    setState(kFailed);
    setError(std::move(error));
    ZQCServerAPINetworkProfiler::sharedInstance()->result = kResultUnusableReply;
    result_ = kResultUnusableReply;
}

void ZQCServerAPI::failWithServerError(const ServerAnswer& answer) {
    // As with an unusable reply, the state still says succeeded at this point and must be changed
    // along with the error.
    setState(kFailed);
    setError(MXPServerAPIError::serverError(answer.errorNumber, answer.message));
    MXP_WARNING(-1, "server return non-zero error_code[%d] with message[%@]", answer.errorNumber, answer.message);
    // The server-API's own outcome stays 0: only the log and the next request
    // carry the server's number.
    ZQCServerAPINetworkProfiler::sharedInstance()->result = static_cast<int32_t>(answer.errorNumber);
}

void ZQCServerAPI::sendLog(bool isProtobuf) {
    if (isProtobuf)
        return;
    // Reads the measures without clearing them, so the next request still reports the same ones
    // through its "m_" parameters.
    const auto& profiler = *ZQCServerAPINetworkProfiler::sharedInstance();
    ZQCMonitorManager::HttpNetLog log;
    log.api = profiler.api;
    log.downloadBytes = profiler.downloadBytes;
    log.uploadBytes = profiler.uploadBytes;
    log.logID = profiler.logid;
    log.operationKey = std::string();
    log.timeCost = profiler.cost;
    log.dnsCost = profiler.dnsCost;
    log.conCost = profiler.conCost;
    log.rspCost = profiler.rspCost;
    log.result = profiler.result;
    log.retry = 0;
    // The session id is left unset when there is no HTTP client or its id is empty.
    if (httpClient() && !httpClient()->sid().empty())
        log.sid = httpClient()->sid();
    ZQCMonitorManager::sharedInstance()->sendHttpNetLog(log);
}
