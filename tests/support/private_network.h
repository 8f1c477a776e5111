#pragma once

#include <functional>
#include <string>

// Runs `body` on a thread of its own inside a new network namespace that holds nothing but
// a loopback interface, where 127.0.0.0/16 is local and 127.77.0.0/16 is unreachable. No
// packet sent there can leave the machine. Blocks until `body` returns.
//
// Returns an empty text on success, else why the namespace could not be made (it needs
// root, or CAP_SYS_ADMIN and CAP_NET_ADMIN); `body` has not run then.
std::string run_in_private_network(const std::function<void()>& body);

// Moves the calling thread, and the threads it starts from then on, into such a namespace for
// good. Returns as run_in_private_network does.
std::string enter_private_network();
