#pragma once

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace sp {

// A seed: a whole number from 0, without a sign (a "-1" would wrap around to a huge seed).
inline CLI::Validator seedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
          return fmt::format("{} is not a seed: a whole number from 0", text);
        return {};
      },
      "N>=0");
}

// A number from `min` to `max`, named as what it counts ("seconds", "frames").
inline CLI::Validator numberWithin(double min, double max, const char* unit) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(value) || value < min || value > max)
          return fmt::format("{} is not a number of {} from {} to {}", text, unit, min, max);
        return {};
      },
      fmt::format("{} to {}", min, max));
}

}  // namespace sp
