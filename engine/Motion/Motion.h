// Moving an instance by its own motion built-ins: setting or adding a
// motion, heading for a point, snapping, wrapping round the room, a random
// free place, moving to contact or out of overlap, and bouncing. The
// searching routines are shared with the action built-ins.
//
// What must stay true: every move goes through CInstance::SetPosition and
// every change of the motion vector through the CInstance setters, so the
// two forms of the vector and the collision tree stay in step; a search
// never moves the instance anywhere its free test has not passed, except
// an outside search that runs out of steps.
#pragma once

#include <cstdint>

class CInstance;

// The free test of a search: no instance at all (true) or no solid one.
bool Motion_FreeAt(CInstance* self, float x, float y, bool all);
void Motion_MoveContact(CInstance* self, float direction, float maxdist, bool all);
void Motion_MoveOutside(CInstance* self, float direction, float maxdist, bool all);
void Motion_Bounce(CInstance* self, bool advanced, bool all);
void Motion_MoveTowardsPoint(CInstance* self, float x, float y, float speed);
void Motion_Snap(CInstance* self, float hsnap, float vsnap);
// move_wrap: wraps round the running room with the margin (strict tests).
void Motion_WrapMargin(CInstance* self, bool horizontal, bool vertical, float margin);
void Motion_MoveRandom(CInstance* self, int32_t hsnap, int32_t vsnap);

void Motion_RegisterBuiltins();
