/*
 * Builds the common parameters of a forum-API call from a snapshot of facts and hashes parameter
 * sets into signatures. A caller runs build() first, merges its own entries, then hands the merged
 * set to sign(); an entry changed after that no longer matches the signature. build() has a side
 * effect: it takes the last call's measures out of the profiler, so a second build() finds none
 * until another reply is recorded. signText() stands apart and reads the suffix from the server
 * configuration itself, while sign() gets it from its caller.
 */
#include "app/request/ZQCCommonParameters.h"

#include "app/settings/ZQCServerConfig.h"

#include "app/request/ZQCServerAPINetworkProfiler.h"
#include "app/utils/NSStringUtils.h"

#include "platform/base/Digest.h"
#include "platform/base/StringFormat.h"

#include <algorithm>
#include <vector>

namespace ZQCCommonParameters {

namespace {

void setParameterIfPresent(base::Dictionary& params, const char* key, const std::optional<std::string>& value) {
    // A value that is present but empty still goes in as an empty parameter; absence alone leaves
    // the key out.
    if (value)
        params.set(key, *value);
}

// The "m_" entries: the last call's measures, reported once.
void addMeasures(base::Dictionary& params, ZQCServerAPINetworkProfiler& profiler) {
    // The path marks an unreported reply. Without it nothing is sent and the other measures stay
    // untouched.
    if (!profiler.api)
        return;
    params.set("m_api", *profiler.api);
    profiler.api.reset();
    if (profiler.logid != 0)
        params.set("m_logid", base::format("%llu", profiler.logid));
    profiler.logid = 0;
    params.set("m_cost", base::format("%f", profiler.cost));
    profiler.cost = 0;
    if (profiler.result != 0)
        params.set("m_result", base::format("%d", profiler.result));
    profiler.result = 0;
    if (profiler.uploadBytes != 0)
        params.set("m_size_u", base::format("%u", profiler.uploadBytes));
    profiler.uploadBytes = 0;
    if (profiler.downloadBytes != 0)
        params.set("m_size_d", base::format("%u", profiler.downloadBytes));
    profiler.downloadBytes = 0;
}

std::string textOf(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    return value.description();
}

// Code-unit order of UTF-16, which differs from UTF-8 byte order only for
// characters above U+FFFF against U+E000..U+FFFF.
bool utf16Less(std::string_view a, std::string_view b) {
    // For example U+FF01 starts with 0xEF and gets 0xF0, while U+1F600 starts with 0xF0 and gets
    // 0xED, so U+1F600 sorts first; plain byte order would put it last.
    auto key = [](unsigned char lead) {
        // Four-byte sequences are surrogate pairs in UTF-16: they sort
        // between U+D7FF and U+E000.
        return lead >= 0xF0 ? 0xED : lead >= 0xEE ? lead + 1 : lead;
    };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // Equal keys from different bytes, such as 0xED and 0xF0 or two four-byte leads, fall back
        // to byte order, which keeps U+D7FF ahead of the surrogate pairs.
        if (ca != cb)
            return key(ca) < key(cb) || (key(ca) == key(cb) && ca < cb);
    }
    // When one key is a prefix of the other, the shorter sorts first.
    return a.size() < b.size();
}

} // namespace

std::shared_ptr<base::Dictionary> build(const ZQCRequestFacts& facts,
                                        const std::shared_ptr<base::Dictionary>& callerParams,
                                        ZQCServerAPINetworkProfiler& profiler) {
    auto params = base::Dictionary::create();
    params->set("_client_id", facts.clientId.value_or("0"));
    params->set("_client_type", "1");
    params->set("_client_version", kZQCAppVersion);
    setParameterIfPresent(*params, "_os_version", facts.osVersion);
    setParameterIfPresent(*params, "brand", facts.brand);
    setParameterIfPresent(*params, "brand_type", facts.brandType);
    setParameterIfPresent(*params, "from", facts.channelId);
    setParameterIfPresent(*params, "net_type", facts.netType);
    const auto imei = NSStringUtils::md5(facts.macAddress);
    setParameterIfPresent(*params, "_phone_imei", imei);
    setParameterIfPresent(*params, "_phone_newimei", NSStringUtils::md5(facts.uniqueId));
    // A logout ticket that is not text is passed over in favour of the logged-in account's ticket.
    const auto* logoutTicket = callerParams ? callerParams->find(kLogoutTicketKey) : nullptr;
    if (logoutTicket && logoutTicket->string())
        params->set("NXUSS", *logoutTicket->string());
    else
        setParameterIfPresent(*params, "NXUSS", facts.loginTicket);
    // The device id is the hashed MAC address, or the default guid when there is no hash.
    setParameterIfPresent(*params, "cuid", imei && !imei->empty() ? imei : facts.defaultGuid);
    params->set("_timestamp", base::format("%.0f", facts.unixMillis));
    if (facts.keepAlive)
        params->set("ka", "open");
    addMeasures(*params, profiler);
    if (facts.smallFlow)
        params->set("smallflow", "open");
    params->set("subapp_type", "ipad");
    return params;
}

std::string sign(const base::Dictionary& params, std::string_view suffix) {
    std::vector<const base::Dictionary::Entry*> entries;
    for (const auto& entry : params)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return utf16Less(a->first, b->first); });
    // Nothing separates the entries: b=2 and a=1 with the suffix X are hashed as "a=1b=2X".
    std::string text;
    for (const auto* entry : entries) {
        text += entry->first;
        text += '=';
        text += textOf(entry->second);
    }
    text += suffix;
    return base::md5HexUpper(text);
}

std::optional<std::string> signText(std::string_view text) {
    const auto suffix = ZQCServerConfig::signSuffix();
    if (!suffix || suffix->empty())
        return std::nullopt;
    std::string signed_(text);
    signed_ += *suffix;
    return base::md5HexUpper(signed_);
}

} // namespace ZQCCommonParameters
