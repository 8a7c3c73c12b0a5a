#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/packages/renderer.h"

namespace sp {

template <class T>
class TypeBuilder;

// One set of alternative materials for one slot of one renderer.
struct MaterialList {
  std::string name;
  Handle<Renderer> renderer;  // empty: the renderer on the changer's own object
  int slot = 0;
  std::vector<Material> materials;
};

// JSON: {"name": "Coat", "renderer": 12, "slot": 0, "materials": [{"name": ..}, ..]}
template <>
struct FieldTraits<MaterialList> {
  static constexpr const char* kind = "material list";
  static Value toValue(const MaterialList& m);
  static std::string fromValue(const Value& v, MaterialList& out);
  static std::string fromJson(const nlohmann::json& j, MaterialList& out, const RefResolver& refs);
};

// Swaps the look of the horse (coat and tack) between the authored alternatives.
class MaterialChanger : public Component {
 public:
  std::vector<MaterialList> materialList;

  // Puts material `index` of list `listIndex` into its renderer's slot; false (with an error
  // line) for an index outside the lists or a missing renderer or slot.
  bool selectMaterial(int listIndex, int index);
  // Scene bindings reach list 0 by name ("selectMaterial" with the index).
  bool selectInFirstList(int index) { return selectMaterial(0, index); }
  int currentIndex(int listIndex) const;  // -1 before a selection or outside the lists

  static void describe(TypeBuilder<MaterialChanger>& t);

 private:
  std::vector<int> current_;
};

}  // namespace sp
