/*
 * Prepares a forum-API call: it refuses to send without a signing suffix, then supplies signed
 * parameters, headers and cookies through the base class's hooks. A positive command number
 * selects a protobuf body with the common parameters nested inside; otherwise they are merged with
 * the caller's into one flat set. Building parameters also takes the previous reply's measures
 * from the shared profiler, so it should happen once per request sent.
 */
#include "app/request/ZQCServerAPI.h"

#include "app/request/ZQCCommonParameters.h"
#include "app/request/ZQCServerAPINetworkProfiler.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"

#include "mxp/core/MXPLog.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"

std::shared_ptr<ZQCServerAPI> ZQCServerAPI::create(const std::string& server, double timeout) {
    // The constructor is protected, so make_shared cannot reach it.
    return std::shared_ptr<ZQCServerAPI>(new ZQCServerAPI(server, timeout));
}

std::shared_ptr<ZQCServerAPI> ZQCServerAPI::create() {
    return create(ZQCServerConfig::forumServer(), 0);
}

ZQCServerAPI::ZQCServerAPI(const std::string& server, double timeout) : MXPServerAPI(server, timeout) {
    // Makes sure the shared profiler exists from the first client on.
    ZQCServerAPINetworkProfiler::sharedInstance();
}

ZQCRequestFacts ZQCServerAPI::requestFacts() const {
    // Virtual, so a subclass can supply other facts for parameters, cookies and both switches.
    return ZQCRequestFacts::gather();
}

bool ZQCServerAPI::shouldKeepAlive() const {
    return requestFacts().keepAlive;
}

bool ZQCServerAPI::shouldGoSmallFlow() const {
    return requestFacts().smallFlow;
}

std::optional<base::Error> ZQCServerAPI::errorBeforeSending() {
    const auto suffix = ZQCServerConfig::signSuffix();
    if (suffix && !suffix->empty())
        return std::nullopt;
    // Signing with an empty secret would send requests any server must refuse.
    result_ = kResultHttpFailed;
    return base::Error(
        MXPServerAPIError::kDomain, MXPServerAPIError::kNetwork,
        base::Dictionary::create({{MXPServerAPIError::kReasonKey,
                                   "no server is configured: the settings give no signSuffix to sign calls with"}}));
}

std::shared_ptr<base::Dictionary> ZQCServerAPI::addExtraParamsWithIsContaintRequestParams(bool withRequestParams) {
    // Checked before build(), so that a call that cannot be signed does not use up the profiler's
    // measures.
    const auto suffix = ZQCServerConfig::signSuffix();
    if (!suffix || suffix->empty())
        return nullptr;
    auto params =
        ZQCCommonParameters::build(requestFacts(), reqParams(), *ZQCServerAPINetworkProfiler::sharedInstance());
    // Copied before the merge below, so the returned common set holds none of the caller's entries
    // although the signature covers them.
    auto common = withRequestParams ? nullptr : params->copy();
    if (reqParams()) {
        // The caller's entry wins over a common one of the same name. With common a=1, b=2 and
        // caller b=3, c=4, the signed set is a=1, b=3, c=4.
        for (const auto& [key, value] : *reqParams())
            params->set(key, value);
    }
    auto sign = ZQCCommonParameters::sign(*params, *suffix);
    if (common) {
        common->set(ZQCCommonParameters::kSignKey, std::move(sign));
        return common;
    }
    // Added after signing, since the signature cannot cover itself.
    params->set(ZQCCommonParameters::kSignKey, std::move(sign));
    return params;
}

std::shared_ptr<base::Dictionary> ZQCServerAPI::addExtraParams() {
    return addExtraParamsWithIsContaintRequestParams(true);
}

std::optional<base::Data> ZQCServerAPI::getProtobufRequest() {
    if (requestCMD_ <= 0)
        return std::nullopt;
    auto common = addExtraParamsWithIsContaintRequestParams(false);
    if (!common)
        return std::nullopt;
    // Works on a copy so that "common" does not end up in the caller's own parameters. The message
    // has the shape data: {caller's entries, common: {...}}.
    auto data = reqParams() ? reqParams()->copy() : base::Dictionary::create();
    data->set("common", common);
    auto body = ZQCMsgDecodeAndEncode::encodeMsg(base::Dictionary::create({{"data", data}}), requestCMD_);
    if (!body)
        MXP_WARNING(-1, "no request message for command %d", requestCMD_);
    return body;
}

std::shared_ptr<base::Dictionary> ZQCServerAPI::addExtraHttpHeaders() {
    auto headers = base::Dictionary::create();
    if (requestCMD_ > 0)
        headers->set(kDataTypeHeader, "protobuf");
    headers->set("User-Agent", base::format(kUserAgentFormat, kZQCAppVersion));
    return headers;
}

std::vector<net::HttpCookie> ZQCServerAPI::addExtraCookieParams() {
    // One snapshot serves both cookies, so they describe the same moment.
    const auto facts = requestFacts();
    const auto domain = ZQCServerConfig::cookieDomain();
    auto cookie = [&domain](std::string name, std::string value) {
        net::HttpCookie made;
        made.name = std::move(name);
        made.value = std::move(value);
        made.domain = domain;
        return made;
    };
    std::vector<net::HttpCookie> cookies;
    if (facts.keepAlive) {
        cookies.push_back(cookie("ka", "open"));
        // The lifetime of 2629743 seconds is about 30.4 days from now.
        cookies.back().expires =
            base::Date::fromAbsoluteSeconds(base::Clock::current().absoluteTime() + kKeepAliveCookieLife);
    }
    if (facts.smallFlow)
        cookies.push_back(cookie("pub_env", "3"));
    return cookies;
}
