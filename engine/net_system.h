#pragma once

// The socket layer's calls that differ per system: starting the sockets, the error codes,
// and one connection attempt with its wait. net_socket.cpp holds everything they share.

#include "net_address.h"

#include <chrono>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mstcpip.h>

// Not declared by every mingw-w64; the values of the Windows SDK, as Microsoft documents
// them among the IPPROTO_TCP socket options.
#ifndef TCP_MAXRT
#define TCP_MAXRT 5
#endif
#ifndef TCP_MAXRTMS
#define TCP_MAXRTMS 14
#endif
#ifndef TCP_FAIL_CONNECT_ON_ICMP_ERROR
#define TCP_FAIL_CONNECT_ON_ICMP_ERROR 18
#endif
#ifndef TCP_ICMP_ERROR_INFO
#define TCP_ICMP_ERROR_INFO 19
#endif
#else
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace net::system {

#ifdef _WIN32
inline constexpr int REFUSED_CODE = WSAECONNREFUSED;
inline constexpr int TIMED_OUT_CODE = WSAETIMEDOUT;
#else
inline constexpr int REFUSED_CODE = ECONNREFUSED;
inline constexpr int TIMED_OUT_CODE = ETIMEDOUT;
#endif

// Readies the system's sockets and resolver; cheap after the first call, safe on any thread.
void start();

// The system's error code of one connection attempt to `address`: 0 when it connected,
// TIMED_OUT_CODE when `deadline` passed first. Every socket it opened is closed before it
// returns, and nothing is sent.
int connect_error(const Address& address, std::chrono::steady_clock::time_point deadline);

#ifdef _WIN32
// Whether a connection attempt sends further SYNs of its own, on new sockets: normally only
// when the system agreed to send a single SYN per socket; `always` lets the Windows checks
// run that path where the system refuses the setting.
enum class Resend { when_single_syn, always };
int connect_error(const Address& address, std::chrono::steady_clock::time_point deadline,
                  Resend resend);
#endif

} // namespace net::system
