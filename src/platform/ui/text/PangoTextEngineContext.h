#pragma once

// Internal to the Pango engine: include only from .cpp files.

#include "platform/ui/text/Font.h"

#include <pango/pangocairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct FontDescriptionFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// The Pango objects of one engine: a font map of its own over the process's
// font configuration, and a measuring context that sets text in points with
// unhinted, unrounded metrics so sizes scale with the font. Pango objects
// are not thread-safe: hold lock() while using anything made here.
class PangoTextEngineContext {
public:
    // The families the system font is set in: Latin, then Chinese.
    static constexpr const char* kSystemFamilies = "DejaVu Sans,WenQuanYi Micro Hei";

    PangoTextEngineContext();
    ~PangoTextEngineContext();
    PangoTextEngineContext(const PangoTextEngineContext&) = delete;
    PangoTextEngineContext& operator=(const PangoTextEngineContext&) = delete;

    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    // The measuring context, with the fonts registered so far.
    PangoContext* context();
    // A context for drawing on `cairo`, from the same font map.
    GObjectPtr<PangoContext> drawingContext(cairo_t* cairo);
    FontDescriptionPtr description(const Font& font);
    // The description of `font` made once since the fonts last changed;
    // call context() first.
    const PangoFontDescription* knownDescription(const Font& font);
    // One line of `text` (valid UTF-8) in `font`.
    GObjectPtr<PangoLayout> layout(PangoContext* context, std::string_view text, const Font& font);
    // The attributes that set text in `font` on the measuring context, made
    // once since the fonts last changed; call context() first.
    PangoAttrList* fontAttributes(const Font& font);
    // Metrics measured since the fonts last changed; call context() first,
    // which forgets them when they did.
    const FontMetrics* knownMetrics(const Font& font) const;
    void keepMetrics(const Font& font, const FontMetrics& metrics);

private:
    void configure(PangoContext* context) const;

    std::mutex mutex_;
    GObjectPtr<PangoFontMap> fontMap_;
    GObjectPtr<PangoContext> context_;
    uint64_t fontGeneration_ = 0;
    // Names already resolved to the family Pango should ask for.
    std::vector<std::pair<std::string, std::string>> families_;
    std::vector<std::pair<Font, FontMetrics>> metrics_;
    std::vector<std::pair<Font, FontDescriptionPtr>> descriptions_;
    struct AttrListUnref {
        void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
    };
    std::vector<std::pair<Font, std::unique_ptr<PangoAttrList, AttrListUnref>>> attributes_;
};

} // namespace ui
