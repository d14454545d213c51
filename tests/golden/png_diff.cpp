// Compares a picture with its reference. A pixel differs when any of its
// channels (red, green, blue, alpha) is further than the tolerance from the
// reference's; the pictures match when no more pixels than the budget differ.
// Otherwise a diff picture is written: the new picture greyed and dimmed,
// the differing pixels in magenta.
//
//   png_diff [--tolerance N] [--budget PIXELS] REFERENCE.png ACTUAL.png DIFF.png
//
// For the same scene drawn by another renderer (the window's), the mean
// difference per channel inside rectangles of the picture:
//
//   png_diff --mean N --region X,Y,W,H [--region ...] REFERENCE.png ACTUAL.png
//
// matches when the mean inside every region is at most N.
//
// Exit code 0 when they match, 1 when they do not, 2 when a picture cannot be
// read or the arguments are wrong. One line on standard output says why.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SDL_Surface* loadRgba(const char* path) {
  SDL_Surface* raw = IMG_Load(path);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}

uint8_t* pixel(SDL_Surface* s, int x, int y) { return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4; }

int usage() {
  std::printf(
      "usage: png_diff [--tolerance N] [--budget PIXELS] REFERENCE.png ACTUAL.png DIFF.png\n"
      "       png_diff --mean N --region X,Y,W,H [--region ...] REFERENCE.png ACTUAL.png\n");
  return 2;
}

struct Region {
  int x, y, w, h;
};

// Every region's mean difference per channel (red, green, blue).
int compareMeans(SDL_Surface* ref, SDL_Surface* got, const std::vector<Region>& regions, double limit,
                 const char* name) {
  int rc = 0;
  for (const Region& r : regions) {
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > got->w || r.y + r.h > got->h) {
      std::printf("%s: region %d,%d,%d,%d lies outside the picture\n", name, r.x, r.y, r.w, r.h);
      return 2;
    }
    double total = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        for (int c = 0; c < 3; ++c) total += std::abs(int(pixel(ref, x, y)[c]) - int(pixel(got, x, y)[c]));
    const double mean = total / (3.0 * r.w * r.h);
    const bool ok = mean <= limit;
    std::printf("%s: region %d,%d,%d,%d %s (mean difference %.2f, limit %.2f)\n", name, r.x, r.y, r.w, r.h,
                ok ? "matches" : "differs", mean, limit);
    if (!ok) rc = 1;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  int tolerance = 0;
  long budget = 0;
  double mean = -1;
  std::vector<Region> regions;
  const char* files[3] = {nullptr, nullptr, nullptr};
  int nfiles = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc) {
      tolerance = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--budget") == 0 && i + 1 < argc) {
      budget = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--mean") == 0 && i + 1 < argc) {
      mean = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--region") == 0 && i + 1 < argc) {
      Region r{};
      if (std::sscanf(argv[++i], "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4) return usage();
      regions.push_back(r);
    } else if (nfiles < 3) {
      files[nfiles++] = argv[i];
    } else {
      return usage();
    }
  }
  const bool byMean = mean >= 0;
  if (nfiles != (byMean ? 2 : 3) || tolerance < 0 || budget < 0 || byMean != !regions.empty()) return usage();

  SDL_Surface* ref = loadRgba(files[0]);
  if (!ref) {
    std::printf("%s: no reference picture (%s)\n", files[0], IMG_GetError());
    return 2;
  }
  SDL_Surface* got = loadRgba(files[1]);
  if (!got) {
    std::printf("%s: cannot be read (%s)\n", files[1], IMG_GetError());
    SDL_FreeSurface(ref);
    return 2;
  }
  int rc = 0;
  if (ref->w != got->w || ref->h != got->h) {
    std::printf("%s: %d x %d, the reference is %d x %d\n", files[1], got->w, got->h, ref->w, ref->h);
    rc = 1;
  } else if (byMean) {
    rc = compareMeans(ref, got, regions, mean, files[1]);
  } else {
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < got->h; ++y) {
      for (int x = 0; x < got->w; ++x) {
        const uint8_t* a = pixel(ref, x, y);
        uint8_t* b = pixel(got, x, y);
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
        worst = std::max(worst, d);
        if (d > tolerance) {
          ++differing;
          b[0] = 255, b[1] = 0, b[2] = 255, b[3] = 255;
        } else {
          const uint8_t grey = static_cast<uint8_t>((b[0] * 30 + b[1] * 59 + b[2] * 11) / 100 / 3 + 40);
          b[0] = b[1] = b[2] = grey, b[3] = 255;
        }
      }
    }
    if (differing > budget) {
      std::printf("%s: %ld pixels differ from the reference by more than %d (budget %ld), at most by %d; diff: %s\n",
                  files[1], differing, tolerance, budget, worst, files[2]);
      if (IMG_SavePNG(got, files[2]) != 0) std::printf("%s: cannot be written (%s)\n", files[2], IMG_GetError());
      rc = 1;
    } else {
      std::printf("%s: matches (%ld pixels differ by more than %d, at most by %d)\n", files[1], differing, tolerance,
                  worst);
    }
  }
  SDL_FreeSurface(ref);
  SDL_FreeSurface(got);
  return rc;
}
