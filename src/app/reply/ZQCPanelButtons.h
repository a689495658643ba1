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

// The large square buttons of the rich-media and member panels, and the dot
// their owners show on them while the feature is in use.
namespace ZQCPanelButtons {

struct Spec {
    ui::Rect frame;
    ui::Rect iconFrame;
    const char* icon;
    ui::Rect captionFrame;
    const char* caption;
    const char* captionColorKey;
};

// A 65 x 65 button over "bg_pb_add_n"/"bg_pb_add_s" with its icon and
// caption; a tap runs `action`.
std::shared_ptr<ui::Button> make(const Spec& spec, std::function<void()> action);
// "icon_maintab_prompt_new", hidden.
std::shared_ptr<ui::ImageView> makeDot();

} // namespace ZQCPanelButtons
