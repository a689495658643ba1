#pragma once

#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class View;
} // namespace ui

// The large square buttons of the tool, rich-media and member panels, and the dot
// their owners show on them while the feature is in use.
namespace ZQCPanelButtons {

struct Look {
    ui::Rect frame;
    ui::Rect iconFrame;
    const char* icon;
    ui::Rect captionFrame;
    const char* caption;
    const char* captionColorKey;
};

// A square button over "bg_pb_add_n"/"bg_pb_add_s" with its icon and
// caption; a tap runs `action`.
std::shared_ptr<ui::Button> make(const Look& look, std::function<void()> action);
// "icon_maintab_prompt_new", hidden.
std::shared_ptr<ui::ImageView> makeDot();

} // namespace ZQCPanelButtons
