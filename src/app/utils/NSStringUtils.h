#pragma once

#include "app/utils/ZQCAppVersion.h"
#include "platform/base/Number.h"
#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Font;
}

// String operations the screens and services share. Digests and encodings
// work on UTF-8 bytes; lengths and cuts are in UTF-16 units between whole
// characters; time texts use the local time zone and calendar.
namespace NSStringUtils {

// Escaping. Every byte but ASCII letters, digits and "-._" as "%XX".
std::string encodeAsURIComponent(std::string_view text);
// Base64 of the bytes up to the first zero byte; "" for nothing.
std::string base64encode(const std::optional<std::string>& text);
// '"', "&", "<" and ">" as entities.
std::string escapeHTML(std::string_view text);
// The four entities back to characters, then each "\n;" to one blank.
std::string convertSpecialString(const std::optional<std::string>& text);
// A request parameter value: everything but letters, digits and "-._~"
// escaped, a blank as "%20"; text that is not UTF-8 comes back unchanged.
std::string stringByURLEncodingStringParameter(std::string_view text);
// Nothing when an escape is broken or the bytes are not UTF-8.
std::optional<std::string> decodeFromPercentEscapeString(std::string_view text);

// Digests and cache files. md5: upper-case hex of the bytes up to the first
// zero byte; md5_ext: lower-case hex of all the bytes.
std::optional<std::string> md5(const std::optional<std::string>& text);
std::optional<std::string> md5_ext(const std::optional<base::Data>& data);
// The cache file name of a URL.
std::optional<std::string> convertUrlToPathWithUrl(const std::optional<std::string>& url);
// The file inside the folder "data", "gif" or "launch" of the caches, the
// folder made when missing. Names must stay inside the folder: nothing for
// an empty name or one holding "/", ".." or a zero byte.
std::optional<std::string> dataPath(std::string_view name);
std::optional<std::string> gifPath(std::string_view name);
std::optional<std::string> launchPath(std::string_view name);

// Text fitting. The first `count` characters and "..."; the text itself when
// it is no longer than `count`.
std::optional<std::string> stringByWordCount(int32_t count, const std::optional<std::string>& text);
// The longest prefix no wider than `width` points on one line, without an
// ellipsis; the text itself when it is narrower or nothing fits.
std::optional<std::string> stringByWordSize(int32_t width, const std::optional<std::string>& text,
                                            const ui::Font& font);
ui::Size getStringSizeWithFont(std::string_view text, const ui::Font& font);

// Time values in whole seconds since 1970.
int64_t getDraftTimeStamp();
int64_t nowTime();
// Days of the month in the proleptic Gregorian calendar; 0 outside 1...12.
int32_t getYearDays(int32_t month, int32_t year);
// List times: "N分钟前", "H:MM" earlier today, else "MM-dd" this year or
// "yyyy-MM-dd".
std::string convertDateTime(int64_t time);
// `isFrs`: "yyyy-MM-dd HH:mm"; else convertDateTime.
std::string convertDateTimeIsFrs(int64_t time, bool isFrs);
// `isPB`: "yyyy-MM-dd HH:mm"; else as convertDateTime, with "YYYY年" (the
// week-based year) for another year and "MM月dd日" otherwise.
std::string convertDateTimeIsPB(int64_t time, bool isPB);
// Chat times: "H:MM" today, "昨天H:MM", else "MM-dd HH:mm" or "yy-MM-dd HH:mm".
std::string chatTimestamp(int64_t time);
// Message times: "N 秒前", "N 分钟前", "今天H:MM", "昨天H:MM", else as chats.
std::string timestamp(int64_t time);

// Loose readings of parsed JSON values: numbers, or strings read from their
// start ("12abc" is 12); anything else 0 or false.
int32_t getIntValue(const base::Value& value);
int32_t getIntegerValue(const base::Value& value);
bool getBoolValue(const base::Value& value);
// The platform string's reading of a truth value: after white space, a sign
// and leading zeros, a first "Y", "y", "T", "t" or digit 1 to 9.
bool textBoolValue(std::string_view text);
double getDoubleValue(const base::Value& value);
// The value when it is of the kind, else nothing.
std::optional<std::string> getStrValue(const base::Value& value);
std::optional<base::Number> getNumValue(const base::Value& value);
std::shared_ptr<base::Array> getArrayValue(const base::Value& value);
std::shared_ptr<base::Dictionary> getDicValue(const base::Value& value);

} // namespace NSStringUtils
