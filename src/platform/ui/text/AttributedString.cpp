/*
 * Keeps UTF-8 text beside a list of attribute runs measured in UTF-16 units, and edits the two
 * together. An attribute edit clamps its range, splits runs until both edges are run boundaries,
 * changes the runs between them and then joins equal neighbours again. A text replacement cuts the
 * runs in the same way, but also swaps the bytes and shifts the runs behind the edit. Lookups are
 * a binary search by location, so the runs must stay sorted and free of gaps.
 */
#include "platform/ui/text/AttributedString.h"

#include "platform/base/Utf16.h"

#include <algorithm>

namespace ui {

namespace {

// A static object, because attributesAt answers by reference and needs something that outlives the
// call.
const TextAttributes& noAttributes() {
    static const TextAttributes none;
    return none;
}

} // namespace

AttributedString::AttributedString(std::string_view text, TextAttributes attributes)
    : text_(base::wellFormedUtf8(text)), length_(base::utf16Length(text_)) {
    // Empty text gets no run, so the attributes passed with it are dropped.
    if (length_ > 0)
        runs_.push_back({{0, length_}, std::move(attributes)});
}

const TextAttributes& AttributedString::attributesAt(size_t index, base::Utf16Range* effectiveRange) const {
    // Finds the first run that starts after the index; the one before it holds the index. With
    // runs at 0 and 5, index 4 stops at the second run and steps back to the first, while index 5
    // stops at the end and steps back to the second.
    auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                [](size_t i, const Run& r) { return i < r.range.location; });
    if (index >= length_ || run == runs_.begin()) {
        if (effectiveRange)
            *effectiveRange = {length_, 0};
        return noAttributes();
    }
    --run;
    if (effectiveRange)
        *effectiveRange = run->range;
    return run->attributes;
}

base::Utf16Range AttributedString::clamped(base::Utf16Range range) const {
    size_t location = std::min(range.location, length_);
    // Comparing with the space left avoids adding location and length, which could overflow. In a
    // text of 10, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
    return {location, std::min(range.length, length_ - location)};
}

size_t AttributedString::splitAt(size_t offset) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (run.range.location == offset)
            return i;
        if (run.range.location < offset && offset < run.range.end()) {
            // The tail is built while the run still has its old end. Splitting {0, 10} at 4 leaves
            // {0, 4} and adds {4, 6} behind it. The insertion may move the vector's storage, so
            // the reference to the run must not be used after it.
            Run tail{{offset, run.range.end() - offset}, run.attributes};
            run.range.length = offset - run.range.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
    }
    return runs_.size();
}

void AttributedString::mergeNeighbours() {
    std::vector<Run> merged;
    for (auto& run : runs_) {
        if (run.range.length == 0)
            continue;
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().range.length += run.range.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

template <class Edit> void AttributedString::editRuns(base::Utf16Range range, Edit edit) {
    range = clamped(range);
    if (range.length == 0)
        return;
    size_t first = splitAt(range.location);
    // Splitting at the end comes second: it can only insert behind the first boundary, so that
    // index stays right.
    size_t last = splitAt(range.end());
    for (size_t i = first; i < last; ++i)
        edit(runs_[i].attributes);
    mergeNeighbours();
}

void AttributedString::setAttributes(const TextAttributes& attributes, base::Utf16Range range) {
    editRuns(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::addAttributes(const TextAttributes& attributes, base::Utf16Range range) {
    editRuns(range, [&](TextAttributes& a) { a.merge(attributes); });
}

void AttributedString::removeAttribute(TextAttributes::Key key, base::Utf16Range range) {
    editRuns(range, [&](TextAttributes& a) { a.remove(key); });
}

void AttributedString::removeCustomAttribute(std::string_view key, base::Utf16Range range) {
    editRuns(range, [&](TextAttributes& a) {
        if (auto found = a.custom.find(key); found != a.custom.end())
            a.custom.erase(found);
    });
}

void AttributedString::replaceCharacters(base::Utf16Range range, std::string_view text) {
    range = clamped(range);
    // An insertion at 3 looks at unit 2, and one at 0 looks at unit 0.
    size_t from = range.length == 0 && range.location > 0 ? range.location - 1 : range.location;
    replaceCharacters(range, AttributedString(text, attributesAt(from)));
}

void AttributedString::replaceCharacters(base::Utf16Range range, const AttributedString& replacement) {
    range = clamped(range);
    // Edges inside a surrogate pair move back to the start of the pair.
    size_t startByte = base::utf16OffsetToUtf8(text_, range.location);
    size_t endByte = base::utf16OffsetToUtf8(text_, range.end());
    // Going to bytes and back gives edges that fall on whole characters, so the runs are cut at
    // the same places as the bytes.
    size_t start = base::utf8OffsetToUtf16(text_, startByte);
    size_t end = base::utf8OffsetToUtf16(text_, endByte);

    size_t first = splitAt(start);
    size_t last = splitAt(end);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    // Runs left here start at or after the old end, so subtracting it first cannot wrap below
    // zero. Replacing 2 to 5 with four units moves a run from 7 to 7 - 5 + 2 + 4 = 8.
    for (size_t i = first; i < runs_.size(); ++i)
        runs_[i].range.location = runs_[i].range.location - end + start + replacement.length_;
    std::vector<Run> inserted = replacement.runs_;
    for (auto& run : inserted)
        run.range.location += start;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(), inserted.end());

    text_.replace(startByte, endByte - startByte, replacement.text_);
    length_ = length_ - (end - start) + replacement.length_;
    // The inserted runs may carry the same attributes as the runs they now touch.
    mergeNeighbours();
}

void AttributedString::append(const AttributedString& other) {
    replaceCharacters({length_, 0}, other);
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes) {
    append(AttributedString(text, attributes));
}

} // namespace ui
