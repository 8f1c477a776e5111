#pragma once

#include <string>
#include <string_view>

// `bytes` with every sequence that is not well-formed UTF-8 removed: stray continuation
// bytes, truncated sequences, overlong forms, surrogates and code points above U+10FFFF.
// Each ill-formed sequence is dropped as its longest valid-looking prefix, so the byte
// that ends it is judged again on its own. A byte-order mark is kept as it is.
std::string drop_invalid_utf8(std::string_view bytes);
