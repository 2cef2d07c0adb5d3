// SPDX-License-Identifier: MIT
#include "HttpServer.hpp"

#include "JsonText.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace web {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// What every answer carries: the page and its scripts come from this server alone, nothing
// may frame it, and no content type is guessed.
void addSecurityHeaders(http::response<http::string_body>& res, bool cacheable) {
    // answer() calls this for every response, errors included, so all of them carry these headers.
    res.set("Content-Security-Policy",
            "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; script-src 'self'; "
            "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; "
            "frame-ancestors 'none'");
    res.set("X-Content-Type-Options", "nosniff");
    res.set("X-Frame-Options", "DENY");
    res.set("Referrer-Policy", "no-referrer");
    res.set("Cross-Origin-Resource-Policy", "same-origin");
    // Static files may be cached for 300 seconds; every other answer is no-store.
    res.set(http::field::cache_control, cacheable ? "public, max-age=300" : "no-store");
}

// Splits at the first '?'. The path keeps its escapes, while query names and values are decoded
// with '+' as space. For "?a=1&a=2&=x&b&c=%ZZ" the result is a="1" (emplace keeps the first) and
// b="". The empty key and the bad escape are dropped silently.
void splitTarget(std::string_view target, Request& r) {
    const size_t q = target.find('?');
    r.path = std::string(target.substr(0, q));
    if (q == std::string_view::npos)
        return;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view part = rest.substr(0, amp);
        const size_t eq = part.find('=');
        std::string key, value;
        if (percentDecode(std::string(part.substr(0, eq)), &key, true) &&
            (eq == std::string_view::npos ||
             percentDecode(std::string(part.substr(eq + 1)), &value, true)) &&
            !key.empty())
            r.query.emplace(std::move(key), std::move(value));
        if (amp == std::string_view::npos)
            break;
        rest = rest.substr(amp + 1);
    }
}

class Session : public std::enable_shared_from_this<Session> {
public:
    // The read buffer is capped at both limits plus 4096 bytes.
    Session(tcp::socket socket, const ServerLimits& limits, const Handler& handler)
        : m_stream(std::move(socket)), m_buffer(limits.headerBytes + limits.bodyBytes + 4096),
          m_limits(limits), m_handler(handler) {}

    // Starts on the socket's strand. Every pending handler holds a shared_ptr to the session,
    // which keeps it alive until the last handler has run.
    void run() {
        asio::dispatch(m_stream.get_executor(),
                       beast::bind_front_handler(&Session::read, shared_from_this()));
    }

private:
    void read() {
        // A fresh parser for each request, since a parser reads one message. Its limits and the
        // request timeout are set again before every read.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(m_limits.headerBytes));
        m_parser->body_limit(m_limits.bodyBytes);
        m_stream.expires_after(m_limits.requestTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         beast::bind_front_handler(&Session::onRead, shared_from_this()));
    }

    void onRead(beast::error_code ec, std::size_t) {
        // End of stream, timeout or cancellation close the connection without an answer.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::operation_aborted)
            return close();
        // An oversized body or header is answered with 413 or 431, and keep-alive is off so the
        // connection closes afterwards.
        if (ec == http::error::body_limit)
            return answer(jsonError(413, "the request body is larger than " +
                                             std::to_string(m_limits.bodyBytes) + " bytes"),
                          false);
        if (ec == http::error::header_limit)
            return answer(jsonError(431, "the request header is larger than " +
                                             std::to_string(m_limits.headerBytes) + " bytes"),
                          false);
        if (ec) {
            // A fault of the HTTP syntax gets an answer; a broken connection does not.
            if (ec.category() == http::make_error_code(http::error::bad_target).category())
                return answer(jsonError(400, "malformed HTTP request: " + ec.message()), false);
            return close();
        }
        const auto& req = m_parser->get();
        Request r;
        r.method = std::string(req.method_string());
        splitTarget(req.target(), r);
        if (auto it = req.find(http::field::content_type); it != req.end())
            r.contentType = std::string(it->value());
        r.body = req.body();
        ++m_served;
        // The count rises before the check. With keepAliveRequests 1000, the 1000th request is
        // answered with keep-alive off and the connection then closes.
        const bool keepAlive = req.keep_alive() && m_served < m_limits.keepAliveRequests;
        Response res;
        try {
            // Exceptions from the handler become a 500 answer here rather than leaving onRead.
            res = m_handler(r);
        } catch (const std::exception& e) {
            res = jsonError(500, std::string("internal fault: ") + e.what());
        } catch (...) {
            res = jsonError(500, "internal fault");
        }
        // The handler answers HEAD like GET; only the body is dropped here.
        if (r.method == "HEAD")
            res.body.clear();
        answer(std::move(res), keepAlive);
    }

    void answer(Response res, bool keepAlive) {
        auto msg = std::make_shared<http::response<http::string_body>>();
        msg->version(11);
        msg->result(static_cast<unsigned>(res.status));
        msg->set(http::field::content_type, res.contentType);
        for (const auto& [name, value] : res.headers)
            msg->set(name, value);
        // Security headers are set after the handler's headers, so they replace any field of the
        // same name.
        addSecurityHeaders(*msg, res.cacheable);
        msg->body() = std::move(res.body);
        msg->keep_alive(keepAlive);
        msg->prepare_payload();
        // Kept in m_response because async_write needs the message alive until onWrite runs.
        m_response = msg;
        m_stream.expires_after(m_limits.writeTimeout);
        http::async_write(m_stream, *msg,
                          beast::bind_front_handler(&Session::onWrite, shared_from_this(),
                                                    keepAlive));
    }

    void onWrite(bool keepAlive, beast::error_code ec, std::size_t) {
        m_response.reset();
        if (ec || !keepAlive)
            return close();
        read();
    }

    void close() {
        beast::error_code ignored;
        // Shutting down the sending side first lets the peer see the end of the answer. Errors are
        // ignored since the socket is closed right after.
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        m_stream.close();
    }

    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::shared_ptr<http::response<http::string_body>> m_response;
    const ServerLimits& m_limits;
    const Handler& m_handler;
    int m_served = 0;
};

class Listener : public std::enable_shared_from_this<Listener> {
public:
    // Adopts an already listening socket: getsockname gives its family, so the acceptor gets the
    // matching protocol. The acceptor has its own strand.
    Listener(asio::io_context& io, int fd, const ServerLimits& limits, const Handler& handler)
        : m_io(io), m_acceptor(asio::make_strand(io)), m_limits(limits), m_handler(handler) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_acceptor.assign(addr.ss_family == AF_INET6 ? tcp::v6() : tcp::v4(), fd);
    }
    void run() { accept(); }

private:
    void accept() {
        // Each accepted connection gets its own strand, so its handlers never run at the same
        // time, even with several threads.
        m_acceptor.async_accept(asio::make_strand(m_io),
                                beast::bind_front_handler(&Listener::onAccept, shared_from_this()));
    }
    void onAccept(beast::error_code ec, tcp::socket socket) {
        // Cancellation ends the accept loop. Any other error skips that connection, and accepting
        // goes on.
        if (ec == asio::error::operation_aborted)
            return;
        if (!ec) {
            // Answers are small and a client waits for each: no delayed sending.
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(std::move(socket), m_limits, m_handler)->run();
        }
        accept();
    }

    asio::io_context& m_io;
    tcp::acceptor m_acceptor;
    const ServerLimits& m_limits;
    const Handler& m_handler;
};

} // namespace

// jsonError(400, "must be a number", "rooms.area") gives {"error":{"status":400,"message":"must be
// a number","field":"rooms.area"}} and a newline.
Response jsonError(int status, const std::string& message, const std::string& field) {
    Response r;
    r.status = status;
    r.body = "{\"error\":{\"status\":" + std::to_string(status) + ",\"message\":" +
             qelresults::jsonString(message) + (field.empty() ? "" : ",\"field\":" + qelresults::jsonString(field)) +
             "}}\n";
    return r;
}

// "a%20b" gives "a b", while "%2" at the end gives false. out is cleared first, and after false it
// holds a partial result.
bool percentDecode(const std::string& in, std::string* out, bool plusIsSpace) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '%') {
            if (i + 2 >= in.size())
                return false;
            int v = 0;
            const auto [p, ec] = std::from_chars(in.data() + i + 1, in.data() + i + 3, v, 16);
            if (ec != std::errc() || p != in.data() + i + 3)
                return false;
            out->push_back(static_cast<char>(v));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out->push_back(' ');
        } else {
            out->push_back(c);
        }
    }
    return true;
}

bool parseListenAddress(const std::string& text, std::string* host, unsigned short* port) {
    // Splitting at the last colon keeps an IPv6 address whole: "[::1]:8080" gives host "::1" and
    // port 8080. The port must be all digits and at most 65535. A non-empty host must parse as an
    // IP address; host names are refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string h = text.substr(0, colon);
    const std::string p = text.substr(colon + 1);
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']')
        h = h.substr(1, h.size() - 2);
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    if (p.empty() || ec != std::errc() || ptr != p.data() + p.size() || v > 65535)
        return false;
    beast::error_code bad;
    if (!h.empty())
        asio::ip::make_address(h, bad);
    if (bad)
        return false;
    *host = h;
    *port = static_cast<unsigned short>(v);
    return true;
}

int openListeningSocket(const std::string& host, unsigned short port, std::string* error) {
    beast::error_code ec;
    const asio::ip::address addr =
        host.empty() ? asio::ip::address(asio::ip::address_v6::any()) : asio::ip::make_address(host, ec);
    if (ec) {
        *error = "\"" + host + "\" is no IP address";
        return -1;
    }
    const tcp::endpoint ep(addr, port);
    const int fd = ::socket(ep.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (host.empty()) {
        const int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    }
    // The backlog is 1024 pending connections. On failure the socket is closed, and -1 is returned
    // with the reason in *error.
    if (::bind(fd, ep.data(), static_cast<socklen_t>(ep.size())) != 0 || ::listen(fd, 1024) != 0) {
        *error = std::string("cannot listen on ") + (host.empty() ? "*" : host) + ":" +
                 std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// After binding port 0, this is how the real port is learnt; it returns 0 when getsockname fails.
unsigned short boundPort(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    if (addr.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

void serve(int fd, int threads, const ServerLimits& limits, const Handler& handler) {
    // A count below 1 becomes 1. The calling thread also runs the io_context, so only threads - 1
    // extra threads are started.
    threads = std::max(1, threads);
    asio::io_context io(threads);
    std::make_shared<Listener>(io, fd, limits, handler)->run();
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // SIGINT or SIGTERM stops the io_context, which makes every run() return. serve then joins the
    // workers and returns.
    signals.async_wait([&io](const beast::error_code&, int) { io.stop(); });
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back([&io] { io.run(); });
    io.run();
    for (std::thread& t : pool)
        t.join();
}

} // namespace web
