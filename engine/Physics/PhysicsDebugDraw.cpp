// Debug drawing of the physics world (the library's draw interface over the
// runner's shape drawing) and of one instance's fixtures and joints.
#include <cmath>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsWorld_Class.h"

namespace {

// Scales a 0 to 1 component to 0 to 255, cutting off the fraction: 0.5 gives 127.5 and so 127.
// Values outside the range are clamped before the cast, which is undefined for a float that does
// not fit the integer.
int32_t DebugColourByte(float component) {
    float v = component * 255.0f;
    // Written as a negated comparison so that a NaN also ends here as 0.
    if (!(v > 0.0f)) return 0;
    if (v > 255.0f) return 255;
    return static_cast<int32_t>(v);
}

void UseDebugColour(const b2Color& c) {
    Draw_SetColour(Colour_FromBytes(DebugColourByte(c.r), DebugColourByte(c.g), DebugColourByte(c.b)));
}

} // namespace

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
    UseDebugColour(colour);
    // The library draws in metres and the runner in pixels, so each callback multiplies by the
    // inverse of the world's scale: at 0.1 metres per pixel k is 10, and a vertex at 2.5 m lands
    // on 25.
    const float k = 1.0f / m_world->pixels_to_metres;
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        // The remainder joins the last vertex back to the first, closing the outline.
        const b2Vec2& b = v[(i + 1) % count];
        Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour) {
    UseDebugColour(colour);
    const float k = 1.0f / m_world->pixels_to_metres;
    // Fans triangles out from vertex 0, which fills the shape correctly because the library's
    // polygons are convex. Five vertices give (0,1,2), (0,2,3) and (0,3,4); fewer than three give
    // none.
    for (int32 i = 1; i + 1 < count; ++i)
        Draw_Triangle(v[0].x * k, v[0].y * k, v[i].x * k, v[i].y * k, v[i + 1].x * k, v[i + 1].y * k, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& c, float radius, const b2Color& colour) {
    UseDebugColour(colour);
    const float k = 1.0f / m_world->pixels_to_metres;
    // The ellipse is given by the corners of its bounding box: centre (3, 4) and radius 1 at k =
    // 10 span (20, 30) to (40, 50).
    Draw_Ellipse((c.x - radius) * k, (c.y - radius) * k, (c.x + radius) * k, (c.y + radius) * k, true);
}

// The unnamed argument is the circle's axis; it is not used, so a solid circle does not show its
// body's rotation.
void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& c, float radius, const b2Vec2&, const b2Color& colour) {
    UseDebugColour(colour);
    const float k = 1.0f / m_world->pixels_to_metres;
    Draw_Ellipse((c.x - radius) * k, (c.y - radius) * k, (c.x + radius) * k, (c.y + radius) * k, false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) {
    UseDebugColour(colour);
    const float k = 1.0f / m_world->pixels_to_metres;
    Draw_Line(p1.x * k, p1.y * k, p2.x * k, p2.y * k);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& xf) {
    const float k = 1.0f / m_world->pixels_to_metres;
    const b2Vec2 p = xf.p;
    // The axes are 0.4 m long in world units, so their length on screen follows the world's scale.
    const b2Vec2 ax = p + 0.4f * xf.q.GetXAxis();
    const b2Vec2 ay = p + 0.4f * xf.q.GetYAxis();
    Draw_SetColour(255);
    Draw_Line(p.x * k, p.y * k, ax.x * k, ax.y * k);
    Draw_SetColour(0xFF0000);
    Draw_Line(p.x * k, p.y * k, ay.x * k, ay.y * k);
}

// The library's points (contact points of its test bed) are not drawn by
// the runner's debug view.
void CPhysicsDebugRender::DrawPoint(const b2Vec2&, float, const b2Color&) {}

void CRoomPhysicsWorld::DrawDebug(int32_t flags) {
    // The caller's bits are translated one by one because the library numbers its own differently
    // from 4 upwards. Flags of 12 select centres of mass and bounding boxes; bits not tested here
    // are ignored.
    uint32 libraryFlags = 0;
    if ((flags & 1) != 0) libraryFlags |= b2Draw::e_shapeBit;
    if ((flags & 2) != 0) libraryFlags |= b2Draw::e_jointBit;
    if ((flags & 4) != 0) libraryFlags |= b2Draw::e_centerOfMassBit;
    if ((flags & 8) != 0) libraryFlags |= b2Draw::e_aabbBit;
    if ((flags & 64) != 0) libraryFlags |= b2Draw::e_pairBit;
    debug_render->SetFlags(libraryFlags);
    if (libraryFlags != 0) world->DebugDraw();
    // Cleared again so that the flags last for this one call only.
    debug_render->SetFlags(0);
}

// Here k is the caller's factor from metres to pixels, applied directly rather than derived from
// the world.
void CInstancePhysics::DrawDebug(float k) {
    if (body == nullptr) return;
    const b2Vec2 p = body->GetPosition();
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        // Circles are centred on the body's position, which agrees with FinaliseShape setting the
        // centre of a circle shape to zero. Edge and chain fixtures match neither branch and draw
        // nothing.
        if (shape->GetType() == b2Shape::e_circle) {
            const float r = shape->m_radius;
            Draw_Ellipse((p.x - r) * k, (p.y - r) * k, (p.x + r) * k, (p.y + r) * k, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* poly = static_cast<const b2PolygonShape*>(shape);
            const b2Transform& xf = body->GetTransform();
            for (int32 i = 0; i < poly->m_count; ++i) {
                // Polygon vertices are stored relative to the body, so each is rotated and moved
                // by the body's transform before scaling.
                const b2Vec2 a = b2Mul(xf, poly->m_vertices[i]);
                const b2Vec2 b = b2Mul(xf, poly->m_vertices[(i + 1) % poly->m_count]);
                Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
            }
        }
    }
    // A joint is in the list of both bodies it connects, so drawing both instances draws it twice.
    for (b2JointEdge* e = body->GetJointList(); e != nullptr; e = e->next) {
        b2Joint* j = e->joint;
        const PhysicsJointRecord* record = PhysicsJoint_FindByJoint(j);
        const int32_t kind = record != nullptr ? record->kind : 0;
        const b2Vec2 a = j->GetAnchorA();
        const b2Vec2 b = j->GetAnchorB();
        switch (kind) {
        case PHYSICS_JOINT_REVOLUTE: {
            // The cross is offset after scaling, so it stays 4 pixels wide whatever k is.
            const float x = a.x * k, y = a.y * k;
            Draw_Line(x - 2.0f, y - 2.0f, x + 2.0f, y + 2.0f);
            Draw_Line(x - 2.0f, y + 2.0f, x + 2.0f, y - 2.0f);
            break;
        }
        case PHYSICS_JOINT_PRISMATIC:
            // The line runs from anchor A to this body's origin, whichever side of the joint the
            // body is on.
            Draw_Line(a.x * k, a.y * k, p.x * k, p.y * k);
            break;
        case PHYSICS_JOINT_DISTANCE:
            Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
            break;
        case PHYSICS_JOINT_PULLEY: {
            // The cast relies on the record's kind matching the library joint's real type.
            auto* pulley = static_cast<b2PulleyJoint*>(j);
            const b2Vec2 ga = pulley->GetGroundAnchorA();
            const b2Vec2 gb = pulley->GetGroundAnchorB();
            // Only the rope on this body's side is drawn, from its anchor to its ground anchor;
            // the other rope appears when the other body's instance is drawn. The line between the
            // ground anchors is drawn either way.
            if (j->GetBodyA() == body)
                Draw_Line(a.x * k, a.y * k, ga.x * k, ga.y * k);
            else
                Draw_Line(b.x * k, b.y * k, gb.x * k, gb.y * k);
            Draw_Line(ga.x * k, ga.y * k, gb.x * k, gb.y * k);
            break;
        }
        default:
            break;
        }
    }
}
