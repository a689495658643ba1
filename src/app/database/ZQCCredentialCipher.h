#pragma once

#include <optional>
#include <string>
#include <string_view>

// Tickets and tokens as the application database stores them: AES-256-GCM
// with a fresh nonce per value under a key kept in the keychain (made on first
// use), written "zqp1:" + base64(nonce, cipher text, tag).
namespace ZQCCredentialCipher {

inline constexpr std::string_view kPrefix = "zqp1:";

bool isProtected(std::string_view stored);
// Nothing when the key cannot be kept: the value is then not stored at all.
std::optional<std::string> protect(std::string_view clear);
// Whether the keychain holds the key. Without it every protected value is
// lost for good (a value that fails to authenticate under a key that is
// there is damaged or forged instead).
bool hasKey();
// The clear text. A value without the prefix was written by an earlier
// version and is taken as it is; a protected value that fails to
// authenticate reads as missing, never as its stored text.
std::optional<std::string> reveal(std::string_view stored);

} // namespace ZQCCredentialCipher
