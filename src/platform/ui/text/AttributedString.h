#pragma once

#include "platform/ui/text/TextAttributes.h"

#include "platform/base/Utf16.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Text with attributes over runs of it. The text is UTF-8 (ill-formed bytes
// are stored as U+FFFD); every location, length and range is in UTF-16 code
// units, and ranges are clamped to the text.
class AttributedString {
public:
    struct Run {
        base::Utf16Range range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string_view text, TextAttributes attributes = {});

    const std::string& text() const { return text_; }
    size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // Runs in order, covering the whole text; neighbours differ.
    const std::vector<Run>& runs() const { return runs_; }

    // The attributes at `index` and, when asked, the whole run that holds
    // them. Past the end: no attributes and the empty range at the end.
    const TextAttributes& attributesAt(size_t index, base::Utf16Range* effectiveRange = nullptr) const;

    // Replace all attributes over the range.
    void setAttributes(const TextAttributes& attributes, base::Utf16Range range);
    // Set the attributes given (see TextAttributes::merge), keeping others.
    void addAttributes(const TextAttributes& attributes, base::Utf16Range range);
    void removeAttribute(TextAttributes::Key key, base::Utf16Range range);
    void removeCustomAttribute(std::string_view key, base::Utf16Range range);

    // Replaces the characters of `range` with `text`, which takes the
    // attributes of the first replaced character; an insertion takes those of
    // the character before it (after it at the start; none in empty text).
    // An edge inside a surrogate pair moves to the start of the pair.
    void replaceCharacters(base::Utf16Range range, std::string_view text);
    void replaceCharacters(base::Utf16Range range, const AttributedString& replacement);
    void append(const AttributedString& other);
    void append(std::string_view text, const TextAttributes& attributes);

    bool operator==(const AttributedString&) const = default;

private:
    base::Utf16Range clamped(base::Utf16Range range) const;
    // Makes `offset` a run boundary; answers the index of the run that
    // starts there (runs_.size() at the end).
    size_t splitAt(size_t offset);
    template <class Edit> void editRuns(base::Utf16Range range, Edit edit);
    void mergeNeighbours();

    std::string text_;
    size_t length_ = 0;
    std::vector<Run> runs_;
};

} // namespace ui
