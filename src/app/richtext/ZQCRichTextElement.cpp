/*
 * Pairs each value of an outside array, whatever its kind, with empty overrides, in order.
 */
#include "app/richtext/ZQCRichTextElement.h"

ZQCRichTextElements ZQCRichTextElementsFromArray(const base::Array& array) {
    ZQCRichTextElements elements;
    elements.reserve(array.count());
    for (const base::Value& value : array)
        elements.push_back({value, {}});
    return elements;
}
