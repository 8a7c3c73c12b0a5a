#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace sp {

// Metadata handed to the secondary ad network: a category name with boolean key values.
struct SecondaryAdMetaData {
  std::string category;
  std::map<std::string, bool, std::less<>> values;

  explicit SecondaryAdMetaData(std::string categoryName) : category(std::move(categoryName)) {}
  void set(const std::string& key, bool value) { values[key] = value; }
};

// The simulated secondary ad network, reached through engine.system<SecondaryAdNetwork>(). It
// records every metadata record it is given, so a run can see what consent reached it.
class SecondaryAdNetwork : public EngineSystem {
 public:
  explicit SecondaryAdNetwork(Engine& /*engine*/) {}

  void setMetaData(const SecondaryAdMetaData& metaData);
  const std::vector<SecondaryAdMetaData>& metaDataSent() const { return metaData_; }
  // The latest value sent under category and key, if any.
  std::optional<bool> metaDataValue(std::string_view category, std::string_view key) const;

 private:
  std::vector<SecondaryAdMetaData> metaData_;
};

}  // namespace sp
