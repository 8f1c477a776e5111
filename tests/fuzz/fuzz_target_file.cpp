// Fuzzes the target list reader and the host check with arbitrary bytes. Besides not
// crashing, every accepted target must be one the writer can write and the reader read
// back unchanged.
#include "host_text.h"
#include "target_file.h"
#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    (void)is_valid_host(bytes);

    const std::string clean = drop_invalid_utf8(bytes);
    require(clean.size() <= bytes.size());
    require(drop_invalid_utf8(clean) == clean);

    const std::vector<HostPort> accepted = read_target_file(bytes, {});
    std::set<std::pair<std::string, int>> seen;
    for (const HostPort& target : accepted) {
        require(is_valid_host(target.host));
        require(target.host.find(':') == std::string::npos);
        require(target.port >= 0);
        require(seen.emplace(target.host, target.port).second);
    }

    require(read_target_file(write_target_file(accepted, "\n"), {}) == accepted);
    require(read_target_file(write_target_file(accepted, "\r\n"), {}) == accepted);
    require(read_target_file(bytes, accepted).empty());
    return 0;
}
