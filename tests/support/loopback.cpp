/*
 * Opens IPv4 TCP sockets on loopback for tests and shapes how they answer a connection: accepting
 * it, leaving it pending or refusing it. Endpoints start from one helper that binds a
 * close-on-exec socket to a free port and reports which port it got. Each socket sits in a
 * move-only owner that closes it on destruction. Setup failures throw, while the timed read
 * reports its failures as -1.
 */
#include "loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

sockaddr_in loopback_address(const std::string& address, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + address);
    return a;
}

namespace {

Fd bound_socket(const std::string& address, int& port)
{
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the kernel choose a free port; getsockname then reads the choice back into
    // `port`.
    sockaddr_in a = loopback_address(address, 0);
    if (fd.get() < 0 || ::bind(fd.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    socklen_t length = sizeof a;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

bool wait_for(int fd, short events, int wait_ms)
{
    pollfd watch{fd, events, 0};
    // A timeout gives 0 and an error -1, so both count as not ready. A hang-up also counts as
    // ready, which lets the reader reach the end of the stream.
    return ::poll(&watch, 1, wait_ms) == 1;
}

} // namespace

Fd::~Fd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Fd& Fd::operator=(Fd&& other) noexcept
{
    // Without this check a self-move would close the descriptor and leave the object empty.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Listener::Listener(const std::string& address, int backlog)
{
    fd_ = bound_socket(address, port_);
    if (::listen(fd_.get(), backlog) != 0)
        throw std::runtime_error("cannot listen");
}

long Listener::accept_and_drain(int wait_ms)
{
    if (!wait_for(fd_.get(), POLLIN, wait_ms))
        return -1;
    const Fd peer(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (peer.get() < 0)
        return -1;
    long total = 0;
    char buffer[256];
    // `wait_ms` bounds each wait separately, so a peer that keeps sending can hold this loop for
    // longer than that in total.
    while (wait_for(peer.get(), POLLIN, wait_ms)) {
        const ssize_t n = ::recv(peer.get(), buffer, sizeof buffer, 0);
        if (n == 0)
            return total;
        if (n < 0)
            return -1;
        total += n;
    }
    return -1;
}

DroppingListener::DroppingListener() : listener_("127.0.0.1", 0)
{
    // Connect until one attempt stays pending: from then on the queue is full. (On Linux a
    // backlog of 0 holds one connection.)
    const sockaddr_in a = loopback_address("127.0.0.1", listener_.port());
    for (int i = 0; i < 16; ++i) {
        Fd filler(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        const int r = ::connect(filler.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a);
        if (r != 0 && errno != EINPROGRESS)
            throw std::runtime_error("cannot connect a filler");
        // A pending connect turns writable once it completes; 200 ms of silence is taken as a
        // dropped attempt.
        const bool completed = r == 0 || wait_for(filler.get(), POLLOUT, 200);
        // Stored before the check, so the pending attempt is the last element, which make_room()
        // relies on.
        fillers_.push_back(std::move(filler));
        if (!completed)
            return;
    }
    throw std::runtime_error("the listener's queue never filled");
}

void DroppingListener::make_room()
{
    fillers_.pop_back(); // the unanswered one, which would retry first
    // Accepting takes one completed connection off the queue; the accepted end is closed on
    // return.
    const Fd accepted(::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC));
}

RefusingPort::RefusingPort()
{
    fd_ = bound_socket("127.0.0.1", port_);
}

int open_descriptor_count()
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    ::closedir(dir);
    // With descriptors 0, 1 and 2 open, the listing shows four entries and the result is 3.
    return count - 1; // the directory's own descriptor
}
