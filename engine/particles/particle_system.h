#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/ref.h"
#include "core/scene/node.h"
#include "render/render_context.h"

namespace eng {

class Texture;
class ParticleFile;

// What a particle file describes. Angles are in degrees, counter-clockwise
// from the x axis; spins in degrees, clockwise; sizes in node units.
struct ParticleConfig {
  enum class Mode { Gravity, Radius };
  enum class PositionType {
    Free,      // living particles stay where they are in the world when the emitter moves
    Relative,  // they stay put in the emitter's parent, following the parent when it moves
    Grouped,   // they move with the emitter
  };

  Mode mode = Mode::Gravity;
  PositionType positionType = PositionType::Free;
  int maxParticles = 0;
  float duration = -1;     // seconds of emission; -1 emits forever
  float emissionRate = 0;  // particles per second
  float life = 0, lifeVar = 0;
  float angle = 0, angleVar = 0;
  Vec2 sourcePosition, positionVar;
  float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;  // endSize -1: keeps its start size
  Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  // Gravity mode
  Vec2 gravity;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  bool rotationIsDir = false;
  // Radius mode
  float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;  // endRadius -1: keeps its start
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  float yFlip = 1;
  BlendMode blend = BlendMode::Alpha;
  std::string textureFileName;
};

// A particle emitter read from a property-list file in the common
// particle-emitter format. Emits and moves its particles on the virtual clock
// while it is in the running scene, with random numbers from a generator of
// its own, seeded from the engine's one source when it is created; draws them
// as textured squares.
class ParticleSystem : public Node {
 public:
  struct Particle {
    Vec2 pos;     // from where it was emitted, node units
    Vec2 origin;  // where it was emitted: world (free), parent (relative) or node (grouped) coordinates
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode (radians)
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };

  // nullptr, with one log line, when the file or its texture cannot be read.
  static ParticleSystem* create(const std::string& plistFile);
  const char* kind() const override { return "ParticleSystem"; }

  // Starts emitting anew, dropping the living particles.
  void resetSystem();
  // Stops emitting; living particles play out.
  void stopSystem();
  bool isActive() const { return active_; }
  // When on, the system leaves its parent once it has stopped and its last
  // particle has died.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  const ParticleConfig& config() const { return config_; }
  void setPositionType(ParticleConfig::PositionType type) { config_.positionType = type; }
  void setDuration(float seconds) { config_.duration = seconds; }
  void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
  BlendMode getBlendMode() const { return config_.blend; }
  Texture* getTexture() const { return texture_.get(); }
  const std::string& fileName() const { return file_; }

  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  int getTotalParticles() const { return config_.maxParticles; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Each living particle's centre in this node's coordinates, as drawn now.
  std::vector<Vec2> particlePositions() const;

  void onEnter() override;
  void update(float dt) override;
  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;
  void describe(nlohmann::ordered_json& out) const override;

 private:
  ParticleSystem(ParticleConfig config, Texture* texture, std::string file);
  float random11();
  void addParticle();
  Vec2 localCentre(const Particle& p, const Affine& parentToNode, const Affine& worldToNode) const;

  ParticleConfig config_;
  RefPtr<Texture> texture_;
  std::string file_;
  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool active_ = true;
  bool autoRemove_ = false;
  float elapsed_ = 0;
  float emitCounter_ = 0;
};

}  // namespace eng
