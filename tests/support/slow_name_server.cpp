/*
 * Serves DNS over UDP from one background thread that takes a query, waits out the delay, and
 * builds the reply from the query's own bytes. Because the thread handles one packet at a time,
 * simultaneous queries queue up in the socket and their delays add up. The constructor starts the
 * thread only after a successful bind. The counters and the stop flag are atomic because other
 * threads touch them while it runs.
 */
#include "slow_name_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The first label of the question's name and where the question ends, or an empty label
// when the query cannot be read.
struct Question {
    std::string first_label;
    std::size_t end = 0; // offset just past QTYPE and QCLASS
    std::uint16_t type = 0;
};

Question read_question(const unsigned char* packet, std::size_t size)
{
    Question q;
    // The DNS header takes 12 bytes; the question follows it.
    std::size_t at = 12;
    while (at < size && packet[at] != 0) {
        const std::size_t length = packet[at];
        // A label holds at most 63 bytes; larger values mark compression pointers, which are not
        // followed here.
        if (length > 63 || at + 1 + length > size)
            return {};
        if (q.first_label.empty())
            q.first_label.assign(reinterpret_cast<const char*>(packet + at + 1), length);
        at += 1 + length;
    }
    // The name's closing zero byte plus two bytes each of type and class must fit. For "h7.test"
    // the zero is at offset 20, so the type is read from 21 and 22 and `end` is 25.
    if (at + 5 > size)
        return {};
    q.type = static_cast<std::uint16_t>(packet[at + 1] << 8 | packet[at + 2]);
    q.end = at + 5;
    return q;
}

int address_byte(const std::string& label)
{
    if (label.size() < 2 || label[0] != 'h')
        return 0;
    int n = 0;
    for (const char c : std::string_view(label).substr(1)) {
        if (c < '0' || c > '9')
            return 0;
        // Reducing at every digit keeps long numbers from overflowing: "h300" goes 3, 30, 44.
        n = (n * 10 + (c - '0')) % 256;
    }
    return n;
}

} // namespace

SlowNameServer::SlowNameServer(std::chrono::milliseconds delay) : delay_(delay)
{
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error_ = std::string("DNS server on 127.0.0.1:53: ") + std::strerror(errno);
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

SlowNameServer::~SlowNameServer()
{
    // The flag must be set before the join, or serve() would never return; the socket closes last
    // because the thread uses it until then.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

void SlowNameServer::serve()
{
    unsigned char packet[512];
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // The short timeout lets the loop notice `stop_` even when no query arrives.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t from_size = sizeof from;
        const ssize_t n = ::recvfrom(fd_, packet, sizeof packet, 0,
                                     reinterpret_cast<sockaddr*>(&from), &from_size);
        if (n < 12)
            continue;
        const Question q = read_question(packet, static_cast<std::size_t>(n));
        if (q.end == 0)
            continue;
        // Counted before the delay, so queries() can run ahead of answers() while a reply is held
        // back.
        ++queries_;
        // Sleeping in 10 ms slices lets the destructor cut a long delay short; the pending query
        // is still answered, just early.
        for (auto waited = std::chrono::milliseconds(0); waited < delay_ && !stop_;
             waited += std::chrono::milliseconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        const bool missing = q.first_label == "nowhere";
        const bool answer = !missing && q.type == 1; // A records only
        // Keeps the query's id and question, which a resolver matches replies by, and drops
        // anything after the question; the counts set below agree with that.
        std::vector<unsigned char> reply(packet, packet + q.end);
        reply[2] = 0x81;                  // a response; recursion was desired
        // A query of another type for a known name gets no error and zero answers, so the name
        // still counts as existing.
        reply[3] = missing ? 0x83 : 0x80; // recursion available; no such name or no error
        reply[4] = 0, reply[5] = 1;       // one question
        reply[6] = 0, reply[7] = answer;  // answers
        reply[8] = reply[9] = reply[10] = reply[11] = 0;
        if (answer) {
            // The name is a pointer back to offset 12, the question's own name. Type A, class IN,
            // 60 seconds to live and a 4-byte address follow; "h7.test" gets 192.0.2.7.
            const unsigned char record[] = {
                0xC0, 12, 0, 1, 0,   1, 0, 0,
                0,    60, 0, 4, 192, 0, 2, static_cast<unsigned char>(address_byte(q.first_label))};
            reply.insert(reply.end(), std::begin(record), std::end(record));
        }
        ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), from_size);
        ++answers_;
    }
}
