#pragma once

namespace framberg {

class Screen;

void draw_trophy(Screen& screen);

}  // namespace framberg
