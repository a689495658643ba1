#pragma once

#include "app/shell/ZQCScreenOpening.h"

#include <memory>

namespace ui {
class ViewController;
}

// The passport's login page, which screens present over themselves to have
// the user log in. The passport library is not part of this program yet, so
// nothing is presented and the log says so.
namespace ZQCLoginScreens {

inline void presentLogin(const std::shared_ptr<ui::ViewController>& /*from*/) {
    ZQCScreenOpening::logNotBuilt("the passport login page");
}

} // namespace ZQCLoginScreens
