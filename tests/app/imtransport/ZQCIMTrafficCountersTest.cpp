// The push and traffic counters: adds on the IM queue and pushes on the main
// loop while the upload takes them, nothing lost and nothing sent twice.
#include "app/imtransport/ZQCIMTrafficCounters.h"

#include "platform/base/UserDefaults.h"

#include "support/TempAppHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Counter = ZQCIMTrafficCounters::Counter;
using Counts = ZQCIMTrafficCounters::Counts;

// Fixture for counters that are kept in the user defaults and reached through static calls. A take
// returns the counts and leaves zeros, so it also serves to clear them before and after a test.
// The tests compare what was added with what the takes returned, first in one thread and then with
// adders and a taker running against each other.
class ZQCIMTrafficCountersTest : public ::testing::Test {
protected:
    void SetUp() override { (void)ZQCIMTrafficCounters::take(); }
    void TearDown() override { (void)ZQCIMTrafficCounters::take(); }

    zqtest::TempAppHome home_;
};

TEST_F(ZQCIMTrafficCountersTest, CountsLiveInTheDefaultsAndATakeEmptiesThem) {
    ZQCIMTrafficCounters::add(Counter::PushTimes, 1);
    ZQCIMTrafficCounters::add(Counter::UploadBytes, 40);
    ZQCIMTrafficCounters::add(Counter::DownloadBytes, 300);
    // A second add to the same counter must accumulate: 40 + 2 gives the 42 read below.
    ZQCIMTrafficCounters::add(Counter::UploadBytes, 2);
    auto& defaults = base::UserDefaults::standard();
    EXPECT_EQ(defaults.integer(ZQCIMTrafficCounters::kPushTimesKey), 1);
    EXPECT_EQ(defaults.integer(ZQCIMTrafficCounters::kUploadBytesKey), 42);
    EXPECT_EQ(defaults.integer(ZQCIMTrafficCounters::kDownloadBytesKey), 300);
    EXPECT_EQ(ZQCIMTrafficCounters::read(), (Counts{1, 42, 300}));

    EXPECT_EQ(ZQCIMTrafficCounters::take(), (Counts{1, 42, 300}));
    EXPECT_EQ(ZQCIMTrafficCounters::read(), (Counts{}));
    EXPECT_EQ(defaults.integer(ZQCIMTrafficCounters::kUploadBytesKey), 0);
}

// The fault this owner mends: an add that read the old value while the
// upload zeroed it wrote the old value back (counted twice) or lost itself.
TEST_F(ZQCIMTrafficCountersTest, ConcurrentAddsAndTakesLoseAndRepeatNothing) {
    constexpr int kThreads = 4;
    constexpr int kAddsPerThread = 2000;
    std::atomic<bool> done{false};
    Counts taken;
    // Only this thread touches the running totals until it is joined, so they need no lock of
    // their own.
    std::thread taker([&] {
        while (!done.load()) {
            const Counts counts = ZQCIMTrafficCounters::take();
            taken.pushTimes += counts.pushTimes;
            taken.uploadBytes += counts.uploadBytes;
            taken.downloadBytes += counts.downloadBytes;
        }
    });
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t) {
        adders.emplace_back([t] {
            for (int i = 0; i < kAddsPerThread; ++i) {
                // Starting at t spreads the threads over different counters at the same step. The
                // cast relies on the three counters having the values 0, 1 and 2.
                const auto counter = static_cast<Counter>((t + i) % 3);
                ZQCIMTrafficCounters::add(counter, counter == Counter::PushTimes ? 1 : 10);
            }
        });
    }
    for (auto& adder : adders)
        adder.join();
    // Set only after the adders are joined, so the taker keeps competing with them to the end. It
    // may stop with counts still stored, which the last take collects.
    done.store(true);
    taker.join();
    const Counts rest = ZQCIMTrafficCounters::take();

    // Works out the expected sums with the same formula: the 8000 adds fall 2667, 2667 and 2666
    // times on the values 0, 1 and 2, and a byte counter gains 10 each time.
    int64_t pushes = 0, up = 0, down = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kAddsPerThread; ++i) {
            switch (static_cast<Counter>((t + i) % 3)) {
            case Counter::PushTimes:
                pushes += 1;
                break;
            case Counter::UploadBytes:
                up += 10;
                break;
            case Counter::DownloadBytes:
                down += 10;
                break;
            }
        }
    }
    // Exact equality catches both errors: a smaller sum means a lost add, a larger one a count
    // taken twice.
    EXPECT_EQ(taken.pushTimes + rest.pushTimes, pushes);
    EXPECT_EQ(taken.uploadBytes + rest.uploadBytes, up);
    EXPECT_EQ(taken.downloadBytes + rest.downloadBytes, down);
}

} // namespace
