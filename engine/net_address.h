#pragma once

#include <array>

namespace net {

// A socket address of any family, as the resolver gave it.
struct Address {
    std::array<unsigned char, 128> bytes{};
    unsigned length = 0;
    int family = 0;
};

} // namespace net
