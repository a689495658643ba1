#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class View;
class ViewController;
} // namespace ui

// What the passport's login, registration and QQ pages share: their place in
// the login stack, the bar button that switches between them, the address of
// the registration page and the files the passport leaves in Documents.
namespace ZQCPAQIPageNavigation {

// The registration page's address: unchanged when its query already names
// "tpl", else "tpl" and the template id appended to the query (before the
// fragment), or a query of its own. Read with a URL parser, so a "tpl=" or a
// question mark elsewhere in the address is never taken for the query.
std::string registrationUrl(const std::string& url, const std::optional<std::string>& tpl);

// The back button: a page alone in its navigation controller dismisses it,
// any other page pops.
void goBack(ui::ViewController& page);

// Switching between login and registration: pops back to the first page of
// the other kind in the stack, else pushes a new one.
void switchTo(ui::ViewController& page, const std::function<bool(const ui::ViewController&)>& isOtherKind,
              const std::function<std::shared_ptr<ui::ViewController>()>& makeOther);

// Closes the login stack once a login completed: only the top page of a
// navigation controller acts (it dismisses the whole controller), a page
// outside one dismisses itself, pages lower in the stack do nothing. True
// when this page acted.
bool closeLoginStack(ui::ViewController& page);

// The login stack's bar in the link colour "A", under the pages' white
// titles and bar buttons.
void colourLoginBar(ui::ViewController& page);

// The plain bar button that switches pages: 34 x 15, system font 14, in the
// link colour "I".
std::shared_ptr<ui::Button> switchButton(const std::string& title, std::function<void()> action);

// The login and registration pages' bar as they appear: the login colours,
// the page's web view back under the bar, the title, the back button and the
// button that switches to the other page.
void showPageBar(ui::ViewController& page, ui::View* webView, const std::string& title, const std::string& switchTitle,
                 std::function<void()> back, std::function<void()> switchPages);

// Excludes the passport's files in Documents from device backup: the one
// named after the passport's page host, "op" and "uid.dat". The host names
// one path component; any other host marks nothing in its name.
void markPassportFilesExcluded();
// The host name as a file name: nothing when it is empty, ".", ".." or holds
// a path separator.
std::optional<std::string> hostFileName(const std::string& host);

} // namespace ZQCPAQIPageNavigation
