#pragma once

// Internal to the UI layer: how the renderer draws text.

#include "platform/ui/view/Geometry.h"

typedef struct _cairo cairo_t;

namespace ui {

class TextLayout;

// Draws `layout` with its top-left corner at `origin` in the user space of
// `cairo`, each run in its colour (black when unset) and underline, with
// real fonts at the positions the layout's engine gave; runs of inline
// objects are left to their owners. Justified lines are drawn character by
// character so the stretched gaps show.
void drawLayout(cairo_t* cairo, const TextLayout& layout, Point origin);

} // namespace ui
