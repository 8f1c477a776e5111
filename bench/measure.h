#pragma once
// What the benchmarks measure with: medians, resident memory, the figure lines bench/run
// collects, loopback listeners that accept and close at once (on the tests' loopback
// support), and a minimal reference connect to compare the program's probe against.

#include "support/loopback.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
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

// CPU seconds, user and system, of RUSAGE_SELF (the process) or RUSAGE_THREAD (the caller).
inline double cpu_seconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's resident memory, from /proc/self/statm.
inline double resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The machine's load averages, as /proc/loadavg gives them: figures that time the GUI thread
// are only comparable between runs on an equally quiet machine.
inline std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    in >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "load %.2f %.2f %.2f", one, five, fifteen);
    return text;
}

inline void raise_fd_limit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Listeners on `address` (127.0.0.1 unless told) that accept and close every connection as
// fast as it comes, served by one thread.
class AcceptingListeners {
public:
    explicit AcceptingListeners(int count, const char* address = "127.0.0.1")
    {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        for (int i = 0; i < count; ++i) {
            Listener& listener = listeners_.emplace_back(address, 4096);
            fcntl(listener.fd(), F_SETFL, O_NONBLOCK);
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = listener.fd();
            epoll_ctl(epoll_, EPOLL_CTL_ADD, listener.fd(), &ev);
            ports_.push_back(listener.port());
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~AcceptingListeners()
    {
        stop_ = true;
        thread_.join();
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
    std::vector<Listener> listeners_;
    std::vector<int> ports_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Listeners served by a child process, so that what serving them costs is not counted as the
// parent's CPU time. Made before the parent starts any thread. `serve(report, hold)` runs in
// the child: it writes each port it serves to `report` (an int each), closes it, and serves
// until reading `hold` ends, which it does when the object goes.
//
// The child runs at the lowest priority. It stands in for servers on other machines, which
// take no CPU from the program: at the same priority, on two cores, it shares a core with the
// GUI thread and makes the benchmarks' 10-ms timer there tens of milliseconds late several
// times a minute, a lateness that is the stand-in's and not the program's. It still gets the
// core it needs whenever the program leaves one idle, so the connects it serves are not slowed.
class ServingProcess {
public:
    ServingProcess(int port_count, const std::function<void(int report, int hold)>& serve)
    {
        int ports[2], hold[2];
        if (pipe(ports) != 0 || pipe(hold) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        child_ = fork();
        if (child_ == 0) {
            close(ports[0]);
            close(hold[1]);
            // The threads serving the listeners inherit it.
            (void)!setpriority(PRIO_PROCESS, 0, 19);
            serve(ports[1], hold[0]);
            _exit(0);
        }
        close(ports[1]);
        close(hold[0]);
        hold_ = hold[1];
        int port = 0;
        while (static_cast<int>(ports_.size()) < port_count &&
               read(ports[0], &port, sizeof port) == static_cast<ssize_t>(sizeof port))
            ports_.push_back(port);
        close(ports[0]);
        if (static_cast<int>(ports_.size()) < port_count) {
            std::fprintf(stderr, "the serving process did not start\n");
            std::exit(1);
        }
    }
    ~ServingProcess()
    {
        close(hold_);
        waitpid(child_, nullptr, 0);
    }
    ServingProcess(const ServingProcess&) = delete;
    ServingProcess& operator=(const ServingProcess&) = delete;
    const std::vector<int>& ports() const { return ports_; }

private:
    pid_t child_ = -1;
    int hold_ = -1;
    std::vector<int> ports_;
};

// AcceptingListeners served by a child process.
class ListenerProcess : public ServingProcess {
public:
    explicit ListenerProcess(int count, const char* address = "127.0.0.1")
        : ServingProcess(count, [count, address](int report, int hold) {
              const AcceptingListeners listeners(count, address);
              for (const int port : listeners.ports())
                  (void)!write(report, &port, sizeof port);
              close(report);
              char c;
              (void)!read(hold, &c, 1); // returns when the parent closes its end
          })
    {
    }
};

// Target i of a long list on loopback: 127.0.x.y, x from 1, y from 1 to
// `LOOPBACK_TARGETS_PER_SUBNET`. In a private network namespace all of 127.0.0.0/16 is local.
inline constexpr int LOOPBACK_TARGETS_PER_SUBNET = 250;

inline std::string loopback_target_address(int i)
{
    return "127.0." + std::to_string(1 + i / LOOPBACK_TARGETS_PER_SUBNET) + "." +
           std::to_string(1 + i % LOOPBACK_TARGETS_PER_SUBNET);
}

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
