#include "platform/sdk/secondary_ad_network.h"

#include "platform/engine/log.h"

namespace sp {

void SecondaryAdNetwork::setMetaData(const SecondaryAdMetaData& metaData) {
  std::string values;
  for (const auto& [key, value] : metaData.values)
    values += fmt::format("{}{}={}", values.empty() ? "" : ", ", key, value);
  logInfo("Secondary ad network: metadata \"{}\" set ({})", metaData.category, values);
  metaData_.push_back(metaData);
}

std::optional<bool> SecondaryAdNetwork::metaDataValue(std::string_view category,
                                                      std::string_view key) const {
  for (auto it = metaData_.rbegin(); it != metaData_.rend(); ++it) {
    if (it->category != category) continue;
    if (const auto found = it->values.find(key); found != it->values.end()) return found->second;
  }
  return std::nullopt;
}

}  // namespace sp
