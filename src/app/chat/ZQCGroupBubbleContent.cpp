/*
 * Turns the JSON content of a message into plain values: copyable text, a picture size, an
 * emoticon description, and a yes or no for an address. Each reader parses its input afresh and
 * shares no state with the others. Unusable parts do not stop a reader: wrong elements are
 * skipped, missing texts become empty and bad sizes become zero.
 */
#include "app/chat/ZQCGroupBubbleContent.h"

#include "app/imchat/ZQCIMChatMsgSupport.h"

#include "platform/base/Json.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"

#include <cctype>
#include <cmath>

namespace {

// A content element's "type" as a number: the service writes "0" and 0.
std::optional<int64_t> contentElementType(const base::Dictionary& element) {
    return ZQCIMChatMsgSupport::integerOf(element.lookup("type"));
}

std::string contentTextAt(const base::Dictionary& element, std::string_view key) {
    return ZQCIMChatMsgSupport::textOf(element.lookup(key)).value_or("");
}

// A side read from content: finite and above zero, else zero.
double contentSide(std::string_view text) {
    const double value = base::doubleValue(text);
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

// For example, a type 0 element with text "hi" followed by a type 2 element with c "5" gives
// "hi#(5)".
std::string ZQCGroupBubbleContent::sendText(std::string_view content) {
    const base::Value parsed = base::Json::parse(content);
    const auto* elements = parsed.arrayView();
    if (!elements)
        return {};
    std::string text;
    for (const auto& value : *elements) {
        const auto* element = value.dictionaryView();
        if (!element)
            continue;
        // A missing or unreadable type becomes -1 and falls to the default case, which adds
        // nothing.
        switch (contentElementType(*element).value_or(-1)) {
        case 0:
            text += contentTextAt(*element, "text");
            break;
        case 1:
            text += contentTextAt(*element, "link");
            break;
        case 2:
            text += "#(" + contentTextAt(*element, "c") + ")";
            break;
        default:
            break;
        }
    }
    return text;
}

// Callers can tell two failures apart: content that is no array gives nullopt, while an array
// without a usable "bsize" gives a zero size. "120,80" gives 120 by 80, and "120,-5" gives 120 by
// 0.
std::optional<ui::Size> ZQCGroupBubbleContent::pictureSize(std::string_view content) {
    const base::Value parsed = base::Json::parse(content);
    const auto* elements = parsed.arrayView();
    if (!elements)
        return std::nullopt;
    const auto* first = elements->empty() ? nullptr : (*elements)[0].dictionaryView();
    const std::string bsize = first ? contentTextAt(*first, "bsize") : std::string();
    const size_t comma = bsize.find(',');
    if (comma == std::string::npos)
        return ui::Size{};
    return ui::Size{contentSide(std::string_view(bsize).substr(0, comma)),
                    contentSide(std::string_view(bsize).substr(comma + 1))};
}

std::optional<ZQCGroupBubbleContent::BigEmoji> ZQCGroupBubbleContent::bigEmoji(std::string_view content) {
    const base::Value parsed = base::Json::parse(content);
    const base::Dictionary* dictionary = parsed.dictionaryView();
    // If the array's first element is not a dictionary, this sets the pointer to null and the
    // check below returns nothing.
    if (const auto* elements = parsed.arrayView(); elements && !elements->empty())
        dictionary = (*elements)[0].dictionaryView();
    if (!dictionary)
        return std::nullopt;
    BigEmoji emoji;
    emoji.faceName = contentTextAt(*dictionary, "face_name");
    emoji.urlS = contentTextAt(*dictionary, "url_s");
    emoji.urlD = contentTextAt(*dictionary, "url_d");
    emoji.pid = contentTextAt(*dictionary, "pid");
    emoji.packetName = contentTextAt(*dictionary, "packet_name");
    // Accepts a JSON number or a text; the last test applies the same finite and above zero rule
    // to both.
    auto number = [&](std::string_view key) {
        const base::Value& value = dictionary->lookup(key);
        const double read = value.isNumber() ? value.doubleValue() : contentSide(contentTextAt(*dictionary, key));
        return std::isfinite(read) && read > 0 ? read : 0.0;
    };
    emoji.sizeWidth = number("size_width");
    emoji.sizeHeight = number("size_height");
    // Only a text names a fun kind; a number or nothing is an ordinary one.
    if (const auto* type = dictionary->lookup("fun_type").string()) {
        const int64_t kind = base::longLongValue(*type);
        // A kind of -1 leaves funType empty, so the emoticon counts as ordinary.
        if (kind != -1)
            emoji.funType = kind;
    }
    if (emoji.funType) {
        const std::string value = contentTextAt(*dictionary, "fun_value");
        // Exactly one digit is accepted, so "12" becomes -1 and fails both ranges. Kind 1 with "6"
        // keeps 6; kind 0 with "3" leaves funValue empty.
        const bool oneDigit = value.size() == 1 && std::isdigit(static_cast<unsigned char>(value[0]));
        const int64_t result = oneDigit ? value[0] - '0' : -1;
        if ((*emoji.funType == 1 && result >= 1 && result <= 6) || (*emoji.funType == 0 && result >= 0 && result <= 2))
            emoji.funValue = result;
    }
    emoji.funShowAnim = dictionary->lookup("fun_show_anim").boolValue();
    return emoji;
}

bool ZQCGroupBubbleContent::isWebAddress(std::string_view address) {
    const auto url = base::Url::parse(address);
    if (!url || url->host().empty())
        return false;
    std::string scheme = url->scheme();
    // Lower-cased first, so "HTTPS" is accepted like "https".
    for (auto& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}
