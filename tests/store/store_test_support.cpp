/*
 * Gives the store tests a temporary folder that lasts as long as its object, and reads and writes
 * whole files in binary mode so bytes are compared unchanged.
 */
#include "store/store_test_support.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

namespace sp::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // Process id, clock and counter together keep folders apart between parallel test processes and
  // within one.
  path_ = std::filesystem::temp_directory_path() /
          ("sp-store-test-" + std::to_string(getpid()) + "-" + std::to_string(now) + "-" +
           std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace sp::test
