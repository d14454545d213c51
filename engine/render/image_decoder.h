#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace eng {

// Pictures wider or taller than this are refused from their header, before
// decoding (4x the largest picture the app ships).
constexpr int kMaxPictureSide = 4096;

// Decodes a PNG or JPEG picture from bytes in memory; the caller owns the
// surface. nullptr and the reason in why when it cannot. Other formats are
// refused: the app ships none, and their readers are the least tried. A PNG
// is walked first: every chunk must lie inside the bytes with a matching
// checksum, up to the image end. A picture over kMaxPictureSide is refused. (Handed a PNG that is cut short, the PNG
// reader never returns.)
SDL_Surface* decodeImage(const unsigned char* data, std::size_t size, std::string& why);

// The same for a file; why the file cannot be read when it cannot be.
SDL_Surface* decodeImageFile(const std::string& path, std::string& why);

// Both may run on any thread once this has run on the main thread (the image
// library sets itself up on first use, without a lock).
void initImageDecoding();

}  // namespace eng
