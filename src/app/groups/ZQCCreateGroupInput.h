#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class View;
} // namespace ui

// What the name and introduction steps share: their page layout and their
// text rules.
namespace ZQCCreateGroupInput {

// The step's picture centred 20 points from the top and, 18 points below
// it, the input background "bg_group_input", 290 points wide and `height`
// high, centred; answers the background, which takes touches.
std::shared_ptr<ui::ImageView> addInputBelowPicture(ui::View& page, const char* pictureKey, double height);

// Without leading and trailing spaces and tabs (only those).
std::string trimSpacesAndTabs(std::string_view text);

} // namespace ZQCCreateGroupInput
