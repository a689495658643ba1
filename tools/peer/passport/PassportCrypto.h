#pragma once

#include "peer/Request.h"

#include <optional>
#include <string>
#include <string_view>

namespace peer {

// The passport service's side of the client's cryptography, written with
// OpenSSL directly rather than with the client's helpers, so that a mistake
// made the same way on both sides cannot hide.
namespace PassportCrypto {

std::string md5Hex(std::string_view text);
// "sig": the MD5 of "name=value&" for each parameter except "sig" in byte
// order of the names, then "sign_key=" and the application key.
std::string signatureOf(const NameValueList& params, std::string_view appKey);
bool isSigned(const NameValueList& params, std::string_view appKey);
// AES-128-CBC without padding; nothing for a length that is not whole blocks.
std::optional<std::string> aes128(bool encrypt, std::string_view bytes, std::string_view key, std::string_view iv);
// The service's answer cipher: blanks to whole blocks, the key's reverse as
// vector, Base64 out.
std::string encryptAnswer(std::string_view text, std::string_view key);
// Reverses it; trailing blanks stay.
std::optional<std::string> decryptAnswer(std::string_view base64, std::string_view key);
// PKCS #1 v1.5 and raw RSA with a private key in PEM.
std::optional<std::string> rsaDecryptPkcs1(std::string_view privateKeyPem, std::string_view cipher);
std::optional<std::string> rsaDecryptRaw(std::string_view privateKeyPem, std::string_view cipher);
// The credentials of a login form: Base64 of a JSON list of Base64 RSA
// pieces, joined and parsed as one JSON object text. Nothing when any step
// fails (an empty piece included).
std::optional<std::string> decryptCredentials(std::string_view privateKeyPem, std::string_view userinfo);
// The device id the client enciphers with the shared device key: nothing
// unless it deciphers and its digest matches.
std::optional<std::string> decryptDeviceId(std::string_view encrypted, std::string_view secretKey);
std::string base64(std::string_view bytes);
std::string unbase64(std::string_view text);
std::string hexToBytes(std::string_view hex);
// SHA-256 of a PEM certificate's DER, lower-case hexadecimal.
std::string certificateFingerprint(std::string_view certificatePem);

} // namespace PassportCrypto

} // namespace peer
