#include "engine/Async/Http.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/Async/Async_Queue.h"
#include "engine/Base/Console.h"
#include "engine/Base/ReceiveLimit.h"
#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/LoadSave.h"
#include "engine/Support/Support_DS_Map.h"
#include "platform/Http.h"

namespace {

constexpr int32_t kMaxWorkers = 8;
constexpr int32_t kBodyCapacity = 0x20000;
constexpr const char* kUserAgent = "Brennix HTTP";

enum class HttpKind { Get, Post, Request };

struct HttpEntry final : HttpReqContext {
    HttpEntry(const char* address, AsyncResultCallback resultCallback, HttpKind how)
        : HttpReqContext(address, kBodyCapacity, resultCallback, nullptr, nullptr, false), kind(how) {}

    HttpKind kind;
    std::string method;
    std::string headerText;
    int32_t bodyLength = 0;
    std::string error; // set by the worker on a failed transfer
    std::string filePath; // http_get_file's name
    int32_t responseBuffer = -1; // http_request's empty buffer that takes the response
    // That buffer's serial: game code may delete it while the request runs
    // and make another in its slot, which is not the request's to fill.
    uint64_t responseSerial = 0;
};

struct Worker {
    std::thread thread;
    HttpEntry* entry = nullptr;
    std::shared_ptr<std::atomic<bool>> ended;
    bool detached = false;
};

// Never destroyed: a worker still running when the process ends is left to
// it, where destroying its thread object would end the process.
Worker* const g_workers = new Worker[kMaxWorkers];
int32_t g_workerCount = 0;
bool g_httpUsed = false;

// The worker's view of the response: it writes only its own entry.
class EntrySink final : public IHostHttpSink {
public:
    explicit EntrySink(HttpEntry* entry) : m_entry(entry) {}
    void OnResponse(int32_t status) override {
        m_entry->httpStatus = status;
        // A redirect's own headers are not the response's.
        DsMutexGuard guard(DsMutex());
        if (CDS_Map* map = DS_Maps().Get(m_entry->headerMap)) map->Clear();
    }
    void OnHeaderLine(const std::string& line) override {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) return;
        // The first of two equal names is kept: the map refuses the second.
        // The index is read under the lock: a detached entry gives its map up.
        DsMutexGuard guard(DsMutex());
        DsMap_AddKeyString(m_entry->headerMap, line.substr(0, colon).c_str(), line.c_str() + colon + 2);
    }
    void OnHeadersDone(int64_t contentLength) override {
        const int32_t length = contentLength >= 0 && contentLength < INT32_MAX ? static_cast<int32_t>(contentLength) : -1;
        m_entry->contentLength = length;
        // The length a server claims makes room for the body only within the
        // receive limit: past it the body grows as its bytes come, so that a
        // claim alone never decides what is allocated.
        if (length > static_cast<int32_t>(m_entry->body.size()) && length < g_NetworkReceiveLimit)
            m_entry->body.resize(static_cast<size_t>(length) + 1);
        m_entry->status = ASYNC_RECEIVING;
    }
    bool OnData(const uint8_t* data, size_t size) override {
        const size_t received = static_cast<size_t>(m_entry->received.load());
        if (received + size >= static_cast<size_t>(INT32_MAX)) return false;
        size_t capacity = std::max<size_t>(m_entry->body.size(), 1);
        while (received + size > capacity)
            capacity += capacity / 2 + 1;
        if (capacity != m_entry->body.size()) m_entry->body.resize(capacity);
        std::copy(data, data + size, m_entry->body.begin() + static_cast<std::ptrdiff_t>(received));
        m_entry->received = static_cast<int32_t>(received + size);
        return true;
    }

private:
    HttpEntry* m_entry;
};

const char* StageName(HostHttpStage stage) {
    switch (stage) {
    case HostHttpStage::Connect: return "InternetConnect";
    case HostHttpStage::Send: return "HttpSendRequest";
    default: return "InternetReadFile";
    }
}

// Characters an address never carries as they stand: controls, the space,
// bytes past ASCII and those its own syntax leaves unused.
bool UnsafeInAddress(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}[]", c) != nullptr;
}

// Characters a request line cannot carry at all: controls, the space and
// DEL end or break the line.
bool BreaksRequestLine(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

// The address in its canonical form: in its path every unsafe character is
// percent-encoded ("%20" for a space); escapes already there are kept, and
// from a "?" or "#" on it stands as given but for what no request line can
// carry, which is percent-encoded there too (the server reads the same
// query).
std::string CanonicalAddress(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t path = url.find_first_of("/?#", scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos) return url;
    std::string out = url.substr(0, path);
    bool query = false;
    for (size_t i = path; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        query = query || c == '?' || c == '#';
        if (query ? BreaksRequestLine(c) : UnsafeInAddress(c)) {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The port the address gives after its host; -1 when it gives none.
long AddressPort(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return -1;
    const size_t from = scheme + 3;
    std::string host = url.substr(from, url.find_first_of("/?#", from) - from);
    const size_t user = host.rfind('@');
    if (user != std::string::npos) host.erase(0, user + 1);
    const size_t bracket = host.compare(0, 1, "[") == 0 ? host.find(']') : 0;
    const size_t colon = bracket == std::string::npos ? std::string::npos : host.find(':', bracket);
    if (colon == std::string::npos) return -1;
    char* end = nullptr;
    const long port = std::strtol(host.c_str() + colon + 1, &end, 10);
    return end != host.c_str() + colon + 1 ? port : -1;
}

void RunWorker(HttpEntry* entry) {
    HostHttpRequest request;
    request.url = CanonicalAddress(entry->url);
    // Port 443 is spoken to over TLS whatever the scheme says.
    request.secure = request.url.compare(0, 8, "https://") == 0 || AddressPort(request.url) == 443;
    request.userAgent = kUserAgent;
    switch (entry->kind) {
    case HttpKind::Get:
        entry->status = ASYNC_SENT;
        break;
    case HttpKind::Post:
        request.method = "POST";
        request.headers = "Content-Type: application/x-www-form-urlencoded\r\n";
        request.sendBody = true;
        request.acceptAny = true;
        entry->status = ASYNC_SENT;
        break;
    case HttpKind::Request:
        request.method = entry->method;
        request.headers = entry->headerText;
        request.sendBody = entry->bodyLength > 0 || entry->method == "POST";
        if (entry->method == "POST") entry->status = ASYNC_SENT_POST;
        else if (entry->method == "GET") entry->status = ASYNC_SENT;
        request.acceptAny = entry->status != ASYNC_SENT;
        break;
    }
    // The request body leaves the buffer before the response fills it.
    const std::vector<uint8_t> body(entry->body.begin(), entry->body.begin() + entry->bodyLength);
    request.body = body.data();
    request.bodyLength = body.size();
    EntrySink sink(entry);
    HostHttpStage stage = HostHttpStage::Connect;
    std::string message;
    // With no answer from any server the status stays the 200 it was made
    // with; "status" -1 tells the failure.
    if (!HostHttp_Perform(request, sink, &stage, &message)) entry->error = std::string(StageName(stage)) + ": " + message + "\n";
}

// A failed transfer is a failure whatever bytes arrived before it.
bool Succeeded(const HttpEntry* entry) {
    return entry->error.empty() && entry->received.load() > 0;
}

void CommonKeys(HttpEntry* entry, int32_t map, const char* result, bool ok) {
    DsMap_AddKeyReal(map, "id", entry->id);
    DsMap_AddKeyString(map, "url", entry->url.c_str());
    DsMap_AddKeyString(map, "result", result);
    DsMap_AddKeyReal(map, "http_status", entry->httpStatus);
    DsMap_AddKeyReal(map, "response_headers", entry->headerMap);
    DsMap_AddKeyReal(map, "status", ok ? 0 : -1);
}

// A failed request's result is empty, whatever part of the body came.
int32_t ResultToText(HttpReqContext* context, void*, int32_t* map) {
    auto* entry = static_cast<HttpEntry*>(context);
    std::string text;
    if (Succeeded(entry)) {
        const size_t received = static_cast<size_t>(entry->received.load());
        text.assign(reinterpret_cast<const char*>(entry->body.data()), received);
        text.resize(std::strlen(text.c_str())); // cut at the first NUL
    }
    *map = DsMap_CreateEmpty();
    CommonKeys(entry, *map, text.c_str(), Succeeded(entry));
    return kAsyncEventHttp;
}

// A failed transfer writes nothing: the file that stood there is kept, not
// replaced by the part of the body that came (or by nothing at all), and
// "status" is -1.
int32_t ResultToFile(HttpReqContext* context, void*, int32_t* map) {
    auto* entry = static_cast<HttpEntry*>(context);
    std::string path;
    LoadSave_SavePath(path, entry->filePath.c_str());
    bool written = false;
    if (!path.empty() && entry->error.empty()) {
        File_CreateDirectoryForPath(path.c_str());
        written = LoadSave_WriteSaveFile(entry->filePath.c_str(), entry->body.data(),
                                         static_cast<size_t>(entry->received.load()));
    }
    *map = DsMap_CreateEmpty();
    CommonKeys(entry, *map, path.c_str(), written);
    return kAsyncEventHttp;
}

// The response copied into the buffer at its position, the buffer grown to
// hold it whatever its kind (a fixed buffer would keep only its first bytes,
// a wrap buffer wrap them); the position moves past it. The position after
// the body, or 0 when it cannot be had.
double CopyResponseInto(Buffer_Standard* buffer, const uint8_t* bytes, int32_t count) {
    const int64_t at = std::max(buffer->Tell(), 0);
    const int64_t end = at + count;
    if (end > INT32_MAX) return 0;
    if (end > buffer->Size() && !buffer->Resize(static_cast<int32_t>(end))) return 0;
    std::memcpy(buffer->Data() + at, bytes, static_cast<size_t>(count));
    buffer->RaiseUsed(end);
    buffer->SeekTo(BUFFER_SEEK_START, static_cast<int32_t>(end));
    return static_cast<double>(end);
}

// An empty buffer given to http_request takes the response at its position;
// "result" is the position after it. A failed request writes nothing there
// and its result is 0.
int32_t ResultToBuffer(HttpReqContext* context, void*, int32_t* map) {
    auto* entry = static_cast<HttpEntry*>(context);
    const int32_t received = entry->received.load();
    double position = 0;
    Buffer_Standard* buffer = Buffer_IsSame(entry->responseBuffer, entry->responseSerial)
                                  ? Buffer_Get(entry->responseBuffer)
                                  : nullptr;
    if (buffer != nullptr && received > 0 && Succeeded(entry))
        position = CopyResponseInto(buffer, entry->body.data(), received);
    *map = DsMap_CreateEmpty();
    DsMap_AddKeyReal(*map, "id", entry->id);
    DsMap_AddKeyString(*map, "url", entry->url.c_str());
    DsMap_AddKeyReal(*map, "result", position);
    DsMap_AddKeyReal(*map, "http_status", entry->httpStatus);
    DsMap_AddKeyReal(*map, "response_headers", entry->headerMap);
    DsMap_AddKeyReal(*map, "contentLength", received);
    DsMap_AddKeyReal(*map, "sizeDownloaded", received);
    DsMap_AddKeyReal(*map, "status", Succeeded(entry) ? 0 : -1);
    return kAsyncEventHttp;
}

// Starts the entry's worker; false when all eight are busy.
bool StartThread(HttpEntry* entry) {
    if (g_workerCount >= kMaxWorkers) return false;
    Worker& w = g_workers[g_workerCount];
    w.entry = entry;
    w.detached = false;
    w.ended = std::make_shared<std::atomic<bool>>(false);
    try {
        std::shared_ptr<std::atomic<bool>> ended = w.ended;
        w.thread = std::thread([entry, ended] {
            RunWorker(entry);
            ended->store(true);
        });
    } catch (const std::system_error& e) {
        // The game still hears of the request, whose id it already has: it
        // fails like any other, where dropping it would leave the game
        // waiting for an event that never comes.
        entry->error = std::string("Create Http Thread: ") + e.what() + "\n";
        g_ReleaseConsole->Output("%s", entry->error.c_str());
        entry->status = ASYNC_DONE;
        return true;
    }
    ++g_workerCount;
    return true;
}

void Start(HttpEntry* entry, int32_t waitStatus) {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    if (!StartThread(entry)) entry->status = waitStatus;
}

void StartPending() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    HttpEntry* oldest = nullptr;
    // Requests go to the head of the list, so the oldest waiting one lies
    // nearest the tail. Only HTTP entries ever wait.
    for (HttpReqContext* e = Async_Head(); e != nullptr; e = e->next) {
        const int32_t s = e->status.load();
        if (e->active && (s == ASYNC_WAIT_POST || s == ASYNC_WAIT_GET || s == ASYNC_WAIT_REQUEST))
            oldest = static_cast<HttpEntry*>(e);
    }
    if (oldest == nullptr) return;
    oldest->status = ASYNC_STARTED;
    StartThread(oldest);
}

// The header lines of a map. A "Content-Length" entry sets the body's
// length when the request has no body (the request buffer's filler goes,
// at most `limit` bytes of it: a larger length would send bytes read past
// the end of the buffer, and one past 2^31 would wrap) or when it is
// smaller than the body (the body is cut to it); its line carries the
// length sent.
std::string HeadersFromMap(int32_t index, int32_t* bodyLength, int32_t limit) {
    DsMutexGuard guard(DsMutex());
    const CDS_Map* map = DS_Maps().Get(index);
    if (map == nullptr) return "";
    std::string text;
    map->ForEach([&](const DsMapEntry& entry) {
        char* key = ScriptValue_PrintToBlock(&entry.key, 64);
        char* value = ScriptValue_PrintToBlock(&entry.value, 64);
        std::string line = std::string(key != nullptr ? key : "") + ": ";
        if (entry.key.Kind() == VALUE_STRING && key != nullptr && std::strcmp(key, "Content-Length") == 0) {
            char* end = nullptr;
            const long n = std::strtol(value != nullptr ? value : "", &end, 10);
            if (end != value && n >= 0 && (*bodyLength < 0 || n < *bodyLength))
                *bodyLength = static_cast<int32_t>(std::min<long>(n, limit));
            line += std::to_string(*bodyLength < 0 ? 0 : *bodyLength);
        } else {
            line += value != nullptr ? value : "";
        }
        text += line + "\r\n";
        CString_Free(key);
        CString_Free(value);
    });
    return text;
}

std::string TextOf(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

} // namespace

bool Http_IsUrl(const char* name) {
    return name != nullptr && (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0);
}

void Http_ReapThreads() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    for (int32_t i = 0; i < g_workerCount; ++i) {
        Worker& w = g_workers[i];
        if (!w.ended->load()) continue;
        w.thread.join();
        if (w.detached) {
            delete w.entry;
        } else {
            if (!w.entry->error.empty() && g_httpUsed) g_ReleaseConsole->Output("HttpError:%s\n", w.entry->error.c_str());
            w.entry->status = ASYNC_DONE;
        }
        // The moved record is looked at on the next frame.
        w = std::move(g_workers[g_workerCount - 1]);
        --g_workerCount;
        if (g_workerCount == kMaxWorkers - 1) StartPending();
    }
}

void Http_DetachWorkers() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    for (int32_t i = 0; i < g_workerCount; ++i) {
        if (g_workers[i].detached) continue;
        HttpEntry* entry = g_workers[i].entry;
        Async_Unlink(entry);
        g_workers[i].detached = true;
        // Map indices are reused by the next game; the worker must not write
        // into one of its maps.
        DsMutexGuard guard(DsMutex());
        if (DsMap_IsSame(entry->headerMap, entry->headerMapSerial)) DsMap_Destroy(entry->headerMap);
        entry->headerMap = -1;
    }
}

int32_t Http_WorkerCount() {
    std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
    return g_workerCount;
}

void Http_JoinAll() {
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(Async_Mutex());
            bool running = false;
            for (int32_t i = 0; i < g_workerCount; ++i)
                running |= !g_workers[i].ended->load();
            if (!running) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Http_GetWithCallbacks(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* user) {
    if (url == nullptr || !Http_IsUrl(url)) return false;
    g_httpUsed = true;
    auto* entry = new HttpEntry(url, result, HttpKind::Get);
    entry->cleanup = cleanup;
    entry->user = user;
    Start(entry, ASYNC_WAIT_GET);
    return true;
}

KK_BUILTIN(F_http_get) {
    BuiltinArgs<1> a(argc, args);
    TextArg url(a, 0);
    g_httpUsed = true;
    if (!Http_IsUrl(url)) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    ScriptValue_SetReal(&result, Async_PeekNextId());
    Start(new HttpEntry(url, ResultToText, HttpKind::Get), ASYNC_WAIT_GET);
}

KK_BUILTIN(F_http_get_file) {
    BuiltinArgs<2> a(argc, args);
    TextArg url(a, 0);
    TextArg name(a, 1);
    g_httpUsed = true;
    if (!Http_IsUrl(url)) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    ScriptValue_SetReal(&result, Async_PeekNextId());
    auto* entry = new HttpEntry(url, ResultToFile, HttpKind::Get);
    entry->filePath = name.c_str();
    Start(entry, ASYNC_WAIT_GET);
}

KK_BUILTIN(F_http_post_string) {
    BuiltinArgs<2> a(argc, args);
    TextArg url(a, 0);
    TextArg text(a, 1);
    g_httpUsed = true;
    if (!Http_IsUrl(url)) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    ScriptValue_SetReal(&result, Async_PeekNextId());
    auto* entry = new HttpEntry(url, ResultToText, HttpKind::Post);
    const size_t n = std::strlen(text);
    if (n > entry->body.size()) entry->body.resize(n);
    std::copy(text.c_str(), text.c_str() + n, entry->body.begin());
    entry->bodyLength = static_cast<int32_t>(n);
    Start(entry, ASYNC_WAIT_POST);
}

// The body is a text, or a buffer: one with written bytes is sent, an empty
// one receives the response. Anything else sends no body.
KK_BUILTIN(F_http_request) {
    BuiltinArgs<4> a(argc, args);
    TextArg url(a, 0);
    TextArg method(a, 1);
    g_httpUsed = true;
    if (!Http_IsUrl(url)) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    std::string body;
    int32_t responseBuffer = -1;
    const uint32_t bodyKind = a[3].Kind();
    if (bodyKind == VALUE_STRING) {
        body = TextOf(a[3]);
    } else if (bodyKind == VALUE_REAL || bodyKind == VALUE_INT32 || bodyKind == VALUE_INT64) {
        const int32_t index = Arg_GetInt32(a, 3);
        if (const Buffer_Standard* buffer = Buffer_Get(index)) {
            if (buffer->UsedSize() > 0)
                body.assign(reinterpret_cast<const char*>(buffer->Data()), static_cast<size_t>(buffer->UsedSize()));
            else
                responseBuffer = index;
        }
    }
    int32_t bodyLength = body.empty() ? -1 : static_cast<int32_t>(body.size());
    // The request buffer: its capacity, or the body's size when that is larger.
    const int32_t capacity = std::max(kBodyCapacity, static_cast<int32_t>(body.size()));
    const std::string headers = HeadersFromMap(Arg_GetInt32(a, 2), &bodyLength, capacity);
    if (bodyLength < 0) bodyLength = 0;
    ScriptValue_SetReal(&result, Async_PeekNextId());
    auto* entry = new HttpEntry(url, responseBuffer >= 0 ? ResultToBuffer : ResultToText, HttpKind::Request);
    entry->responseBuffer = responseBuffer;
    entry->responseSerial = Buffer_Serial(responseBuffer);
    entry->method = method.c_str();
    entry->headerText = headers;
    if (body.size() > entry->body.size()) entry->body.resize(body.size());
    std::copy(body.begin(), body.end(), entry->body.begin());
    entry->bodyLength = bodyLength;
    Start(entry, ASYNC_WAIT_REQUEST);
}

KK_BUILTIN(F_http_get_request_crossorigin) {
    ScriptValue_SetString(&result, "");
}

KK_BUILTIN(F_http_set_request_crossorigin) {}
