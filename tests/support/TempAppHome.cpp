/*
 * Opens the home inside the member folder, then installs it; destruction uninstalls it before the
 * folder goes.
 */
#include "support/TempAppHome.h"

namespace zqtest {

TempAppHome::TempAppHome() : home_(base::AppHome::open(folder_.path()).ensureOk()) {
    base::AppHome::setCurrent(home_);
}

TempAppHome::~TempAppHome() {
    base::AppHome::setCurrent(nullptr);
}

} // namespace zqtest
