#pragma once

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/support/AppTestHome.h"
#include "app/themes/ZQCResManager.h"
#include "app/utils/ZQCWindowSize.h"
#include "support/VirtualTime.h"

#include "platform/ui/view/Screen.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

namespace zqtest {

// List cells on virtual time: a fresh app home, picture pipeline, skin and
// display statuses, on the default 768 × 1024 screen.
class CellTest : public ::testing::Test {
protected:
    CellTest() { resetShared(); }
    ~CellTest() override { resetShared(); }

    static void resetShared() {
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }

    AppTestHome home_;
    VirtualTime time_;
};

} // namespace zqtest
