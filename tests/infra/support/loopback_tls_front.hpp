#pragma once
// https on 127.0.0.1 in front of a LoopbackHttpServer: TLS ends here, with a
// self-signed certificate made for this one front, and the bytes pass
// unchanged to the plain server, which scripts and records as usual.
//
//   LoopbackHttpServer backend;
//   LoopbackTlsFront front(backend.port());
//   http::ClientOptions options{.trusted_certificates_pem = front.certificate_pem()};
//   ... request front.url("/v1/x") ...
//   EXPECT_EQ(backend.request_count(), 1u);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zendrift::testing_support {

class LoopbackTlsFront {
public:
    explicit LoopbackTlsFront(std::uint16_t backend_port);
    ~LoopbackTlsFront();
    LoopbackTlsFront(const LoopbackTlsFront&) = delete;
    LoopbackTlsFront& operator=(const LoopbackTlsFront&) = delete;

    std::uint16_t port() const;
    // "https://127.0.0.1:PORT", with no trailing slash.
    std::string base_url() const;
    std::string url(std::string_view target) const;
    // The certificate the front presents (for the IP address 127.0.0.1), in PEM.
    const std::string& certificate_pem() const;
    // TLS handshakes completed so far.
    std::size_t handshake_count() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zendrift::testing_support
