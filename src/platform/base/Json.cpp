#include "platform/base/Json.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace base {

namespace {

// The reader validates the raw bytes, but a lone surrogate escape such as
// "\udc00" comes out encoded as ED B0 80, which is not UTF-8. Well-formed
// input never has ED followed by A0..BF, so that pair marks such an escape.
bool holdsEncodedSurrogate(const char* text, size_t length) {
    const char* end = text + length;
    for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, 0xED, static_cast<size_t>(end - p))));
         ++p) {
        if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0)
            return true;
    }
    return false;
}

// Builds values straight from the reader's events; an explicit stack of open
// containers keeps the depth bounded.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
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
        if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            long long whole = 0;
            if (std::from_chars(text, end, whole).ec == std::errc())
                return add(whole);
        }
        double value = 0;
        const auto [stop, ec] = std::from_chars(text, end, value);
        if (ec == std::errc::result_out_of_range) {
            // Too small reads as zero; too large is refused.
            const char* exponent = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
            if (exponent == end || exponent[1] != '-')
                return false;
            return add(std::copysign(0.0, text[0] == '-' ? -1.0 : 1.0));
        }
        return ec == std::errc() && stop == end && add(value);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (holdsEncodedSurrogate(text, length))
            return false;
        return add(std::string(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (holdsEncodedSurrogate(text, length))
            return false;
        open_.back().key.assign(text, length);
        return true;
    }
    bool StartObject() { return open(Frame{nullptr, Dictionary::create(), {}}); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(Frame{Array::create(), nullptr, {}}); }
    bool EndArray(rapidjson::SizeType) { return close(); }

    Value takeRoot() { return std::move(root_); }

private:
    struct Frame {
        std::shared_ptr<Array> array;
        std::shared_ptr<Dictionary> dictionary;
        std::string key;
    };

    bool add(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return true;
        }
        Frame& top = open_.back();
        if (top.array)
            top.array->add(std::move(value));
        else
            top.dictionary->set(std::move(top.key), std::move(value));
        return true;
    }

    bool open(Frame frame) {
        if (open_.size() >= static_cast<size_t>(Json::kMaxDepth))
            return false;
        open_.push_back(std::move(frame));
        return true;
    }

    bool close() {
        Frame& top = open_.back();
        Value done = top.array ? Value(std::move(top.array)) : Value(std::move(top.dictionary));
        open_.pop_back();
        return add(std::move(done));
    }

    std::vector<Frame> open_;
    Value root_;
};

// The writers' own encoding check cannot be switched on for the pretty writer
// in this RapidJSON release, so strings are checked here for both.
bool isUtf8(const std::string& text) {
    struct Discard {
        void Put(char) {}
    } discard;
    rapidjson::MemoryStream stream(text.data(), text.size());
    while (stream.Tell() < text.size()) {
        if (!rapidjson::UTF8<>::Validate(stream, discard))
            return false;
    }
    return true;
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

} // namespace

Value Json::parse(std::string_view text) {
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::MemoryStream stream(text.data(), text.size());
    ValueBuilder builder;
    rapidjson::Reader reader;
    if (reader.Parse<kFlags>(stream, builder).IsError())
        return {};
    // The stream reads a zero byte as its end, so text after one is trailing.
    if (stream.Tell() != text.size())
        return {};
    return builder.takeRoot();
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
