/*
 * Makes one time-limited TCP connection attempt: a non-blocking connect, a poll for writability,
 * then a query for how the attempt ended. A guard owns the descriptor, so every return closes it.
 */
#include "net_system.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace net::system {

namespace {

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

void start() {}

int connect_error(const Address& address, std::chrono::steady_clock::time_point deadline)
{
    const FdGuard socket(::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // The errno value is copied into the result before the guard's destructor runs, so closing
    // cannot change it.
    if (socket.get() < 0)
        return errno;

    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(address.bytes.data()),
                  static_cast<socklen_t>(address.length)) == 0)
        return 0;
    // An interrupted connect continues in the background, so EINTR is waited on just like
    // EINPROGRESS.
    if (errno != EINPROGRESS && errno != EINTR)
        return errno;

    // Wait for the connection to complete. An interrupted wait resumes with whatever time
    // is left, so a signal neither shortens the limit nor changes the outcome.
    while (true) {
        // Rounding up matters: 0.4 ms left becomes a 1 ms wait, where truncation would give 0 and
        // time out early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return TIMED_OUT_CODE;
        pollfd watch{socket.get(), POLLOUT, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (ready > 0)
            break;
    }

    // Poll also wakes for a failed connect, so only SO_ERROR separates success (0) from failure.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace net::system
