/*
 * Runs one HTTP request to its end through a libcurl easy handle and streams the answer to the
 * caller's sink as it arrives. HostHttp_Perform turns the request into a header list and options;
 * curl_easy_perform then calls OnHeader for header lines and OnBody for pieces of the body, on the
 * same thread. Both callbacks share a Transfer on that function's stack, whose flag lets the sink
 * hear that the headers are done before it gets any body data. A failed transfer is reduced to a
 * coarse stage and a message.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <mutex>

namespace {

struct Transfer {
    CURL* curl;
    IHostHttpSink* sink;
    // Set once the sink has been told the headers are complete; each status line clears it,
    // because a redirect brings several responses through one transfer.
    bool headersDone = false;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        long code = 0;
        const size_t blank = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the blank is at 8, so the number is read from 9 on and gives
        // 404. A status line without a blank reports 0.
        if (blank != std::string::npos) code = std::strtol(line.c_str() + blank + 1, nullptr, 10);
        t->headersDone = false;
        t->sink->OnResponse(static_cast<int32_t>(code));
    }
    if (!line.empty()) {
        t->sink->OnHeaderLine(line);
        return n;
    }
    // The blank line ends a response's headers; a redirect's own response
    // is followed by the next one, which starts again.
    long code = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
    if (code < 300 || code >= 400) {
        curl_off_t length = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        t->headersDone = true;
        t->sink->OnHeadersDone(static_cast<int64_t>(length));
    }
    return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Reached by a 3xx answer that is not followed, for which OnHeader held the call back. The
    // length is passed as -1 without being looked up.
    if (!t->headersDone) {
        t->headersDone = true;
        t->sink->OnHeadersDone(-1);
    }
    // Taking fewer bytes than were offered makes libcurl end the transfer with a write error,
    // which StageOf counts as Read.
    return t->sink->OnData(reinterpret_cast<const uint8_t*>(data), n) ? n : 0;
}

bool StartsWithNoCase(const std::string& line, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return line.size() >= n && strncasecmp(line.c_str(), prefix, n) == 0;
}

HostHttpStage StageOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return HostHttpStage::Connect;
    case CURLE_SEND_ERROR:
    // libcurl has one code for a timeout in any phase, so a stall while connecting or reading is
    // also told as Send.
    case CURLE_OPERATION_TIMEDOUT:
        return HostHttpStage::Send;
    default:
        return HostHttpStage::Read;
    }
}

} // namespace

bool HostHttp_Perform(const HostHttpRequest& request, IHostHttpSink& sink, HostHttpStage* failedStage,
                      std::string* error) {
    static std::once_flag once;
    // libcurl's global setup must come before any handle; call_once makes workers that start
    // together wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        *failedStage = HostHttpStage::Connect;
        *error = "the HTTP library could not start a transfer";
        return false;
    }
    Transfer transfer{curl, &sink};
    char message[CURL_ERROR_SIZE] = "";
    curl_slist* headers = nullptr;
    bool givenAccept = false, givenType = false;
    size_t start = 0;
    while (start < request.headers.size()) {
        size_t end = request.headers.find("\r\n", start);
        if (end == std::string::npos) end = request.headers.size();
        const std::string line = request.headers.substr(start, end - start);
        // A body's length is given to the library, which writes the line: a
        // peer must not be told a length the body does not have.
        const bool bodysLength = request.sendBody && StartsWithNoCase(line, "Content-Length:");
        // curl_slist_append copies the text, so the line may go at the end of the turn.
        if (!line.empty() && !bodysLength) headers = curl_slist_append(headers, line.c_str());
        givenAccept = givenAccept || StartsWithNoCase(line, "Accept:");
        givenType = givenType || StartsWithNoCase(line, "Content-Type:");
        // Steps over the CR LF. For the last line it lands past the end and stops the loop: in "A:
        // 1" CR LF "B: 2", 10 characters, start goes 0, 6, 12.
        start = end + 2;
    }
    // The library's own lines, unless the request gives them: an empty
    // value leaves a line out.
    if (!givenAccept) headers = curl_slist_append(headers, request.acceptAny ? "Accept: */*" : "Accept:");
    if (!givenType) headers = curl_slist_append(headers, "Content-Type:");
    // Otherwise libcurl may announce a larger body with "Expect: 100-continue" and wait for the
    // server's word before sending it.
    headers = curl_slist_append(headers, "Expect:");
    // The library speaks TLS by the scheme.
    std::string url = request.url;
    // Just the scheme is replaced; a port written in the URL stays.
    if (request.secure && url.compare(0, 7, "http://") == 0) url = "https://" + url.substr(7);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would not work with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kHttpSlowestRate);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kHttpStallSeconds);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    if (!request.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    if (request.sendBody) {
        // The explicit size lets a body contain zero bytes. POSTFIELDS keeps the pointer and
        // copies nothing, so the body must stay alive until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.bodyLength));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body != nullptr ? reinterpret_cast<const char*>(request.body) : "");
    }
    // Giving libcurl a body turns the request into a POST, so the method is named whenever there
    // is one, even for GET.
    if (request.method != "GET" || request.sendBody) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    // Freed after the transfer, since the handle refers to this list and does not copy it.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) return true;
    *failedStage = StageOf(code);
    *error = message[0] != '\0' ? message : curl_easy_strerror(code);
    return false;
}
