/*
 * Raises the message as a GameStop exception, so callers unwind normally.
 */
#include "platform/stop.h"

namespace framberg {

void stop(const std::string& message) { throw GameStop(message); }

}  // namespace framberg
