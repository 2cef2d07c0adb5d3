// SPDX-License-Identifier: MIT
// The HTTP side of qelweb: a small server over Boost.Beast that reads bounded requests, hands
// each complete one to a handler and writes its answer with the security headers every answer
// carries. It knows nothing of calculations; the handler decides what a request means.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace web {

struct Request {
    std::string method;  // "GET", "POST", ... as sent
    std::string path;    // the target without its query, percent-decoding left to the handler
    std::map<std::string, std::string> query; // decoded query parameters (the first of a name)
    std::string contentType;
    std::string body;
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // additional header fields
    bool cacheable = false; // static files may be cached; API answers never
};

using Handler = std::function<Response(const Request&)>;

// A JSON error answer: {"error": {"status": .., "message": .., "field": ..}}. `field` is left
// out when empty.
Response jsonError(int status, const std::string& message, const std::string& field = {});

struct ServerLimits {
    std::size_t headerBytes = 8 * 1024;  // request line and header fields together
    std::size_t bodyBytes = 256 * 1024;  // request body
    // A request must arrive whole within this time, counted from its first byte (or from the
    // end of the previous answer on a kept-alive connection); a slow client is cut off.
    std::chrono::seconds requestTimeout{10};
    std::chrono::seconds writeTimeout{20};
    int keepAliveRequests = 1000;        // requests per connection before it is closed
};

// Splits "host:port" ("127.0.0.1:8080", "[::1]:8080", ":8080" = every address); false when the
// text is no such address.
bool parseListenAddress(const std::string& text, std::string* host, unsigned short* port);

// A listening TCP socket: made once, shared by every worker process.
int openListeningSocket(const std::string& host, unsigned short port, std::string* error);
// The port a listening socket is bound to (for port 0).
unsigned short boundPort(int fd);

// Serves the listening socket `fd` with `threads` threads until `stopRequested` is set
// (checked a few times a second) or the process receives SIGTERM/SIGINT. Every answer gets
// the security headers.
void serve(int fd, int threads, const ServerLimits& limits, const Handler& handler);

// Decodes %XX and '+' in a query component; false on a malformed escape.
bool percentDecode(const std::string& in, std::string* out, bool plusIsSpace);

} // namespace web
