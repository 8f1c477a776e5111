#pragma once
// Loopback peers for the benchmarks: listeners that accept and close at once, a listener
// whose backlog is full (connection attempts to it are dropped), and a minimal reference
// connect to compare the program's probe against.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

inline void raise_fd_limit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

inline sockaddr_in loopback_address(const char* ip, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

inline int listen_on(const char* ip, int backlog, int* port_out)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback_address(ip, 0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) {
        std::perror("listen");
        std::exit(1);
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port_out = ntohs(a.sin_port);
    return fd;
}

// Listeners on 127.0.0.1 that accept and close every connection as fast as it comes, served
// by one thread.
class AcceptingListeners {
public:
    explicit AcceptingListeners(int count)
    {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        for (int i = 0; i < count; ++i) {
            int port = 0;
            const int fd = listen_on("127.0.0.1", 4096, &port);
            fcntl(fd, F_SETFL, O_NONBLOCK);
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = fd;
            epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
            fds_.push_back(fd);
            ports_.push_back(port);
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~AcceptingListeners()
    {
        stop_ = true;
        thread_.join();
        for (const int fd : fds_)
            close(fd);
        close(epoll_);
    }
    const std::vector<int>& ports() const { return ports_; }

private:
    void serve()
    {
        epoll_event events[64];
        while (!stop_) {
            const int n = epoll_wait(epoll_, events, 64, 50);
            for (int i = 0; i < n; ++i) {
                int c;
                while ((c = accept4(events[i].data.fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0)
                    close(c);
            }
        }
    }
    int epoll_ = -1;
    std::vector<int> fds_;
    std::vector<int> ports_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A listener that never accepts, with its backlog filled: further attempts get no answer.
class DroppingListener {
public:
    DroppingListener()
    {
        fd_ = listen_on("127.0.0.1", 0, &port_);
        const sockaddr_in a = loopback_address("127.0.0.1", port_);
        for (int i = 0; i < 64; ++i) {
            const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            connect(c, reinterpret_cast<const sockaddr*>(&a), sizeof a);
            pollfd p{c, POLLOUT, 0};
            fillers_.push_back(c);
            if (poll(&p, 1, 200) == 0)
                break; // this one was dropped: the queue is full
        }
    }
    ~DroppingListener()
    {
        for (const int c : fillers_)
            close(c);
        close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// The least a timed connect can do: a non-blocking connect to a numeric address, a wait for
// it to complete, and a close, timed with the same clock the probe uses. Milliseconds, or a
// negative value when it did not connect.
inline double reference_connect(const sockaddr_in& a)
{
    const auto start = Clock::now();
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int rc = connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (rc != 0) {
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 1000);
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        rc = err;
    }
    close(fd);
    const double ms = ms_since(start);
    return rc == 0 ? ms : -1.0;
}

inline void figure(const char* name, double value)
{
    std::printf("FIGURE %s: %.3f\n", name, value);
    std::fflush(stdout);
}

} // namespace bench
