#pragma once

#include <memory>

namespace ui {
class ViewController;
}

// The passport's login and registration pages, which screens present over
// themselves, each in a navigation controller of its own, to have the user
// log in.
namespace ZQCLoginScreens {

// `page` as the root of a navigation controller of the application's kind,
// presented over `from`.
void presentInOwnStack(const std::shared_ptr<ui::ViewController>& from,
                       const std::shared_ptr<ui::ViewController>& page);
void presentLogin(const std::shared_ptr<ui::ViewController>& from);
void presentRegister(const std::shared_ptr<ui::ViewController>& from);

} // namespace ZQCLoginScreens
