#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/scene_builder.h"

namespace sp {

// What identifies the text of a file on disk without reading it: a write changes one of these.
struct FileStamp {
  std::int64_t modifiedSeconds = -1;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t size = -1;
  std::uint64_t inode = 0;

  static FileStamp of(const std::filesystem::path& file);
  // Whether the file was written so close to `readAt` (seconds of the real-time clock) that a
  // later write in the same clock tick, of the same size, would leave the same stamp.
  bool writtenNear(double readAt) const;
  static double clockNow();
  bool operator==(const FileStamp&) const = default;
};

// A file a build read, as it was when read. The document stays alive with the build, whose
// entries point into it.
struct FileRead {
  std::string label;  // as the loader names it: "scenes/gameplay/canvas.json"
  std::filesystem::path file;
  FileStamp stamp;
  double readAt = 0;         // the real-time clock when the stamp was taken
  std::string templateName;  // empty for a scene file or an include
  std::shared_ptr<const nlohmann::json> document;
  // The asset watch's count of changes when it was last known to hold the text read (0: unknown).
  std::uint64_t changesWhenKnown = 0;
};

// A scene built ahead of its load, a few objects a frame, detached and inactive, with no serial
// numbers yet: nothing of it is seen by the running scene until its load activates it. It is
// used only if none of the files it was built from has changed since.
struct PreparedScene {
  std::string name;
  std::unique_ptr<SceneBuilder> builder;
  std::shared_ptr<const nlohmann::json> document;
  std::vector<FileRead> reads;
  // Files still to read before the layout, one a step: includes by label, templates by name.
  struct ToRead {
    std::string label;
    std::string templateName;
  };
  std::vector<ToRead> toRead;
  bool readingStarted = false;
  bool laidOut = false;
  bool built = false;
  bool failed = false;

  // The read of an include or template made ahead, if any.
  const FileRead* findRead(const std::string& label, const std::string& templateName) const {
    for (const FileRead& read : reads)
      if (read.label == label && read.templateName == templateName) return &read;
    return nullptr;
  }
  // Notes the includes and templates a file names, to read them ahead of the layout.
  void queueNamedFiles(const nlohmann::json& document, const std::string& label);
};

}  // namespace sp
