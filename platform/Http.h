// One HTTP request over libcurl, run to its end on the calling thread: the
// request workers call it. TLS peers are verified; redirects are followed
// over http and https only, at most kHttpMaxRedirects of them; a transfer
// slower than kHttpSlowestRate bytes a second over kHttpStallSeconds (a
// server that never answers included) fails, so no request holds its
// worker for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct HostHttpRequest {
    std::string method = "GET";
    std::string url;
    // TLS whatever the scheme of the URL says (its certificate checked as
    // for any https:// address).
    bool secure = false;
    // "Name: value" lines separated by CR LF. With a body, a Content-Length
    // line (in any letters) is taken from bodyLength instead; without one it
    // goes as given. Only these lines go with the request besides Host,
    // User-Agent, the body's Content-Length and, with acceptAny,
    // "Accept: */*": the library adds none of its own.
    std::string headers;
    bool acceptAny = false;
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
    bool sendBody = false;
    std::string userAgent;
};

class IHostHttpSink {
public:
    virtual ~IHostHttpSink() = default;
    // A response starts (also each response of a redirect chain).
    virtual void OnResponse(int32_t status) = 0;
    // One header line without its line end; the status line included.
    virtual void OnHeaderLine(const std::string& line) = 0;
    // The headers of the final response are in; -1 when no Content-Length.
    virtual void OnHeadersDone(int64_t contentLength) = 0;
    // Body bytes; false stops the transfer.
    virtual bool OnData(const uint8_t* data, size_t size) = 0;
};

constexpr long kHttpMaxRedirects = 10;
constexpr long kHttpStallSeconds = 30;
constexpr long kHttpSlowestRate = 64;

enum class HostHttpStage { Connect, Send, Read };

// True when the transfer completed; otherwise the stage that failed and
// the library's message.
bool HostHttp_Perform(const HostHttpRequest& request, IHostHttpSink& sink, HostHttpStage* failedStage,
                      std::string* error);
