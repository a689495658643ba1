/*
 * Turns touches on a label into followed links. A point is mapped to a UTF-16 character index
 * through the laid-out lines, and that index is looked up in the custom ranges, then in addresses
 * scanned from the current text. The began, moved, ended and cancelled handlers share one held
 * touch and the link it pressed; touches arriving without the held one pass to Label. Detected
 * links are not cached, so each lookup that reaches them scans the text again.
 */
#include "platform/ui/text/LinkLabel.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/view/HeldTouch.h"
#include "platform/ui/view/Touch.h"

#include "platform/base/StringUtils.h"

#include <algorithm>

namespace ui {

namespace {

// Bytes that end an address written in running text: blanks, controls,
// quotation marks and angle brackets, and anything beyond ASCII.
bool endsWrittenAddress(unsigned char byte) {
    // Takes an unsigned byte because UTF-8 bytes beyond ASCII would be negative in a signed char
    // and pass for blanks.
    return byte <= ' ' || byte >= 0x7f || byte == '"' || byte == '<' || byte == '>';
}

// Punctuation that closes the sentence around an address rather than the
// address itself.
bool isTrailingPunctuation(char byte) {
    return std::string_view(".,;:!?)'").find(byte) != std::string_view::npos;
}

bool containsIndex(base::Utf16Range range, size_t index) {
    return index >= range.location && index < range.end();
}

} // namespace

std::shared_ptr<LinkLabel> LinkLabel::create(const Rect& frame) {
    return std::shared_ptr<LinkLabel>(new LinkLabel(frame));
}

LinkLabel::LinkLabel(const Rect& frame) : Label(frame) {
    // Label's constructor has just turned interaction off, so this has to run after it.
    setUserInteractionEnabled(true);
}

void LinkLabel::addLink(const base::Url& url, base::Utf16Range range) {
    if (range.length > 0)
        customLinks_.push_back({url, range});
}

void LinkLabel::removeAllLinks() {
    // Custom links are not tied to the text, so an owner that changes the text must clear and add
    // them again to keep the ranges matching.
    customLinks_.clear();
    // A press in progress then follows nothing, even one on a detected link, though its touch
    // stays held until it ends or is cancelled.
    pressedLink_.reset();
}

std::vector<LinkLabel::Link> LinkLabel::detectedLinks() const {
    std::vector<Link> links;
    if (!detectsLinks_)
        return links;
    const std::string& content = text();
    const std::string lowered = base::lowercase(content);
    size_t from = 0;
    while (from < lowered.size()) {
        // npos is the largest size_t, so the minimum is the nearer match, and npos only when
        // neither prefix is left.
        size_t start = std::min(lowered.find("http://", from), lowered.find("https://", from));
        if (start == std::string::npos)
            break;
        size_t end = start;
        while (end < content.size() && !endsWrittenAddress(static_cast<unsigned char>(content[end])))
            ++end;
        while (end > start && isTrailingPunctuation(content[end - 1]))
            --end;
        std::string_view written(content.data() + start, end - start);
        if (auto url = base::Url::parse(written); url && !url->host().empty()) {
            // Ranges count UTF-16 units, not bytes: after "é " an address starts at byte 3 but at
            // location 2.
            size_t location = base::utf8OffsetToUtf16(content, start);
            links.push_back({*url, {location, base::utf8OffsetToUtf16(content, end) - location}});
        }
        // Moves on by at least one byte whether or not the address parsed, so the loop ends.
        from = std::max(end, start + 1);
    }
    return links;
}

std::optional<size_t> LinkLabel::characterIndexAtPoint(Point point) const {
    if (text().empty())
        return std::nullopt;
    TextLayout layout = textLayout();
    Point origin = textOrigin();
    Point inText{point.x - origin.x, point.y - origin.y};
    const auto& lines = layout.lines();
    if (lines.empty() || inText.y < lines.front().top || inText.y >= lines.back().top + lines.back().height)
        return std::nullopt;
    const TextLine& line = lines[*layout.lineIndexAt(inText.y)];
    // Carets are measured from the line's own start, which alignment can shift. With carets at 0,
    // 8 and 15, an x of 9 picks the second character, and 15 or more picks none.
    double x = inText.x - line.origin.x;
    // Each character spans from its caret to the next one.
    for (size_t i = 0; i + 1 < line.carets.size(); ++i) {
        if (x >= line.carets[i].offset && x < line.carets[i + 1].offset)
            return line.carets[i].index;
    }
    return std::nullopt;
}

std::optional<LinkLabel::Link> LinkLabel::linkAtPoint(Point point) const {
    auto index = characterIndexAtPoint(point);
    if (!index)
        return std::nullopt;
    for (const auto& link : customLinks_) {
        if (containsIndex(link.range, *index))
            return link;
    }
    for (auto& link : detectedLinks()) {
        if (containsIndex(link.range, *index))
            return std::move(link);
    }
    return std::nullopt;
}

std::shared_ptr<Touch> LinkLabel::heldTouch(const Touches& touches) const {
    return heldTouchAmong(touch_, touches);
}

void LinkLabel::touchesBegan(const Touches& touches, const Event& event) {
    // One touch is held at a time, and only the first of the set is tested. The weak pointer lets
    // a new touch in once the old one is gone.
    if (!touch_.lock() && !touches.empty()) {
        if (auto link = linkAtPoint(touches.front()->locationInView(this))) {
            touch_ = touches.front();
            pressedLink_ = std::move(link);
            return;
        }
    }
    Label::touchesBegan(touches, event);
}

void LinkLabel::touchesMoved(const Touches& touches, const Event& event) {
    if (!heldTouch(touches))
        Label::touchesMoved(touches, event);
}

void LinkLabel::touchesEnded(const Touches& touches, const Event& event) {
    auto touch = heldTouch(touches);
    if (!touch) {
        Label::touchesEnded(touches, event);
        return;
    }
    touch_.reset();
    // The press is cleared before the delegate runs, so a callback finds the label ready for a new
    // touch.
    auto pressed = std::exchange(pressedLink_, std::nullopt);
    // Followed only when the finger lifts over the link it came down on.
    if (pressed && linkAtPoint(touch->locationInView(this)) == pressed)
        follow(*pressed);
}

void LinkLabel::touchesCancelled(const Touches& touches, const Event& event) {
    if (!heldTouch(touches)) {
        Label::touchesCancelled(touches, event);
        return;
    }
    touch_.reset();
    pressedLink_.reset();
}

void LinkLabel::follow(const Link& link) {
    // The delegate may drop the last reference to the label.
    auto protector = sharedView();
    // An expired or unset delegate counts as consent.
    if (auto owner = delegate_.lock(); owner && !owner->shouldFollowLink(*this, link.url, link.range))
        return;
    auto& application = Application::shared();
    if (application.canOpenURL(link.url))
        application.openURL(link.url);
}

} // namespace ui
