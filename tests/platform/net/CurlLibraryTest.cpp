#include "platform/net/CookieStore.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpCall.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpWorker.h"

#include "platform/base/RunLoop.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kNoSuchLibrary = "libzq-no-such-http-library.so.1";

TEST(CurlLibraryTest, TheRuntimeLibraryLoadsOnceForTheProcess) {
    auto first = net::CurlLibrary::load();
    ASSERT_TRUE(first.ok()) << first.error().localizedDescription();
    EXPECT_EQ(first.value()->soname(), net::CurlLibrary::kSoname);
    auto again = net::CurlLibrary::load(net::CurlLibrary::kSoname);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), first.value());
}

TEST(CurlLibraryTest, ALibraryThatCannotServeIsAnErrorNamingItAndTheLoadersReason) {
    struct Case {
        const char* soname;
        const char* reason;
    };
    // Not there at all; there, but without curl's entry points.
    for (const auto& [soname, reason] : std::vector<Case>{{kNoSuchLibrary, "cannot open shared object file"},
                                                          {"libc.so.6", "undefined symbol: curl_global_init"}}) {
        SCOPED_TRACE(soname);
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto loaded = net::CurlLibrary::load(soname);
            ASSERT_FALSE(loaded.ok());
            EXPECT_TRUE(loaded.error().is(net::HttpError::kDomain, net::HttpError::kConnectionFailed));
            const auto message = loaded.error().localizedDescription();
            EXPECT_NE(message.find(std::string("the HTTP library ") + soname), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
}

// A worker whose library does not load, driven as HttpClient drives one.
class HttpWorkerWithoutLibraryTest : public testing::Test {
protected:
    net::HttpRequest request() const {
        net::HttpRequest request;
        request.url = "http://127.0.0.1:9/";
        return request;
    }
    std::shared_ptr<net::HttpCall> call(std::optional<base::Error>& failed, int& ends) {
        net::HttpClient::Events events;
        events.finished = [&ends](net::HttpResponse) { ++ends; };
        events.failed = [&failed, &ends](base::Error error) {
            failed = std::move(error);
            ++ends;
        };
        return std::make_shared<net::HttpCall>(worker_->nextHandle(), request(), std::move(events));
    }
    static bool isLoadersError(const base::Error& error) {
        return error.is(net::HttpError::kDomain, net::HttpError::kConnectionFailed) &&
               error.localizedDescription().find(kNoSuchLibrary) != std::string::npos;
    }

    void SetUp() override {
        // As HttpClient does: the main thread is settled before the worker runs.
        base::RunLoop::main();
        net::HttpClient::Options options;
        options.allowsPlainHttp = true;
        options.cookieStore = &cookies_;
        worker_ = std::make_unique<net::HttpWorker>(options, kNoSuchLibrary);
    }

    net::CookieStore cookies_;
    std::unique_ptr<net::HttpWorker> worker_;
};

TEST_F(HttpWorkerWithoutLibraryTest, EveryCallFailsWithTheLoadersErrorAndACancelStillReportsOnce) {
    // Handed in at once, most likely while the worker still tries to load.
    std::optional<base::Error> early, cancelled, late;
    int earlyEnds = 0, cancelledEnds = 0, lateEnds = 0;
    worker_->submit(call(early, earlyEnds));
    auto toCancel = call(cancelled, cancelledEnds);
    worker_->submit(toCancel);
    worker_->cancel(toCancel->handle(), true);
    net::HttpCall::Promise promise;
    auto waited = promise.get_future();
    worker_->submit(std::make_shared<net::HttpCall>(worker_->nextHandle(), request(), std::move(promise)));
    ASSERT_TRUE(zqtest::runUntil([&] { return earlyEnds > 0 && cancelledEnds > 0; }));
    const auto result = waited.get();
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(isLoadersError(result.error())) << result.error().localizedDescription();
    EXPECT_TRUE(isLoadersError(*early)) << early->localizedDescription();
    EXPECT_TRUE(cancelled->is(net::HttpError::kDomain, net::HttpError::kCancelled));

    // Once the worker knows, a new call fails the same way.
    worker_->submit(call(late, lateEnds));
    ASSERT_TRUE(zqtest::runUntil([&] { return lateEnds > 0; }));
    EXPECT_TRUE(isLoadersError(*late)) << late->localizedDescription();

    worker_.reset();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(earlyEnds, 1);
    EXPECT_EQ(cancelledEnds, 1);
    EXPECT_EQ(lateEnds, 1);
}

TEST_F(HttpWorkerWithoutLibraryTest, ACallStillWaitingWhenTheWorkerStopsEndsCancelled) {
    std::optional<base::Error> failed;
    int ends = 0;
    worker_->submit(call(failed, ends));
    // Stopped at once, most likely before the worker knew its library is missing.
    worker_.reset();
    ASSERT_TRUE(zqtest::runUntil([&] { return ends > 0; }));
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(ends, 1);
    // Failed by the worker before it stopped, or cancelled as it stopped.
    EXPECT_TRUE(isLoadersError(*failed) || failed->is(net::HttpError::kDomain, net::HttpError::kCancelled))
        << failed->localizedDescription();
}

} // namespace
