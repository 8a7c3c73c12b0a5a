#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/packages/renderer.h"

namespace sp {

template <class T>
class TypeBuilder;

// Dresses an object as the selected mount: shows that mount's child object or puts its material
// into one slot of the object's renderer.
class LoadPlayer : public Component {
 public:
  bool isMaterial = false;
  bool isSkinMesh = false;
  int MaterialLayerNumber = 0;
  std::vector<Material> materialToRender;
  std::vector<Handle<GameObject>> objectsToRender;

  void loadObject();
  void loadMaterial();

  void onStart() override;
  static void describe(TypeBuilder<LoadPlayer>& t);

 private:
  std::vector<Material> mats;
};

}  // namespace sp
