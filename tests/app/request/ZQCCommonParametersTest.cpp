/*
 * Checks the entries added to every request, the signature over them, and the keep-alive choice,
 * all without a server. Facts about the device and login go into build together with the caller's
 * parameters and the profiler, which holds the measures of the previous call. Build also changes
 * the profiler: measures it has reported are cleared, so the order of calls matters and tests
 * reset the shared instance.
 */
#include "ServerAPIFixture.h"

#include "app/request/ZQCCommonParameters.h"
#include "app/request/ZQCRequestFacts.h"
#include "app/request/ZQCServerAPINetworkProfiler.h"
#include "app/settings/SyncData.h"

#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Keeps the dictionary's own order, and the expected lists are vectors, so the tests fix the order
// of the entries as well as their values. A value that is not text turns into a marker that
// matches no expected entry.
Pairs pairsOf(const base::Dictionary& params) {
    Pairs pairs;
    for (const auto& [key, value] : params)
        pairs.emplace_back(key, value.stringOr("<not text>"));
    return pairs;
}

} // namespace

TEST(ZQCCommonParameters, PresentAndAbsentEntries) {
    struct Case {
        const char* name;
        std::function<void(ZQCRequestFacts&)> change;
        std::shared_ptr<base::Dictionary> callerParams;
        Pairs expected;
    };
    // The change function starts from full facts and usually empties them to set one thing. With
    // nothing known, five entries remain, with "0" for the client id and the timestamp; unknown
    // ones such as cuid are left out and not sent empty.
    const Case kCases[] = {
        {"everything known", [](ZQCRequestFacts&) {}, nullptr, apptest::fullFactsParameters()},
        {"nothing known",
         [](ZQCRequestFacts& facts) { facts = ZQCRequestFacts{}; },
         nullptr,
         {{"_client_id", "0"},
          {"_client_type", "1"},
          {"_client_version", "6.8.0.1"},
          {"_timestamp", "0"},
          {"subapp_type", "ipad"}}},
        {"no hardware address: cuid from the default id, no network",
         [](ZQCRequestFacts& facts) {
             facts = ZQCRequestFacts{};
             facts.defaultGuid = "GUID-0001";
             // The fraction is rounded and not cut off: 1481200120398.6 is sent as 1481200120399.
             facts.unixMillis = 1481200120398.6;
         },
         nullptr,
         {{"_client_id", "0"},
          {"_client_type", "1"},
          {"_client_version", "6.8.0.1"},
          {"cuid", "GUID-0001"},
          {"_timestamp", "1481200120399"},
          {"subapp_type", "ipad"}}},
        {"logout ticket replaces the login ticket",
         [](ZQCRequestFacts& facts) {
             // Both tickets are present here, and NXUSS carries LEAVING and not CURRENT. The
             // caller's NXUSS_LOGOUT key itself does not appear in the result.
             facts = ZQCRequestFacts{};
             facts.loginTicket = "CURRENT";
         },
         base::Dictionary::create({{"NXUSS_LOGOUT", "LEAVING"}}),
         {{"_client_id", "0"},
          {"_client_type", "1"},
          {"_client_version", "6.8.0.1"},
          {"NXUSS", "LEAVING"},
          {"_timestamp", "0"},
          {"subapp_type", "ipad"}}},
        {"logout ticket without a login",
         [](ZQCRequestFacts& facts) { facts = ZQCRequestFacts{}; },
         base::Dictionary::create({{"NXUSS_LOGOUT", "LEAVING"}}),
         {{"_client_id", "0"},
          {"_client_type", "1"},
          {"_client_version", "6.8.0.1"},
          {"NXUSS", "LEAVING"},
          {"_timestamp", "0"},
          {"subapp_type", "ipad"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto facts = apptest::fullFacts();
        c.change(facts);
        // Measures left over from an earlier call would add m_ entries that no case expects.
        ZQCServerAPINetworkProfiler::resetForTesting();
        auto params = ZQCCommonParameters::build(facts, c.callerParams, *ZQCServerAPINetworkProfiler::sharedInstance());
        EXPECT_EQ(pairsOf(*params), c.expected);
    }
}

TEST(ZQCCommonParameters, LastMeasuresAreReportedOnce) {
    ZQCServerAPINetworkProfiler::resetForTesting();
    auto& profiler = *ZQCServerAPINetworkProfiler::sharedInstance();
    profiler.api = "c/f/frs/page";
    // The largest unsigned 64-bit number; a signed conversion would print it as -1.
    profiler.logid = 18446744073709551615u;
    profiler.cost = 12.5;
    profiler.result = -3;
    profiler.uploadBytes = 512;
    profiler.downloadBytes = 2048;
    profiler.dnsCost = 3;

    ZQCRequestFacts facts;
    auto first = ZQCCommonParameters::build(facts, nullptr, profiler);
    // The cost is written with six decimals, so 12.5 becomes 12.500000, and the m_ entries sit
    // between the timestamp and subapp_type.
    EXPECT_EQ(pairsOf(*first), (Pairs{{"_client_id", "0"},
                                      {"_client_type", "1"},
                                      {"_client_version", "6.8.0.1"},
                                      {"_timestamp", "0"},
                                      {"m_api", "c/f/frs/page"},
                                      {"m_logid", "18446744073709551615"},
                                      {"m_cost", "12.500000"},
                                      {"m_result", "-3"},
                                      {"m_size_u", "512"},
                                      {"m_size_d", "2048"},
                                      {"subapp_type", "ipad"}}));
    // The same profiler is passed again without new values, so missing entries show that the first
    // build used them up.
    auto second = ZQCCommonParameters::build(facts, nullptr, profiler);
    EXPECT_FALSE(second->contains("m_api"));
    EXPECT_FALSE(second->contains("m_cost"));
    // Only the costs of a reply's phases stay; the next reply overwrites them.
    EXPECT_EQ(profiler.dnsCost, 3);

    // A call with nothing to tell but its path and cost.
    profiler.api = "c/s/sync";
    // The path brings the cost along even when it is zero, while the log id, result and sizes,
    // cleared by the first build, are left out.
    auto third = ZQCCommonParameters::build(facts, nullptr, profiler);
    EXPECT_EQ(third->get("m_api").stringOr(), "c/s/sync");
    EXPECT_EQ(third->get("m_cost").stringOr(), "0.000000");
    for (const char* key : {"m_logid", "m_result", "m_size_u", "m_size_d"})
        EXPECT_FALSE(third->contains(key)) << key;
    ZQCServerAPINetworkProfiler::resetForTesting();
}

TEST(ZQCCommonParameters, SignSortsKeysByCodeUnit) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Dictionary> params;
        std::string signedText;
    };
    // The signed text is key=value pairs joined without a separator, sorted by key and not by
    // insertion. Capital N (0x4E) comes before underscore (0x5F) and small b (0x62), which a sort
    // that ignores case would get wrong. With no parameters the digest covers the suffix alone.
    const Case kCases[] = {
        {"capital before underscore before lower case",
         base::Dictionary::create({{"brand", "iPad"}, {"_client_id", "7"}, {"NXUSS", "T"}}),
         "NXUSS=T_client_id=7brand=iPad"},
        {"numbers in decimal", base::Dictionary::create({{"pn", 2}, {"rn", 1.5}}), "pn=2rn=1.5"},
        {"prefix before longer key", base::Dictionary::create({{"kw2", "b"}, {"kw", "a"}}), "kw=akw2=b"},
        {"nothing to sign", base::Dictionary::create(), ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCCommonParameters::sign(*c.params, apptest::kSignSuffix),
                  base::md5HexUpper(c.signedText + apptest::kSignSuffix));
    }
}

// Network 1 reads the Wi-Fi setting, 2 the other one, and 0 gives false under both. The two
// settings are kept opposite and then swapped, so reading the wrong one fails.
TEST(ZQCRequestFacts, KeepAliveFollowsTheNetwork) {
    SyncData sync;
    sync.keepAliveWifi = true;
    sync.keepAliveNonWifi = false;
    EXPECT_TRUE(ZQCRequestFacts::keepAliveFor(1, &sync));
    EXPECT_FALSE(ZQCRequestFacts::keepAliveFor(2, &sync));
    EXPECT_FALSE(ZQCRequestFacts::keepAliveFor(0, &sync));
    sync.keepAliveWifi = false;
    sync.keepAliveNonWifi = true;
    EXPECT_FALSE(ZQCRequestFacts::keepAliveFor(1, &sync));
    EXPECT_TRUE(ZQCRequestFacts::keepAliveFor(2, &sync));
    EXPECT_FALSE(ZQCRequestFacts::keepAliveFor(0, &sync));
    // Without settings the answer is false, even on the network that could allow it.
    EXPECT_FALSE(ZQCRequestFacts::keepAliveFor(1, nullptr));
}
