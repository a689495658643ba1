#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// A URL or relative reference as RFC 3986 defines it.
//
// The text is kept exactly as given; components are read from it as written,
// percent escapes included (queryItems() and filePath() decode). Besides the
// RFC's own grammar, "[" and "]" are accepted in the query and fragment, where
// array-style parameters put them.
class Url {
public:
    // Nothing for text that is not a URL: empty text, characters a URL cannot
    // hold (blanks, controls, non-ASCII, quotation marks, ...), "%" not followed
    // by two hexadecimal digits, a bad scheme, host or port.
    static std::optional<Url> parse(std::string_view text);
    // A "file" URL for a path; a relative path is taken from the working folder.
    static Url fileUrl(const std::string& path);

    const std::string& absoluteString() const { return text_; }
    bool isRelative() const { return !scheme_; }
    // Empty when the component is absent.
    std::string scheme() const { return scheme_.value_or(""); }
    bool hasAuthority() const { return hasAuthority_; }
    std::string user() const;
    std::optional<std::string> password() const;
    // An IPv6 host comes without its brackets.
    const std::string& host() const { return host_; }
    // Nothing when absent or empty.
    std::optional<int> port() const;
    const std::string& path() const { return path_; }
    // Present but empty ("a?") differs from absent ("a").
    const std::optional<std::string>& query() const { return query_; }
    bool hasQuery() const { return query_.has_value(); }
    const std::optional<std::string>& fragment() const { return fragment_; }

    // The "name=value" items of the query, split at "&", in order and
    // percent-decoded ("+" stays "+"); an item without "=" has an empty value.
    std::vector<std::pair<std::string, std::string>> queryItems() const;

    bool isFileUrl() const;
    // The decoded path of a local file URL; nothing for other URLs, another
    // host, or a path holding a zero byte.
    std::optional<std::string> filePath() const;

    // The same URL naming another host, given as plain text (an IPv6 address
    // gets its brackets; characters a host cannot hold are escaped).
    Url withHost(std::string_view host) const;
    // The reference resolved against this URL (RFC 3986 section 5, dot
    // segments removed). Nothing when this URL is relative or the reference
    // is not valid; an empty reference gives this URL without its fragment.
    std::optional<Url> resolved(std::string_view reference) const;

    // Escapes every byte other than the unreserved characters (letters,
    // digits, "-", ".", "_", "~") and those in allowedExtra as "%XX" with
    // upper-case digits.
    static std::string percentEncode(std::string_view text, std::string_view allowedExtra = {});
    // percentEncode(text) written in place, for text joined from many
    // pieces into a buffer sized once: its length, and the bytes written at
    // `out`, which has room for them (returns the end).
    static size_t percentEncodedSize(std::string_view text);
    static char* percentEncodeTo(char* out, std::string_view text);
    // Nothing for "%" not followed by two hexadecimal digits or when the
    // result is not UTF-8; "+" stays "+".
    static std::optional<std::string> percentDecode(std::string_view text);

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    // Only Url's own code can name it, so only it makes blank URLs, in place.
    struct Blank {
        explicit Blank() = default;
    };

public:
    explicit Url(Blank) {}

private:
    Url() = default;
    static std::optional<Url> parseReference(std::string_view text);
    // Fills this blank URL from `text`; false when it is not a URL.
    bool read(std::string_view text);
    void compose();

    std::string text_;
    std::optional<std::string> scheme_;
    bool hasAuthority_ = false;
    std::optional<std::string> userInfo_;
    std::string host_;
    bool hostIsLiteral_ = false;
    std::optional<std::string> portText_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

} // namespace base
