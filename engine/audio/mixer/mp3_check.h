#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Whether an MP3 file (MPEG audio layer III, with or without an ID3v2 tag) is
// whole: "" when it is, or when it cannot tell; otherwise what is wrong.
// A file cut short ends inside a frame, or holds fewer bytes than its
// Xing/Info header counts. The sound still plays up to the cut; this only
// lets the log say so.
std::string mp3Damage(const unsigned char* data, std::size_t size);

}  // namespace eng
