#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// Writes a surface as an 8-bit RGBA PNG. Screenshots and saved pictures are
// written often and read rarely, so the data is deflated at the fastest level
// with one cheap row filter and a small window: many times faster than the
// usual settings, for larger files. Bands of rows are deflated on several
// threads at once, into one zlib stream that any PNG reader reads. False, with the
// reason in `error`, when the file cannot be written. `bands` fixes how many
// bands (at most one a row); 0 picks them from the picture and the cores.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error, unsigned bands = 0);

}  // namespace eng
