// The room order: the indices of the game's rooms in play order, read with
// the header. The first element is the room the game starts in. Room
// records and their chunk belong to the rooms themselves; the order is
// kept here because the header carries it.
//
// What must stay true: the order is replaced whole at every header read
// and never holds more entries than the header listed.
#pragma once

#include <cstdint>
#include <vector>

void Room_SetOrder(const std::vector<int32_t>& order);
const std::vector<int32_t>& Room_Order();
void Room_ClearOrder();
// -1 when the order is empty.
int Room_Last();
// -1 with fewer than two rooms in the order, and for the last room or a
// room outside the order.
int Room_Next(int room);
// -1 with fewer than two rooms in the order, and for the first room or a
// room outside the order.
int Room_Previous(int room);
