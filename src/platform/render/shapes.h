#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace Ogre {
class SceneManager;
}

namespace sp::render {

// The unit shapes drawn where an object has no model yet: a box of side 1, a sphere of radius 1
// and a cylinder of radius 1 and height 1 standing along y, all centred on the origin.
enum class ShapeMesh { Box, Sphere, Cylinder };

// The mesh's name, made on first use (with the edge list stencil shadows need).
const std::string& shapeMesh(ShapeMesh shape);

// A lit single-colour material, made once per colour; `glow` ignores the light (flashes,
// beacons, lamps).
std::string colourMaterial(const glm::vec3& colour, float alpha = 1.0f, bool glow = false);

}  // namespace sp::render
