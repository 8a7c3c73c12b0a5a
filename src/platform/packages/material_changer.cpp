/*
 * Switches renderer slots between authored sets of materials and remembers the choice made for
 * each list. selectMaterial checks both indexes, finds the renderer, sets the material and only
 * then records the index that currentIndex reports. The lists themselves are read from JSON in
 * scene files and cannot be set from a Value.
 */
#include "platform/packages/material_changer.h"

#include "platform/engine/log.h"
#include "platform/engine/registration.h"

namespace sp {

Value FieldTraits<MaterialList>::toValue(const MaterialList& m) {
  return Value(std::vector<Value>{Value(m.name), FieldTraits<Handle<Renderer>>::toValue(m.renderer),
                                  Value(m.slot),
                                  FieldTraits<std::vector<Material>>::toValue(m.materials)});
}

std::string FieldTraits<MaterialList>::fromValue(const Value&, MaterialList&) {
  return "material lists are authored in scene files";
}

// Each key is optional and keeps its default when absent. `out` is assigned only after all keys
// have been read, so an error leaves it as it was, and the error text starts with the key at
// fault.
std::string FieldTraits<MaterialList>::fromJson(const nlohmann::json& j, MaterialList& out,
                                                const RefResolver& refs) {
  if (!j.is_object())
    return fmt::format("expected a material list object, found {}", detail::describeJson(j));
  MaterialList m;
  if (j.contains("name"))
    if (auto e = FieldTraits<std::string>::fromJson(j["name"], m.name, refs); !e.empty())
      return "name: " + e;
  if (j.contains("renderer"))
    if (auto e = FieldTraits<Handle<Renderer>>::fromJson(j["renderer"], m.renderer, refs);
        !e.empty())
      return "renderer: " + e;
  if (j.contains("slot"))
    if (auto e = FieldTraits<int>::fromJson(j["slot"], m.slot, refs); !e.empty())
      return "slot: " + e;
  if (j.contains("materials"))
    if (auto e = FieldTraits<std::vector<Material>>::fromJson(j["materials"], m.materials, refs);
        !e.empty())
      return "materials: " + e;
  out = std::move(m);
  return {};
}

bool MaterialChanger::selectMaterial(int listIndex, int index) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one.
  if (listIndex < 0 || static_cast<std::size_t>(listIndex) >= materialList.size()) {
    logError("MaterialChanger on \"{}\": no material list {} (it has {})", gameObject().name(),
             listIndex, materialList.size());
    return false;
  }
  const MaterialList& list = materialList[static_cast<std::size_t>(listIndex)];
  if (index < 0 || static_cast<std::size_t>(index) >= list.materials.size()) {
    logError("MaterialChanger on \"{}\": list {} has no material {} (it has {})",
             gameObject().name(), listIndex, index, list.materials.size());
    return false;
  }
  // A list without a renderer of its own uses the one on this object, which may be missing too.
  Renderer* renderer = list.renderer ? list.renderer.get() : getComponent<Renderer>();
  if (!renderer) {
    logError("MaterialChanger on \"{}\": list {} has no renderer", gameObject().name(), listIndex);
    return false;
  }
  // When the renderer refuses the material, the earlier selection stays on record.
  if (!renderer->setMaterial(list.slot, list.materials[static_cast<std::size_t>(index)]))
    return false;
  // Sized here rather than at load, so it follows the current number of lists. With three lists, a
  // first selectMaterial(1, 2) leaves {-1, 2, -1}.
  current_.resize(materialList.size(), -1);
  current_[static_cast<std::size_t>(listIndex)] = index;
  return true;
}

int MaterialChanger::currentIndex(int listIndex) const {
  // Before the first selection current_ is empty, so every index gives -1.
  if (listIndex < 0 || static_cast<std::size_t>(listIndex) >= current_.size()) return -1;
  return current_[static_cast<std::size_t>(listIndex)];
}

void MaterialChanger::describe(TypeBuilder<MaterialChanger>& t) {
  t.field("materialList", &MaterialChanger::materialList);
  // The operation takes just the material index, so it is bound to the one-argument wrapper.
  t.op("selectMaterial", &MaterialChanger::selectInFirstList);
}

namespace {
const AutoRegister<MaterialChanger> reg("MaterialChanger");
}  // namespace

}  // namespace sp
