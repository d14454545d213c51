// Particle files from any bytes, through the file as the app loads it; a
// system that loads is then run for a few seconds of its clock.
#include <string>

#include "base/ref.h"
#include "fuzz/fuzz_support.h"
#include "particles/particle_system.h"
#include "render/texture.h"

namespace {

// The picture a file may name as its texture.
void writePicture() { fuzzing::writeScratch("white.png", fuzzing::sourceFile("tests/fixtures/skeleton/tiny.png")); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::scratch();
  static const bool pictureWritten = (writePicture(), true);
  (void)pictureWritten;
  fuzzing::writeScratch("input.plist", fuzzing::text(data, size));
  if (eng::ParticleSystem* system = eng::ParticleSystem::create("input.plist")) {
    eng::RefPtr<eng::ParticleSystem> keep(system);
    FUZZ_CHECK(system->getTexture() != nullptr);
    system->resetSystem();
    for (int frame = 0; frame < 20; ++frame) {
      system->update(0.1f);
      FUZZ_CHECK(system->getParticleCount() <= system->getTotalParticles());
    }
    system->particlePositions();
    system->stopSystem();
    system->update(0.1f);
  }
  eng::AutoreleasePool::instance().drain();
  eng::TextureCache::instance().removeAll();
  return 0;
}
