// A frame of the music-driven effects: the audio spectrum's analysis of the listener's mix, and a
// mesh of 10,000 vertices deformed every frame (goal: both together within 1 ms a frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "backends/media/fftw_spectrum_transform.h"
#include "backends/media/null_audio_output.h"
#include "effects/motion/mesh_crush.h"
#include "effects/motion/mesh_deform.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_spectrum.h"
#include "engine/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "support/sound_services.h"

namespace {

constexpr int kGrid = 100;  // 100 x 100 = 10,000 vertices

std::shared_ptr<engine::Mesh> Grid() {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      const float u = static_cast<float>(x) / (kGrid - 1);
      const float v = static_cast<float>(y) / (kGrid - 1);
      vertices.emplace_back(u - 0.5f, v - 0.5f, 0.05f * std::sin(6 * u) * std::cos(6 * v));
      uv.emplace_back(u, v);
    }
  for (int y = 0; y + 1 < kGrid; ++y)
    for (int x = 0; x + 1 < kGrid; ++x) {
      const int i = y * kGrid + x;
      for (int corner : {i, i + kGrid, i + 1, i + 1, i + kGrid, i + kGrid + 1})
        triangles.push_back(corner);
    }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetUVs(uv);
  mesh->SetTriangles(triangles);
  mesh->RecalculateNormals();
  return mesh;
}

// An engine whose listener hears a looping 660 Hz tone through the real transform.
struct MusicScene {
  MusicScene() {
    engine.CreateGameObject("camera").AddComponent<engine::AudioListener>();
    auto* source = engine.CreateGameObject("speaker").AddComponent<engine::AudioSource>();
    auto clip = engine::AudioClip::Create("tone", 48'000, 1, 48'000);
    std::vector<float> samples(48'000);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 660 * i / 48'000.0));
    clip->SetData(samples, 0);
    source->clip = clip;
    source->loop = true;
    source->Play();
    engine.RunFrames(10);
  }
  template <class Deformer>
  Deformer& Deformed(bool withTangents = false) {
    engine::GameObject& object = engine.CreateGameObject("deformed");
    auto mesh = Grid();
    if (withTangents) mesh->RecalculateTangents();
    object.AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    return *object.AddComponent<Deformer>();
  }

  platform::NullAudioOutput output;
  platform::FftwSpectrumTransform transform;
  engine::Engine engine{testing_support::SoundServices(output, transform)};
  engine::AudioSpectrum& spectrum = engine.system<engine::AudioSpectrum>();
};

// The analysis alone: the newest 4096 samples windowed, transformed and banded.
void BM_SpectrumAnalysis(benchmark::State& state) {
  MusicScene scene;
  for (auto _ : state) {
    scene.spectrum.OnFramePhase(engine::FramePhase::Poll);
    benchmark::DoNotOptimize(scene.spectrum.level(3));
  }
}
BENCHMARK(BM_SpectrumAnalysis)->Unit(benchmark::kMicrosecond);

// Whole frames (mixing, analysis, the deformation with its normals, tangents and bounds) of a
// scene with one 10,000-vertex deformed mesh; an empty scene's frame is the baseline.
void BM_FrameWithoutDeformer(benchmark::State& state) {
  MusicScene scene;
  for (auto _ : state) scene.engine.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithoutDeformer)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNoiseDeformedMesh(benchmark::State& state) {
  MusicScene scene;
  scene.Deformed<MeshDeform>().DeformType = MeshDeform::DefType::Perlin;
  scene.engine.Tick(1.0 / 60);
  for (auto _ : state) scene.engine.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithNoiseDeformedMesh)->Unit(benchmark::kMicrosecond);

// The same for a mesh that carries tangents, which are then recomputed as well.
void BM_FrameWithNoiseDeformedTangentMesh(benchmark::State& state) {
  MusicScene scene;
  scene.Deformed<MeshDeform>(true).DeformType = MeshDeform::DefType::Perlin;
  scene.engine.Tick(1.0 / 60);
  for (auto _ : state) scene.engine.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithNoiseDeformedTangentMesh)->Unit(benchmark::kMicrosecond);

void BM_FrameWithVertexDeformedMesh(benchmark::State& state) {
  MusicScene scene;
  MeshDeform& deform = scene.Deformed<MeshDeform>();
  deform.RandomVerticlesCountMin = 50;
  deform.RandomVerticlesCountMax = 100;
  scene.engine.RunFor(0.1);
  for (auto _ : state) scene.engine.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithVertexDeformedMesh)->Unit(benchmark::kMicrosecond);

void BM_FrameWithCrushedMesh(benchmark::State& state) {
  MusicScene scene;
  scene.Deformed<MeshCrush>();
  scene.engine.Tick(1.0 / 60);
  for (auto _ : state) scene.engine.Tick(1.0 / 60);
}
BENCHMARK(BM_FrameWithCrushedMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
