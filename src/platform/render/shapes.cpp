/*
 * Builds simple meshes and flat-coloured materials on demand and keeps them in OGRE's managers
 * under fixed names. Both public functions work out a name, return it if the resource exists, and
 * otherwise create it first, so callers can ask again every frame. The shape helpers write
 * positions, normals and triangles into a manual object, wound counter-clockwise seen from
 * outside, which OGRE treats as the front.
 */
#include "platform/render/shapes.h"

#include <OGRE/Ogre.h>
#include <fmt/format.h>

#include <array>
#include <cmath>

namespace sp::render {
namespace {

constexpr int kSegments = 16;

// Faces share no vertices, since each corner needs a different normal per face: 6 x 4 = 24
// vertices.
void addBox(Ogre::ManualObject& m) {
  const std::array<Ogre::Vector3, 6> normals{Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                             Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                             Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
  Ogre::uint32 base = 0;
  for (const Ogre::Vector3& n : normals) {
    // Taking v as n x u makes u x v point along n, so the corners below run counter-clockwise from
    // outside on all six faces.
    const Ogre::Vector3 u = n.perpendicular(), v = n.crossProduct(u);
    for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      m.position((n + u * float(a) + v * float(b)) * 0.5f);
      m.normal(n);
    }
    m.triangle(base, base + 1, base + 2);
    m.triangle(base, base + 2, base + 3);
    base += 4;
  }
}

void addSphere(Ogre::ManualObject& m) {
  // Half as many rings as segments gives equal angular steps both ways: 180 / 8 and 360 / 16 are
  // both 22.5 degrees.
  const int rings = kSegments / 2;
  for (int r = 0; r <= rings; ++r) {
    const float phi = Ogre::Math::PI * float(r) / float(rings);
    // The last column repeats the first one's positions, so a row has 17 vertices and the quads
    // need no wrap-around.
    for (int s = 0; s <= kSegments; ++s) {
      const float theta = Ogre::Math::TWO_PI * float(s) / float(kSegments);
      const Ogre::Vector3 p(std::sin(phi) * std::cos(theta), std::cos(phi),
                            std::sin(phi) * std::sin(theta));
      m.position(p);
      m.normal(p);
    }
  }
  const auto row = static_cast<Ogre::uint32>(kSegments + 1);
  for (Ogre::uint32 r = 0; r < static_cast<Ogre::uint32>(rings); ++r)
    for (Ogre::uint32 s = 0; s < static_cast<Ogre::uint32>(kSegments); ++s) {
      // b lies one row below a: for r = 1, s = 2, a is 19 and b is 36. At each pole one of the
      // quad's two triangles shrinks to practically nothing.
      const Ogre::uint32 a = r * row + s, b = a + row;
      m.triangle(a, a + 1, b);
      m.triangle(a + 1, b + 1, b);
    }
}

// Each segment adds 10 vertices of its own, 4 for the side and 3 per cap, because the rim needs an
// outward normal for the side and a vertical one for the cap.
void addCylinder(Ogre::ManualObject& m) {
  Ogre::uint32 index = 0;
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = Ogre::Math::TWO_PI * float(s) / float(kSegments);
    const float a1 = Ogre::Math::TWO_PI * float(s + 1) / float(kSegments);
    const Ogre::Vector3 p0(std::cos(a0), 0, std::sin(a0)), p1(std::cos(a1), 0, std::sin(a1));
    const Ogre::Vector3 up(0, 0.5f, 0);
    // The side.
    for (const Ogre::Vector3& p : {p0 - up, p1 - up, p1 + up, p0 + up}) {
      m.position(p);
      m.normal(Ogre::Vector3(p.x, 0, p.z).normalisedCopy());
    }
    m.triangle(index, index + 2, index + 1);
    m.triangle(index, index + 3, index + 2);
    index += 4;
    // The two caps.
    for (float side : {0.5f, -0.5f}) {
      const Ogre::Vector3 n(0, side > 0 ? 1.0f : -1.0f, 0), h(0, side, 0);
      for (const Ogre::Vector3& p : {h, p0 + h, p1 + h}) {
        m.position(p);
        m.normal(n);
      }
      // From p0 to p1 the angle runs clockwise seen from above, so the top cap swaps its last two
      // corners and the bottom one does not.
      if (side > 0)
        m.triangle(index, index + 2, index + 1);
      else
        m.triangle(index, index + 1, index + 2);
      index += 3;
    }
  }
}

}  // namespace

const std::string& shapeMesh(ShapeMesh shape) {
  static const std::array<std::string, 3> names{"Shape/Box", "Shape/Sphere", "Shape/Cylinder"};
  // The enum's value is the index, so the names must stay in the order of `ShapeMesh`.
  const std::string& name = names[static_cast<std::size_t>(shape)];
  auto& meshes = Ogre::MeshManager::getSingleton();
  if (meshes.resourceExists(name, Ogre::RGN_DEFAULT)) return name;
  // Any scene manager will do to build the mesh, but one must exist, so the first call has to come
  // after `OgreView::open` has succeeded.
  Ogre::SceneManager* scene = Ogre::Root::getSingleton().getSceneManagers().begin()->second;
  Ogre::ManualObject* m = scene->createManualObject();
  m->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
  if (shape == ShapeMesh::Box) addBox(*m);
  if (shape == ShapeMesh::Sphere) addSphere(*m);
  if (shape == ShapeMesh::Cylinder) addCylinder(*m);
  m->end();
  Ogre::MeshPtr mesh = m->convertToMesh(name);
  mesh->buildEdgeList();
  // The mesh holds its own copy of the geometry, so the manual object is no longer needed.
  scene->destroyManualObject(m);
  return name;
}

std::string colourMaterial(const glm::vec3& colour, float alpha, bool glow) {
  const auto channel = [](float c) {
    return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
  };
  // The name is the cache key: (1, 0.5, 0) with alpha 1 gives "Colour/ff8000ff", as 0.5 x 255
  // rounds to 128. Colours that round to the same bytes share the material made first.
  std::string name =
      fmt::format("Colour/{:02x}{:02x}{:02x}{:02x}{}", channel(colour.x), channel(colour.y),
                  channel(colour.z), channel(alpha), glow ? "/glow" : "");
  auto& materials = Ogre::MaterialManager::getSingleton();
  if (materials.resourceExists(name, Ogre::RGN_DEFAULT)) return name;
  Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_DEFAULT);
  Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
  const Ogre::ColourValue c(colour.x, colour.y, colour.z, alpha);
  if (glow) {
    // Lit by nothing but itself, so it reads the same in sun and shadow.
    pass->setDiffuse(0, 0, 0, alpha);
    // Only the colour is zeroed above; alpha stays in the diffuse part, where blending takes it
    // from.
    pass->setAmbient(0, 0, 0);
    pass->setSelfIllumination(c);
  } else {
    pass->setDiffuse(c);
    pass->setAmbient(c);
    pass->setSpecular(0.1f, 0.1f, 0.1f, 1.0f);
  }
  if (alpha < 1.0f) {
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Still tested against depth, but not written, so a transparent surface does not hide what is
    // drawn behind it later.
    pass->setDepthWriteEnabled(false);
  }
  return name;
}

}  // namespace sp::render
