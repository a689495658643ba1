#include "platform/base/RsaKey.h"

#include "support/TestValues.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using base::Data;
using base::RsaKey;
using PemForm = RsaKey::PublicPemForm;
using zqtest::bytes;

namespace {

// A self-signed certificate for the key pair, made the way a test CA would.
Data selfSignedCertificate(const RsaKey& pair) {
    std::string pem = pair.privateKeyPem();
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("test"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    unsigned char* der = nullptr;
    int length = i2d_X509(certificate, &der);
    Data out(der, der + std::max(length, 0));
    OPENSSL_free(der);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return out;
}

class RsaKeyTest : public testing::Test {
protected:
    // One fresh 1024-bit pair for the suite: generation is the slow part.
    static void SetUpTestSuite() { pair_ = RsaKey::generate(1024).ensureOk(); }
    static void TearDownTestSuite() { pair_.reset(); }

    static inline std::optional<RsaKey> pair_;
};

TEST_F(RsaKeyTest, PublicKeyInEitherPemFormEncryptsForThePrivateKey) {
    struct Case {
        const char* name;
        PemForm form;
        const char* header;
    };
    const Case kCases[] = {
        {"PKCS #1", PemForm::Pkcs1, "-----BEGIN RSA PUBLIC KEY-----"},
        {"SubjectPublicKeyInfo", PemForm::SubjectPublicKeyInfo, "-----BEGIN PUBLIC KEY-----"},
    };
    const Data session = bytes("aBcDeFgHiJ");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string pem = pair_->publicKeyPem(c.form);
        EXPECT_EQ(pem.rfind(c.header, 0), 0u) << pem;
        auto key = RsaKey::publicKeyFromPem(pem);
        ASSERT_TRUE(key.ok()) << key.error();
        EXPECT_FALSE(key.value().hasPrivateKey());
        EXPECT_EQ(key.value().size(), 128u);

        auto first = key.value().encryptPkcs1(session);
        auto second = key.value().encryptPkcs1(session);
        ASSERT_TRUE(first.ok() && second.ok());
        EXPECT_EQ(first.value().size(), 128u);
        EXPECT_NE(first.value(), second.value()); // random padding
        for (const Data& cipher : {first.value(), second.value()}) {
            auto plain = pair_->decryptPkcs1(cipher);
            ASSERT_TRUE(plain.ok()) << plain.error();
            EXPECT_EQ(plain.value(), session);
        }
    }
}

TEST_F(RsaKeyTest, Pkcs1InputLimitIsKeySizeLessEleven) {
    EXPECT_TRUE(pair_->encryptPkcs1(Data(117, 0x61)).ok());
    auto tooLong = pair_->encryptPkcs1(Data(118, 0x61));
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().code(), base::Error::kInvalidArgument);
}

TEST_F(RsaKeyTest, RawEncryptionIsTheBareModularPower) {
    // 1^e mod n is 1, whatever the key; shorter input is the same number.
    Data one(128, 0);
    one.back() = 1;
    for (const Data& input : {one, Data{1}}) {
        auto cipher = pair_->encryptRaw(input);
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        EXPECT_EQ(cipher.value(), one);
    }
    EXPECT_FALSE(pair_->encryptRaw(Data(129, 0)).ok());
    EXPECT_FALSE(pair_->encryptRaw(Data(128, 0xFF)).ok()); // not below the modulus
}

TEST_F(RsaKeyTest, PrivateKeyPemRoundTrips) {
    std::string pem = pair_->privateKeyPem();
    auto restored = RsaKey::privateKeyFromPem(pem);
    ASSERT_TRUE(restored.ok()) << restored.error();
    EXPECT_TRUE(restored.value().hasPrivateKey());
    auto cipher = pair_->encryptPkcs1(bytes("secret"));
    ASSERT_TRUE(cipher.ok());
    auto plain = restored.value().decryptPkcs1(cipher.value());
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.value(), bytes("secret"));
}

TEST_F(RsaKeyTest, CertificateGivesItsPublicKey) {
    auto key = RsaKey::publicKeyFromCertificate(selfSignedCertificate(*pair_));
    ASSERT_TRUE(key.ok()) << key.error();
    auto cipher = key.value().encryptPkcs1(bytes("password"));
    ASSERT_TRUE(cipher.ok());
    EXPECT_EQ(pair_->decryptPkcs1(cipher.value()).ensureOk(), bytes("password"));
}

TEST_F(RsaKeyTest, RefusesWhatIsNotAKey) {
    EXPECT_FALSE(RsaKey::publicKeyFromPem("").ok());
    EXPECT_FALSE(RsaKey::publicKeyFromPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n").ok());
    EXPECT_FALSE(RsaKey::privateKeyFromPem(pair_->publicKeyPem(PemForm::SubjectPublicKeyInfo)).ok());
    EXPECT_FALSE(RsaKey::publicKeyFromCertificate(bytes("not a certificate")).ok());
    auto publicOnly = RsaKey::publicKeyFromPem(pair_->publicKeyPem(PemForm::Pkcs1)).ensureOk();
    EXPECT_FALSE(publicOnly.decryptPkcs1(pair_->encryptPkcs1(bytes("x")).ensureOk()).ok());
    EXPECT_TRUE(publicOnly.privateKeyPem().empty());
}

} // namespace
