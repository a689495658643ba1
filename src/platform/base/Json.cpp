#include "platform/base/Json.h"

#include "platform/base/Utf16.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace base {

namespace {

// Checking the whole text's UTF-8 once is the same as checking each string:
// outside strings JSON allows only ASCII, so a non-ASCII byte there is
// refused by the grammar either way.
bool isWellFormedUtf8(const char* text, size_t length) {
    return isValidUtf8(std::string_view(text, length));
}

// The reader turns a lone low surrogate escape such as "\udc00" into the
// bytes ED B0 80, which are not UTF-8 (a lone high one it refuses itself).
// Only text with an escape \uD... can produce them, so strings are checked
// for that pair only when the text holds such an escape.
bool mayHoldSurrogateEscape(const char* text, size_t length) {
    const char* end = text + length;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\\', static_cast<size_t>(end - p))));
         ++p) {
        if (end - p >= 3 && p[1] == 'u' && (p[2] == 'd' || p[2] == 'D'))
            return true;
        if (p + 1 < end && p[1] == '\\')
            ++p; // an escaped backslash: the next one starts no escape
    }
    return false;
}

bool holdsEncodedSurrogate(const char* text, size_t length) {
    const char* end = text + length;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, 0xED, static_cast<size_t>(end - p))));
         ++p) {
        if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0)
            return true;
    }
    return false;
}

// Builds values straight from the reader's events. Values and keys wait on
// two scratch stacks until their container closes, when the reader gives its
// count: each array and dictionary is then made at its final size in one go.
// Keys stay views into the parsed buffer until then.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    // The stacks are the caller's, empty, so that their room can outlive
    // one parse.
    ValueBuilder(bool checkSurrogates, std::vector<Value>& values, std::vector<std::string_view>& keys)
        : values_(values), keys_(keys), checkSurrogates_(checkSurrogates) {
        values_.reserve(64);
        keys_.reserve(64);
    }

    bool Null() { return add(Value::null()); }
    bool Bool(bool value) { return add(value); }
    bool Int(int value) { return add(value); }
    bool Uint(unsigned value) { return add(value); }
    bool Int64(int64_t value) { return add(static_cast<long long>(value)); }
    bool Uint64(uint64_t value) {
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return add(static_cast<double>(value));
        return add(static_cast<long long>(value));
    }
    bool Double(double value) { return add(value); }
    // Numbers arrive as their text (the reader has checked the grammar) and
    // are converted here, correctly rounded: the reader's own full-precision
    // conversion reads past its table of powers for long numbers far outside
    // the double range.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        bool whole = true;
        for (const char* p = text; p < end; ++p) {
            if (*p == '.' || *p == 'e' || *p == 'E') {
                whole = false;
                break;
            }
        }
        if (whole) {
            long long number = 0;
            if (std::from_chars(text, end, number).ec == std::errc())
                return add(number);
        }
        double value = 0;
        const auto [stop, ec] = std::from_chars(text, end, value);
        if (ec == std::errc::result_out_of_range) {
            // Too small reads as zero; too large is refused.
            const char* exponent = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
            if (exponent == end || exponent[1] != '-')
                return refuse("a number too large for a double");
            return add(std::copysign(0.0, text[0] == '-' ? -1.0 : 1.0));
        }
        return ec == std::errc() && stop == end && add(value);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (checkSurrogates_ && holdsEncodedSurrogate(text, length))
            return refuse(kLoneSurrogate);
        values_.emplace_back(std::string_view(text, length));
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (checkSurrogates_ && holdsEncodedSurrogate(text, length))
            return refuse(kLoneSurrogate);
        keys_.emplace_back(text, length);
        return true;
    }
    bool StartObject() { return ++depth_ <= Json::kMaxDepth || refuse(kTooDeep); }
    bool StartArray() { return ++depth_ <= Json::kMaxDepth || refuse(kTooDeep); }
    bool EndArray(rapidjson::SizeType count) {
        --depth_;
        auto first = values_.end() - static_cast<ptrdiff_t>(count);
        std::vector<Value> items(std::make_move_iterator(first), std::make_move_iterator(values_.end()));
        values_.erase(first, values_.end());
        values_.emplace_back(Array::create(std::move(items)));
        return true;
    }
    bool EndObject(rapidjson::SizeType count) {
        --depth_;
        auto firstValue = values_.end() - static_cast<ptrdiff_t>(count);
        auto firstKey = keys_.end() - static_cast<ptrdiff_t>(count);
        auto dictionary = Dictionary::fromKeysAndValues(std::span(keys_.data() + (keys_.size() - count), count),
                                                        std::span(values_.data() + (values_.size() - count), count));
        values_.erase(firstValue, values_.end());
        keys_.erase(firstKey, keys_.end());
        values_.emplace_back(std::move(dictionary));
        return true;
    }

    Value takeRoot() { return values_.size() == 1 ? std::move(values_.back()) : Value(); }
    // Why the builder stopped the reader; null when it did not.
    const char* refusal() const { return refusal_; }

private:
    static constexpr const char* kLoneSurrogate = "a lone UTF-16 surrogate escape";
    static constexpr const char* kTooDeep = "arrays and objects nested too deep";

    bool refuse(const char* why) {
        refusal_ = why;
        return false;
    }

    bool add(Value value) {
        values_.push_back(std::move(value));
        return true;
    }

    std::vector<Value>& values_;
    std::vector<std::string_view>& keys_;
    int depth_ = 0;
    bool checkSurrogates_;
    const char* refusal_ = nullptr;
};

// The writers' own encoding check cannot be switched on for the pretty writer
// in this RapidJSON release, so strings are checked here for both.
bool isUtf8(const std::string& text) {
    return isWellFormedUtf8(text.data(), text.size());
}

bool writeString(auto& writer, const std::string& text) {
    return isUtf8(text) && writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

template <class Writer> bool writeValue(Writer& writer, const Value& value, int depth) {
    switch (value.kind()) {
    case Value::Kind::Null:
        return writer.Null();
    case Value::Kind::Bool:
        return writer.Bool(value.boolValue());
    case Value::Kind::Int:
        return writer.Int64(value.int64Value());
    case Value::Kind::Double:
        return writer.Double(value.doubleValue());
    case Value::Kind::String:
        return writeString(writer, *value.string());
    case Value::Kind::Array:
        if (depth >= Json::kMaxDepth || !writer.StartArray())
            return false;
        for (const Value& item : *value.array()) {
            if (!writeValue(writer, item, depth + 1))
                return false;
        }
        return writer.EndArray();
    case Value::Kind::Dictionary:
        if (depth >= Json::kMaxDepth || !writer.StartObject())
            return false;
        for (const auto& [key, item] : *value.dictionary()) {
            if (!writeString(writer, key) || !writeValue(writer, item, depth + 1))
                return false;
        }
        return writer.EndObject();
    case Value::Kind::Nothing:
    case Value::Kind::Data:
    case Value::Kind::Date:
    case Value::Kind::Object:
        return false;
    }
    return false;
}

// Where the first malformed UTF-8 sequence of the text starts; its length
// when there is none.
size_t firstMalformedUtf8(const char* text, size_t length) {
    size_t at = 0;
    while (at < length) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (size > length - at || !isWellFormedUtf8(text + at, size))
            return at;
        at += size;
    }
    return length;
}

// "line L, column C: " for a byte offset into well-formed UTF-8 text; the
// column counts characters, as editors do.
std::string positionOf(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const size_t column =
        1 + static_cast<size_t>(std::count_if(before.begin() + static_cast<ptrdiff_t>(lineStart), before.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// The reader's own words, as a clause: "Missing a comma." reads "missing a
// comma".
std::string readerReason(rapidjson::ParseErrorCode code) {
    std::string reason = rapidjson::GetParseError_En(code);
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// What a parse needs beside its result: the copy of the text the reader
// decodes strings in, and the builder's stacks. Each thread keeps them from
// parse to parse: besides the allocations, a new block the size of the text
// made malloc first merge every small block freed since the last one (a
// page's tree frees thousands). Room beyond kKeptBytes is given back.
class ParseScratch {
public:
    static constexpr size_t kKeptBytes = 256 * 1024;

    // The thread's scratch, or, for a parse already using it, a new one.
    static ParseScratch* take(std::unique_ptr<ParseScratch>& fallback) {
        thread_local ParseScratch kept;
        if (!kept.inUse_) {
            kept.inUse_ = true;
            return &kept;
        }
        fallback = std::make_unique<ParseScratch>();
        fallback->inUse_ = true;
        return fallback.get();
    }

    char* copyOf(std::string_view text) {
        text_.resize(text.size() + 1);
        std::memcpy(text_.data(), text.data(), text.size());
        text_[text.size()] = '\0';
        return text_.data();
    }
    std::vector<Value>& values() { return values_; }
    std::vector<std::string_view>& keys() { return keys_; }

    // Empties the stacks (a refused parse leaves values on them) and gives
    // back outsized room.
    void release() {
        values_.clear();
        keys_.clear();
        if (text_.capacity() > kKeptBytes)
            std::vector<char>().swap(text_);
        if (values_.capacity() * sizeof(Value) > kKeptBytes)
            std::vector<Value>().swap(values_);
        if (keys_.capacity() * sizeof(std::string_view) > kKeptBytes)
            std::vector<std::string_view>().swap(keys_);
        inUse_ = false;
    }

private:
    std::vector<char> text_;
    std::vector<Value> values_;
    std::vector<std::string_view> keys_;
    bool inUse_ = false;
};

// Hands the scratch back however the parse ends.
class ScratchLease {
public:
    ScratchLease() : scratch_(ParseScratch::take(fallback_)) {}
    ~ScratchLease() { scratch_->release(); }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    ParseScratch& operator*() { return *scratch_; }
    ParseScratch* operator->() { return scratch_; }

private:
    std::unique_ptr<ParseScratch> fallback_;
    ParseScratch* scratch_;
};

// The parse; on failure, when `why` is given, it says why and where.
Value parseText(std::string_view text, std::string* why) {
    // Encoding checked once above, strings decoded in place in a copy of
    // the text, numbers kept as text for the builder to convert.
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    auto refuse = [&](size_t offset, const std::string& reason) {
        if (why)
            *why = positionOf(text, offset) + reason;
        return Value();
    };
    if (text.empty())
        return refuse(0, "the text is empty");
    if (!isWellFormedUtf8(text.data(), text.size())) {
        if (!why)
            return {};
        return refuse(firstMalformedUtf8(text.data(), text.size()), "bytes that are not UTF-8");
    }
    ScratchLease scratch;
    rapidjson::InsituStringStream stream(scratch->copyOf(text));
    ValueBuilder builder(mayHoldSurrogateEscape(text.data(), text.size()), scratch->values(), scratch->keys());
    rapidjson::Reader reader;
    if (auto parsed = reader.Parse<kFlags>(stream, builder); parsed.IsError()) {
        if (!why)
            return {};
        return refuse(parsed.Offset(), builder.refusal() ? builder.refusal() : readerReason(parsed.Code()));
    }
    // The stream reads a zero byte as its end, so text after one is trailing.
    if (stream.Tell() != text.size())
        return refuse(stream.Tell(), "a zero byte inside the text");
    return builder.takeRoot();
}

} // namespace

Value Json::parse(std::string_view text) {
    return parseText(text, nullptr);
}

std::optional<std::string> Json::syntaxError(std::string_view text) {
    std::string why;
    if (parseText(text, &why).hasValue())
        return std::nullopt;
    return why;
}

std::optional<std::string> Json::write(const Value& value, bool pretty) {
    rapidjson::StringBuffer buffer;
    bool written = false;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        written = writeValue(writer, value, 0);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        written = writeValue(writer, value, 0);
    }
    if (!written)
        return std::nullopt;
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace base
