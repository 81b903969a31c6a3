// The debugger link end to end: the runner program (first argument) runs a
// fixture game head-less with "-debuglink <port>", and a debugger client of
// ours connects over loopback through the handshake, reads the game's
// structure, sets a conditional breakpoint in the first room's creation
// code, sees the game stop there, reads the paused state, evaluates a watch,
// steps to the next line, asks the link to close, releases the game, and the
// game runs to its end with exit code 0. A game with the collector's header
// bit waits while its scripts are prepared until the debugger has sent its
// breakpoint list, and then runs to its end. Without
// the switch the program opens no network socket at all, read from the
// system's socket tables while it sits in its main loop.
//   kk_debug_link_run <runner program> <work folder>
// Exit code 0 when every check holds; the first failed check is printed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/Debug/DebugWireSupport.h"
#include "tools/fixture/Assembler.h"
#include "tools/fixture/FixtureBuilder.h"

extern char** environ;

namespace {

std::string g_work;
pid_t g_running = 0;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    if (g_running > 0) {
        // The program's own end, when it already ended, says most.
        int status = 0;
        if (waitpid(g_running, &status, WNOHANG) == g_running)
            std::fprintf(stderr, "the program ended: %s %d\n", WIFEXITED(status) ? "exit code" : "signal",
                         WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        else
            kill(g_running, SIGKILL);
    }
    for (const char* log : {"/link.out", "/link.err", "/collector.out", "/collector.err", "/plain.out", "/plain.err"}) {
        std::ifstream in(g_work + log);
        if (!in) continue;
        std::fprintf(stderr, "--- %s\n%s\n", log, std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    }
    std::exit(1);
}

void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

// --- the program ---------------------------------------------------------------------

pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err, bool noDisplay) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (noDisplay && v.rfind("DISPLAY=", 0) == 0) continue;
        if (noDisplay && v.rfind("ASAN_OPTIONS=", 0) == 0) continue;
        env.push_back(v);
    }
    // The window system's libraries keep blocks of a session they never
    // free; the leak check is off for the run that opens the null window.
    if (noDisplay) env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    Check(rc == 0, "the program could not be started: " + args[0]);
    return pid;
}

// The exit code, waiting at most `seconds`; -1 when it had to be killed.
int WaitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool FileHas(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    const std::string all(std::istreambuf_iterator<char>(in), {});
    return all.find(text) != std::string::npos;
}

// The inet sockets the process holds, as lines of the system's tables
// ("local-address:port state"), from its descriptors' socket inodes.
std::vector<std::string> InetSockets(pid_t pid) {
    std::set<std::string> inodes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* d = opendir(fds.c_str())) {
        while (dirent* e = readdir(d)) {
            char target[256] = {};
            const std::string link = fds + "/" + e->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n > 8 && std::strncmp(target, "socket:[", 8) == 0)
                inodes.insert(std::string(target + 8, static_cast<size_t>(n) - 9));
        }
        closedir(d);
    }
    std::vector<std::string> found;
    for (const char* table : {"tcp", "tcp6", "udp", "udp6"}) {
        std::ifstream in(std::string("/proc/") + std::to_string(pid) + "/net/" + table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmit, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmit >> uid >> timeout >> inode;
            if (inodes.count(inode) != 0) found.push_back(std::string(table) + " " + local + " " + state);
        }
    }
    return found;
}

// --- the debugger client ---------------------------------------------------------------

struct Client {
    int fd = -1;
    std::vector<uint8_t> pending;

    bool Connect(int port) {
        for (int i = 0; i < 600; ++i) {
            fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
            close(fd);
            fd = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Exactly n bytes, waiting at most 30 s; fewer when the peer went.
    std::vector<uint8_t> Receive(size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pending.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            uint8_t buf[65536];
            const ssize_t got = recv(fd, buf, sizeof buf, 0);
            if (got <= 0) break;
            pending.insert(pending.end(), buf, buf + got);
        }
        const size_t take = pending.size() < n ? pending.size() : n;
        std::vector<uint8_t> out(pending.begin(), pending.begin() + static_cast<long>(take));
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(take));
        return out;
    }
    void Send(const std::vector<uint8_t>& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // One reply: its 12-byte header's length word says how much follows.
    std::vector<uint8_t> Reply() {
        std::vector<uint8_t> head = Receive(8);
        Check(head.size() == 8, "the link sent no reply");
        uint32_t magic = 0, length = 0;
        std::memcpy(&magic, head.data(), 4);
        std::memcpy(&length, head.data() + 4, 4);
        Check(magic == kDebugPacketMagic && length >= 8, "a reply without the packet header");
        std::vector<uint8_t> rest = Receive(length - 8);
        Check(rest.size() == length - 8, "a reply cut short");
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    }
};

using debugwire::PutString;
using debugwire::PutU32;
using debugwire::RawPacket;
using debugwire::Read;

// A blob that reads the global "counter" (bound by name).
std::vector<uint8_t> CounterBlob() {
    kkfixture::Bytecode code;
    std::string message;
    Check(kkfixture::Assemble("push.v global.#0", code, message), message);
    std::vector<uint8_t> out;
    PutString(out, "counter");
    PutU32(out, static_cast<uint32_t>(code.words.size() * 4));
    for (uint32_t w : code.words)
        PutU32(out, w);
    PutU32(out, 1);
    PutString(out, "counter");
    PutU32(out, 1);
    PutU32(out, 1); // global
    PutU32(out, 0);
    PutU32(out, 0); // functions
    PutU32(out, 0); // strings
    PutU32(out, 0); // string references
    return out;
}

// The handle of the first room's creation code, read from the
// game-structure packet section by section.
uint64_t RoomCodeHandle(const std::vector<uint8_t>& p) {
    Read r{p};
    r.pos = 12;
    Check(r.U32() == 0x5645525Fu, "VER_ section");
    r.pos += 8;
    Check(r.U32() == 0x434F4445u, "CODE section");
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.U32();
        r.String();
        r.pos += (r.U32() + 3) / 4 * 4;
    }
    Check(r.U32() == 0x4F424A5Fu, "OBJ_ section");
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.pos += 24;
        r.String();
        for (int t = 0; t < 15; ++t)
            for (uint32_t e = 0, m = r.U32(); e < m; ++e) {
                r.pos += 16;
                r.String();
            }
    }
    Check(r.U32() == 0x53435254u, "SCRT section");
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        if (static_cast<int32_t>(r.U32()) >= 0) r.pos += 16;
        r.String();
    }
    Check(r.U32() == 0x46554E43u, "FUNC section");
    for (uint32_t i = 0, n = r.U32(); i < n; ++i)
        r.String();
    for (int block = 0; block < 2; ++block)
        for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
            r.U32();
            r.String();
        }
    for (uint32_t i = 0, n = r.U32(); i < n; ++i) {
        r.String();
        for (uint32_t k = 0, m = r.U32(); k < m; ++k) {
            r.U32();
            r.String();
        }
    }
    Check(r.U32() == 0x43434F44u, "CCOD section");
    Check(r.U32() == 1, "one room");
    Check(r.String() == "rFirst", "the room's name");
    r.U32(); // its code index
    return r.U64();
}

int FreePort() {
    const int h = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(h, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(h, reinterpret_cast<sockaddr*>(&a), &n);
    close(h);
    return ntohs(a.sin_port);
}

// The game (a name of its own for each kind); with the collector's header
// bit it waits for the debugger while its scripts are prepared.
std::string BuildGame(const std::string& name, bool collector) {
    kkfixture::Description d;
    d.header.debuggerOff = false;
    if (collector) d.header.infoFlags |= 1u << 15;
    d.header.roomOrder = {0};
    d.header.windowWidth = 320;
    d.header.windowHeight = 240;
    d.options.newLayout = true;
    d.code = {"vsl_RoomCC_rFirst_0_Create"};
    kkfixture::Bytecode b;
    std::string message;
    // Three lines; the breakpoint goes on the second ("pushi 1", offset 16),
    // after counter is 7, and a step stops on the third (offset 24).
    Check(kkfixture::Assemble(".pos 0\npushi 7\nconv.i.v\npop.v.v global.counter\n"
                              ".pos 13\npushi 1\npopz.i\n"
                              ".pos 20\npushi 2\npopz.i",
                              b, message),
          message);
    b.source = "counter = 7;\nx = 1;\ny = 2;\n";
    b.localsCount = 1;
    d.bytecode = {b};
    d.writeVariables = true;
    d.variables = {{"counter", -5, 0}};
    kkfixture::Room room;
    room.name = "rFirst";
    room.width = 320;
    room.height = 240;
    room.creationCode = 0;
    d.rooms = {room};
    const std::string path = g_work + "/" + name + ".win";
    Check(kkfixture::WriteFile(path, kkfixture::Build(d)), "the game file could not be written");
    Check(kkfixture::WriteFile(kkfixture::DebugCompanionPath(path), kkfixture::BuildDebugCompanion(d)),
          "the debug companion could not be written");
    return path;
}

// Asks for the status until it says paused (or the time is up).
bool WaitPaused(Client& c) {
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> status;
        PutU32(status, 0);
        PutU32(status, 0);
        c.Send(RawPacket(1, status));
        const std::vector<uint8_t> got = c.Reply();
        Read r{got};
        r.pos = 12;
        if (r.U32() == 1) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Where the paused game stands: the code handle and byte offset.
std::pair<uint64_t, uint32_t> PausedAt(Client& c) {
    std::vector<uint8_t> flags;
    PutU32(flags, 0);
    c.Send(RawPacket(11, flags));
    const std::vector<uint8_t> state = c.Reply();
    Read s{state};
    s.pos = 12;
    Check(s.U32() == 1, "the state is not paused");
    s.pos += 12;
    const uint64_t code = s.U64();
    return {code, s.U32()};
}

// The link's greeting answered: the debugger is connected.
void Handshake(Client& c) {
    const std::vector<uint8_t> greeting = c.Receive(18);
    Check(greeting.size() == 18 && std::memcmp(greeting.data(), "BX:Kanvas-Connect", 17) == 0, "no greeting");
    std::vector<uint8_t> answer;
    for (uint32_t w : {0x564E414Bu, 0x00010002u, 16u, 0u})
        PutU32(answer, w);
    c.Send(answer);
    Check(c.Receive(12).size() == 12, "no handshake confirmation");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kk_debug_link_run <runner program> <work folder>\n");
        return 2;
    }
    const std::string runner = argv[1];
    g_work = argv[2];
    mkdir(g_work.c_str(), 0755);
    const std::string game = BuildGame("game", false);
    const int port = FreePort();

    // With the switch: the debugger drives the game through its start.
    const pid_t pid = Spawn({runner, "-headless", "-game", game, "-debuglink", std::to_string(port)},
                            g_work + "/link.out", g_work + "/link.err", false);
    g_running = pid;
    Client c;
    Check(c.Connect(port), "nothing listens on the link's port");
    bool listening = false;
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X 0A", port); // 127.0.0.1, LISTEN
    for (const std::string& s : InetSockets(pid))
        listening |= s.find(local) != std::string::npos;
    Check(listening, "the socket tables show no listener on 127.0.0.1 at the port");
    Handshake(c);

    c.Send(RawPacket(2));
    const std::vector<uint8_t> structure = c.Reply();
    const uint64_t code = RoomCodeHandle(structure);
    Check(code != 0, "the room's creation code has no handle");

    // A breakpoint on offset 16 whose condition (counter > 0.5) holds.
    std::vector<uint8_t> list;
    PutU32(list, 1);
    PutU32(list, static_cast<uint32_t>(code + 16));
    PutU32(list, static_cast<uint32_t>((code + 16) >> 32));
    PutU32(list, 1);
    const std::vector<uint8_t> condition = CounterBlob();
    PutU32(list, static_cast<uint32_t>(condition.size()));
    list.insert(list.end(), condition.begin(), condition.end());
    c.Send(RawPacket(9, list));
    c.Send(RawPacket(4)); // release: the first room starts

    Check(WaitPaused(c), "the game never stopped at the breakpoint");
    Check(PausedAt(c) == std::make_pair(code, uint32_t{16}), "the paused state names another place than the breakpoint");

    std::vector<uint8_t> watch;
    PutU32(watch, 1);
    PutU32(watch, 5);
    const std::vector<uint8_t> blob = CounterBlob();
    watch.insert(watch.end(), blob.begin(), blob.end());
    c.Send(RawPacket(10, watch));
    const std::vector<uint8_t> value = c.Reply();
    Read v{value};
    v.pos = 12;
    Check(v.U32() == 1 && v.U32() == 5, "the watch answer");
    const uint32_t kind = v.U32();
    Check((kind & 0x0FFFFFFF) == 0 && v.F64() == 7.0, "the watch does not read counter as 7");

    std::vector<uint8_t> mode;
    PutU32(mode, 0);
    c.Send(RawPacket(6, mode)); // step into: the next line
    Check(WaitPaused(c), "the step never stopped");
    Check(PausedAt(c) == std::make_pair(code, uint32_t{24}), "the step stopped elsewhere than the next line");

    c.Send(RawPacket(20)); // quit: the server closes once the debugger has gone
    c.Send(RawPacket(4));  // release: the game runs to its end
    const int rc = WaitExit(pid, 60);
    close(c.fd);
    Check(rc == 0, "the game did not end with 0 (" + std::to_string(rc) + ")");
    Check(FileHas(g_work + "/link.out", "Got Debugger quit command"), "the quit command was not seen");

    // A collector's game waits while its scripts are prepared until the
    // debugger has sent its breakpoint list: letting it go on does not end
    // the wait, an empty list does, and the game runs to its end.
    const std::string collector = BuildGame("collector", true);
    const int collectorPort = FreePort();
    const pid_t waiting = Spawn({runner, "-headless", "-game", collector, "-debuglink", std::to_string(collectorPort)},
                                g_work + "/collector.out", g_work + "/collector.err", false);
    g_running = waiting;
    Client d;
    Check(d.Connect(collectorPort), "nothing listens on the collector game's link port");
    Handshake(d);
    d.Send(RawPacket(4)); // release, no breakpoint list yet
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Check(!FileHas(g_work + "/collector.out", "Finished PrepareGame"),
          "the collector's game was prepared before the debugger sent its breakpoint list");
    std::vector<uint8_t> none;
    PutU32(none, 0);
    d.Send(RawPacket(9, none)); // an empty breakpoint list
    const int collectorRc = WaitExit(waiting, 60);
    close(d.fd);
    Check(collectorRc == 0, "the released collector's game did not end with 0 (" + std::to_string(collectorRc) + ")");
    Check(FileHas(g_work + "/collector.out", "Finished PrepareGame"), "the released collector's game never started");

    // Without the switch: no socket, in the main loop until a quit request.
    const pid_t plain = Spawn({runner, "-game", game}, g_work + "/plain.out", g_work + "/plain.err", true);
    bool looping = false;
    for (int i = 0; i < 1200 && !looping; ++i) {
        looping = FileHas(g_work + "/plain.out", "Entering main loop");
        if (!looping) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Check(looping, "the plain run never reached its main loop");
    const std::vector<std::string> sockets = InetSockets(plain);
    kill(plain, SIGTERM);
    const int plainRc = WaitExit(plain, 30);
    Check(sockets.empty(), "without the switch the program holds an inet socket: " +
                               (sockets.empty() ? std::string() : sockets.front()));
    Check(plainRc == 0, "the plain run did not end with 0 (" + std::to_string(plainRc) + ")");
    std::printf("ok\n");
    return 0;
}
