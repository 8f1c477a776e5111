#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Appends to `merged` the merge of `few`, sorted by `before`, into `many`, sorted the same way,
// where `before` is a strict total order. Each of the few finds its place by galloping ahead
// from the last one's place and then halving, so a merge of m into n compares about
// m·log(n/m) times instead of stepping through all n.
template <typename Before>
void merge_few(const std::vector<int>& many, const std::vector<int>& few, Before before,
               std::vector<int>& merged)
{
    auto copied_to = many.begin(); // the many before this are in `merged`
    for (const int one : few) {
        auto low = copied_to; // everything from copied_to to low comes before `one`
        auto probe = copied_to;
        std::ptrdiff_t step = 1;
        while (probe != many.end() && before(*probe, one)) {
            low = probe + 1;
            probe = many.end() - probe > step ? probe + step : many.end();
            step *= 2;
        }
        const auto place = std::lower_bound(low, probe, one, before);
        merged.insert(merged.end(), copied_to, place);
        merged.push_back(one);
        copied_to = place;
    }
    merged.insert(merged.end(), copied_to, many.end());
}
