#pragma once

#include "platform/base/Utf16.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One hit of a post search (a thread or a floor). Its title and content
// arrive with the matched words between "<em>" and "</em>"; the first read
// turns them into plain text and a highlighted attributed text.
class SearchPostResultItem {
public:
    static constexpr std::string_view kBeginMark = "<em>";
    static constexpr std::string_view kEndMark = "</em>";

    struct Highlighted {
        std::string plain;
        ui::AttributedString attributed;
        // The marked words' ranges in the plain text, in UTF-16 units.
        std::vector<base::Utf16Range> ranges;
    };

    // Text without its marks, the marked words in the highlight colour and
    // font. A begin mark without an end mark after it leaves the whole text
    // as it came, marks included, with nothing highlighted; an end mark
    // without a begin mark is ordinary text.
    static Highlighted hilightString(std::string_view text, std::string_view begin, std::string_view end,
                                     const ui::Color& hilightColor, const ui::Font& hilightFont, const ui::Color& color,
                                     const ui::Font& font);

    std::optional<std::string> tid;
    std::optional<std::string> pid;
    std::optional<std::string> time;
    std::optional<std::string> fname;
    bool isFloor = false;
    // Cached for the cell.
    ui::Size contentSize;
    ui::Size titleSize;
    uint32_t cellHeight = 0;

    // Plain text, after the highlight pass.
    const std::string& title();
    const std::string& content();
    const ui::AttributedString& hilightedTitle();
    const ui::AttributedString& hilightedContent();
    // A new value is highlighted again on the next read.
    void setTitle(std::string title);
    void setContent(std::string content);

    // Content in the system font 14; the title in 12 beside content, 14
    // alone; the matched words in the link colour "A".
    void hilightAllStrings();

private:
    // As they came, marks included: every pass converts these, so a plain
    // text is never converted a second time.
    std::string markedTitle_;
    std::string markedContent_;
    std::string title_;
    std::string content_;
    std::optional<ui::AttributedString> hilightedTitle_;
    std::optional<ui::AttributedString> hilightedContent_;
};
