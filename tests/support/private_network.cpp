/*
 * Builds a network namespace for the calling thread and reshapes its loopback routing through an
 * ioctl and rtnetlink messages. The steps run in a fixed order: new namespace, loopback up, then
 * routes, and the first failure ends the sequence with its text. A caller that must keep its own
 * network runs the whole thing on a short-lived thread instead.
 */
#include "private_network.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

std::string failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::string bring_loopback_up()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failed("socket");
    ifreq request{};
    // The request starts zeroed and one byte is left uncopied, so the name stays terminated.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string error;
    if (::ioctl(fd, SIOCGIFFLAGS, &request) != 0)
        error = failed("SIOCGIFFLAGS");
    // SIOCSIFFLAGS replaces the whole flag set, so IFF_UP is added to the flags just read.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (error.empty() && ::ioctl(fd, SIOCSIFFLAGS, &request) != 0)
        error = failed("SIOCSIFFLAGS");
    ::close(fd);
    return error;
}

// One route to add or delete, as the fields change_route() copies into a netlink message.
struct RouteChange {
    unsigned short action; // RTM_NEWROUTE or RTM_DELROUTE
    unsigned char table;
    unsigned char type;
    unsigned char scope;
    const char* destination;
    unsigned char prefix;
    bool through_loopback;
};

void add_attribute(nlmsghdr& header, unsigned short type, const void* data, unsigned length)
{
    // The attribute goes at the aligned end of the message, and nlmsg_len then grows to cover it.
    // The caller must have room behind the header. With a 28-byte header and route, a 4-byte
    // destination makes the length 36 and an interface index makes it 44.
    auto* attribute =
        reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&header) + NLMSG_ALIGN(header.nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(length));
    std::memcpy(RTA_DATA(attribute), data, length);
    header.nlmsg_len = NLMSG_ALIGN(header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
}

std::string change_route(int fd, const RouteChange& change)
{
    struct {
        nlmsghdr header;
        rtmsg route;
        char attributes[64];
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = change.action;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK;
    // NLM_F_EXCL makes adding a route that already exists fail instead of passing unnoticed.
    if (change.action == RTM_NEWROUTE)
        request.header.nlmsg_flags |= NLM_F_CREATE | NLM_F_EXCL;
    request.route.rtm_family = AF_INET;
    request.route.rtm_dst_len = change.prefix;
    request.route.rtm_table = change.table;
    request.route.rtm_type = change.type;
    request.route.rtm_scope = change.scope;
    // In a deletion, protocol 0 matches a route whoever installed it, and RT_SCOPE_NOWHERE
    // likewise matches any scope. The route being removed was installed by the kernel, not with
    // RTPROT_BOOT.
    request.route.rtm_protocol = change.action == RTM_NEWROUTE ? RTPROT_BOOT : 0;
    in_addr destination{};
    inet_pton(AF_INET, change.destination, &destination);
    add_attribute(request.header, RTA_DST, &destination, sizeof destination);
    if (change.through_loopback) {
        const int index = static_cast<int>(if_nametoindex("lo"));
        add_attribute(request.header, RTA_OIF, &index, sizeof index);
    }
    if (::send(fd, &request, request.header.nlmsg_len, 0) < 0)
        return failed("netlink send");

    char answer[1024];
    const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
    // NLM_F_ACK makes the kernel answer even on success, with an nlmsgerr whose error is 0.
    if (n < static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr))))
        return failed("netlink recv");
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(header));
    if (header->nlmsg_type != NLMSG_ERROR || error->error != 0) {
        // The kernel reports a negative errno value; flipping the sign lets failed() turn it into
        // text.
        errno = -error->error;
        return failed(change.destination);
    }
    return {};
}

std::string shape_routes()
{
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return failed("netlink socket");
    // The kernel makes all of 127.0.0.0/8 local; shrink that so that 127.77.0.0/16 can be
    // made unreachable.
    const RouteChange changes[] = {
        {RTM_DELROUTE, RT_TABLE_LOCAL, RTN_LOCAL, RT_SCOPE_NOWHERE, "127.0.0.0", 8, false},
        {RTM_NEWROUTE, RT_TABLE_LOCAL, RTN_LOCAL, RT_SCOPE_HOST, "127.0.0.0", 16, true},
        {RTM_NEWROUTE, RT_TABLE_MAIN, RTN_UNREACHABLE, RT_SCOPE_UNIVERSE, "127.77.0.0", 16, false},
    };
    std::string error;
    for (const RouteChange& change : changes) {
        error = change_route(fd, change);
        if (!error.empty())
            break;
    }
    ::close(fd);
    return error;
}

} // namespace

std::string enter_private_network()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return failed("unshare(CLONE_NEWNET)");
    std::string error = bring_loopback_up();
    if (error.empty())
        error = shape_routes();
    return error;
}

std::string run_in_private_network(const std::function<void()>& body)
{
    std::string error;
    // A network namespace belongs to a thread: this one enters it and ends with it, so the
    // rest of the process keeps the machine's network.
    std::thread inside([&] {
        error = enter_private_network();
        if (error.empty())
            body();
    });
    // The join keeps the captured references valid and makes the thread's write to `error` visible
    // here.
    inside.join();
    return error;
}
