/*
 * Checks the client's encryption against a stand-alone peer that holds the matching private keys.
 * What the client encrypts with a certificate or the process key is decrypted by PassportCrypto,
 * so both sides must agree on padding, encoding and piece order. The later cases follow a
 * certificate from download through its fingerprint check to storage and use.
 */
#include "paqi/support/PassportFixture.h"

#include "peer/ForumApi.h"
#include "peer/passport/PassportCrypto.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/crypto/RSA.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/manager/PAQIMainManager.h"

#include "platform/base/Base64.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

std::string fixture(const char* name) {
    auto bytes = base::FileManager::readFile(peer::ForumApi::bundledFixtureFolder() + "/" + name);
    return std::string(bytes.value().begin(), bytes.value().end());
}

class PAQIEncryptionTest : public PassportTest {
protected:
    // These private keys let a test decrypt in the service's place; the client side only ever gets
    // certificates.
    std::string loginKey() const { return fixture(peer::PassportService::kLoginKeyFixture); }
    std::string actionKey() const { return fixture(peer::PassportService::kActionKeyFixture); }
    std::string certPath() const { return PAQIMainManager::sharedManager()->loginService()->certPath(); }
};

TEST_F(PAQIEncryptionTest, CertificateKeyTakesAtMost116BytesAndDecryptsAtTheService) {
    RSA rsa;
    rsa.syncPublicKeyWithInfo(passport_->loginCertificateBase64());
    ASSERT_TRUE(rsa.hasKey());
    EXPECT_EQ(rsa.maxPlainLen(), 116u);
    EXPECT_EQ(rsa.certificateFingerprint(), passport_->loginCertificateFingerprint());
    const std::string plain(116, 'p');
    auto cipher = rsa.encryptToString(plain);
    ASSERT_TRUE(cipher && !cipher->empty());
    EXPECT_EQ(peer::PassportCrypto::rsaDecryptPkcs1(loginKey(), peer::PassportCrypto::unbase64(*cipher)), plain);
    // Three outcomes are kept apart: a text over the limit gives an empty text, while a missing
    // text or a missing key gives no value. Callers that test only for a value would miss the
    // first.
    EXPECT_EQ(rsa.encryptToString(std::string(117, 'p')), "");
    EXPECT_EQ(rsa.encryptToString(std::nullopt), std::nullopt);
    RSA empty;
    EXPECT_EQ(empty.encryptToString(std::string("x")), std::nullopt);
    EXPECT_FALSE(empty.encryptWithData(base::Data{1}));

    // A certificate text with line breaks and stray characters still loads.
    std::string body = passport_->loginCertificateBase64();
    RSA wrapped;
    // The line break, tab and asterisk sit in the middle of the Base64 body, so trimming the ends
    // would not be enough.
    wrapped.syncPublicKeyWithInfo(body.substr(0, 40) + "\n\t*" + body.substr(40));
    EXPECT_TRUE(wrapped.hasKey());
}

TEST_F(PAQIEncryptionTest, RawEncryptionIsTheNumberOfTheTextInHexadecimal) {
    RSA rsa;
    rsa.syncPublicKeyWithInfo(passport_->actionCertificateBase64());
    auto hex = rsa.stringByEncryptedNoPaddingWith(std::string("drowssap"));
    ASSERT_TRUE(hex);
    // 256 digits are 128 bytes, the full width of the key's modulus. A smaller result needs
    // leading zeros to keep this length.
    EXPECT_EQ(hex->size(), 256u);
    EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(peer::PassportCrypto::rsaDecryptRaw(actionKey(), peer::PassportCrypto::hexToBytes(*hex)), "drowssap");
}

TEST_F(PAQIEncryptionTest, AesPadsWithBlanksAndKeepsThemWhenDeciphering) {
    auto helper = PAQIEncryptionHelper::sharedInstance();
    const std::string key = helper->getAESKey();
    EXPECT_EQ(key.size(), 16u);
    // The key is made once and then kept, because an answer must be deciphered with the same key
    // that was sent with the request.
    EXPECT_EQ(helper->getAESKey(), key);
    EXPECT_EQ(helper->AES128EncryptToData(std::string(16, 'a')).size(), 16u);
    EXPECT_EQ(helper->AES128EncryptToData(std::string(17, 'a')).size(), 32u);
    // Blanks fill the last block and are not removed afterwards: 3 characters and 13 blanks make
    // 16. JSON parsers skip trailing blanks, but code that compares plain texts has to allow for
    // them.
    EXPECT_EQ(helper->AES128Decrypt(helper->AES128Encrypt("abc")), "abc" + std::string(13, ' '));
    // The service reads it with the key it was given.
    EXPECT_EQ(peer::PassportCrypto::decryptAnswer(helper->AES128Encrypt("{\"a\":1}"), key),
              "{\"a\":1}" + std::string(9, ' '));
    EXPECT_EQ(helper->AES128Decrypt(peer::PassportCrypto::encryptAnswer("hello", key)), "hello" + std::string(11, ' '));
    // A key given for one call leaves the process key alone.
    auto voice = helper->AES128Encrypt("7", std::string_view(paqitest::kVoiceKey));
    EXPECT_EQ(helper->getAESKey(), key);
    EXPECT_EQ(peer::PassportCrypto::decryptAnswer(voice, paqitest::kVoiceKey), "7" + std::string(15, ' '));
    // Text that does not decode to whole blocks gives no value.
    EXPECT_EQ(helper->AES128Decrypt("not-a-block"), std::nullopt);
}

TEST_F(PAQIEncryptionTest, ParametersAreCutOnCharacterBoundariesAndEachPieceMustFit) {
    auto helper = PAQIEncryptionHelper::sharedInstance();
    // The JSON around the value, {"a":""}, takes 8 characters, so 118 of content give 126 in
    // total.
    const std::string value(130 - 12, 'x');
    auto params = base::Dictionary::create({{"a", value}});
    auto text = base::Json::write(base::Value(params));
    ASSERT_EQ(text->size(), 130u - 4);
    // Pieces hold up to 64 UTF-16 units, so 130 are cut into 64, 64 and 2.
    EXPECT_EQ(PAQIEncryptionHelper::pieces(std::string(130, 'x')).size(), 3u);
    // A surrogate pair is never cut in two.
    std::string emoji = std::string(63, 'x') + "\xF0\x9F\x98\x80" + "y";
    auto cut = PAQIEncryptionHelper::pieces(emoji);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], std::string(63, 'x'));
    EXPECT_EQ(cut[1], "\xF0\x9F\x98\x80y");

    auto userinfo = helper->encryptParamInfoCert(params, passport_->loginCertificateBase64());
    ASSERT_TRUE(userinfo);
    // The 126 characters go out as more than one piece, each encrypted by itself, and the service
    // must get the whole JSON text back in order.
    EXPECT_EQ(peer::PassportCrypto::decryptCredentials(loginKey(), *userinfo), *text);
    // Sixty-four Chinese characters are 192 bytes: more than the key takes,
    // so nothing is sent rather than an empty piece.
    std::string wide;
    for (int i = 0; i < 64; ++i)
        wide += "中";
    EXPECT_EQ(
        helper->encryptParamInfoCert(base::Dictionary::create({{"p", wide}}), passport_->loginCertificateBase64()),
        std::nullopt);
}

TEST_F(PAQIEncryptionTest, DownloadedCertificateIsKeptOnlyWithThePinnedFingerprint) {
    auto helper = PAQIEncryptionHelper::sharedInstance();
    // The download below proves something only if no certificate is there beforehand.
    ASSERT_FALSE(PAQIEncryptionHelper::certExistedByFilePath(certPath()));
    helper->fetchLoginCert(certPath());
    ASSERT_TRUE(PAQIEncryptionHelper::certExistedByFilePath(certPath()));
    auto stored = base::FileManager::readFile(certPath());
    std::string body(stored.value().begin(), stored.value().end());
    // The stored form is the bare body after a line break, without the marker lines.
    EXPECT_EQ(body.front(), '\n');
    EXPECT_EQ(body.find("-----"), std::string::npos);
    auto cipher = helper->encryptString(std::string("secret"), certPath());
    ASSERT_TRUE(cipher);
    EXPECT_EQ(peer::PassportCrypto::rsaDecryptPkcs1(loginKey(), peer::PassportCrypto::unbase64(*cipher)), "secret");

    // Another certificate, from a channel someone could change, is refused;
    // one put in place behind the library's back is not used.
    const std::string other = fixture(peer::PassportService::kActionCertificateFixture);
    EXPECT_FALSE(helper->saveCert(other, certPath() + ".other"));
    EXPECT_FALSE(base::FileManager::exists(certPath() + ".other"));
    // This writes past saveCert and its check, in the same layout a stored certificate has. Only
    // the fingerprint differs, so the missing result below shows that it is compared on each use
    // and not just when saving.
    ASSERT_TRUE(
        base::FileManager::writeFileAtomically(certPath(), "\n" + passport_->actionCertificateBase64() + "\n").ok());
    EXPECT_EQ(helper->encryptString(std::string("secret"), certPath()), std::nullopt);
}

TEST_F(PAQIEncryptionTest, CertificateStorageKeepsTheBodyBetweenTheMarkers) {
    auto helper = PAQIEncryptionHelper::sharedInstance();
    const std::string pem = passport_->loginCertificatePem();
    const std::string path = certPath() + ".copy";
    ASSERT_TRUE(helper->saveCert(pem, path));
    // The last character of the PEM text is its final line break. With or without it the same body
    // must be stored, or the end marker would be cut in the wrong place.
    std::string withoutLastBreak = pem.substr(0, pem.size() - 1);
    ASSERT_TRUE(helper->saveCert(withoutLastBreak, path + "2"));
    auto first = base::FileManager::readFile(path);
    auto second = base::FileManager::readFile(path + "2");
    EXPECT_EQ(first.value(), second.value());
    // Without marker lines there is no body to take, so the call reports failure.
    EXPECT_FALSE(helper->saveCert("one line only", path + "3"));
}

} // namespace
