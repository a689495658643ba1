#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Font;
class Label;
class ScrollView;
class TextField;
class View;
} // namespace ui

// What the two missing-user-name alerts build alike: the dimmed full view
// with its scroll view, the labels, the name field, the buttons and the
// error line, each at the place and in the look both alerts give it.
namespace ZQCNameAlertParts {

constexpr double kPanelWidth = 303;
constexpr double kPanelTop = 60;
constexpr double kPanelHeight = 190;
constexpr double kAlertHeight = 640;
constexpr double kInset = 11;
constexpr double kFieldWidth = 205;
constexpr double kFieldHeight = 32;
constexpr double kErrorWidth = 280;
constexpr double kErrorHeight = 21;
constexpr double kActionWidth = 120;
constexpr double kActionHeight = 35;
constexpr double kBackLeft = 169;
constexpr double kMessageMaxWidth = 290;
constexpr const char* kGreetingDefault = "亲爱的吧友";
constexpr const char* kInvitation = "不想当无名小卒?起个名字开始感受Zequa交流的快乐!";
constexpr const char* kCheckTitle = "检测用户名";
constexpr const char* kSendTitle = "确定";
constexpr const char* kBackTitle = "返回";

// Dims `alert` and gives it the clear scroll view that carries the panel.
std::shared_ptr<ui::ScrollView> dimAndScroll(ui::View& alert);
// A grey one-line label (wrapped at maxWidth) sized to its text, at (0, 0).
std::shared_ptr<ui::Label> label(const std::string& text, const ui::Font& font, double maxWidth);
// The greeting at its place in the panel.
std::shared_ptr<ui::Label> greeting(const std::string& text);
// The invitation under the greeting.
std::shared_ptr<ui::Label> invitation(const ui::Label& greeting);
// The name field under the invitation, its picture under its text.
std::shared_ptr<ui::TextField> nameField(const ui::Label& invitation);
// "检测用户名" right of the field, at its picture's size.
std::shared_ptr<ui::Button> checkButton(const ui::Rect& field);
// The red error line under the field.
std::shared_ptr<ui::Label> errorLabel(const ui::Rect& field);
// "确定" under the error line and "返回" beside it.
std::shared_ptr<ui::Button> sendButton(const ui::Rect& error);
std::shared_ptr<ui::Button> backButton(const ui::Rect& send);

} // namespace ZQCNameAlertParts
