// RaycastAll over boards of unit box colliders: rays along grid lines (the neighbour searches)
// and camera rays (touches), plus the cost of a query right after a tile moved.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace {

using namespace engine;

struct Board {
  std::vector<BoxCollider*> tiles;
  int side = 0;
  Camera* camera = nullptr;
};

// A square board of `count` unit tiles, 1.0 apart on the x-z plane, two layers when large.
Board MakeBoard(int count) {
  Runtime::Reset();
  Board b;
  int layers = count >= 1000 ? 2 : 1;
  b.side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count) / layers)));
  GameObject* root = GameObject::Create("Board");
  for (int i = 0; i < count; ++i) {
    int layer = i / (b.side * b.side), rest = i % (b.side * b.side);
    GameObject* g = GameObject::Create("Tile", &root->transform());
    g->transform().SetLocalPosition({static_cast<float>(rest % b.side), static_cast<float>(layer),
                                     static_cast<float>(rest / b.side)});
    auto* c = g->AddComponent<BoxCollider>();
    c->size = {0.9f, 0.2f, 0.9f};
    b.tiles.push_back(c);
  }
  Screen::SetSize(1280, 720);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  b.camera = cam->AddComponent<Camera>();
  b.camera->orthographicSize = static_cast<float>(b.side) * 0.4f;
  float mid = static_cast<float>(b.side) * 0.5f;
  cam->transform().SetPosition({mid, 20, mid - 20});
  cam->transform().SetRotation(Quaternion::Euler(45, 0, 0));
  Physics::RaycastAll({0, 0, 0}, {1, 0, 0});  // build the broadphase outside the timing
  return b;
}

void BM_GridLineRays(benchmark::State& state) {
  Board b = MakeBoard(static_cast<int>(state.range(0)));
  const Vector3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    BoxCollider* from = b.tiles[i % b.tiles.size()];
    auto r = Physics::RaycastAll(from->transform().position(), dirs[i % 4]);
    hits += r.size();
    benchmark::DoNotOptimize(r.data());
    ++i;
  }
  state.counters["hits/ray"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(i));
  Runtime::Reset();
}
BENCHMARK(BM_GridLineRays)->Arg(100)->Arg(1000)->Arg(10000);

void BM_CameraRays(benchmark::State& state) {
  Board b = MakeBoard(static_cast<int>(state.range(0)));
  Random::Seed(3);
  std::vector<Ray> rays;
  for (int k = 0; k < 256; ++k)
    rays.push_back(b.camera->ViewportPointToRay({Random::value(), Random::value(), 0}));
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto r = Physics::RaycastAll(rays[i++ % rays.size()]);
    hits += r.size();
    benchmark::DoNotOptimize(r.data());
  }
  state.counters["hits/ray"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(i));
  Runtime::Reset();
}
BENCHMARK(BM_CameraRays)->Arg(100)->Arg(1000)->Arg(10000);

// A tween moved one tile since the last query: the broadphase has to catch up first.
void BM_RayAfterOneTileMoved(benchmark::State& state) {
  Board b = MakeBoard(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    Transform& t = b.tiles[i % b.tiles.size()]->transform();
    Vector3 p = t.localPosition();
    t.SetLocalPosition({p.x, p.y + ((i & 1) ? -0.01f : 0.01f), p.z});
    auto r = Physics::RaycastAll(t.position(), {1, 0, 0});
    benchmark::DoNotOptimize(r.data());
    ++i;
  }
  Runtime::Reset();
}
BENCHMARK(BM_RayAfterOneTileMoved)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
