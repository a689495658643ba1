#pragma once

// The cairo context under a BitmapContext, for the few drawing sources that
// need more than its own operations (text through Pango, for instance).
// Only for .cpp files that include cairo themselves.

#include "platform/ui/image/BitmapContext.h"

typedef struct _cairo cairo_t;

namespace ui {

// User space is the context's current one: points, y downwards.
cairo_t* cairoContext(BitmapContext& context);

} // namespace ui
