/*
 * Checks the steps of a service that finds the device's position through a shared locator and then
 * asks which place it is, telling its delegate of each change of state. The numbers seen here are
 * 1 locating, 2 refused, 3 location failed, 4 querying the place, 5 place ready and 6 query
 * failed. The tests set the simulated device, start a query and run virtual time. The query itself
 * is refused here, so state 5 is reached only by handing an answer straight to handleMessage.
 */
#include "app/services/ZQCLBSService.h"

#include "LocationTestSupport.h"

#include "app/items/ZQCQueryGroupPlaceItem.h"

#include <functional>

using services::AuthorizationStatus;
using services::LocationManager;

namespace {

class StateRecorder : public ZQCLBSServiceDelegate {
public:
    void zqcLBSServiceDidChangeToState(ZQCLBSService& service, int32_t state) override {
        // The service must have taken on the new state before it tells the delegate, so a delegate
        // that reads state() sees the same value.
        EXPECT_EQ(service.state(), state);
        states.push_back(state);
    }
    std::vector<int32_t> states;
};

class ZQCLBSServiceTest : public zqtest::LocationTest {
protected:
    ZQCLBSServiceTest() { service_->setDelegate(recorder_); }

    // The command and the item are chosen separately, so a test can pair a right command with a
    // wrong or null item, and a right item with a wrong command.
    static std::shared_ptr<ZQCMessageData> answer(int32_t command, std::shared_ptr<ZQCIMBaseMessageItem> item) {
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = command;
        message->rspItem = std::move(item);
        return message;
    }

    static std::shared_ptr<ZQCQueryGroupPlaceItem> place(const char* name) {
        auto item = std::make_shared<ZQCQueryGroupPlaceItem>();
        item->parseData(base::Value(base::Dictionary::create({
            {"position", name},
            {"business", base::Array::create({"徐家汇", "淮海路"})},
        })));
        return item;
    }

    // Located, and the place query refused by the long connection.
    void reachFailedQuery() {
        LocationManager::simulateFix(31.2, 121.4, 10);
        service_->queryCurrentPlaceInfo();
        time_.runUntilIdle();
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(service_->state(), ZQCLBSService::kPlaceQueryFailed);
        // Drops 1, 4 and 6, so the tests that start here list only the changes they cause
        // themselves.
        recorder_->states.clear();
    }

    std::shared_ptr<StateRecorder> recorder_ = std::make_shared<StateRecorder>();
    std::shared_ptr<ZQCLBSService> service_ = ZQCLBSService::create(locator_);
};

TEST_F(ZQCLBSServiceTest, LocatingOutcomes) {
    struct Case {
        const char* name;
        std::function<void()> device;
        std::vector<int32_t> states;
        // Whether the service is still registered with the locator afterwards: it stays after a
        // refusal or a failed location and leaves once it has a usable fix.
        bool staysVisitor;
    };
    // A negative accuracy marks a fix as unusable: the same coordinates end in 3 with -1, and go
    // on to the query with 10.
    const Case kCases[] = {
        {"services off", [] { LocationManager::setServicesEnabled(false); }, {1, 2}, true},
        {"permission withdrawn",
         [] { LocationManager::setAuthorizationStatus(AuthorizationStatus::Denied); },
         {1, 2},
         true},
        {"network error", [] { LocationManager::simulateError(services::kLocationErrorNetwork); }, {1, 3}, true},
        {"unusable fix", [] { LocationManager::simulateFix(31.2, 121.4, -1); }, {1, 3}, true},
        // The long connection refuses the query in this build.
        {"fix", [] { LocationManager::simulateFix(31.2, 121.4, 10); }, {1, 4, 6}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Device, locator and service all carry state from the round before, such as switched-off
        // services or a visitor that stayed, so each is renewed. The new service also needs the
        // recorder set again, since the constructor did that only for the first one.
        LocationManager::resetForTesting();
        locator_->resetForTesting();
        service_ = ZQCLBSService::create(locator_);
        service_->setDelegate(recorder_);
        recorder_->states.clear();

        service_->queryCurrentPlaceInfo();
        // Lets the request get going before the device changes, so each outcome meets a service
        // that is already locating.
        time_.runUntilIdle();
        c.device();
        time_.runUntilIdle();

        EXPECT_EQ(recorder_->states, c.states);
        EXPECT_EQ(locator_->vistorExists(*ZQCLocator::descriptionOf(service_.get())) != ZQCLocator::kNotFound,
                  c.staysVisitor);
        EXPECT_FALSE(service_->placeInfoReady());
    }
    // Still the service of the last case, the one that got a usable fix.
    EXPECT_DOUBLE_EQ(service_->location().latitude, 31.2);
    EXPECT_DOUBLE_EQ(service_->location().longitude, 121.4);
}

TEST_F(ZQCLBSServiceTest, AHeldFixIsUsedWithoutLocatingAgain) {
    int screen = 0;
    LocationManager::simulateFix(30.5, 114.25, 10);
    // A second visitor makes the locator take and hold the fix; the address of any object is
    // enough to stand for a screen.
    locator_->accessLocatorFromObject(&screen);
    time_.runUntilIdle();
    // Forgets what the other visitor caused, so the empty list below shows that the service
    // started no locating of its own.
    events_.clear();

    service_->queryCurrentPlaceInfo();
    // No loop is run after the query: with a fix at hand, locating, querying and the refusal all
    // happen within the call, and state 1 is still announced.
    EXPECT_EQ(recorder_->states, (std::vector<int32_t>{1, 4, 6}));
    EXPECT_TRUE(events_.empty());
    EXPECT_DOUBLE_EQ(service_->location().latitude, 30.5);
    // The other visitor keeps the fix.
    EXPECT_TRUE(locator_->locationAvailable());
}

TEST_F(ZQCLBSServiceTest, AnswersOfThePlaceQuery) {
    reachFailedQuery();
    using States = std::vector<int32_t>;

    // An answer to another command and a null message both change nothing, even though the first
    // carries a proper place item.
    service_->handleMessage(answer(103011, place("别处")));
    service_->handleMessage(nullptr);
    EXPECT_EQ(service_->state(), ZQCLBSService::kPlaceQueryFailed);
    EXPECT_EQ(service_->placeInfo(), nullptr);

    // Accepted although the service stands at a failed query, so a good answer counts whenever it
    // comes.
    service_->handleMessage(answer(ZQCLBSService::kQueryPlaceCommand, place("徐汇区")));
    EXPECT_EQ(recorder_->states, States{5});
    EXPECT_TRUE(service_->placeInfoReady());
    ASSERT_NE(service_->placeInfo(), nullptr);
    EXPECT_EQ(service_->placeInfo()->position, "徐汇区");
    EXPECT_EQ(service_->placeInfo()->business->count(), 2u);

    // Only a failed query or location is retried.
    service_->retryPlaceInfoQuery();
    EXPECT_EQ(recorder_->states, States{5});

    // Told once per real change.
    service_->handleMessage(answer(ZQCLBSService::kQueryPlaceCommand, std::make_shared<ZQCIMBaseMessageItem>()));
    service_->handleMessage(answer(ZQCLBSService::kQueryPlaceCommand, nullptr));
    EXPECT_EQ(recorder_->states, (States{5, 6}));
    EXPECT_FALSE(service_->placeInfoReady());

    // The retry asks again with the kept position, without locating.
    events_.clear();
    service_->retryPlaceInfoQuery();
    time_.runUntilIdle();
    // The retry adds 4 and then 6 when it is refused again; there is no 1, because the position is
    // still known.
    EXPECT_EQ(recorder_->states, (States{5, 6, 4, 6}));
    EXPECT_TRUE(events_.empty());
}

TEST_F(ZQCLBSServiceTest, ARetryAfterARefusalLocatesAgain) {
    LocationManager::setServicesEnabled(false);
    service_->queryCurrentPlaceInfo();
    // The refusal comes within the call, before any loop has run.
    ASSERT_EQ(service_->state(), ZQCLBSService::kLocationRefused);

    LocationManager::setServicesEnabled(true);
    LocationManager::simulateFix(31.2, 121.4, 10);
    time_.runUntilIdle();
    service_->retryPlaceInfoQuery();
    time_.runUntilIdle();
    // After a refusal no position is kept, so the retry starts over at 1 instead of going straight
    // to the query at 4.
    EXPECT_EQ(recorder_->states, (std::vector<int32_t>{1, 2, 1, 4, 6}));
    EXPECT_DOUBLE_EQ(service_->location().longitude, 121.4);
}

TEST_F(ZQCLBSServiceTest, AGoneServiceLeavesTheLocatorAndHearsNothing) {
    service_->queryCurrentPlaceInfo();
    time_.runUntilIdle();
    ASSERT_EQ(locator_->visitors().size(), 1u);
    ASSERT_TRUE(locator_->locatorOn());

    service_.reset();
    // Going away takes the service off the visitor list, and as it was the only visitor, the
    // locator switches itself off as well.
    EXPECT_TRUE(locator_->visitors().empty());
    EXPECT_FALSE(locator_->locatorOn());
    // A later announcement reaches no one.
    LocationManager::setServicesEnabled(false);
    locator_->startLocator();
    // Just the first locating is on record; the refusal caused after the service was gone was not
    // passed on.
    EXPECT_EQ(recorder_->states, (std::vector<int32_t>{1}));
}

TEST_F(ZQCLBSServiceTest, AGoneDelegateIsNotCalled) {
    // Drops the only strong reference. The service must not keep its delegate alive, and its state
    // still moves on to refused without anyone to tell.
    recorder_.reset();
    LocationManager::setServicesEnabled(false);
    service_->queryCurrentPlaceInfo();
    EXPECT_EQ(service_->state(), ZQCLBSService::kLocationRefused);
    EXPECT_EQ(service_->delegate(), nullptr);
}

// An answer that carries an error is a failed query even with an item in
// it: the step offers a retry instead of an empty place.
TEST_F(ZQCLBSServiceTest, AnErrorAnswerIsAFailedQueryWhateverItCarries) {
    reachFailedQuery();
    auto refused = answer(ZQCLBSService::kQueryPlaceCommand, std::make_shared<ZQCQueryGroupPlaceItem>());
    // Set on an item of the right type, so the error has to be looked at before the item.
    refused->error = base::Error("ZQCIMErrorDomain", 110003);
    service_->handleMessage(refused);
    EXPECT_EQ(service_->state(), ZQCLBSService::kPlaceQueryFailed);
    // The state was already a failed query, so nothing new is announced.
    EXPECT_TRUE(recorder_->states.empty());
    EXPECT_FALSE(service_->placeInfoReady());
    EXPECT_EQ(service_->placeInfo(), nullptr);
}

} // namespace
