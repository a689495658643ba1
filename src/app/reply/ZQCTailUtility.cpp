/*
 * Picks the alpha by comparing the current skin bundle's name.
 */
#include "app/reply/ZQCTailUtility.h"

#include "app/themes/ZQCResManager.h"

double ZQCTailUtility::textColorAlpha() {
    return ZQCResManager::sharedInstance()->bundleName() == ZQCResManager::kNightBundleName ? 0.6 : 1.0;
}
