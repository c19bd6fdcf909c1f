/*
 * Builds the services around one host; open_screen clears the picture and resets the cursor before
 * the host opens the display.
 */
#include "runtime/services.h"

#include <utility>

namespace framberg {

Services::Services(Host& host_in, Files files_in)
    : host(host_in), text(screen), keys(host_in), sound(host_in), files(std::move(files_in)) {
  host.attach(screen, keys);
}

void Services::open_screen() {
  screen.reset();
  text.reset();
  host.open_display();
}

}  // namespace framberg
