/*
 * Gives location tests a known starting state and a record of what the locator announces. The
 * constructor resets screen, location manager and locator before it starts observing, so the
 * record begins empty; the destructor resets the locator and the location manager again, because
 * both are shared between tests.
 */
#pragma once

#include "app/services/ZQCLocator.h"
#include "app/services/ZQCLocatorMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/view/Screen.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zqtest {

// A scripted device with location services on and a user who grants what is
// asked, an idle locator, and every locator announcement written down.
class LocationTest : public ::testing::Test {
protected:
    LocationTest() {
        ui::Screen::resetForTesting();
        services::LocationManager::resetForTesting();
        locator_->resetForTesting();
        token_ = base::NotificationCenter::defaultCenter().addObserver(
            ZQCLocator::kEventNotification, nullptr, [this](const base::Notification& notification) {
                // Notifications that carry no ZQCLocatorMessage are left out of the record.
                if (auto message = notification.objectAs<ZQCLocatorMessage>())
                    events_.push_back(message);
            });
    }
    ~LocationTest() override {
        locator_->resetForTesting();
        services::LocationManager::resetForTesting();
    }

    // The types in order of arrival, so a test can compare a whole sequence at once.
    std::vector<int32_t> eventTypes() const {
        std::vector<int32_t> types;
        for (const auto& event : events_)
            types.push_back(event->eventType);
        return types;
    }

    VirtualTime time_;
    const std::shared_ptr<ZQCLocator>& locator_ = ZQCLocator::sharedInstance();
    std::vector<std::shared_ptr<ZQCLocatorMessage>> events_;
    // Declared after events_, so it is destroyed before the list its callback fills.
    std::shared_ptr<base::ObserverToken> token_;
};

} // namespace zqtest
