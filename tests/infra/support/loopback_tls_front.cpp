/*
 * Takes TLS connections on an ephemeral loopback port and relays the decrypted bytes, in both
 * directions, to a plain backend port. The constructor makes the key and certificate, opens the
 * listener and only then starts the thread that runs the io_context. On that thread accept_loop
 * hands each client to open, which shakes hands, connects to the backend and starts two pumps, one
 * per direction. A Relay is shared by the coroutines serving one client and goes when the last of
 * them ends. The destructor stops and joins the thread before the state is let go.
 */
#include "loopback_tls_front.hpp"

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace zendrift::testing_support {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// Errors come back as the first element of the result instead of as exceptions, so a closed
// connection is an ordinary branch in the coroutines below.
constexpr auto no_throw = asio::as_tuple(asio::use_awaitable);

// unique_ptr skips the deleter for null, so a failed allocation can be wrapped first and checked
// afterwards.
template <class T, void (*Free)(T*)>
struct OpenSslFree {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, OpenSslFree<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, OpenSslFree<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, OpenSslFree<BIO, BIO_free_all>>;

// Throws out of the front's constructor, before its thread exists; what is already held by the
// smart pointers above is freed on the way.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(fmt::format("OpenSSL: {} failed", what));
}

// The certificate stands as both issuer and subject, since it signs itself. Its public key must be
// set already: the value "hash" is computed from it.
void add_extension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "X509V3_EXT_conf_nid");
    const int added = X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so ours is freed whether or not that worked, and before the
    // check that may throw.
    X509_EXTENSION_free(extension);
    check(added == 1, "X509_add_ext");
}

// A day-long self-signed certificate for the address 127.0.0.1.
CertPtr self_signed(EVP_PKEY* key) {
    CertPtr cert(X509_new());
    check(cert != nullptr, "X509_new");
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    check(X509_set_version(cert.get(), 2) == 1, "X509_set_version");
    check(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1) == 1, "serial");
    // Valid from an hour ago to a day ahead, 90000 seconds in all, so a clock slightly behind does
    // not find it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    check(X509_set_pubkey(cert.get(), key) == 1, "X509_set_pubkey");
    X509_NAME* name = X509_get_subject_name(cert.get());
    const auto* common_name = reinterpret_cast<const unsigned char*>("127.0.0.1");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, common_name, -1, -1, 0) == 1, "subject");
    // The issuer equals the subject, which makes the certificate its own root.
    check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    add_extension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), NID_subject_key_identifier, "hash");
    // Clients that connect to an IP address match it against this entry, not against a DNS name.
    add_extension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    // Signed last, because the signature covers every field and extension set above. Success
    // returns the signature's size, hence the comparison with zero.
    check(X509_sign(cert.get(), key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

std::string pem_of(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(bio != nullptr && PEM_write_bio_X509(bio.get(), cert) == 1, "PEM_write_bio_X509");
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the string copies the bytes before the BIO
    // is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

// The coroutines use this object through a plain pointer, so it must outlive the run of the
// io_context.
struct LoopbackTlsFront::State {
    // Before the io_context, so that streams it still holds go first.
    ssl::context tls{ssl::context::tls_server};
    // This and the backend are set before the thread starts and only read after, so they need no
    // lock.
    std::string certificate_pem;
    tcp::endpoint backend;
    asio::io_context context;
    tcp::acceptor acceptor{context};
    std::thread thread;
    // Counted on the io_context's thread and read from the test's, hence atomic.
    std::atomic<std::size_t> handshakes{0};

    // One client connection and the plain connection it is relayed to.
    struct Relay {
        Relay(tcp::socket client, ssl::context& tls, asio::io_context& context)
            : secure(std::move(client), tls), plain(context) {}
        ssl::stream<tcp::socket> secure;
        tcp::socket plain;
        // Whichever side ends first ends both, which also stops the other pump.
        void close() {
            // Both pumps end up here, so the second call finds the sockets closed already; the
            // error_code overloads keep that from throwing.
            boost::system::error_code ignored;
            secure.lowest_layer().close(ignored);
            plain.close(ignored);
        }
    };

    // Must run before the first client is accepted, as the streams are made from this context. The
    // context takes its own references, so key and certificate may go at the end of the scope.
    void configure() {
        KeyPtr key(EVP_EC_gen("P-256"));
        check(key != nullptr, "EVP_EC_gen");
        CertPtr cert = self_signed(key.get());
        certificate_pem = pem_of(cert.get());
        check(SSL_CTX_use_certificate(tls.native_handle(), cert.get()) == 1, "SSL_CTX_use_certificate");
        // Loaded after the certificate, so OpenSSL also checks here that the two belong together.
        check(SSL_CTX_use_PrivateKey(tls.native_handle(), key.get()) == 1, "SSL_CTX_use_PrivateKey");
    }

    asio::awaitable<void> accept_loop() {
        for (;;) {
            auto [ec, socket] = co_await acceptor.async_accept(no_throw);
            if (ec) co_return;
            boost::system::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            auto relay = std::make_shared<Relay>(std::move(socket), tls, context);
            // Spawned rather than awaited, so a client slow in its handshake does not hold up the
            // next accept.
            asio::co_spawn(context, open(relay), asio::detached);
        }
    }

    // The backend is contacted only after a good handshake: a client that rejects the certificate
    // leaves no connection there. When the backend refuses, the handshake has still been counted
    // and the client is closed.
    asio::awaitable<void> open(std::shared_ptr<Relay> relay) {
        auto [shaken] = co_await relay->secure.async_handshake(ssl::stream_base::server, no_throw);
        if (shaken) co_return relay->close();
        ++handshakes;
        auto [connected] = co_await relay->plain.async_connect(backend, no_throw);
        if (connected) co_return relay->close();
        boost::system::error_code ignored;
        relay->plain.set_option(tcp::no_delay(true), ignored);
        // Each pump gets its own copy of the relay pointer, which keeps the two streams it refers
        // to alive.
        asio::co_spawn(context, pump(relay->secure, relay->plain, relay), asio::detached);
        asio::co_spawn(context, pump(relay->plain, relay->secure, relay), asio::detached);
    }

    template <class From, class To>
    static asio::awaitable<void> pump(From& from, To& to, std::shared_ptr<Relay> relay) {
        std::array<char, 16384> buffer{};
        for (;;) {
            // Takes whatever has come, up to the buffer's size, and writes all of it before
            // reading on. That keeps the order and lets a slow receiver hold back the sender;
            // 40000 bytes need at least three rounds.
            auto [read_error, read] = co_await from.async_read_some(asio::buffer(buffer), no_throw);
            if (read_error) break;
            auto [write_error, written] = co_await asio::async_write(to, asio::buffer(buffer.data(), read), no_throw);
            if (write_error) break;
        }
        // The end of the stream arrives as a read error too, so one side finishing its sending
        // closes both directions.
        relay->close();
    }
};

LoopbackTlsFront::LoopbackTlsFront(std::uint16_t backend_port) : state_(std::make_shared<State>()) {
    state_->configure();
    state_->backend = tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), backend_port);
    // Port 0 lets the system pick a free one; port() asks the socket which it was.
    const tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
    state_->acceptor.open(loopback.protocol());
    state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    state_->acceptor.bind(loopback);
    state_->acceptor.listen();
    // Spawned before the thread runs the context, as run() returns at once when it has no work.
    // Clients may connect as soon as the constructor returns, since the socket listens already.
    asio::co_spawn(state_->context, state_->accept_loop(), asio::detached);
    state_->thread = std::thread([state = state_.get()] { state->context.run(); });
}

LoopbackTlsFront::~LoopbackTlsFront() {
    // Ends run() without waiting for open connections. Coroutines still suspended are destroyed
    // with the io_context, after the join.
    state_->context.stop();
    state_->thread.join();
}

std::uint16_t LoopbackTlsFront::port() const { return state_->acceptor.local_endpoint().port(); }

std::string LoopbackTlsFront::base_url() const { return fmt::format("https://127.0.0.1:{}", port()); }

std::string LoopbackTlsFront::url(std::string_view target) const { return base_url() + std::string(target); }

const std::string& LoopbackTlsFront::certificate_pem() const { return state_->certificate_pem; }

std::size_t LoopbackTlsFront::handshake_count() const { return state_->handshakes.load(); }

}  // namespace zendrift::testing_support
