// The scene view: every body of the world as the outlines of its faces, from a fixed camera.
#pragma once

#include <cstdint>

#include "physics/physics_api.h"

// Fits viewport and projection to the client size, places the camera, clears, and draws all
// bodies of the world in one GL_LINES primitive. A zero height is passed on as it is.
void DrawSceneView(const PhysicsWorld* world, int32_t clientWidth, int32_t clientHeight);

void DrawBody(PhysicsBody* body);
// Each edge of the face as one segment, the closing edge first.
void DrawPolygonOutline(PhysicsBody* body, int32_t vertexCount, const PhysicsReal* vertices);
