#pragma once
#include <utility>

namespace tw {

// A stable sort that never allocates (std::stable_sort asks for a buffer on every call); for the
// short lists sorted every frame, such as cameras and canvases.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

}  // namespace tw
