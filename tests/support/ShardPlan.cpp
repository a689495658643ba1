/*
 * Deals a program's test suites out to shards and turns one shard's part into a gtest filter. The
 * environment names the weight table, the program and the shard; the suites come from gtest's own
 * registry, and both go through the dealing into the filter. Each process works out the whole deal
 * for itself, so the result must depend on nothing but the suites, the weights and the count.
 */
#include "support/ShardPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>

namespace zqtest {

std::optional<std::map<std::string, long>> ShardPlan::readWeights(const std::string& path, const std::string& program) {
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::map<std::string, long> weights;
    std::string line;
    while (std::getline(file, line)) {
        // The comment is cut off before parsing, so a line that is all comment yields no fields
        // and is skipped, as is one with a field missing.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream fields(line);
        std::string owner, suite;
        long milliseconds = 0;
        // Negative times count as zero, so a shard's load never shrinks as suites are added; a
        // later line for the same suite replaces the earlier one.
        if (fields >> owner >> suite >> milliseconds && owner == program)
            weights[suite] = std::max(0L, milliseconds);
    }
    return weights;
}

std::vector<std::string> ShardPlan::suitesOf(const std::vector<std::string>& suites,
                                             const std::map<std::string, long>& weights, size_t index, size_t count) {
    if (count == 0 || index >= count)
        return {};
    auto weightOf = [&](const std::string& suite) {
        auto found = weights.find(suite);
        return found != weights.end() ? found->second : kUnknownSuiteWeight;
    };
    std::vector<size_t> order(suites.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting by name among equal weights gives every process the same order, whatever order the
    // suites were registered in.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const long wa = weightOf(suites[a]), wb = weightOf(suites[b]);
        return wa != wb ? wa > wb : suites[a] < suites[b];
    });
    std::vector<long> load(count, 0);
    std::vector<bool> mine(suites.size(), false);
    // With two shards and weights A 5000, B 3000, C unknown (2000) and D 1000: A goes to shard 0,
    // B and C to shard 1, and D meets a tie at 5000 and goes to shard 0.
    for (size_t at : order) {
        // The lightest shard so far; the lowest index among equals.
        const size_t shard = std::min_element(load.begin(), load.end()) - load.begin();
        load[shard] += weightOf(suites[at]);
        mine[at] = shard == index;
    }
    std::vector<std::string> picked;
    for (size_t at = 0; at < suites.size(); ++at)
        if (mine[at])
            picked.push_back(suites[at]);
    return picked;
}

std::string ShardPlan::filterFor(const std::vector<std::string>& suites) {
    // An empty filter text would not say "run nothing", so a shard without suites excludes every
    // test instead.
    if (suites.empty())
        return "-*";
    std::string filter;
    for (const auto& suite : suites) {
        if (!filter.empty())
            filter += ':';
        filter += suite + ".*";
    }
    return filter;
}

bool ShardPlan::applyFromEnvironment() {
    const char* path = std::getenv("ZQ_SHARD_WEIGHTS");
    const char* program = std::getenv("ZQ_SHARD_PROGRAM");
    const char* index = std::getenv("ZQ_SHARD_INDEX");
    const char* count = std::getenv("ZQ_SHARD_COUNT");
    if (!path || !program || !index || !count)
        return true;
    const long shard = std::strtol(index, nullptr, 10);
    const long shards = std::strtol(count, nullptr, 10);
    if (shards < 1 || shard < 0 || shard >= shards) {
        std::fprintf(stderr, "shard %s of %s makes no sense\n", index, count);
        return false;
    }
    // A missing table deals every suite by the default weight.
    const auto weights = readWeights(path, program).value_or(std::map<std::string, long>{});
    std::vector<std::string> suites;
    const auto& unit = *testing::UnitTest::GetInstance();
    for (int at = 0; at < unit.total_test_suite_count(); ++at)
        suites.emplace_back(unit.GetTestSuite(at)->name());
    // This replaces whatever filter was set before, so it has to come after gtest has read its
    // command line and before the tests run.
    testing::GTEST_FLAG(filter) = filterFor(suitesOf(suites, weights, shard, shards));
    return true;
}

} // namespace zqtest
