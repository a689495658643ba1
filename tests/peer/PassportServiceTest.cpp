// The sandbox passport's checks, driven with the platform's own cryptography
// (base::RsaKey, base::Cipher, base::md5Hex) against the service's OpenSSL
// code, so that both sides must agree on every byte.

#include "peer/ForumApi.h"
#include "peer/Server.h"
#include "peer/passport/PassportCrypto.h"
#include "peer/passport/PassportService.h"

#include "RawHttpConnection.h"

#include "platform/base/Base64.h"
#include "platform/base/Cipher.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/RsaKey.h"
#include "platform/base/Url.h"
#include "platform/base/Utf16.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using peertest::HttpReply;
using peertest::RawHttpConnection;

namespace {

// The app key and the device key are used on both sides: SetUp hands them to the service, and the
// helpers below sign and seal with them.
constexpr const char* kAppKey = "peer-test-app-key";
constexpr const char* kDeviceKey = "peer-test-device-key";
constexpr const char* kVoiceKey = "voicekey12345678";

// The span only views the text and copies nothing, so the text must live until the call that reads
// it returns. A temporary is fine inside a single call expression, as with json.substr() in
// userinfo().
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string textOf(const base::Data& data) {
    return std::string(data.begin(), data.end());
}

// The client's signature, written here once more: "name=value&" in byte
// order of the names, "sign_key=" and the key, MD5 in lower-case hex.
std::string clientSignature(peer::NameValueList params, const std::string& appKey) {
    // std::string compares bytes, so upper-case names sort before lower-case ones. The list is a
    // copy, which leaves the caller's order alone. For b="x y" and a="1" the hashed text is
    // "a=1&b=x y&sign_key=" and the key, with the values not percent-encoded.
    std::sort(params.begin(), params.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [name, value] : params)
        text += name + "=" + value + "&";
    return base::md5Hex(text + "sign_key=" + appKey);
}

// The display name is copied from account.uname, after the move, because the parameter no longer
// holds the name by then.
peer::PassportAccount account(std::string uid, std::string uname, std::string password, std::string mobile = "") {
    peer::PassportAccount account;
    account.uid = std::move(uid);
    account.uname = std::move(uname);
    account.displayname = account.uname;
    account.password = std::move(password);
    account.mobile = std::move(mobile);
    return account;
}

// The device id as the client seals it under the shared device key.
std::string sealedDeviceId(const std::string& id, const std::string& secret = kDeviceKey) {
    // The digest covers the encoded id and the secret, so the receiver can tell a correct
    // decipherment from noise. "IMEI-0001" encodes to 12 characters; with the dot and 32 hex
    // digits that makes 45, and three zero bytes fill it to 48.
    const std::string encoded = base::base64Encode(id);
    const std::string plain = encoded + "." + base::md5Hex(encoded + secret);
    // AES-128 needs 16 bytes, and the first 16 hex digits of the secret's MD5 are used as text,
    // not decoded. The vector is the same 16 characters in reverse.
    const std::string key = base::md5Hex(secret).substr(0, 16);
    // The outer % 16 keeps a text that already fills its blocks from gaining a whole block of
    // zeros. The cipher runs without padding of its own, so it needs full blocks.
    std::string padded = plain + std::string((16 - plain.size() % 16) % 16, '\0');
    std::string iv(key.rbegin(), key.rend());
    auto cipher = base::Cipher::encrypt(base::Cipher::Algorithm::Aes128Cbc, bytesOf(key), bytesOf(iv), bytesOf(padded),
                                        base::Cipher::Padding::None);
    return base::base64Encode(cipher.value());
}

// Names and values are both encoded here, while the signature was taken over the plain ones; the
// service has to decode the form before it checks "sig".
std::string formBody(const peer::NameValueList& params) {
    std::string body;
    for (const auto& [name, value] : params) {
        if (!body.empty())
            body += '&';
        body += base::Url::percentEncode(name) + "=" + base::Url::percentEncode(value);
    }
    return body;
}

// The AES-128-CBC answer cipher, blanks to whole blocks, the key reversed
// as vector.
std::string aesAnswer(bool encrypt, const std::string& text, const std::string& key) {
    // The key must be 16 bytes long, since it serves both as the AES-128 key and, reversed, as the
    // vector. A failure in either direction gives an empty string, and decrypting leaves the
    // trailing blanks for the caller to strip.
    std::string iv(key.rbegin(), key.rend());
    auto algorithm = base::Cipher::Algorithm::Aes128Cbc;
    if (encrypt) {
        std::string padded = text + std::string((16 - text.size() % 16) % 16, ' ');
        auto cipher =
            base::Cipher::encrypt(algorithm, bytesOf(key), bytesOf(iv), bytesOf(padded), base::Cipher::Padding::None);
        return cipher.ok() ? base::base64Encode(cipher.value()) : std::string();
    }
    auto plain = base::Cipher::decrypt(algorithm, bytesOf(key), bytesOf(iv), base::base64Decode(text),
                                       base::Cipher::Padding::None);
    return plain.ok() ? textOf(plain.value()) : std::string();
}

class PassportServiceTest : public ::testing::Test {
protected:
    // The keys are taken from the certificates the service hands out, as a client would get them.
    // loginKey_ enciphers the credentials in userinfo(), and actionKey_ the saved password of a
    // relogin.
    void SetUp() override {
        ASSERT_TRUE(server_.start().ok());
        // "54321" is the package sign that the device registration test must send to be accepted.
        service_ = peer::PassportService::install(server_, {kAppKey, kDeviceKey, "54321", kVoiceKey, ""},
                                                  peer::ForumApi::bundledFixtureFolder());
        ASSERT_TRUE(service_);
        auto loginCert = base::RsaKey::publicKeyFromCertificate(base::base64Decode(service_->loginCertificateBase64()));
        ASSERT_TRUE(loginCert.ok());
        loginKey_ = std::make_unique<base::RsaKey>(std::move(loginCert).value());
        auto actionCert =
            base::RsaKey::publicKeyFromCertificate(base::base64Decode(service_->actionCertificateBase64()));
        ASSERT_TRUE(actionCert.ok());
        actionKey_ = std::make_unique<base::RsaKey>(std::move(actionCert).value());
    }

    // A file that cannot be read gives an empty string, so a missing fixture shows up as a failed
    // comparison in the test that uses it.
    std::string fixture(const std::string& name) const {
        auto bytes = base::FileManager::readFile(peer::ForumApi::bundledFixtureFolder() + "/" + name);
        return bytes.ok() ? textOf(bytes.value()) : std::string();
    }
    // The client's credentials: the JSON text in pieces of at most 116
    // bytes, each RSA-enciphered with the login certificate, as a Base64
    // JSON list.
    std::string userinfo(const std::string& json, bool withEmptyPiece = false) const {
        auto list = base::Array::create();
        // The text is cut every 100 bytes, so 250 bytes give pieces of 100, 100 and 50. PKCS #1
        // padding takes at least 11 bytes of each RSA block, which leaves 117 for a 1024-bit key.
        // A cut may fall inside a UTF-8 character, so the pieces only make sense once joined.
        for (size_t at = 0; at < json.size(); at += 100) {
            auto piece = loginKey_->encryptPkcs1(bytesOf(json.substr(at, 100)));
            list->add(base::base64Encode(piece.value()));
        }
        // Adds a list entry that is no cipher text after otherwise good pieces, for the test that
        // one bad piece spoils the whole list.
        if (withEmptyPiece)
            list->add("");
        return base::base64Encode(base::Json::write(base::Value(list)).value_or("[]"));
    }
    // With `sign` false the parameters go out as they are, for calls that carry no signature or
    // one the test has prepared itself. A missing reply is recorded as a failure and returned as
    // an empty HttpReply, because ASSERT cannot be used in a function that returns a value.
    HttpReply post(const std::string& path, peer::NameValueList params, bool sign = true) {
        // The argument is evaluated before the entry is added, so "sig" does not enter its own
        // signature.
        if (sign)
            params.emplace_back("sig", clientSignature(params, kAppKey));
        RawHttpConnection connection(server_.port());
        EXPECT_TRUE(connection.send(RawHttpConnection::request(
            "POST", path, {{"Content-Type", "application/x-www-form-urlencoded"}}, formBody(params))));
        auto reply = connection.readReply();
        EXPECT_TRUE(reply);
        return reply.value_or(HttpReply{});
    }
    static std::shared_ptr<base::Dictionary> json(const HttpReply& reply) { return zqtest::jsonDictionary(reply.body); }
    // An answer that is no JSON object becomes -1, so it cannot pass for the 0 of success.
    static int64_t errnoOf(const HttpReply& reply) {
        auto answer = json(reply);
        return answer ? answer->get("errno").int64Value() : -1;
    }

    peer::Server server_;
    std::shared_ptr<peer::PassportService> service_;
    std::unique_ptr<base::RsaKey> loginKey_;
    std::unique_ptr<base::RsaKey> actionKey_;
};

TEST(PassportCrypto, SignatureRule) {
    // The list is deliberately unsorted and already holds a "sig". The expected text shows the
    // rules: "sig" is left out, and "Z" comes before "appid" because the order is by bytes, not
    // alphabetical.
    const peer::NameValueList params = {{"tpl", "zq"}, {"appid", "1"}, {"sig", "ignored"}, {"Z", "upper first"}};
    EXPECT_EQ(peer::PassportCrypto::signatureOf(params, kAppKey),
              base::md5Hex(std::string("Z=upper first&appid=1&tpl=zq&sign_key=") + kAppKey));
    peer::NameValueList signedParams = {{"a", "1"}, {"b", "x y"}};
    signedParams.emplace_back("sig", clientSignature(signedParams, kAppKey));
    EXPECT_TRUE(peer::PassportCrypto::isSigned(signedParams, kAppKey));
    EXPECT_FALSE(peer::PassportCrypto::isSigned(signedParams, "another key"));
    EXPECT_FALSE(peer::PassportCrypto::isSigned({{"a", "1"}}, kAppKey));
    // Only the value changes and the signature stays, so the check has to compute the digest again
    // over what it received.
    auto tampered = signedParams;
    tampered[0].second = "2";
    EXPECT_FALSE(peer::PassportCrypto::isSigned(tampered, kAppKey));
    // No key, no signed call at all.
    peer::NameValueList keyless = {{"a", "1"}};
    keyless.emplace_back("sig", clientSignature(keyless, ""));
    EXPECT_FALSE(peer::PassportCrypto::isSigned(keyless, ""));
}

TEST(PassportCrypto, AnswerCipherAgreesWithThePlatformsAes) {
    // The two Chinese characters take three bytes each, so the text is 34 bytes long and gets 14
    // blanks to reach 48. Padding counted in characters would come out different.
    const std::string text = R"({"uid":"1","displayname":"名字"})";
    const std::string key = "0123456789abcdef";
    const std::string sealed = peer::PassportCrypto::encryptAnswer(text, key);
    EXPECT_EQ(sealed, aesAnswer(true, text, key));
    auto opened = peer::PassportCrypto::decryptAnswer(aesAnswer(true, text, key), key);
    ASSERT_TRUE(opened);
    // The opened text still has its blanks: the first check compares the text itself, the second
    // that nothing but blanks follows it.
    EXPECT_EQ(opened->substr(0, text.size()), text);
    EXPECT_EQ(opened->find_first_not_of(' ', text.size()), std::string::npos);
    EXPECT_FALSE(peer::PassportCrypto::decryptAnswer("abc", key));
}

TEST(PassportCrypto, DeviceIdsDecipherOnlyWithTheirDigest) {
    EXPECT_EQ(peer::PassportCrypto::decryptDeviceId(sealedDeviceId("IMEI-0001"), kDeviceKey), "IMEI-0001");
    // Deciphering without padding reports no error for a wrong key, it just yields other bytes.
    // The digest inside is what gives the wrong key away, whichever side holds it.
    EXPECT_FALSE(peer::PassportCrypto::decryptDeviceId(sealedDeviceId("IMEI-0001", "another key"), kDeviceKey));
    EXPECT_FALSE(peer::PassportCrypto::decryptDeviceId(sealedDeviceId("IMEI-0001"), "another key"));
    EXPECT_FALSE(peer::PassportCrypto::decryptDeviceId("", kDeviceKey));
}

TEST_F(PassportServiceTest, TheCertificatesAreTheFixturesWithTheirFingerprint) {
    // The fingerprint is the SHA-256 of the decoded certificate bytes in hex, not of the Base64 or
    // PEM text.
    const std::string der = textOf(base::base64Decode(service_->loginCertificateBase64()));
    EXPECT_EQ(service_->loginCertificateFingerprint(), base::hexText(base::sha256(der)));
    EXPECT_EQ(service_->loginCertificatePem(), fixture(peer::PassportService::kCertificateFixture));
    EXPECT_NE(service_->actionCertificateBase64(), service_->loginCertificateBase64());
    // The service's key deciphers what the certificate's key enciphered.
    auto cipher = loginKey_->encryptPkcs1(bytesOf("hello"));
    EXPECT_EQ(
        peer::PassportCrypto::rsaDecryptPkcs1(fixture(peer::PassportService::kLoginKeyFixture), textOf(cipher.value())),
        "hello");
    // Served for download.
    RawHttpConnection connection(server_.port());
    ASSERT_TRUE(connection.send(RawHttpConnection::request("GET", "/sslcrypt/get_last_cert")));
    auto reply = connection.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(json(*reply)->get("cert").stringOr(), service_->loginCertificatePem());
}

TEST_F(PassportServiceTest, UnsignedAndTamperedFormsAreRefused) {
    service_->addAccount(account("1", "ann", "pw", "13800000000"));
    // The number goes in "username", and the account is found by its mobile. The zero refusals
    // checked after this call show that a properly signed form is not counted.
    EXPECT_EQ(errnoOf(post("/v2/paqi/getdpass", {{"username", "13800000000"}, {"tpl", "zq"}})), 0);
    EXPECT_TRUE(service_->dynamicPassword("13800000000"));
    EXPECT_EQ(service_->signatureRefusals(), 0);
    EXPECT_EQ(errnoOf(post("/v2/paqi/getdpass", {{"username", "13800000000"}}, false)),
              peer::PassportService::kSignatureRefused);
    peer::NameValueList tampered = {{"username", "13800000000"}};
    // Signed for the first number and then changed to another, so the form carries a well-formed
    // signature that belongs to different content.
    tampered.emplace_back("sig", clientSignature(tampered, kAppKey));
    tampered[0].second = "13900000000";
    EXPECT_EQ(errnoOf(post("/v2/paqi/getdpass", tampered, false)), peer::PassportService::kSignatureRefused);
    // Two refusals: the unsigned form and the altered one. The count is read before the login call
    // below, which is unsigned as well.
    EXPECT_EQ(service_->signatureRefusals(), 2);
    EXPECT_EQ(json(post("/v2/paqi/login", {{"userinfo", "x"}}, false))->get("errmsg").stringOr(), "通信错误");
}

TEST_F(PassportServiceTest, CredentialsDecipherPieceByPiece) {
    // The JSON is 127 bytes long, so userinfo() cuts it into pieces of 100 and 27, and the result
    // is right only if both are deciphered and joined in order.
    const std::string text =
        R"({"login_type":"3","username":"a rather long user name to need several pieces","password":"pässwörd","key":"0123456789abcdef"})";
    const std::string privateKey = fixture(peer::PassportService::kLoginKeyFixture);
    EXPECT_EQ(peer::PassportCrypto::decryptCredentials(privateKey, userinfo(text)), text);
    EXPECT_FALSE(peer::PassportCrypto::decryptCredentials(privateKey, userinfo(text, true)));
    EXPECT_FALSE(peer::PassportCrypto::decryptCredentials(privateKey, "not base64!"));
    // The Base64 and the JSON are valid here, but the list holds numbers where enciphered strings
    // belong.
    EXPECT_FALSE(peer::PassportCrypto::decryptCredentials(privateKey, base::base64Encode("[1, 2]")));
    // Enciphered for another key: nothing.
    auto other = base::RsaKey::generate(1024);
    ASSERT_TRUE(other.ok());
    auto list =
        base::Array::create({base::base64Encode(other.value().encryptPkcs1(bytesOf(text.substr(0, 50))).value())});
    EXPECT_FALSE(peer::PassportCrypto::decryptCredentials(
        privateKey, base::base64Encode(base::Json::write(base::Value(list)).value_or(""))));
}

TEST_F(PassportServiceTest, DynamicPasswordLoginAnswersUnderTheClientsKey) {
    service_->addAccount(account("20", "bob", "pw", "13800000020"));
    ASSERT_EQ(errnoOf(post("/v2/paqi/getdpass", {{"username", "13800000020"}})), 0);
    // The optional can be read without a check because the ASSERT above has already seen the
    // request succeed.
    const std::string dpass = *service_->dynamicPassword("13800000020");
    const std::string key = "fedcba9876543210";
    // The client sends its own key inside the enciphered credentials, and the service uses it to
    // encipher the answer, so the key never travels in the open.
    auto credentials = [&](const std::string& password) {
        return userinfo(base::Json::write(base::Value(base::Dictionary::create(
                                              {{"username", "13800000020"}, {"password", password}, {"key", key}})))
                            .value_or("{}"));
    };
    // A wrong password is answered with 3 and does not use up the dynamic password, since the
    // correct one still works in the next call.
    auto wrong = post("/v2/paqi/login", {{"isdpass", "1"}, {"cert_id", "1"}, {"userinfo", credentials("000000")}});
    EXPECT_EQ(errnoOf(wrong), 3);
    auto reply = post("/v2/paqi/login", {{"isdpass", "1"}, {"cert_id", "1"}, {"userinfo", credentials(dpass)}});
    ASSERT_EQ(errnoOf(reply), 0) << reply.body;
    std::string plain = aesAnswer(false, json(reply)->get("userinfo").stringOr(), key);
    // Removes the blanks that filled the last block. If the text were all blanks,
    // find_last_not_of() would give npos, and npos + 1 is 0, so everything would be erased.
    plain.erase(plain.find_last_not_of(' ') + 1);
    auto fields = zqtest::jsonDictionary(plain);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->get("uid").stringOr(), "20");
    // The ticket in the answer has to lead back to the same account, which shows that the service
    // has stored the session.
    EXPECT_EQ(service_->uidOfTicket(fields->get("nxuss").stringOr()), "20");
    // A dynamic password is good once.
    EXPECT_EQ(errnoOf(post("/v2/paqi/login", {{"isdpass", "1"}, {"cert_id", "1"}, {"userinfo", credentials(dpass)}})),
              3);
}

TEST_F(PassportServiceTest, ReloginTakesTheRawRsaOfThePasswordReversedByCharacters) {
    // The thumb and its skin tone are two code points of four bytes each but form one visible
    // character, so the whole password is 10 bytes and three characters.
    const std::string password = "a\U0001F44D\U0001F3FDb";
    service_->addAccount(account("30", "cyd", password));
    // Raw RSA adds no random padding, so the same text gives the same hex each time. The password
    // is sent as this hex, not as Base64.
    auto saved = [&](const std::string& text) {
        return base::hexText(actionKey_->encryptRaw(bytesOf(text)).value());
    };
    // Reversed by whole characters: "b", the emoji with its modifier, "a".
    const std::string reversed = "b\U0001F44D\U0001F3FDa";
    auto relogin = [&](const std::string& hex, const std::string& ubi) {
        return post("/v2/paqi/login",
                    {{"crypttype", "11"}, {"username", "cyd"}, {"password", hex}, {"UBI", ubi}, {"isphone", "0"}});
    };
    auto reply = relogin(saved(reversed), "UBI-30");
    ASSERT_EQ(errnoOf(reply), 0) << reply.body;
    EXPECT_EQ(service_->uidOfTicket(json(reply)->get("nxuss").stringOr()), "30");
    // Reversed byte by byte it is another text.
    std::string byBytes(password.rbegin(), password.rend());
    EXPECT_EQ(errnoOf(relogin(saved(byBytes), "UBI-30")), 4);
    // Differs from the accepted call only in the UBI, so a correct password alone is not enough.
    // The next call sends a text that is not hex and gets the same code 4.
    EXPECT_EQ(errnoOf(relogin(saved(reversed), "UBI-31")), 4);
    EXPECT_EQ(errnoOf(relogin("zz", "UBI-30")), 4);
}

TEST_F(PassportServiceTest, PagesAndTheConfiguration) {
    service_->setConfiguration(R"({"cache": {"enabled": true}})");
    auto get = [&](const std::string& target) {
        RawHttpConnection connection(server_.port());
        EXPECT_TRUE(connection.send(RawHttpConnection::request("GET", target)));
        return connection.readReply().value_or(HttpReply{});
    };
    // The configuration is already set at this point, so the 404 comes from the missing cdnversion
    // query and not from missing content.
    EXPECT_EQ(get("/static/apppaqi/conf/config.txt").status, 404);
    EXPECT_EQ(get("/static/apppaqi/conf/config.txt?cdnversion=5").body, R"({"cache": {"enabled": true}})");
    auto module = service_->addPageModule("m/login.html", "/pages/login.html", "<html>login</html>", 3);
    auto entry = module.dictionary();
    ASSERT_TRUE(entry);
    const std::string ref = entry->get("ref").stringOr();
    // The path is cut out of `ref` from "/static" on, because the request line needs the path
    // alone. If "/static" were absent, substr() would throw and fail the test.
    auto descriptor = zqtest::jsonDictionary(get(ref.substr(ref.find("/static"))).body);
    ASSERT_TRUE(descriptor);
    // The descriptor carries the MD5 of the page's content, so a client can check the page it
    // downloads from the other path.
    EXPECT_EQ(descriptor->get("hash").stringOr(), base::md5Hex("<html>login</html>"));
    EXPECT_EQ(descriptor->get("version").int64Value(), 3);
    EXPECT_EQ(get("/pages/login.html").body, "<html>login</html>");
    EXPECT_EQ(get("/pages/other.html").status, 404);
    EXPECT_EQ(get("/v.gif?name=x").status, 200);
}

TEST_F(PassportServiceTest, DeviceRegistrationChecksTheDeviceIdAndThePackage) {
    auto errorCode = [](const HttpReply& reply) {
        return json(reply)->get("error_code").int64Value();
    };
    const std::string device = sealedDeviceId("IMEI-9");
    struct Case {
        const char* name;
        std::string deviceId;
        std::string packageSign;
    };
    // Each case has one thing wrong: an id that is not sealed at all, one sealed under another
    // key, and a good id with the wrong package sign. All of them get the same code. The device
    // calls are posted without "sig".
    const Case refused[] = {
        {"garbage", "garbage", "54321"},
        {"another key", sealedDeviceId("IMEI-9", "another key"), "54321"},
        {"another package", device, "12345"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        auto reply = post("/tarnid/device/reg",
                          {{"device_id", c.deviceId}, {"package_sign", c.packageSign}, {"device_info", "x"}}, false);
        EXPECT_EQ(errorCode(reply), 1605001);
    }
    // The refused calls must leave nothing behind, and the third of them did carry a valid id for
    // this device.
    EXPECT_FALSE(service_->deviceToken("IMEI-9"));
    auto reply =
        post("/tarnid/device/reg", {{"device_id", device}, {"package_sign", "54321"}, {"device_info", "x"}}, false);
    const std::string token = json(reply)->get("device_token").stringOr();
    ASSERT_FALSE(token.empty()) << reply.body;
    EXPECT_EQ(service_->deviceToken("IMEI-9"), token);
    auto login = post("/tarnid/device/login",
                      {{"device_id", device}, {"package_sign", "54321"}, {"device_token", token}}, false);
    // Logging in with the token leads to the uid given at registration, not to a new one.
    EXPECT_EQ(json(login)->get("uid").stringOr(), json(reply)->get("uid").stringOr());
    // Another device's token is no login.
    auto stolen =
        post("/tarnid/device/login",
             {{"device_id", sealedDeviceId("IMEI-10")}, {"package_sign", "54321"}, {"device_token", token}}, false);
    EXPECT_EQ(errorCode(stolen), 102);
}

} // namespace
