// Engine parts on the bundled assets: the skeleton runtime per skeleton and
// frame, and the action and timer system as the number of busy nodes grows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "bench/bench_app.h"
#include "core/actions/action.h"
#include "core/director/director.h"
#include "core/scene/scene.h"
#include "render/texture.h"
#include "skeleton/skeleton_node.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Every skeleton the app shows, at the data scale it uses most.
const char* const kSkeletons[] = {
    "girl",   "boy",   "Camel_Cutting_PSD", "Parrot", "ant",   "Camel", "Donkey", "Eagle",  "Fox",
    "iguana", "mouse", "ostrich",           "Owl",    "Quail", "Snake", "Spider", "Turkey", "Vulture",
};

void useBundledAssets() {
  eng::setLogToStderr(false);
  eng::Files::instance().setAssetsDir(testing_support::sourcePath("assets"));
}

// One frame of one skeleton: its tracks advance, the pose is applied and the
// world transforms are computed (what the node does every frame), then the
// quads to draw are computed (what each drawn frame adds).
void SkeletonFrame(benchmark::State& state, const std::string& base, bool withQuads) {
  useBundledAssets();
  eng::SkeletonNode* node = eng::SkeletonNode::create(base + ".json", base + ".atlas", 0.65f);
  if (!node) {
    state.SkipWithError("the skeleton does not load");
    return;
  }
  node->retain();
  std::vector<std::string> names = node->animationNames();
  // The longest animation loops, so every frame has keys to apply.
  node->setAnimation(0, names.empty() ? "" : names.front(), true);
  std::vector<eng::AttachmentQuad> quads;
  for (auto _ : state) {
    node->update(kFrame);
    if (withQuads) {
      node->skeleton().computeQuads(quads);
      benchmark::DoNotOptimize(quads.data());
    }
  }
  state.counters["bones"] = static_cast<double>(node->data().bones().size());
  state.counters["slots"] = static_cast<double>(node->data().slots().size());
  node->release();
  eng::AutoreleasePool::instance().drain();
  eng::TextureCache::instance().removeAll();
}

// A frame of the director (no drawing) with n nodes in the running scene,
// each running a repeating sequence of a move, a scale and a fade, and a
// timer every 0.1 s. The cost per node should stay the same as n grows.
void ActionsAndTimers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  eng::Director& d = eng::Director::instance();
  d.reset();
  eng::Scene* scene = eng::Scene::create();
  d.runWithScene(scene);
  long ticks = 0;
  for (int i = 0; i < n; ++i) {
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    node->runAction(eng::RepeatForever::create(eng::Sequence::make(
        eng::MoveBy::create(0.5f, {10, 0}), eng::ScaleTo::create(0.25f, 1.2f), eng::FadeTo::create(0.25f, 100),
        eng::MoveBy::create(0.5f, {-10, 0}), eng::ScaleTo::create(0.25f, 1.0f), eng::FadeTo::create(0.25f, 255))));
    node->schedule([&ticks](float) { ++ticks; }, "tick", 0.1f);
  }
  d.stepFrames(1);
  for (auto _ : state) d.mainLoop(kFrame);
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(ticks);
  d.reset();
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* s : kSkeletons) {
    benchmark::RegisterBenchmark((std::string("SkeletonFrame/pose/") + s).c_str(), SkeletonFrame, std::string(s),
                                 false);
    benchmark::RegisterBenchmark((std::string("SkeletonFrame/pose_and_quads/") + s).c_str(), SkeletonFrame,
                                 std::string(s), true);
  }
  benchmark::RegisterBenchmark("ActionsAndTimers", ActionsAndTimers)
      ->Arg(1)
      ->Arg(10)
      ->Arg(100)
      ->Arg(1000)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
