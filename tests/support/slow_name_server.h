#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A DNS server on 127.0.0.1 port 53 (UDP) that answers every query after a delay, one query
// at a time: a slow name server the system resolver can be pointed at. A query for a name
// whose first label is "nowhere" gets "no such name"; any other name of the form
// "h{N}.{anything}" gets the address 192.0.2.{N mod 256}, any other name 192.0.2.0.
class SlowNameServer {
public:
    explicit SlowNameServer(std::chrono::milliseconds delay);
    ~SlowNameServer();
    SlowNameServer(const SlowNameServer&) = delete;
    SlowNameServer& operator=(const SlowNameServer&) = delete;

    // Empty when the server is listening, else why not.
    const std::string& error() const { return error_; }
    int queries() const { return queries_; }
    // How many queries have been answered so far.
    int answers() const { return answers_; }

private:
    void serve();

    std::chrono::milliseconds delay_;
    int fd_ = -1;
    std::string error_;
    std::atomic<int> queries_{0};
    std::atomic<int> answers_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
