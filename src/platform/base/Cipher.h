#pragma once

#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <span>

namespace base {

// A block cipher keyed once and run over many messages, each message on its
// own (the state is reset before every run). Not safe for concurrent runs.
//
// DES is a legacy algorithm that OpenSSL 3 keeps out of its default set; it
// is fetched from the legacy provider in a library context of its own, so
// the rest of the process (TLS included) never sees it.
class Cipher {
public:
    enum class Algorithm { Aes128Ecb, Aes256Ecb, Aes128Cbc, Aes256Cbc, DesEcb };
    enum class Direction { Encrypt, Decrypt };
    // Without padding every input must be a whole number of blocks.
    enum class Padding { Pkcs7, None };

    // Fails when the key length or the IV length does not fit the algorithm
    // (ECB takes no IV, CBC one block) or the algorithm is unavailable.
    static Result<Cipher> create(Algorithm algorithm, Direction direction, std::span<const uint8_t> key,
                                 std::span<const uint8_t> iv = {}, Padding padding = Padding::Pkcs7);

    // One message with a fresh state. Decrypting fails on a wrong padding.
    Result<Data> run(std::span<const uint8_t> input);
    // The same, its output appended to `out`: the number of bytes appended;
    // on failure `out` is as it was.
    Result<size_t> runAppending(std::span<const uint8_t> input, Data& out);

    static Result<Data> encrypt(Algorithm algorithm, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> plain, Padding padding = Padding::Pkcs7);
    static Result<Data> decrypt(Algorithm algorithm, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> cipher, Padding padding = Padding::Pkcs7);

    static size_t keyLength(Algorithm algorithm);
    static size_t blockLength(Algorithm algorithm);

    Cipher(Cipher&&) noexcept;
    Cipher& operator=(Cipher&&) noexcept;
    ~Cipher();

private:
    struct Context;
    Cipher(std::unique_ptr<Context> context, Padding padding, size_t blockLength);

    std::unique_ptr<Context> context_;
    Padding padding_;
    size_t blockLength_;
};

} // namespace base
