#pragma once

#include <cstdint>
#include <limits>

#include "hosts/headless/headless_host.h"
#include "runtime/files.h"
#include "runtime/services.h"

namespace framberg::test {

// The files of the working folder, which a test that saves makes its own
// (TemporaryWorkingDirectory).
inline const Files kWorkingFolderFiles(".");

// The services on the virtual clock, for tests that need only a screen, a keyboard or a sound
// queue; their files are the working folder's.
struct TestServices {
  explicit TestServices(std::int64_t until_ns = std::numeric_limits<std::int64_t>::max(),
                        TimeOfDay clock = {})
      : host(until_ns, clock), services(host, kWorkingFolderFiles) {
    services.text.observe_prints(&host);
  }

  HeadlessHost host;
  Services services;
};

inline std::int64_t ms(double milliseconds) {
  return static_cast<std::int64_t>(milliseconds * 1'000'000.0);
}

}  // namespace framberg::test
