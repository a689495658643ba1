/*
 * Escapes, digests, shortens and measures text, and reads loosely typed JSON values. The three
 * cache path functions share cachePath, which checks the name before it touches the disk, and
 * convertUrlToPathWithUrl makes names that pass that check. Width fitting measures through
 * getStringSizeWithFont, so it depends on the current text engine. The JSON readers try a number
 * first, then a string, and fall back to zero or false, so callers cannot tell a missing value
 * from a real zero.
 */
#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPExtensionString.h"
#include "platform/base/AppHome.h"
#include "platform/base/Base64.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Utf16.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEngine.h"

#include <cctype>

namespace NSStringUtils {

namespace {

// Without a zero byte, find answers npos and substr keeps the whole text; "ab\0cd" gives "ab". The
// view points into the caller's text, which must outlive it.
std::string_view uptoZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// A file name that cannot leave its folder.
bool isPlainFileName(std::string_view name) {
    // The ".." search also refuses names such as "a..b"; a single "." needs its own test because
    // it would name the folder itself.
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Asking for a path also creates the folder, even when the caller only wants to read. A refused
// name returns before that and leaves the disk untouched.
std::optional<std::string> cachePath(std::string_view folderName, std::string_view name) {
    if (!isPlainFileName(name))
        return std::nullopt;
    auto folder = base::AppHome::current()->caches() / folderName;
    // The path is still answered when the folder cannot be made: writing
    // there fails on its own.
    (void)base::FileManager::createDirectory(folder);
    return (folder / name).string();
}

} // namespace

// Each step moves past one part of the prefix, and the character left standing decides. " -007"
// stops at "7" and is true; "000" runs off the end and is false; "+-1" is false, since one sign is
// skipped and "-" is not in the list.
bool textBoolValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    return i < text.size() && std::string_view("YyTt123456789").find(text[i]) != std::string_view::npos;
}


std::string encodeAsURIComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // An escaped byte takes three characters, so this is the longest the result can get.
    out.reserve(text.size() * 3);
    // The bytes must be unsigned: a negative char would make c >> 4 a negative index into kHex.
    // The two bytes of "é", C3 and A9, become "%C3%A9".
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '.' || c == '_';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string base64encode(const std::optional<std::string>& text) {
    return text ? base::base64Encode(uptoZero(*text)) : std::string();
}

std::string escapeHTML(std::string_view text) {
    return MXPExtension::escapeHTML(text);
}

std::string convertSpecialString(const std::optional<std::string>& text) {
    std::string out = MXPExtension::unescapeHTML(base::Value(text));
    // Runs after unescaping, on the final characters. The blank put in cannot start another match,
    // so the search goes on one place further: "a\n;b" becomes "a b".
    for (size_t at = out.find("\n;"); at != std::string::npos; at = out.find("\n;", at + 1))
        out.replace(at, 2, " ");
    return out;
}

std::string stringByURLEncodingStringParameter(std::string_view text) {
    if (!base::isValidUtf8(text))
        return std::string(text);
    return MXPExtension::URLEncoding(text);
}

std::optional<std::string> decodeFromPercentEscapeString(std::string_view text) {
    return MXPExtension::URLDecoding(text);
}

std::optional<std::string> md5(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return base::md5HexUpper(uptoZero(*text));
}

std::optional<std::string> md5_ext(const std::optional<base::Data>& data) {
    if (!data)
        return std::nullopt;
    return base::md5Hex(*data);
}

// The digest is made of hex digits alone, so any URL, slashes included, gives a name that
// isPlainFileName accepts.
std::optional<std::string> convertUrlToPathWithUrl(const std::optional<std::string>& url) {
    return md5(url);
}

std::optional<std::string> dataPath(std::string_view name) {
    return cachePath("data", name);
}

std::optional<std::string> gifPath(std::string_view name) {
    return cachePath("gif", name);
}

std::optional<std::string> launchPath(std::string_view name) {
    return cachePath("launch", name);
}

std::optional<std::string> stringByWordCount(int32_t count, const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    // A negative count becomes 0 here; cast directly it would turn into a huge limit and the text
    // would come back uncut.
    size_t limit = count > 0 ? static_cast<size_t>(count) : 0;
    if (limit >= base::utf16Length(*text))
        return text;
    // The dots come on top of the count: "abcdef" with 4 gives "abcd...". The cut falls between
    // whole characters, so the kept part can be shorter than the limit.
    return base::cutAtComposedBoundary(*text, limit) + "...";
}

std::optional<std::string> stringByWordSize(int32_t width, const std::optional<std::string>& text,
                                            const ui::Font& font) {
    if (!text)
        return std::nullopt;
    if (getStringSizeWithFont(*text, font).width < width)
        return text;
    // For "abc" the boundaries are 0, 1, 2 and 3, so the loop tries "ab", then "a". Checking the
    // size first keeps the unsigned subtraction from wrapping on short lists.
    auto boundaries = base::composedCharacterBoundaries(*text);
    // Boundaries run from 0 to the full length; try the cuts shorter than the
    // whole text, longest first, down to one character.
    for (size_t i = boundaries.size() >= 2 ? boundaries.size() - 2 : 0; i >= 1; --i) {
        auto prefix = base::substringUtf16(*text, 0, boundaries[i]);
        if (getStringSizeWithFont(prefix, font).width <= width)
            return prefix;
    }
    // Not even one character fits: the whole text is returned rather than an empty one.
    return text;
}

ui::Size getStringSizeWithFont(std::string_view text, const ui::Font& font) {
    return ui::TextEngine::current()->sizeOfText(text, font);
}

int32_t getIntValue(const base::Value& value) {
    if (auto number = value.number())
        return number->int32Value();
    if (const std::string* text = value.string())
        return base::integerValue(*text);
    return 0;
}

int32_t getIntegerValue(const base::Value& value) {
    return getIntValue(value);
}

// A string goes through textBoolValue, so "yes" and "1" are true while "on" is false.
bool getBoolValue(const base::Value& value) {
    if (auto number = value.number())
        return number->boolValue();
    if (const std::string* text = value.string())
        return textBoolValue(*text);
    return false;
}

double getDoubleValue(const base::Value& value) {
    if (auto number = value.number())
        return number->doubleValue();
    if (const std::string* text = value.string())
        return base::doubleValue(*text);
    return 0;
}

// Strict, unlike the readers above: a number is not turned into text.
std::optional<std::string> getStrValue(const base::Value& value) {
    if (const std::string* text = value.string())
        return *text;
    return std::nullopt;
}

std::optional<base::Number> getNumValue(const base::Value& value) {
    return value.number();
}

std::shared_ptr<base::Array> getArrayValue(const base::Value& value) {
    return value.array();
}

std::shared_ptr<base::Dictionary> getDicValue(const base::Value& value) {
    return value.dictionary();
}

} // namespace NSStringUtils
