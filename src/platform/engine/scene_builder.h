#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sp {

class Engine;
class GameObject;

// Builds the objects of a scene or template file, detached from the running scene, so that a
// malformed file can be refused without touching what is running. Errors name the file, the
// object and the field.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string fileLabel)
      : engine_(engine), file_(std::move(fileLabel)) {}

  // Empty on success, else the reason the file is refused.
  std::string build(const nlohmann::json& document);

  // In file order.
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> roots() const;

 private:
  std::string buildObjects(const nlohmann::json& list);
  std::string linkParents(const nlohmann::json& list);
  std::string addComponents(const nlohmann::json& list);
  std::string setFields(const nlohmann::json& list);
  std::string where(const nlohmann::json& object) const;

  Engine& engine_;
  std::string file_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::map<std::int64_t, GameObject*> byId_;
};

}  // namespace sp
