// The IM session key, its wrapping for the online request and the packet
// cipher keyed from it, against vectors made with the openssl command line.
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/utils/ZQCMainBundle.h"

#include "platform/base/Digest.h"
#include "platform/base/RsaKey.h"

#include "support/TestFiles.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <optional>
#include <span>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

// A 3072-bit public key: longer than the server's 256-byte field allows.
constexpr const char* kLongKeyPem = "-----BEGIN RSA PUBLIC KEY-----\n"
                                    "MIIBigKCAYEAlNhbkqa9FmPqoz4o9N/n+8BBaBlt9FoY36XAFJc/g+q64APD8Hjt\n"
                                    "aif1Vsf+zzzKNq60mqdT1sZ0jKp2M8oxVRmH1KiZE39ONIYssI782PJzem1SEnse\n"
                                    "LsAkrx+aTbWb7hsv+AKN3ytnpigOBz5VY0kIG5udDtLABo20voEJVS8PQbFzf0YB\n"
                                    "fgpSYPwkR7+yFbmQm15zTsmqlT7WGlS6Yr2Ba+XajOb6GrrUWcU/2AqdqOMUolhC\n"
                                    "UPKaEohSTX/q6y0AjR1vEoM0+mdOud9xzF2wLD2V3nNboe0aQIvo+oUxEu4GMTYI\n"
                                    "Klx3Lh7dTChmdohgPJlXq0Tuj+76pmpyDjQxkbawafs1sYtHpHB3Fz49wA+RPW5p\n"
                                    "4QUUIAaV1bpHTG50HXaQ+8nsJfqwwEpxieog4Ch1hYcxKkenPiEQ2R+NnhTQ9e7v\n"
                                    "hnKcyyxZTCngLxNVEWBwV06MW60JuEzRYX2xZusGeWkj8azlsWkFv4FvbB+R0z8l\n"
                                    "oNz0K9+kBJodAgMBAAE=\n"
                                    "-----END RSA PUBLIC KEY-----\n";

// The key chain, the RSA wrapper and the cipher are process-wide singletons, so they are reset
// both before and after each test. A test starts with a valid 8-byte salt and a bundle folder of
// its own, but with no session key and no public key file.
class ZQCSessionCipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZQCServerConfig::setCurrent(base::Value(zqtest::dict({{ZQCAESModel::kSaltSettingKey, "0102030405060708"}})));
        ZQCMainBundle::setFolder(bundle_.path());
        reset();
    }
    void TearDown() override {
        reset();
        ZQCMainBundle::resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
    }
    static void reset() {
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
    }
    // Installs a fresh key pair's public half as the bundle's resource.
    base::RsaKey installKeyPair(unsigned bits) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void.
        auto pair = base::RsaKey::generate(bits);
        EXPECT_TRUE(pair);
        // Written in the PKCS#1 form, the one the wrapper accepts; a test further down shows that
        // the other form is refused.
        zqtest::writeFile(bundle_.path() / "public_key.pem",
                          pair.value().publicKeyPem(base::RsaKey::PublicPemForm::Pkcs1));
        return pair.value();
    }
    // "(none)" can't be hex text, so a failed encryption never passes for one of the expected
    // vectors.
    static std::string hexOf(const std::optional<base::Data>& bytes) {
        return bytes ? base::hexText(*bytes) : "(none)";
    }
    static std::optional<base::Data> encrypt(std::string_view plain) {
        return ZQCAESModel::sharedInstance()->AESCryptoEncryptWithPlain(zqtest::bytesOf(plain));
    }

    zqtest::TempFolder bundle_{"zequa-im-key"};
};

// PBKDF2-HMAC-SHA1 of "AbCdEfGhIj" with salt 01..08, 5 rounds, 32 bytes
// (openssl kdf), then AES-256-ECB (openssl enc -aes-256-ecb -K <key>).
TEST_F(ZQCSessionCipherTest, PacketsMatchTheOpensslVectorsAndRoundTrip) {
    // Setting the key also keys the packet cipher, so encrypt() works straight away without an
    // online request.
    ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("AbCdEfGhIj");
    struct Case {
        const char* plain;
        const char* cipher;
    };
    // The empty text becomes one block made up of padding alone. A 16-byte text needs that same
    // full block after its own, and since ECB encrypts equal blocks equally, the second vector
    // ends with the whole of the first. The third text has 22 bytes, so 10 bytes of padding fill
    // it up to 32.
    static const Case kCases[] = {
        {"", "62a5d0e821e1db078d6570bd9d762212"},
        {"0123456789abcdef", "d34fac4350451249186fff285afecbea62a5d0e821e1db078d6570bd9d762212"},
        {"hello, long connection", "15ae649963026d53c606434a82383b708b4150727a08e87d68e787431f7b81d8"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(hexOf(encrypt(c.plain)), c.cipher);
        const std::string cipher = zqtest::bytesFromHex(c.cipher);
        auto plain = ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(zqtest::bytesOf(cipher));
        ASSERT_TRUE(plain);
        EXPECT_EQ(zqtest::text(*plain), c.plain);
    }
    // Padding always adds 1 to 16 bytes.
    for (size_t length : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{4096}}) {
        SCOPED_TRACE(length);
        auto out = encrypt(std::string(length, 'x'));
        ASSERT_TRUE(out);
        // For example 15 bytes give (0 + 1) * 16 = 16, while 16 and 17 bytes both give (1 + 1) *
        // 16 = 32. A text that already fills its last block still grows by a whole one.
        EXPECT_EQ(out->size(), (length / 16 + 1) * 16);
    }
    // Cipher text of a wrong length or padding reads as nothing.
    for (const char* bad : {"", "62a5d0e821e1db078d6570bd9d7622", "00000000000000000000000000000000"}) {
        // In turn: no block at all, 15 bytes instead of a multiple of 16, and one full block that
        // decrypts to something without a valid padding end.
        SCOPED_TRACE(bad);
        const std::string bytes = zqtest::bytesFromHex(bad);
        EXPECT_FALSE(ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(zqtest::bytesOf(bytes)));
    }
    // The first block of a 16-byte message's cipher text is that block alone
    // (ECB), so its last bytes are what the padding check reads.
    struct PaddingCase {
        // The 16 plain bytes, as hex, that the decryption will find as its last block. plainLength
        // is how many of them are left once the padding is cut off, or nullopt when the block must
        // be refused.
        const char* lastBlock;
        std::optional<size_t> plainLength;
    };
    // The last byte n must lie between 1 and 16, and the last n bytes must all equal n. An ending
    // of 02 02 leaves 14 bytes, but 03 02 fails because the byte before the last isn't 02, and 02
    // 03 03 fails on the third byte from the end. A block full of 0x11 agrees with itself, yet 17
    // is more than a block holds, and an ending of 00 is below the range.
    static const PaddingCase kPaddings[] = {
        {"41414141414141414141414141414101", 15},
        {"41414141414141414141414141410202", 14},
        {"10101010101010101010101010101010", 0},
        {"41414141414141414141414141410302", std::nullopt},
        {"41414141414141414141414141030303", 13},
        {"41414141414141414141414141020303", std::nullopt},
        {"41414141414141414141414141414111", std::nullopt},
        {"41414141414141414141414141414100", std::nullopt},
        {"11111111111111111111111111111111", std::nullopt},
    };
    for (const PaddingCase& c : kPaddings) {
        SCOPED_TRACE(c.lastBlock);
        // The 16 crafted bytes come out as one block and encrypt() adds a block of real padding,
        // hence 32 bytes. Passing on just the first 16 makes the crafted block the last one.
        const auto sealed = encrypt(zqtest::bytesFromHex(c.lastBlock));
        ASSERT_TRUE(sealed);
        ASSERT_EQ(sealed->size(), 32u);
        // Two bytes are in the buffer beforehand to show that they are kept. A refused block and a
        // block that is all padding both leave the size at 2, so the return value is what tells
        // them apart.
        base::Data plain{9, 9};
        const bool opened =
            ZQCAESModel::sharedInstance()->decryptPacketBody(std::span(*sealed).first(16), plain);
        EXPECT_EQ(opened, c.plainLength.has_value());
        EXPECT_EQ(plain.size(), 2 + c.plainLength.value_or(0)) << "appended after what was there, or nothing";
    }
}

// Packets go through ciphers each thread keeps for itself: a re-keying on
// one thread is what the next packet of every other thread uses.
TEST_F(ZQCSessionCipherTest, AKeyChangedOnAnotherThreadIsWhatTheNextPacketUses) {
    // A thread that lives through the whole test, running one job at a time.
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> job;
    bool quit = false;
    // One thread has to serve all the jobs. A fresh thread for each job would hold no cipher from
    // an earlier key, and a missed re-keying would go unnoticed.
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        while (true) {
            // The wait gives up the mutex while it sleeps. A pending job is run even if quit is
            // already set, because the loop ends only when there is no job.
            changed.wait(lock, [&] { return job || quit; });
            if (!job)
                return;
            // The job runs with the mutex held, so it must not call onWorker or onWorkerDo itself:
            // that would wait for a lock its own thread holds.
            job();
            job = nullptr;
            // Both directions use the same condition variable, and each waiter's predicate decides
            // whether the wake-up was meant for it.
            changed.notify_all();
        }
    });
    // The job refers to plain and out, which belong to this call. That holds because the call
    // doesn't return before the worker has cleared job.
    auto onWorker = [&](std::string_view plain) {
        std::optional<base::Data> out;
        std::unique_lock lock(mutex);
        job = [&] { out = encrypt(plain); };
        changed.notify_all();
        changed.wait(lock, [&] { return !job; });
        return hexOf(out);
    };

    auto onWorkerDo = [&](const std::function<void()>& work) {
        std::unique_lock lock(mutex);
        job = work;
        changed.notify_all();
        changed.wait(lock, [&] { return !job; });
    };
    auto& cipher = *ZQCAESModel::sharedInstance();
    // A packet body as the codec hands it over: appended to what is there.
    auto sealPacket = [&](std::string_view plain) {
        // The buffer starts with one byte of its own, so a sealed packet reads as "80" followed by
        // the cipher text. Callers cut off those two hex digits before they open it.
        base::Data packet{0x80};
        return cipher.encryptPacketBody(zqtest::bytesOf(plain), packet) ? base::hexText(packet) : "(none)";
    };
    auto openPacket = [&](const std::string& hex) {
        const std::string bytes = zqtest::bytesFromHex(hex);
        base::Data plain;
        return cipher.decryptPacketBody(zqtest::bytesOf(bytes), plain) ? zqtest::text(plain) : "(none)";
    };

    ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("AbCdEfGhIj");
    // Makes the worker use the first key, so that it has a cipher which the re-keying on this
    // thread must replace.
    EXPECT_EQ(onWorker(""), "62a5d0e821e1db078d6570bd9d762212");
    ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("ZyXwVuTsRq");
    const std::string rekeyed = hexOf(encrypt(""));
    EXPECT_NE(rekeyed, "62a5d0e821e1db078d6570bd9d762212");
    // A worker still holding its first cipher would give the first vector again here.
    EXPECT_EQ(onWorker(""), rekeyed);

    // The packet path, both ways: what one thread seals the other opens, and
    // a key set on the worker is what this thread's next packet uses.
    std::string sealedOnWorker;
    onWorkerDo([&] { sealedOnWorker = sealPacket("hello, long connection"); });
    // Stops the test if sealing failed, since the lines below cut the prefix off and rely on
    // cipher text behind it.
    ASSERT_EQ(sealedOnWorker.substr(0, 2), "80");
    EXPECT_EQ(openPacket(sealedOnWorker.substr(2)), "hello, long connection");
    onWorkerDo([] { ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("AbCdEfGhIj"); });
    EXPECT_EQ(sealPacket("hello, long connection"),
              "8015ae649963026d53c606434a82383b708b4150727a08e87d68e787431f7b81d8");
    // Only inequality is asked for: under the wrong key the last block usually fails the padding
    // check, but by chance it can pass and give garbage instead of "(none)".
    EXPECT_NE(openPacket(sealedOnWorker.substr(2)), "hello, long connection") << "the old key's packet";
    std::string openedOnWorker;
    onWorkerDo([&] { openedOnWorker = openPacket("15ae649963026d53c606434a82383b708b4150727a08e87d68e787431f7b81d8"); });
    EXPECT_EQ(openedOnWorker, "hello, long connection");

    ZQCAESModel::sharedInstance()->resetForTesting();
    EXPECT_EQ(onWorker(""), "(none)") << "a dropped key is dropped on every thread";
    onWorkerDo([&] { openedOnWorker = openPacket("15ae649963026d53c606434a82383b708b4150727a08e87d68e787431f7b81d8"); });
    EXPECT_EQ(openedOnWorker, "(none)");
    EXPECT_EQ(sealPacket("a"), "(none)");
    // Keyed again after the drop, both threads take the new key.
    ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("AbCdEfGhIj");
    EXPECT_EQ(onWorker(""), "62a5d0e821e1db078d6570bd9d762212");

    {
        // Set under the mutex, so the change can't fall between the worker's look at quit and its
        // going to sleep. The notification would then be lost and join() would hang.
        std::lock_guard lock(mutex);
        quit = true;
    }
    changed.notify_all();
    worker.join();
}

TEST_F(ZQCSessionCipherTest, WithoutAKeyOrASaltNothingIsEncrypted) {
    EXPECT_FALSE(encrypt("a")) << "before the first online request";
    struct Case {
        const char* name;
        base::Value settings;
    };
    // The short salt has 4 bytes instead of 8. The last one has the right 16 characters, but its
    // final "g" isn't a hex digit.
    const Case kCases[] = {
        {"no salt", base::Value()},
        {"a short salt", base::Value(zqtest::dict({{ZQCAESModel::kSaltSettingKey, "01020304"}}))},
        {"a salt that is not hex", base::Value(zqtest::dict({{ZQCAESModel::kSaltSettingKey, "010203040506070g"}}))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case first gets a working salt and key, proved by the ASSERT, so that there is an
        // old key which a failed re-keying could wrongly leave in use.
        ZQCServerConfig::setCurrent(base::Value(zqtest::dict({{ZQCAESModel::kSaltSettingKey, "0102030405060708"}})));
        ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("AbCdEfGhIj");
        ASSERT_TRUE(encrypt("a"));
        // A failed re-keying leaves no key behind, not the old one.
        ZQCServerConfig::setCurrent(c.settings);
        ZQCRandomChainGenerate::sharedInstance()->useKeyForTesting("ZyXwVuTsRq");
        EXPECT_FALSE(encrypt("a"));
        // This is the empty text's vector under the first key, so a leftover of that key would
        // open it.
        EXPECT_FALSE(ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(
            zqtest::bytesOf(zqtest::bytesFromHex("62a5d0e821e1db078d6570bd9d762212"))));
    }
}

TEST_F(ZQCSessionCipherTest, EachOnlineRequestWrapsANewKeyOfLettersAndReKeysThePackets) {
    // A 1024-bit key wraps into 1024 / 8 = 128 bytes, the size checked below.
    const base::RsaKey pair = installKeyPair(1024);
    auto& chain = *ZQCRandomChainGenerate::sharedInstance();
    // One call makes a new session key, keys the packet cipher with it and returns it wrapped.
    // getAESChainReset(false) then reads the current key without changing it, while true makes a
    // new one.
    const base::Data first = chain.getRSAEncryAESChainData();
    const std::string firstKey = chain.getAESChainReset(false);
    ASSERT_EQ(first.size(), 128u);
    auto unwrapped = pair.decryptPkcs1(first);
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(zqtest::text(unwrapped.value()), firstKey);
    const auto sealed = encrypt("packet");
    ASSERT_TRUE(sealed);

    const base::Data second = chain.getRSAEncryAESChainData();
    // The keys themselves are compared, because PKCS#1 encryption padding is random and two
    // wrappings of one key would differ as well.
    EXPECT_NE(chain.getAESChainReset(false), firstKey);
    EXPECT_NE(second, first);
    // The old key's packet no longer reads as it was.
    auto reread = ZQCAESModel::sharedInstance()->AESCryptoDecryptWithCipher(*sealed);
    EXPECT_FALSE(reread && zqtest::text(*reread) == "packet");

    // Keys are 10 letters; over many keys every letter turns up.
    std::set<char> seen;
    // 200 keys of 10 letters are 2000 draws. With an even choice among 52 letters each turns up
    // about 38 times, so a missing one points to the generator and not to bad luck.
    for (int i = 0; i < 200; ++i) {
        const std::string key = chain.getAESChainReset(true);
        ASSERT_EQ(key.size(), 10u);
        for (char letter : key) {
            EXPECT_TRUE((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) << key;
            seen.insert(letter);
        }
    }
    EXPECT_EQ(seen.size(), 52u);
}

TEST_F(ZQCSessionCipherTest, AMissingLongOrForeignKeyWrapsNothingAndTheCipherStillWorks) {
    struct Case {
        const char* name;
        const char* pem; // null: no resource
    };
    const Case kCases[] = {
        {"no resource", nullptr},
        {"a key above 2048 bits", kLongKeyPem},
        {"not a key", "-----BEGIN RSA PUBLIC KEY-----\nAAAA\n-----END RSA PUBLIC KEY-----\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Drops the session key and whatever the wrapper loaded for the case before, so each case
        // reads its own file and the encrypt() below has to use a newly made key.
        reset();
        std::filesystem::remove(bundle_.path() / "public_key.pem");
        if (c.pem)
            zqtest::writeFile(bundle_.path() / "public_key.pem", c.pem);
        EXPECT_TRUE(ZQCRandomChainGenerate::sharedInstance()->getRSAEncryAESChainData().empty());
        EXPECT_TRUE(encrypt("a")) << "the packets are keyed all the same";
    }
    // The subject-public-key form is not the server's.
    const base::RsaKey pair = installKeyPair(1024);
    // Overwrites the file with the same key in the other form, so the form is the only thing that
    // can make the load fail.
    zqtest::writeFile(bundle_.path() / "public_key.pem",
                      pair.publicKeyPem(base::RsaKey::PublicPemForm::SubjectPublicKeyInfo));
    EXPECT_EQ(ZQCRSAEncryModel::sharedInstance()->RSACryptoInit(), -1);
    // A 2048-bit key fills the 256 bytes.
    installKeyPair(2048);
    // There is no reset after the refusal above, so this also shows that a failed load is not
    // remembered and the file is read again.
    EXPECT_EQ(ZQCRSAEncryModel::sharedInstance()->RSACryptoInit(), 0);
    EXPECT_EQ(ZQCRandomChainGenerate::sharedInstance()->getRSAEncryAESChainData().size(), 256u);
}

} // namespace
