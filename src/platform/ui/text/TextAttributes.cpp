/*
 * Combines, clears and looks up the attributes of a text run. Merging works field by field, so a
 * partial set of attributes can be laid over a fuller one.
 */
#include "platform/ui/text/TextAttributes.h"

namespace ui {

namespace {

// An unset field in `from` means no opinion and leaves `into` alone, so a merge cannot clear an
// attribute; remove() does that.
template <class T> void mergeField(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

} // namespace

void TextAttributes::merge(const TextAttributes& other) {
    mergeField(font, other.font);
    mergeField(foregroundColor, other.foregroundColor);
    mergeField(paragraphStyle, other.paragraphStyle);
    mergeField(underlineStyle, other.underlineStyle);
    mergeField(underlineColor, other.underlineColor);
    mergeField(inlineObject, other.inlineObject);
    for (const auto& [key, value] : other.custom)
        custom.insert_or_assign(key, value);
}

void TextAttributes::remove(Key key) {
    switch (key) {
    case Key::Font:
        font.reset();
        break;
    case Key::ForegroundColor:
        foregroundColor.reset();
        break;
    case Key::ParagraphStyle:
        paragraphStyle.reset();
        break;
    case Key::UnderlineStyle:
        underlineStyle.reset();
        break;
    case Key::UnderlineColor:
        underlineColor.reset();
        break;
    case Key::InlineObject:
        inlineObject.reset();
        break;
    }
}

const base::Value* TextAttributes::customValue(std::string_view key) const {
    // The map's transparent comparator finds the key without building a string. The pointer refers
    // into the map and dies with its entry.
    auto found = custom.find(key);
    return found == custom.end() ? nullptr : &found->second;
}

} // namespace ui
