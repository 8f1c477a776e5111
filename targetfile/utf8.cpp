#include "utf8.h"

namespace {

// The length of the sequence that `lead` opens, with the range its second byte must lie
// in (narrower than 80..BF where that excludes overlong forms, surrogates and code points
// above U+10FFFF). Zero when `lead` cannot open a sequence.
struct Lead {
    int length;
    unsigned char low;
    unsigned char high;
};

Lead lead_of(unsigned char b)
{
    if (b < 0x80)
        return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

} // namespace

std::string drop_invalid_utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const Lead lead = lead_of(b);
        if (lead.length == 0) {
            ++i;
            continue;
        }
        std::size_t n = 1;
        while (n < static_cast<std::size_t>(lead.length) && i + n < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i + n]);
            const unsigned char low = n == 1 ? lead.low : 0x80;
            const unsigned char high = n == 1 ? lead.high : 0xBF;
            if (c < low || c > high)
                break;
            ++n;
        }
        if (n == static_cast<std::size_t>(lead.length))
            out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}
