#pragma once

// Loopback endpoints for the probe and worker tests, on POSIX sockets.

#include <netinet/in.h>

#include <string>
#include <vector>

// The IPv4 socket address of `address` (dotted) and `port`; throws on a malformed address.
sockaddr_in loopback_address(const std::string& address, int port);

// A socket that owns its descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A TCP listener on `address` (a loopback address) at a free port.
class Listener {
public:
    explicit Listener(const std::string& address = "127.0.0.1", int backlog = 64);
    int port() const { return port_; }
    int fd() const { return fd_.get(); }

    // Accepts one waiting connection and reads it to its end: the number of bytes the peer
    // sent before closing, or -1 when no connection came or it did not close in `wait_ms`.
    long accept_and_drain(int wait_ms = 2000);

private:
    Fd fd_;
    int port_ = 0;
};

// A listener whose accept queue is full, so that the kernel drops further connection
// attempts: they neither succeed nor fail until the caller gives up.
class DroppingListener {
public:
    DroppingListener();
    int port() const { return listener_.port(); }

    // Frees one place in the queue, with no other attempt waiting to take it first.
    void make_room();

private:
    Listener listener_;
    std::vector<Fd> fillers_;
};

// A loopback port that is bound but not listening: connecting there is refused. It stays
// bound for the object's life, so no one else can start listening on it.
class RefusingPort {
public:
    RefusingPort();
    int port() const { return port_; }

private:
    Fd fd_;
    int port_ = 0;
};

// Number of descriptors this process has open.
int open_descriptor_count();
