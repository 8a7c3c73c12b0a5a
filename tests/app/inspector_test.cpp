/*
 * Tests the inspector's two halves against a live engine: editing component fields with undo, and
 * finding the object under a pointer. Edits go through FieldEdits, which records the successful
 * ones so that they can be undone or written out as template overrides. Picking casts a ray from
 * the camera through a screen point to the colliders, so the tests run a frame after placing
 * objects. One test joins the halves by resizing a collider and picking it.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/inspector/field_edits.h"
#include "app/inspector/picking.h"
#include "platform/engine/camera.h"
#include "platform/physics/collider.h"
#include "tests/platform/engine_fixture.h"

namespace sp::test {
namespace {

class InspectorTest : public EngineTest {
 protected:
  // Makes a cube of side 2 centred on the position, so it reaches 1 to each side. The size is
  // assigned directly and not through FieldEdits, so it is no undo step but the value undo returns
  // to.
  GameObject& box(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& object = engine().createObject(name, parent);
    object.transform().setPosition(position);
    object.addComponent<BoxCollider>()->size = glm::vec3(2);
    return object;
  }
  inspector::FieldEdits edits;
};

TEST_F(InspectorTest, EditsGoThroughTheFieldSettersAndUndoRestoresTheValues) {
  GameObject& crate = box("Crate", {0, 0, 0});
  auto* collider = crate.getComponent<BoxCollider>();
  auto* sphere = crate.addComponent<SphereCollider>();

  // set returns an empty string on success and the reason on refusal.
  EXPECT_EQ(edits.set(*collider, "size", glm::vec3(3, 4, 5)), "");
  EXPECT_EQ(collider->size, glm::vec3(3, 4, 5));
  // A size below zero is refused by the field's own check and changes nothing.
  EXPECT_NE(edits.set(*collider, "size", glm::vec3(1, -1, 1)), "");
  EXPECT_EQ(collider->size, glm::vec3(3, 4, 5));
  EXPECT_NE(edits.set(*sphere, "radius", -2.0), "");
  EXPECT_FLOAT_EQ(sphere->radius, 0.5f);
  EXPECT_NE(edits.set(*sphere, "colour", 1.0).find("no field colour"), std::string::npos);
  EXPECT_EQ(edits.set(*sphere, "radius", 1.25), "");
  EXPECT_EQ(edits.set(*sphere, "radius", 2.0), "");
  // Only the size and the two radius edits count; the three refused ones left no record. Undo then
  // runs newest first, taking the radius from 2 to 1.25 to 0.5 and after that the size back to 2.
  EXPECT_EQ(edits.undoable(), 3u);

  ASSERT_TRUE(edits.undo());
  EXPECT_FLOAT_EQ(sphere->radius, 1.25f);
  ASSERT_TRUE(edits.undo());
  EXPECT_FLOAT_EQ(sphere->radius, 0.5f);
  ASSERT_TRUE(edits.undo());
  EXPECT_EQ(collider->size, glm::vec3(2));
  EXPECT_FALSE(edits.undo());
}

TEST_F(InspectorTest, AnEditWhoseComponentIsGoneIsSkippedByUndo) {
  GameObject& kept = box("Kept", {0, 0, 0});
  GameObject& doomed = box("Doomed", {5, 0, 0});
  ASSERT_EQ(edits.set(*kept.getComponent<BoxCollider>(), "size", glm::vec3(7)), "");
  ASSERT_EQ(edits.set(*doomed.getComponent<BoxCollider>(), "size", glm::vec3(9)), "");
  // Frames are run after the request so that the object is really gone before undo meets its edit.
  engine().destroy(doomed);
  engine().runFrame();
  engine().runFrame();
  // The newest edit belongs to the destroyed object. One call passes over it and restores the
  // older one, so nothing is left for the next call.
  ASSERT_TRUE(edits.undo());
  EXPECT_EQ(kept.getComponent<BoxCollider>()->size, glm::vec3(2));
  EXPECT_FALSE(edits.undo());
}

TEST_F(InspectorTest, CopyAsOverrideWritesTheEditedFieldsOfTheObjectAndItsChildren) {
  GameObject& rider = box("Rider", {0, 0, 0});
  GameObject& arm = box("Arm", {0, 1, 0}, &rider);
  GameObject& other = box("Other", {9, 0, 0});
  ASSERT_EQ(edits.set(*rider.getComponent<BoxCollider>(), "size", glm::vec3(0.5f, 1, 2)), "");
  ASSERT_EQ(edits.set(*arm.getComponent<BoxCollider>(), "isTrigger", true), "");
  ASSERT_EQ(edits.set(*other.getComponent<BoxCollider>(), "size", glm::vec3(4)), "");
  // A field of the object itself is keyed by component and field, one of a child has the child's
  // name and a colon in front, and the edit of the unrelated object is left out.
  EXPECT_EQ(edits.overridesText(rider),
            R"("overrides": {"BoxCollider.size": [0.5, 1, 2], "Arm:BoxCollider.isTrigger": true})");
  // The two undos take back the edit of Other and then that of Arm, so an undone edit also leaves
  // the text.
  ASSERT_TRUE(edits.undo());
  ASSERT_TRUE(edits.undo());
  EXPECT_EQ(edits.overridesText(rider), R"("overrides": {"BoxCollider.size": [0.5, 1, 2]})");
}

TEST_F(InspectorTest, APointerPicksTheObjectItsCameraRayMeetsFirst) {
  GameObject& eye = engine().createObject("Eye");
  eye.transform().setPosition({0, 0, -10});
  eye.addComponent<Camera>()->fieldOfView = 90;
  GameObject& near = box("Near", {0, 0, 0});
  box("Behind", {0, 0, 6});
  box("Right", {10, 0, 0});
  box("Above", {0, 5, 0});
  engine().runFrame();
  const glm::vec2 screen(200, 100);  // twice as wide as high; at 90 degrees x runs -2..2 at z 1

  EXPECT_EQ(inspector::pickObject(engine(), {100, 50}, screen), &near);
  // Pixel 150 is halfway from the centre to the right edge, so the ray moves 1 sideways per unit
  // of depth. "Right" is 10 deep from the eye at z -10 and stands at x 10, so it is hit.
  EXPECT_EQ(inspector::pickObject(engine(), {150, 50}, screen)->name(), "Right");
  // Pixel rows count from the top: 25 is halfway up from the centre, which at depth 10 gives y 5,
  // where "Above" stands.
  EXPECT_EQ(inspector::pickObject(engine(), {100, 25}, screen)->name(), "Above");
  EXPECT_EQ(inspector::pickObject(engine(), {5, 95}, screen), nullptr);
  // An inactive object no longer stops the ray, so the same point now reaches the box behind it.
  near.setActive(false);
  engine().runFrame();
  EXPECT_EQ(inspector::pickObject(engine(), {100, 50}, screen)->name(), "Behind");
}

TEST_F(InspectorTest, AnEditedColliderSizeReachesThePhysicsAndItsUndoToo) {
  GameObject& eye = engine().createObject("Eye");
  eye.transform().setPosition({0, 0, -10});
  eye.addComponent<Camera>()->fieldOfView = 90;
  GameObject& crate = box("Crate", {0, 0, 0});
  engine().runFrame();
  const glm::vec2 offCentre(150, 50), screen(200, 100);
  EXPECT_EQ(inspector::pickObject(engine(), offCentre, screen), nullptr);
  // The ray through pixel 150 is at x 9 to 11 where it passes the crate's depth. A width of 2
  // reaches only x 1, a width of 40 reaches x 20. No frame runs between edit and pick, so the
  // physics must have the new size at once.
  ASSERT_EQ(edits.set(*crate.getComponent<BoxCollider>(), "size", glm::vec3(40, 2, 2)), "");
  EXPECT_EQ(inspector::pickObject(engine(), offCentre, screen), &crate);
  ASSERT_TRUE(edits.undo());
  EXPECT_EQ(inspector::pickObject(engine(), offCentre, screen), nullptr);
}

TEST_F(InspectorTest, NoCameraNoPick) {
  box("Crate", {0, 0, 0});
  engine().runFrame();
  EXPECT_EQ(inspector::pickObject(engine(), {100, 50}, {200, 100}), nullptr);
  // With no camera and a screen of zero size there is no ray at all.
  EXPECT_FALSE(inspector::pointerRay(engine(), {0, 0}, {0, 0}));
}

}  // namespace
}  // namespace sp::test
