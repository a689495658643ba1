#pragma once

namespace ui {
class WebView;
}

// Clean-up and look operations for web views.
namespace ZQCWebViewClear {

// Before a web view goes: stops it, drops its delegate and empties the page.
// (The page model keeps no page cache of its own to turn off.)
void cleanForDealloc(ui::WebView& view);
// Forgets every cookie of the shared store.
void clearCache();
// No background and not opaque.
void makeTransparent(ui::WebView& view);
// Takes the pictures (the page's edge shadows) off the image views of the
// view's scroll views.
void removeShadow(ui::WebView& view);
void makeTransparentAndRemoveShadow(ui::WebView& view);

} // namespace ZQCWebViewClear
