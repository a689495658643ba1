#include "platform/base/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Counts its instances; its destructor may ask for the shared instance again,
// as a singleton that tells others it is going would.
class CountedService : public base::Singleton<CountedService> {
public:
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> destroyed{0};
    static inline bool reachesItselfWhenDestroyed = false;

    ~CountedService() {
        ++destroyed;
        if (reachesItselfWhenDestroyed)
            sharedInstance()->value = 1;
    }

    int value = 0;

private:
    friend class base::Singleton<CountedService>;
    CountedService() { ++made; }
};

class CountedServiceTest : public testing::Test {
protected:
    CountedServiceTest() { resetCounts(); }
    ~CountedServiceTest() override { resetCounts(); }

    static void resetCounts() {
        CountedService::reachesItselfWhenDestroyed = false;
        CountedService::resetForTesting();
        CountedService::made = 0;
        CountedService::destroyed = 0;
    }
};

TEST_F(CountedServiceTest, ThreadsRacingToTheFirstUseAfterAResetMakeOneFreshInstance) {
    std::shared_ptr<CountedService> before = CountedService::sharedInstance();
    CountedService::resetForTesting();
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&start] {
                start.arrive_and_wait();
                CountedService::sharedInstance();
            });
    }
    EXPECT_EQ(CountedService::made.load(), 2);
    EXPECT_NE(CountedService::sharedInstance(), before);
}

TEST_F(CountedServiceTest, ResetDropsTheInstanceSoTheNextCallerMakesAFreshOne) {
    CountedService::sharedInstance()->value = 7;
    std::shared_ptr<CountedService> held = CountedService::sharedInstance();

    CountedService::resetForTesting();
    EXPECT_EQ(CountedService::destroyed.load(), 0) << "a holder keeps the old instance alive";
    EXPECT_EQ(CountedService::sharedInstance()->value, 0);
    EXPECT_NE(CountedService::sharedInstance(), held);
    EXPECT_EQ(held->value, 7);
    EXPECT_EQ(CountedService::made.load(), 2);

    held.reset();
    EXPECT_EQ(CountedService::destroyed.load(), 1);
}

TEST_F(CountedServiceTest, AnInstanceDroppedByResetMayReachTheSingletonAsItGoes) {
    CountedService::sharedInstance();
    CountedService::reachesItselfWhenDestroyed = true;
    CountedService::resetForTesting();
    CountedService::reachesItselfWhenDestroyed = false;
    EXPECT_EQ(CountedService::sharedInstance()->value, 1);
    EXPECT_EQ(CountedService::made.load(), 2);
}

// Made through its own factory, which may hand out weak references to itself.
class SelfObservingService : public std::enable_shared_from_this<SelfObservingService>,
                             private base::Singleton<SelfObservingService> {
public:
    static const std::shared_ptr<SelfObservingService>& shared() { return sharedInstance(); }
    using base::Singleton<SelfObservingService>::resetForTesting;

    std::weak_ptr<SelfObservingService> self;

private:
    friend class base::Singleton<SelfObservingService>;
    SelfObservingService() = default;

    static std::shared_ptr<SelfObservingService> makeSharedInstance() {
        std::shared_ptr<SelfObservingService> service(new SelfObservingService);
        service->self = service->weak_from_this();
        return service;
    }
};

TEST(Singleton, AClassOfItsOwnFactoryIsMadeThroughIt) {
    SelfObservingService::resetForTesting();
    const auto& service = SelfObservingService::shared();
    EXPECT_EQ(service->self.lock(), service);
    SelfObservingService::resetForTesting();
}

} // namespace
