/*
 * Makes random letters for file names, from getentropy or else from a mixed seed, and cuts a path
 * down to its folder.
 */
#include "runtime/fresh_name.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace framberg {
namespace {

std::uint64_t mixed(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

}  // namespace

std::string random_letters(std::size_t count) {
  std::array<unsigned char, kMostFreshLetters> bytes{};
  // A larger count is cut to 8, so getentropy and the loop below stay inside bytes.
  count = std::min(count, bytes.size());
  if (::getentropy(bytes.data(), count) != 0) {
    // No randomness to be had: the clock, the process and a count still tell this name from any
    // other program's.
    static std::atomic<std::uint64_t> calls{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t state = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000ULL +
                          static_cast<std::uint64_t>(now.tv_nsec);
    state ^= static_cast<std::uint64_t>(::getpid()) << 40;
    // The count sets apart calls that read the same clock value in one process.
    state ^= calls.fetch_add(1) * 0x9E3779B97F4A7C15ULL;
    for (unsigned char& byte : bytes) {
      state = mixed(state + 0x9E3779B97F4A7C15ULL);
      byte = static_cast<unsigned char>(state >> 56);
    }
  }
  std::string letters;
  for (std::size_t i = 0; i < count; ++i) {
    // 62 does not divide 256, so '0' to '7' each come from five byte values and the rest from
    // four.
    letters += kFreshLetters[bytes[i] % kFreshLetters.size()];
  }
  return letters;
}

std::string prefix_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // For example, a/b.txt gives a/.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace framberg
