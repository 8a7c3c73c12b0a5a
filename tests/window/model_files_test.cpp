// Every model of the assets folder loads into OGRE (without a window), and every renderer of the
// scenes and templates names a model that is there, with the clips its table plays.
#include <OGRE/Ogre.h>
#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/asset_json.h"
#include "platform/render/gltf_import.h"

namespace sp::test {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(SP_SOURCE_DIR) / "assets";

// OGRE's resource managers with buffers in memory: meshes and skeletons, no drawing.
class OgreWithoutWindow : public ::testing::Test {
 protected:
  // The log manager comes first so that Root uses it instead of making its own, and its last
  // argument keeps the log out of a file. Materials are initialised by hand because OGRE otherwise
  // does that when the first window is created.
  static void SetUpTestSuite() {
    log_ = std::make_unique<Ogre::LogManager>();
    log_->createLog("", true, false, true);
    root_ = std::make_unique<Ogre::Root>("", "", "");
    buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    Ogre::MaterialManager::getSingleton().initialise();
  }
  static void TearDownTestSuite() {
    // Meshes hold buffers from the buffer manager, so they have to go while it still exists; the
    // rest is taken down in reverse order of creation.
    Ogre::MeshManager::getSingleton().removeAll();
    Ogre::SkeletonManager::getSingleton().removeAll();
    buffers_.reset();
    root_.reset();
    log_.reset();
  }
  // Static because OGRE's managers are singletons: one set serves the whole suite.
  static inline std::unique_ptr<Ogre::LogManager> log_;
  static inline std::unique_ptr<Ogre::Root> root_;
  static inline std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
};

std::vector<std::filesystem::path> modelFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code, a missing folder gives an empty list instead of an exception, and the
  // test then skips.
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "models", error))
    if (entry.path().extension() == ".glb") files.push_back(entry.path());
  return files;
}

// model path -> the clips renderers ask of it, with where they ask.
void collectRenderers(const nlohmann::json& j, const std::string& where,
                      std::map<std::string, std::map<std::string, std::string>>& wanted) {
  if (j.is_array())
    for (const auto& item : j) collectRenderers(item, where, wanted);
  if (!j.is_object()) return;
  if (j.value("type", "") == "Renderer" && j.contains("fields") && j["fields"].contains("model") &&
      j["fields"]["model"].is_string()) {
    auto& clips = wanted[j["fields"]["model"].get<std::string>()];
    // The empty clip records a renderer that names no clips. It also sorts first, so clips.begin()
    // always exists and tells where the model was first named; emplace keeps that first place.
    clips.emplace("", where);
    for (const auto& rule : j["fields"].value("clips", nlohmann::json::array()))
      if (rule.is_object() && rule.contains("clip") && rule["clip"].is_string())
        clips.emplace(rule["clip"].get<std::string>(), where);
  }
  // Goes on into a renderer's own fields too, so that nested objects are found.
  for (const auto& [key, value] : j.items()) collectRenderers(value, where, wanted);
}

TEST_F(OgreWithoutWindow, EveryModelLoadsAndHasTheClipsItsScenesName) {
  std::map<std::string, std::map<std::string, std::string>> wanted;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::string error;
      const auto document = readAssetJson(entry.path(), entry.path().filename().string(), error);
      ASSERT_TRUE(document) << error;
      collectRenderers(*document, entry.path().lexically_relative(kAssets).string(), wanted);
    }
  const auto files = modelFiles();
  // Comes after the scenes are read, so a broken JSON file fails the test even without models.
  if (files.empty()) GTEST_SKIP() << "no models in assets/models yet";

  std::map<std::string, std::set<std::string>> clipsOf;
  for (const auto& file : files) {
    std::string error;
    const auto model = render::importModel(file, "Test/" + file.stem().string(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_FALSE(model->nodeSubmeshes.empty()) << file;
    // Keys have to be spelled as the scenes spell them: crate.glb becomes "models/crate.glb".
    clipsOf["models/" + file.filename().string()] = {model->clips.begin(), model->clips.end()};
  }
  for (const auto& [path, clips] : wanted) {
    const auto found = clipsOf.find(path);
    if (found == clipsOf.end()) {
      ADD_FAILURE() << clips.begin()->second << " names the model " << path
                    << ", which is not in assets/models";
      // Goes on to the next model, so one run reports all missing files and clips.
      continue;
    }
    for (const auto& [clip, where] : clips) {
      if (clip.empty()) continue;
      EXPECT_TRUE(found->second.count(clip))
          << where << " plays the clip " << clip << ", which " << path << " does not have";
    }
  }
}

TEST_F(OgreWithoutWindow, ABrokenModelIsRefusedWithAMessage) {
  const auto file = std::filesystem::temp_directory_path() / "sp-broken-model.glb";
  // The length is given because of the zero bytes: read as a C string, the text would end after 5
  // of its 15 bytes. The second case is an empty file.
  for (const std::string& bytes : {std::string("glTF\x02\0\0\0garbage", 15), std::string()}) {
    // The temporary stream closes at the end of the statement, so the import reads a completely
    // written file.
    std::ofstream(file, std::ios::binary) << bytes;
    std::string error;
    EXPECT_FALSE(render::importModel(file, "Test/broken", error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
  std::filesystem::remove(file);
  std::string error;
  // The file is gone by now: the third case is a path that does not exist.
  EXPECT_FALSE(render::importModel(file, "Test/missing", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sp::test
