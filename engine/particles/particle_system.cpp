/*
 * Builds a particle emitter from a property list and then runs and draws it. Creation goes through
 * the parsed file, a checked configuration and a texture; a failure on the way leaves its reason
 * in one string, which is logged. Each update first emits, then checks the duration, then ages and
 * moves the particles in place. Random choices are made at birth and stored in the particle as
 * values and per-second rates, so moving it needs no further random numbers. Drawing converts each
 * stored position to node coordinates and sends one batch of triangles.
 */
#include "particles/particle_system.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "base/base64.h"
#include "base/files.h"
#include "base/log.h"
#include "base/random.h"
#include "particles/particle_file.h"
#include "render/image_decoder.h"
#include "render/texture.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Upper bound for maxParticles in a file, and so for the memory the constructor reserves.
constexpr int kMaxParticles = 100000;
constexpr size_t kMaxEmbeddedBytes = 32u << 20;  // an inflated picture larger than this is refused
constexpr double kGlOne = 1;                     // the blend factor that makes a particle file additive
// Larger numbers than this in a particle file are taken for damage.
constexpr double kMaxMagnitude = 1e7;

// "dir/file.plist" + "spark.png" -> "dir/spark.png".
std::string besideFile(const std::string& file, const std::string& name) {
  size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? name : file.substr(0, slash + 1) + name;
}

// Inflates gzip or zlib data; anything else is taken as it stands.
bool inflateIfPacked(std::vector<unsigned char>& data, std::string* why) {
  // Gzip starts with the bytes 1f 8b. A zlib header has 8 in its low four bits, and its first two
  // bytes, read as one big-endian number, are a multiple of 31: 78 9c is 30876, or 31 * 996.
  const bool gzip = data.size() > 2 && data[0] == 0x1f && data[1] == 0x8b;
  const bool zlib = data.size() > 2 && (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
  if (!gzip && !zlib) return true;
  z_stream z{};
  // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself, so
  // one path serves both.
  if (inflateInit2(&z, 15 + 32) != Z_OK) {
    *why = "cannot inflate the embedded picture";
    return false;
  }
  std::vector<unsigned char> out;
  unsigned char chunk[16384];
  z.next_in = data.data();
  z.avail_in = static_cast<uInt>(data.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    // Checked after every chunk, so a small input that expands enormously is stopped at most one
    // chunk past the limit.
    if (out.size() > kMaxEmbeddedBytes) {
      rc = Z_MEM_ERROR;
      break;
    }
    // Room left in the chunk with no input remaining means the stream is cut short. Without this
    // test the reason would surface only as a failed extra call.
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      rc = Z_DATA_ERROR;  // ran out of input before the end of the stream
    }
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    *why = "the embedded picture does not inflate";
    return false;
  }
  // The caller's bytes are replaced only after a complete stream; on failure they stay packed.
  data = std::move(out);
  return true;
}

// Undoes the layers in the order they were applied: base64, then optional gzip or zlib, then the
// image format. Each stage that fails leaves its own reason in *why.
Texture* decodeEmbedded(const std::string& base64, const std::string& name, std::string* why) {
  auto decoded = decodeBase64(base64);
  if (!decoded || decoded->empty()) {
    *why = "the embedded picture is not base64";
    return nullptr;
  }
  std::vector<unsigned char> bytes = std::move(*decoded);
  if (!inflateIfPacked(bytes, why)) return nullptr;
  std::string reason;
  SDL_Surface* surface = decodeImage(bytes.data(), bytes.size(), reason);
  if (!surface) {
    *why = "the embedded picture cannot be decoded (" + reason + ")";
    return nullptr;
  }
  return Texture::createWithSurface(surface, name);
}

// Fills *c from the file's keys. Apart from maxParticles, which is checked at once, an oversized
// number is read as 0 and only the first such key is remembered; the check at the end then rejects
// the whole file. *c may therefore be partly filled when this returns false.
bool readConfig(const ParticleFile& f, ParticleConfig* c, std::string* why) {
  std::string badKey;
  auto num = [&](const char* key, double fallback = 0) {
    const double v = f.number(key, fallback);
    if (std::fabs(v) <= kMaxMagnitude) return static_cast<float>(v);
    if (badKey.empty()) badKey = key;
    return 0.0f;
  };
  if (!f.has("maxParticles")) {
    *why = "no maxParticles";
    return false;
  }
  double max = f.number("maxParticles", 0);
  // Written as a negated range so that a NaN would fail too. The fraction is dropped afterwards:
  // 250.7 becomes 250, while 0.5 is refused.
  if (!(max >= 1 && max <= kMaxParticles)) {
    *why = "maxParticles " + nlohmann::json(max).dump() + " is out of range";
    return false;
  }
  c->maxParticles = static_cast<int>(max);
  c->mode = num("emitterType") == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
  const float positionType = num("positionType");
  if (positionType == 1)
    c->positionType = ParticleConfig::PositionType::Relative;
  else if (positionType == 2)
    c->positionType = ParticleConfig::PositionType::Grouped;
  else
    c->positionType = ParticleConfig::PositionType::Free;
  c->duration = num("duration", -1);
  c->life = std::max(num("particleLifespan"), 0.0f);
  c->lifeVar = num("particleLifespanVariance");
  // Without a rate of its own, the file gets the one that keeps the system about full: 200
  // particles living 2 seconds give 100 per second. A zero life gives rate 0, which update treats
  // as no emission.
  if (f.has("emissionRate"))
    c->emissionRate = std::max(num("emissionRate"), 0.0f);
  else
    c->emissionRate = c->life > 0 ? static_cast<float>(c->maxParticles) / c->life : 0;
  c->angle = num("angle");
  c->angleVar = num("angleVariance");
  c->sourcePosition = {num("sourcePositionx"), num("sourcePositiony")};
  c->positionVar = {num("sourcePositionVariancex"), num("sourcePositionVariancey")};
  c->startSize = num("startParticleSize");
  c->startSizeVar = num("startParticleSizeVariance");
  // A missing key means -1, the mark for keeping the start size, and not a shrink to nothing.
  c->endSize = num("finishParticleSize", -1);
  c->endSizeVar = num("finishParticleSizeVariance");
  auto color = [&](const std::string& prefix, float fallback) {
    return Color4F{num((prefix + "Red").c_str(), fallback), num((prefix + "Green").c_str(), fallback),
                   num((prefix + "Blue").c_str(), fallback), num((prefix + "Alpha").c_str(), fallback)};
  };
  c->startColor = color("startColor", 1);
  c->startColorVar = color("startColorVariance", 0);
  c->endColor = color("finishColor", 1);
  c->endColorVar = color("finishColorVariance", 0);
  c->startSpin = num("rotationStart");
  c->startSpinVar = num("rotationStartVariance");
  c->endSpin = num("rotationEnd");
  c->endSpinVar = num("rotationEndVariance");
  c->gravity = {num("gravityx"), num("gravityy")};
  c->speed = num("speed");
  c->speedVar = num("speedVariance");
  c->radialAccel = num("radialAcceleration");
  c->radialAccelVar = num("radialAccelVariance");
  c->tangentialAccel = num("tangentialAcceleration");
  c->tangentialAccelVar = num("tangentialAccelVariance");
  c->rotationIsDir = num("rotationIsDir") != 0;
  // Particles travel from maxRadius to minRadius, so the larger name supplies the start and the
  // smaller one the end.
  c->startRadius = num("maxRadius");
  c->startRadiusVar = num("maxRadiusVariance");
  c->endRadius = num("minRadius");
  c->endRadiusVar = num("minRadiusVariance");
  c->rotatePerSecond = num("rotatePerSecond");
  c->rotatePerSecondVar = num("rotatePerSecondVariance");
  // Only the sign counts: any negative value mirrors the vertical axis in radius mode.
  c->yFlip = num("yCoordFlipped", 1) < 0 ? -1.0f : 1.0f;
  c->blend = num("blendFuncDestination", 771) == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
  c->textureFileName = f.text("textureFileName");
  if (!badKey.empty()) {
    *why = "'" + badKey + "' is out of range";
    return false;
  }
  return true;
}

// The picture: the named file beside the particle file (or as named), else
// the embedded one.
Texture* loadTexture(const ParticleFile& f, const std::string& plist, const std::string& name, std::string* why) {
  Files& files = Files::instance();
  if (!name.empty()) {
    // The directory of the particle file wins over the name as given. A candidate that exists but
    // does not load is passed over, so the other one and then the embedded picture still get a
    // chance.
    for (const std::string& candidate : {besideFile(plist, name), name}) {
      if (!files.assetExists(candidate)) continue;
      if (Texture* t = TextureCache::instance().load(candidate)) return t;
    }
  }
  const std::string& embedded = f.text("textureImageData");
  if (!embedded.empty()) return decodeEmbedded(embedded, plist + "#" + name, why);
  *why = name.empty() ? "no texture" : "its texture '" + name + "' is missing";
  return nullptr;
}

Color4F clampColor(Color4F c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace

// A null texture is the single sign of failure, whether reading, parsing, configuration or the
// picture went wrong; why already holds the reason. The new system is handed out autoreleased.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  std::string why;
  ParticleConfig config;
  Texture* texture = nullptr;
  auto text = Files::instance().readAssetText(plistFile, FileKind::Document, &why);
  if (!text) {
  } else if (auto file = ParticleFile::parse(*text, why)) {
    if (readConfig(*file, &config, &why)) texture = loadTexture(*file, plistFile, config.textureFileName, &why);
  }
  if (!texture) {
    logf("particles \"%s\": %s", plistFile.c_str(), why.c_str());
    return nullptr;
  }
  auto* system = new ParticleSystem(std::move(config), texture, plistFile);
  system->autorelease();
  return system;
}

// The body reads config_ because the parameter has been moved from. Reserving maxParticles up
// front means that emission, which stops at that count, never reallocates the vector.
ParticleSystem::ParticleSystem(ParticleConfig config, Texture* texture, std::string file)
    : config_(std::move(config)), texture_(texture), file_(std::move(file)), random_(Random::instance().next32()) {
  particles_.reserve(static_cast<size_t>(config_.maxParticles));
  // The file places the emitter; whoever adds the system usually moves it.
  setPosition(config_.sourcePosition);
}

// Maps the generator's 0 to 4294967295 onto -1 to 1, both ends included, so "base + variance *
// random11()" spreads evenly to either side of the base.
float ParticleSystem::random11() { return static_cast<float>(random_() / 4294967295.0 * 2.0 - 1.0); }

// Also restarts a system that has stopped. The generator is not reseeded, so a second run differs
// from the first.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

// Reached from outside or from update when the duration has passed. Clearing the counter drops
// time saved towards the next particle.
void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

// Makes every random choice of one particle and turns start and end values into rates per second.
// The draws come from one sequence, so adding, removing or reordering them changes all later
// particles for the same seed.
void ParticleSystem::addParticle() {
  const ParticleConfig& c = config_;
  Particle p;
  // A life of zero is allowed: the loop in the same update removes such a particle before it can
  // be drawn.
  p.timeToLive = std::max(c.life + c.lifeVar * random11(), 0.0f);
  p.pos = {c.positionVar.x * random11(), c.positionVar.y * random11()};
  // Records the emission point in the coordinates that should hold still for this type.
  // localCentre reads it back and must use the same coordinates for each case.
  switch (c.positionType) {
    case ParticleConfig::PositionType::Free:
      p.origin = nodeToWorldTransform().apply({0, 0});
      break;
    case ParticleConfig::PositionType::Relative:
      p.origin = position_;
      break;
    case ParticleConfig::PositionType::Grouped:
      p.origin = {0, 0};
      break;
  }
  Color4F start =
      clampColor({c.startColor.r + c.startColorVar.r * random11(), c.startColor.g + c.startColorVar.g * random11(),
                  c.startColor.b + c.startColorVar.b * random11(), c.startColor.a + c.startColorVar.a * random11()});
  Color4F end = clampColor({c.endColor.r + c.endColorVar.r * random11(), c.endColor.g + c.endColorVar.g * random11(),
                            c.endColor.b + c.endColorVar.b * random11(), c.endColor.a + c.endColorVar.a * random11()});
  // Stands in for a zero life so that the divisions below stay finite. Otherwise a red going from
  // 1 to 0.2 over 2 seconds gets a rate of -0.4.
  const float life = p.timeToLive > 0 ? p.timeToLive : 1;
  p.color = start;
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};
  p.size = std::max(c.startSize + c.startSizeVar * random11(), 0.0f);
  if (c.endSize != -1) {
    float endSize = std::max(c.endSize + c.endSizeVar * random11(), 0.0f);
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = c.startSpin + c.startSpinVar * random11();
  float endSpin = c.endSpin + c.endSpinVar * random11();
  p.deltaRotation = (endSpin - p.rotation) / life;
  const float angle = (c.angle + c.angleVar * random11()) * kDegToRad;
  if (c.mode == ParticleConfig::Mode::Gravity) {
    const float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    // atan2 turns counter-clockwise and spin is clockwise, hence the minus: a particle flying
    // straight up gets -90, which draw negates again.
    if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
  } else {
    p.radius = c.startRadius + c.startRadiusVar * random11();
    p.angle = angle;
    // Holds radians per second in spite of its name, since update adds it to an angle in radians:
    // 180 in the file is stored as about 3.14.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegToRad;
    if (c.endRadius != -1) p.deltaRadius = (c.endRadius + c.endRadiusVar * random11() - p.radius) / life;
  }
  particles_.push_back(p);
}

// The negated test rejects a NaN step as well as zero and negative ones.
void ParticleSystem::update(float dt) {
  if (!(dt > 0)) return;
  const ParticleConfig& c = config_;
  if (active_ && c.emissionRate > 0) {
    // Seconds between two particles, not particles per second: an emission rate of 50 gives 0.02.
    const float rate = 1.0f / c.emissionRate;
    if (particles_.size() < static_cast<size_t>(c.maxParticles)) emitCounter_ += dt;
    // With an interval of 0.02 and a step of 0.05, two particles are added and 0.01 carries over
    // to the next update. Time is not gathered while the system is full, so no burst follows when
    // room appears.
    while (particles_.size() < static_cast<size_t>(c.maxParticles) && emitCounter_ > rate) {
      addParticle();
      emitCounter_ -= rate;
    }
  }
  if (active_) {
    elapsed_ += dt;
    // Tested after emitting, so the step that passes the end still emits its share.
    if (c.duration != -1 && c.duration < elapsed_) stopSystem();
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The last particle fills the gap, which avoids shifting the rest but does not keep their
      // order. The index stays put because the particle moved here has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (c.mode == ParticleConfig::Mode::Gravity) {
      Vec2 radial;
      const float length = std::hypot(p.pos.x, p.pos.y);
      // A particle exactly at its emission point has no outward direction; the test avoids a
      // division by zero.
      if (length > 0) radial = p.pos * (1.0f / length);
      // The outward direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
      const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
      const Vec2 accel = radial * p.radialAccel + tangential + c.gravity;
      // Velocity changes first and the position uses the new one. With speed 100 up, gravity -50
      // and a step of 0.1, the speed becomes 95 and the particle rises 9.5. Swapping the lines
      // would alter every path.
      p.dir = p.dir + accel * dt;
      p.pos = p.pos + p.dir * dt;
      if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      // The minus signs put the particle opposite its angle: angle 0 with radius 100 lies at
      // (-100, 0). This overwrites the random offset given at birth.
      p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * c.yFlip};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(p.size + p.deltaSize * dt, 0.0f);
    if (!c.rotationIsDir) p.rotation += p.deltaRotation * dt;
    ++i;
  }

  // Comes after the loop so that particles which died in this step count as gone.
  if (autoRemove_ && !active_ && particles_.empty() && getParent()) {
    // Keep this node alive to the end of the frame: its own timer is running.
    retain();
    removeFromParent();
    autorelease();
  }
}

// Brings the emission point into today's node coordinates, then adds the offset. If a free
// particle was emitted at x 100 and the unrotated, unscaled emitter has moved to 130, the point
// becomes -30 and the particle seems to stand still.
Vec2 ParticleSystem::localCentre(const Particle& p, const Affine& parentToNode, const Affine& worldToNode) const {
  switch (config_.positionType) {
    case ParticleConfig::PositionType::Free:
      return worldToNode.apply(p.origin) + p.pos;
    case ParticleConfig::PositionType::Relative:
      return parentToNode.apply(p.origin) + p.pos;
    case ParticleConfig::PositionType::Grouped:
      break;
  }
  return p.pos;
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
  const Affine parentToNode = nodeToParentTransform().inverse();
  const Affine worldToNode = worldToNodeTransform();
  std::vector<Vec2> out;
  out.reserve(particles_.size());
  for (const Particle& p : particles_) out.push_back(localCentre(p, parentToNode, worldToNode));
  return out;
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (particles_.empty() || !texture_ || opacity == 0) return;
  const Affine parentToNode = nodeToParentTransform().inverse();
  const Affine worldToNode = worldToNodeTransform();
  const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  const float alpha = static_cast<float>(opacity) / 255.0f;
  // Adding a half rounds to the nearest step: 0.5 becomes 128. The clamp is needed because update
  // lets colours drift slightly past their end values.
  auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(particles_.size() * 4);
  indices.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    const Vec2 centre = localCentre(p, parentToNode, worldToNode);
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) continue;
    const float h = p.size / 2;
    // Spin is clockwise.
    const float r = -p.rotation * kDegToRad;
    // Already multiplied by half the size, so the corners below are plain sums of the two.
    const float cs = std::cos(r) * h, sn = std::sin(r) * h;
    const Color4B color{channel(p.color.r * color_.r / 255.0f), channel(p.color.g * color_.g / 255.0f),
                        channel(p.color.b * color_.b / 255.0f), channel(p.color.a * alpha)};
    // Skipped before its vertices are added, so the indices of the later particles stay right.
    if (color.a == 0 || !(h > 0) || !std::isfinite(h)) continue;
    const int base = static_cast<int>(vertices.size());
    // Unrotated, these are bottom left, bottom right, top right and top left. The texture
    // coordinates are in pixels with 0 at the picture's top, so the bottom corners take the full
    // height.
    const Vec2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
    const Vec2 uvs[4] = {{0, th}, {tw, th}, {tw, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) vertices.push_back({world.apply(centre + corners[k]), color, uvs[k]});
    // Two triangles sharing the diagonal from corner 0 to corner 2; the second square drawn uses
    // 4, 5, 6 and 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  if (!vertices.empty())
    ctx.drawTriangles(texture_.get(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                      static_cast<int>(indices.size()), config_.blend);
}

void ParticleSystem::describe(nlohmann::ordered_json& out) const {
  out["file"] = file_;
  out["active"] = active_;
}

}  // namespace eng
