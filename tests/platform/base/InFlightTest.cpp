#include "platform/base/InFlight.h"

#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using base::InFlight;

namespace {

// Test programs count (their main turns it on); every case starts and ends
// with nothing in flight.
class InFlightTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(InFlight::count(), 0); }
    void TearDown() override { EXPECT_EQ(InFlight::count(), 0); }

    // An answer that takes `delay` of real time on another thread, then
    // reaches the main loop and ends its unit of work there.
    void answerLater(std::chrono::milliseconds delay, std::string what) {
        auto token = std::make_shared<InFlight::Token>(InFlight::Token::start());
        worker_ = std::thread([this, delay, what = std::move(what), token]() mutable {
            std::this_thread::sleep_for(delay);
            base::RunLoop::main().dispatch([this, what, token] {
                events_.push_back(what);
                answeredAt_ = time_.uptime();
                token->release();
            });
        });
    }
    void joinWorker() {
        if (worker_.joinable())
            worker_.join();
    }

    zqtest::VirtualTime time_;
    std::vector<std::string> events_;
    double answeredAt_ = 0;
    std::thread worker_;
};

TEST_F(InFlightTest, TokensAndHoldsCountUntilReleasedOrGone) {
    auto token = InFlight::Token::start();
    EXPECT_EQ(InFlight::count(), 1);
    {
        auto moved = std::move(token);
        token.release(); // holds nothing any more
        EXPECT_EQ(InFlight::count(), 1);
    }
    EXPECT_EQ(InFlight::count(), 0);

    // A peer's deliberate silence answers the unit its sender holds.
    auto asked = InFlight::Token::start();
    auto held = InFlight::Hold::start();
    EXPECT_EQ(InFlight::count(), 0);
    held.release();
    EXPECT_EQ(InFlight::count(), 1);
    asked.release();
    asked.release();
    EXPECT_EQ(InFlight::count(), 0);
    // Made otherwise, they hold nothing.
    InFlight::Token none;
    InFlight::Hold nothing;
    EXPECT_EQ(InFlight::count(), 0);
}

TEST_F(InFlightTest, MessagesOnALoopbackConnectionCountUntilReadOrTheirReaderCloses) {
    constexpr uint16_t kPort = 40001;
    InFlight::streamOpened(kPort);
    InFlight::streamWritten(kPort, InFlight::Way::ToListener);
    InFlight::streamWritten(kPort, InFlight::Way::ToConnector);
    InFlight::streamWritten(kPort, InFlight::Way::ToConnector);
    EXPECT_EQ(InFlight::count(), 3);
    InFlight::streamRead(kPort, InFlight::Way::ToListener);
    InFlight::streamRead(kPort, InFlight::Way::ToConnector);
    EXPECT_EQ(InFlight::count(), 1);
    // The connector goes with one message unread: it never arrives.
    InFlight::streamReaderClosed(kPort, InFlight::Way::ToConnector);
    EXPECT_EQ(InFlight::count(), 0);
    // What the listener writes after that goes nowhere.
    InFlight::streamWritten(kPort, InFlight::Way::ToConnector);
    EXPECT_EQ(InFlight::count(), 0);
    InFlight::streamWritten(kPort, InFlight::Way::ToListener);
    EXPECT_EQ(InFlight::count(), 1);
    InFlight::streamReaderClosed(kPort, InFlight::Way::ToListener);
    EXPECT_EQ(InFlight::count(), 0);

    // A new connection from a port an unfinished one used starts afresh.
    InFlight::streamWritten(kPort + 1, InFlight::Way::ToConnector);
    InFlight::streamReaderClosed(kPort + 1, InFlight::Way::ToConnector);
    InFlight::streamOpened(kPort + 1);
    InFlight::streamWritten(kPort + 1, InFlight::Way::ToConnector);
    EXPECT_EQ(InFlight::count(), 1);
    InFlight::streamRead(kPort + 1, InFlight::Way::ToConnector);
    InFlight::streamReaderClosed(kPort + 1, InFlight::Way::ToConnector);
    InFlight::streamReaderClosed(kPort + 1, InFlight::Way::ToListener);
    EXPECT_EQ(InFlight::count(), 0);
}

TEST_F(InFlightTest, VirtualTimeWaitsForAnAnswerOnItsWayHoweverLongItTakes) {
    auto timeout = base::Timer::scheduled(1, false, [this](base::Timer&) { events_.push_back("time-out"); });
    const double start = time_.uptime();
    // Slower on the wall clock than the time-out is on the virtual one.
    answerLater(std::chrono::milliseconds(300), "answer");
    time_.advance(2);
    joinWorker();
    EXPECT_EQ(events_, (std::vector<std::string>{"answer", "time-out"}));
    EXPECT_EQ(answeredAt_, start) << "time waited for the answer";
    EXPECT_EQ(time_.uptime(), start + 2);
}

TEST_F(InFlightTest, ALoopWaitingOnADeadlineLetsTheAnswerArriveFirst) {
    auto timeout = base::Timer::scheduled(1, false, [this](base::Timer&) { events_.push_back("time-out"); });
    const double start = time_.uptime();
    answerLater(std::chrono::milliseconds(300), "answer");
    ASSERT_TRUE(zqtest::runUntil([&] { return events_.size() == 2; }));
    joinWorker();
    EXPECT_EQ(events_, (std::vector<std::string>{"answer", "time-out"}));
    EXPECT_EQ(answeredAt_, start) << "time waited for the answer";
}

} // namespace
