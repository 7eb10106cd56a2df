/*
 * Passes X connections from a listening socket in the display directory through to the given
 * server's socket, on one background thread that polls the listener and every open pair of sockets
 * at least every 50 ms. The constructor binds the listener and starts that thread.
 * cutNextConnectionOf arms a byte budget, which the thread gives to the next connection it accepts
 * from that process, found by the peer's credentials. Once that budget is spent, every pair and
 * the listener are closed, the socket file is removed, and cut turns true.
 */
#pragma once

// A display of the test's own in front of an X server: every connection made
// to it is passed through to the server, until the next one the given process
// opens after cutNextConnectionOf has sent that many bytes; then every
// connection is cut at once and no more are taken, as when the server goes
// away. So a test can end "the server" at a chosen point of a client's first
// requests.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CuttingXProxy {
public:
    // server: the display to pass through to (":5").
    explicit CuttingXProxy(const std::string& server) : serverPath_("/tmp/.X11-unix/X" + server.substr(1)) {
        // Tries display numbers 640 to 699, skipping any whose socket file already exists, and
        // keeps the first that binds. When none binds, ready stays false and no thread starts.
        for (int number = 640; number < 700 && listener_ < 0; ++number) {
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(path)) continue;
            listener_ = listenAt(path);
            if (listener_ >= 0) {
                path_ = path;
                name_ = ":" + std::to_string(number);
            }
        }
        if (listener_ >= 0) thread_ = std::thread([this] { run(); });
    }
    ~CuttingXProxy() {
        // The thread is stopped and joined before cutAll, so sockets the loop may still be polling
        // are not closed under it.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        cutAll();
    }
    CuttingXProxy(const CuttingXProxy&) = delete;
    CuttingXProxy& operator=(const CuttingXProxy&) = delete;

    bool ready() const { return listener_ >= 0; }
    const std::string& name() const { return name_; }
    // Forwarding goes by whole chunks, so a cut can come after more bytes than asked. With 200
    // bytes asked, a first read of 1000 bytes is passed on whole, left falls to -800, and only
    // then is everything cut.
    void cutNextConnectionOf(pid_t process, long bytes) {
        budget_ = bytes;
        process_ = process;
    }
    bool cut() const { return cut_; }

private:
    struct Passage {
        int client;
        int server;
        std::optional<long> left;  // what the client may still send, when limited
    };

    static int listenAt(const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 16) == 0) {
            return fd;
        }
        if (fd >= 0) ::close(fd);
        return -1;
    }

    int connectToServer() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, serverPath_.c_str(), sizeof address.sun_path - 1);
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    // Reads one chunk of up to 16384 bytes and writes all of it on. It returns false on end of
    // stream, a read error or a failed write. Only the client-to-server direction passes a budget
    // to count against.
    static bool passOn(int from, int to, std::optional<long>* left) {
        char chunk[16384];
        const ssize_t got = ::read(from, chunk, sizeof chunk);
        if (got <= 0) return false;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, chunk + written, static_cast<size_t>(got - written));
            if (put <= 0) return false;
            written += put;
        }
        if (left != nullptr && *left) **left -= got;
        return true;
    }

    void cutAll() {
        for (const Passage& passage : passages_) {
            ::close(passage.client);
            ::close(passage.server);
        }
        passages_.clear();
        if (listener_ >= 0) {
            ::close(listener_);
            ::unlink(path_.c_str());
            listener_ = -1;
        }
    }

    void run() {
        while (!stop_ && listener_ >= 0) {
            // The poll list is rebuilt each pass: the listener at 0, then passage i's client at
            // 1+2i and its server at 2+2i.
            std::vector<pollfd> fds{{listener_, POLLIN, 0}};
            for (const Passage& passage : passages_) {
                fds.push_back({passage.client, POLLIN, 0});
                fds.push_back({passage.server, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), 50) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                const int server = client >= 0 ? connectToServer() : -1;
                if (server >= 0) {
                    ucred peer{};
                    socklen_t size = sizeof peer;
                    std::optional<long> left;
                    // Only the first matching connection takes the budget. The exchange leaves -1
                    // behind and the process is cleared, so later connections of the same process
                    // run unlimited.
                    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == process_) {
                        left = budget_.exchange(-1);
                        process_ = -1;
                    }
                    passages_.push_back({client, server, left});
                } else if (client >= 0) {
                    ::close(client);
                }
            }
            // The bound comes from this pass's poll list, so a passage accepted just now is first
            // served on the next pass. Once cutAll has closed the listener and cleared the
            // passages, the listener check ends the loop.
            for (size_t i = 0; i < (fds.size() - 1) / 2 && listener_ >= 0; ++i) {
                Passage& passage = passages_[i];
                bool open = true;
                if (fds[1 + 2 * i].revents & (POLLIN | POLLHUP)) open = passOn(passage.client, passage.server, &passage.left);
                if (open && (fds[2 + 2 * i].revents & (POLLIN | POLLHUP))) open = passOn(passage.server, passage.client, nullptr);
                // A spent budget ends every connection at once, as when the server goes away. A
                // passage that ended by itself is only marked with -1 here and is erased after the
                // loop, so the indices stay matched to fds.
                if (passage.left && *passage.left <= 0) {
                    cut_ = true;
                    cutAll();
                } else if (!open) {
                    ::close(passage.client);
                    ::close(passage.server);
                    passage.client = passage.server = -1;
                }
            }
            std::erase_if(passages_, [](const Passage& passage) { return passage.client < 0; });
        }
    }

    std::string serverPath_;
    std::string path_;
    std::string name_;
    int listener_ = -1;
    std::vector<Passage> passages_;
    std::atomic<long> budget_{-1};
    std::atomic<pid_t> process_{-1};
    std::atomic<bool> cut_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
