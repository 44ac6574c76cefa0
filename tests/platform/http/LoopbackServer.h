#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

// <arpa/nameser_compat.h>, which httplib pulls in, defines DELETE; our request
// methods name an enumerator so.
#ifdef DELETE
#undef DELETE
#endif

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP server on 127.0.0.1 run by the test itself; it records every request
// it receives. Handlers are registered on server() before the first request.
class LoopbackServer {
public:
    struct Seen {
        std::string method;
        std::string path;
        std::string query;  // the raw query text, without "?"
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;  // by name, repeats in arrival order

        std::string Header(const std::string& name, size_t index = 0) const
        {
            size_t seen = 0;
            for (const auto& [key, value] : headers)
                if (Same(key, name) && seen++ == index)
                    return value;
            return {};
        }
        bool HasHeader(const std::string& name) const
        {
            for (const auto& entry : headers)
                if (Same(entry.first, name))
                    return true;
            return false;
        }
        static bool Same(const std::string& a, const std::string& b)
        {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                    return false;
            return true;
        }
    };

    // port 0: any free port.
    explicit LoopbackServer(int port = 0)
    {
        // A reply written to a client that has gone must not end the test process.
        ::signal(SIGPIPE, SIG_IGN);
        // One request per connection, so stopping never waits for an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        // After routing, so the body has been read; before the response goes out.
        m_server.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            Seen seen;
            seen.method = request.method;
            seen.path = request.path;
            const size_t mark = request.target.find('?');
            if (mark != std::string::npos)
                seen.query = request.target.substr(mark + 1);
            seen.body = request.body;
            for (const auto& header : request.headers)
                seen.headers.emplace_back(header.first, header.second);
            std::lock_guard lock(m_mutex);
            m_seen.push_back(std::move(seen));
        });
        m_port = port == 0 ? m_server.bind_to_any_port("127.0.0.1") : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
        if (m_port > 0) {
            m_thread = std::thread([this] { m_server.listen_after_bind(); });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return m_server; }
    int port() const { return m_port; }
    bool ok() const { return m_port > 0; }
    std::string Url(const std::string& path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    void Stop()
    {
        Release();
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    std::vector<Seen> Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen;
    }
    size_t RequestCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_seen.size();
    }

    // For handlers: waits until Release (or Stop), at most `limit`.
    void Hold(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock lock(m_mutex);
        m_holdCv.wait_for(lock, limit, [this] { return m_released; });
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_holdCv.notify_all();
    }

    // A port on which nothing listens (a server bound there and closed again).
    static int ClosedPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        int port = -1;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_holdCv;
    bool m_released = false;
    std::vector<Seen> m_seen;
};
