// Keeping a singly linked record list (newest first) within a length: the
// projectile and explosion lists are held to the lengths a saved game can
// hold, so the game never carries more than it can load again.
#pragma once

#include <cstdint>

// Unlinks every record after the first limit and hands each to drop, oldest
// last; drop frees it. A list no longer than limit is left as it is.
template <typename T, typename Drop>
void DropBeyond(T* head, int32_t limit, Drop drop)
{
    if (!head || limit < 1)
        return;
    T* last = head;
    for (int32_t i = 1; i < limit && last; ++i)
        last = last->next;
    if (!last)
        return;
    T* rest = last->next;
    last->next = nullptr;
    while (rest) {
        T* next = rest->next;
        drop(rest);
        rest = next;
    }
}
