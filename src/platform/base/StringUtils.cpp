#include "platform/base/StringUtils.h"

#include "platform/base/Utf16.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>

namespace base {
namespace {

icu::UnicodeString unicodeOf(std::string_view text) {
    std::u16string units = toUtf16(text);
    return icu::UnicodeString(units.data(), static_cast<int32_t>(units.size()));
}

std::string utf8Of(const icu::UnicodeString& text) {
    return fromUtf16(std::u16string_view(text.getBuffer(), static_cast<size_t>(text.length())));
}

std::weak_ordering orderingOf(int comparison) {
    if (comparison < 0)
        return std::weak_ordering::less;
    return comparison > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

bool isWhiteSpace(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

// Collators are costly to open and not meant to be shared across threads, so
// each thread keeps one per locale it has used.
icu::Collator* collatorFor(std::string_view locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>, std::less<>> collators;
    auto found = collators.find(locale);
    if (found != collators.end())
        return found->second.get();
    icu::Locale icuLocale = locale.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(locale).c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icuLocale, status));
    if (U_FAILURE(status))
        collator.reset();
    return collators.emplace(std::string(locale), std::move(collator)).first->second.get();
}

} // namespace

std::string trim(std::string_view text) {
    size_t start = text.size();
    size_t end = 0;
    for (size_t offset = 0; offset < text.size();) {
        size_t at = offset;
        if (!isWhiteSpace(decodeUtf8(text, offset))) {
            start = std::min(start, at);
            end = offset;
        }
    }
    if (start >= end)
        return {};
    // Through substringUtf16 so ill-formed bytes come back as U+FFFD.
    return substringUtf16(text.substr(start, end - start), 0);
}

std::string lowercase(std::string_view text) {
    return utf8Of(unicodeOf(text).toLower(icu::Locale::getRoot()));
}

std::string uppercase(std::string_view text) {
    return utf8Of(unicodeOf(text).toUpper(icu::Locale::getRoot()));
}

std::weak_ordering caseInsensitiveCompare(std::string_view a, std::string_view b) {
    return orderingOf(unicodeOf(a).caseCompare(unicodeOf(b), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER));
}

bool containsCaseInsensitive(std::string_view text, std::string_view part) {
    if (part.empty())
        return false;
    return caseFolded(text).find(caseFolded(part)) != std::u16string::npos;
}

std::u16string caseFolded(std::string_view text) {
    icu::UnicodeString folded = unicodeOf(text).foldCase(U_FOLD_CASE_DEFAULT);
    return std::u16string(folded.getBuffer(), static_cast<size_t>(folded.length()));
}

std::weak_ordering localizedCompare(std::string_view a, std::string_view b, std::string_view locale) {
    icu::Collator* collator = collatorFor(locale);
    if (!collator)
        return orderingOf(unicodeOf(a).compareCodePointOrder(unicodeOf(b)));
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    return orderingOf(static_cast<int>(result));
}

} // namespace base
