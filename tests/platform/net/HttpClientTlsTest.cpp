#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

// A TLS server on 127.0.0.1 for one connection, with a certificate for
// 127.0.0.1 that nobody vouches for: it signed itself.
class SelfSignedServer {
public:
    SelfSignedServer() {
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
        X509_set_version(certificate.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), key.get());
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(certificate.get(), name);
        X509_sign(certificate.get(), key.get(), EVP_sha256());

        context_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(context_, certificate.get());
        SSL_CTX_use_PrivateKey(context_, key.get());

        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }

    ~SelfSignedServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
        SSL_CTX_free(context_);
    }

    int port() const { return port_; }

private:
    void serveOne() {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return;
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, connection);
        // The client gives up during the handshake; nothing is served.
        SSL_accept(ssl);
        SSL_free(ssl);
        close(connection);
    }

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Starts the request and waits for its failure; an answer fails the test.
std::optional<base::Error> failureOf(const net::HttpRequest& request) {
    net::CookieStore cookies;
    net::HttpClient::Options options;
    options.cookieStore = &cookies;
    net::HttpClient client(options);
    std::optional<base::Error> error;
    net::HttpClient::Events events;
    events.failed = [&](base::Error failure) {
        error = std::move(failure);
    };
    events.finished = [](net::HttpResponse) {
        ADD_FAILURE() << "an untrusted server answered";
    };
    client.start(request, std::move(events));
    EXPECT_TRUE(zqtest::runUntil([&] { return error.has_value(); }));
    return error;
}

TEST(HttpClientTls, UntrustedCertificateIsRefused) {
    SelfSignedServer server;
    net::HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
    auto error = failureOf(request);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(net::HttpError::kDomain, net::HttpError::kTlsFailed)) << *error;
}

TEST(HttpClientTls, AConnectAddressKeepsTheCertificateCheckOfTheUrlsHost) {
    SelfSignedServer server;
    net::HttpRequest request;
    request.url = "https://pictures.example.com:" + std::to_string(server.port()) + "/a.jpg";
    request.connectAddress = "127.0.0.1";
    auto error = failureOf(request);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is(net::HttpError::kDomain, net::HttpError::kTlsFailed)) << *error;
}

} // namespace
