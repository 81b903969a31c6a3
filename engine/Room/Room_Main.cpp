// The room order and its walks. Callers test for the first and last room
// themselves; these answer -1 where there is no neighbour.
#include "engine/Room/Room_Main.h"

#include "engine/Room/Room_Runner.h"

#include <cstddef>

namespace {
std::vector<int32_t> g_Order;
}

void Room_SetOrder(const std::vector<int32_t>& order) {
    g_Order = order;
}
const std::vector<int32_t>& Room_Order() {
    return g_Order;
}
void Room_ClearOrder() {
    g_Order.clear();
}

int Room_First() {
    return g_Order.empty() ? -1 : g_Order.front();
}
int Room_Last() {
    return g_Order.empty() ? -1 : g_Order.back();
}

int Room_Next(int room) {
    const size_t n = g_Order.size();
    if (n < 2) return -1;
    for (size_t i = 0; i + 1 < n; ++i)
        if (g_Order[i] == room) return g_Order[i + 1];
    return -1;
}

int Room_Previous(int room) {
    const size_t n = g_Order.size();
    if (n < 2) return -1;
    for (size_t i = 1; i < n; ++i)
        if (g_Order[i] == room) return g_Order[i - 1];
    return -1;
}
