#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// Writes a surface as an 8-bit RGBA PNG. Screenshots and saved pictures are
// written often and read rarely, so the data is deflated at the fastest level
// with one cheap row filter: a few times faster than the usual settings, for
// files about a fifth larger. False, with the reason in `error`, when the
// file cannot be written.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace eng
