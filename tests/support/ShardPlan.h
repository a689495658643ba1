#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zqtest {

// Which test suites one ctest entry of a test program runs. The suites are
// dealt to the program's shards by their measured weight (heaviest first, each
// to the lightest shard so far; ties by name), so every shard takes about the
// same time; a suite the weights do not know yet weighs kUnknownSuiteWeight
// milliseconds.
// Every shard of a program sees the same suites and weights, so together they
// run each suite exactly once.
struct ShardPlan {
    static constexpr long kUnknownSuiteWeight = 2000;

    // Reads "program suite milliseconds" lines ('#' starts a comment) and
    // keeps the weights of `program`; nothing when the file cannot be read.
    static std::optional<std::map<std::string, long>> readWeights(const std::string& path, const std::string& program);
    // The suites of shard `index` of `count`, in the order given.
    static std::vector<std::string> suitesOf(const std::vector<std::string>& suites,
                                             const std::map<std::string, long>& weights, size_t index, size_t count);
    // A gtest filter that runs those suites; "-*" when there are none.
    static std::string filterFor(const std::vector<std::string>& suites);

    // From ZQ_SHARD_WEIGHTS, ZQ_SHARD_PROGRAM, ZQ_SHARD_INDEX and ZQ_SHARD_COUNT:
    // narrows gtest's filter to this shard's suites. Returns false (and says
    // why) when those are set but unusable; does nothing when they are not.
    static bool applyFromEnvironment();
};

} // namespace zqtest
