#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/Internal.h"
#include "engine/Time.h"

namespace engine {

namespace {

constexpr size_t kMaxAnswers = 1 << 14;

// The inverse of a collider's world transform, for working rays in the box's own space.
struct BoxFrame {
  double inv[3][3];       // inverse of the world matrix's 3x3 part, inv[row][col]
  double origin[3];       // the world matrix's translation
  float basis[3][3];      // the 3x3 part it was inverted from, basis[col][row]
  bool singular = false;  // scaled flat: never hit
};

// A collider as the broadphase last saw it: fresh for every query (moves reach it at once
// through its transform, box changes by the next frame).
struct Entry {
  BoxCollider* collider;  // null once destroyed
  uint64_t order;
  Vector3 center, size;
  Vector3 min, max;  // world bounds, slightly grown
  BoxFrame frame;
  int lo[3], hi[3];         // grid cells it was filed under
  bool always = false;      // tested on every ray: oversized, moved off its cells, or added late
  bool filed = false;       // listed in the cells lo..hi by the last filing
  bool queued = false;      // in PhysicsWorld::moved
  bool reportable = false;  // enabled and active, as of `reportedAt` (an activation epoch)
  uint64_t reportedAt = 0;
};

}  // namespace

namespace detail {

// Colliders in creation order plus a uniform grid over their world bounds, filed again lazily
// when colliders come, go or leave their cells.
struct PhysicsWorld {
  std::vector<BoxCollider*> colliders;  // creation order; null where one was destroyed
  std::vector<uint64_t> orders;         // creation order of each slot
  size_t nulls = 0;
  uint64_t nextOrder = 1;
  uint64_t registryVersion = 1;

  bool built = false;
  uint64_t builtRegistry = 0;
  int64_t builtFrame = -1;
  std::vector<Entry> entries;  // creation order; BoxCollider::entry_ is the place of each
  // Each entry's world bounds, packed densely: every candidate of every ray is tested on them.
  struct Bounds {
    Vector3 min, max;
  };
  std::vector<Bounds> bounds;
  // Entries whose transform moved since the last query: a check moves tiles between its rays,
  // and only what moved is looked at again.
  std::vector<uint32_t> moved;

  Vector3 gridMin, cell{1, 1, 1};
  int nx = 1, ny = 1, nz = 1;
  std::vector<uint32_t> cellStart;  // nx*ny*nz + 1 offsets into cellItems
  std::vector<uint32_t> cellItems;  // entry indices
  std::vector<uint32_t> always;     // entries every ray tests (see Entry::always)
  size_t oversized = 0;             // of them, those too large for the grid
  size_t dead = 0;                  // destroyed entries not yet dropped
  std::vector<uint32_t> stamp;
  uint32_t queryStamp = 0;
  std::vector<uint32_t> candidates;
  std::vector<std::pair<uint32_t, RaycastHit>> found;

  // Answers already given while no collider came, went, moved or switched: a check asks the
  // same rays again (a tile's camera ray for its place, a laser's beam after every search).
  struct Query {
    float o[3], d[3], max;
    bool operator==(const Query& q) const { return std::memcmp(this, &q, sizeof(Query)) == 0; }
  };
  struct QueryHash {
    size_t operator()(const Query& q) const {
      uint32_t bits[7];
      std::memcpy(bits, &q, sizeof(bits));
      uint64_t h = 1469598103934665603ull;
      for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  struct Answer {
    Query query;
    std::vector<RaycastHit> hits;     // creation order
    std::vector<RaycastHit> nearest;  // filled when first asked for
    bool sorted = false;
  };
  // Answers keep their lists' room when forgotten: the next frame asks as many again.
  struct Answers {
    std::vector<Answer> pool;  // the first `used` are live
    size_t used = 0;
    std::vector<uint32_t> slots;  // open addressing: pool index + 1, 0 when free
    std::vector<uint32_t> taken;  // slots in use, to free them without a sweep

    size_t size() const { return used; }
    void clear() {
      for (uint32_t s : taken) slots[s] = 0;
      taken.clear();
      used = 0;
    }
    // The answer kept for `q`, or a fresh one to fill (`fresh` tells).
    Answer& Find(const Query& q, bool& fresh) {
      if (slots.size() < 2 * (used + 1)) Grow();
      const size_t mask = slots.size() - 1;
      for (size_t i = QueryHash{}(q)&mask;; i = (i + 1) & mask) {
        if (slots[i] == 0) {
          if (pool.size() == used) pool.emplace_back();
          Answer& a = pool[used++];
          a.query = q;
          a.hits.clear();
          a.sorted = false;
          slots[i] = static_cast<uint32_t>(used);
          taken.push_back(static_cast<uint32_t>(i));
          fresh = true;
          return a;
        }
        Answer& a = pool[slots[i] - 1];
        if (a.query == q) {
          fresh = false;
          return a;
        }
      }
    }
    void Grow() {
      std::vector<uint32_t> old = std::move(slots);
      slots.assign(std::max<size_t>(64, old.size() * 2), 0);
      taken.clear();
      const size_t mask = slots.size() - 1;
      for (uint32_t s : old) {
        if (s == 0) continue;
        size_t i = QueryHash{}(pool[s - 1].query) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = s;
        taken.push_back(static_cast<uint32_t>(i));
      }
    }
  };
  Answers answers;
  const std::vector<RaycastHit> none{};
  uint64_t stateVersion = 0;    // bumped whenever the broadphase sees a change
  uint64_t answersVersion = 0;  // the state the answers belong to
  uint64_t answersActivation = 0;
  uint64_t versionActivation = 0;  // the activation epoch stateVersion last took in

  // From its first query on, a collider hears of its transform's moves.
  void Add(BoxCollider* c);
  void Refresh(uint32_t k);
  bool Listed(const BoxCollider& c) const;
  void Queue(const BoxCollider& c);
  void TransformMoved(const Transform& t);
  void Forget(BoxCollider& c);
  void DropDead();
};

}  // namespace detail

namespace {

using detail::PhysicsWorld;

PhysicsWorld& PW(World& world = World::Current()) {
  return world.Module<PhysicsWorld>(internal::ModuleId::PHYSICS);
}

void ComputeBounds(const BoxCollider& c, Vector3& mn, Vector3& mx) {
  const Matrix4x4& m = c.transform().localToWorldMatrix();
  Vector3 half{std::fabs(c.size.x) * 0.5f, std::fabs(c.size.y) * 0.5f, std::fabs(c.size.z) * 0.5f};
  Vector3 wc = m.MultiplyPoint3x4(c.center);
  // Extent of an oriented box: sum of the absolute axis columns times the half sizes.
  Vector3 ext;
  for (int row = 0; row < 3; ++row)
    ext[row] = std::fabs(m.m[0][row]) * half.x + std::fabs(m.m[1][row]) * half.y +
               std::fabs(m.m[2][row]) * half.z;
  mn = wc - ext;
  mx = wc + ext;
}

// `previous` (the collider's last frame) is kept when only the translation changed: stacks
// slide over each other and back within a check.
BoxFrame ComputeFrame(const BoxCollider& c, const BoxFrame* previous = nullptr) {
  const Matrix4x4& m = c.transform().localToWorldMatrix();
  BoxFrame f;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) f.basis[col][row] = m.m[col][row];
  if (previous && std::memcmp(previous->basis, f.basis, sizeof(f.basis)) == 0) {
    f = *previous;
    for (int i = 0; i < 3; ++i) f.origin[i] = m.m[3][i];
    return f;
  }
  double a[3][3];  // a[row][col]
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) a[row][col] = m.m[col][row];
  for (int i = 0; i < 3; ++i) f.origin[i] = m.m[3][i];
  double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (std::fabs(det) < 1e-24) {
    f.singular = true;
    return f;
  }
  const double id = 1.0 / det;
  double(&inv)[3][3] = f.inv;
  inv[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * id;
  inv[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * id;
  inv[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * id;
  inv[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * id;
  inv[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * id;
  inv[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * id;
  inv[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * id;
  inv[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * id;
  inv[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * id;
  return f;
}

// Ray against one oriented box (`center` and `size` in the frame's local space), worked in
// double. A hit counts when its distance, as reported, is within `maxDistance`.
bool IntersectBox(BoxCollider* c, const BoxFrame& f, Vector3 center, Vector3 size, const Ray& ray,
                  float maxDistance, RaycastHit& hit) {
  if (f.singular) return false;
  const double(&inv)[3][3] = f.inv;
  double rel[3] = {static_cast<double>(ray.origin.x) - f.origin[0],
                   static_cast<double>(ray.origin.y) - f.origin[1],
                   static_cast<double>(ray.origin.z) - f.origin[2]};
  double dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  double lo[3], ld[3], bmin[3], bmax[3];
  for (int i = 0; i < 3; ++i) {
    lo[i] = inv[i][0] * rel[0] + inv[i][1] * rel[1] + inv[i][2] * rel[2];
    ld[i] = inv[i][0] * dir[0] + inv[i][1] * dir[1] + inv[i][2] * dir[2];
    double half = std::fabs(static_cast<double>(size[i])) * 0.5;
    bmin[i] = static_cast<double>(center[i]) - half;
    bmax[i] = static_cast<double>(center[i]) + half;
  }
  if (lo[0] >= bmin[0] && lo[0] <= bmax[0] && lo[1] >= bmin[1] && lo[1] <= bmax[1] &&
      lo[2] >= bmin[2] && lo[2] <= bmax[2])
    return false;  // the ray starts inside this box

  double tEnter = -1e300, tExit = 1e300;
  int axis = -1;
  double sign = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ld[i]) < 1e-15) {
      if (lo[i] < bmin[i] || lo[i] > bmax[i]) return false;
      continue;
    }
    double t1 = (bmin[i] - lo[i]) / ld[i], t2 = (bmax[i] - lo[i]) / ld[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      sign = ld[i] > 0 ? -1.0 : 1.0;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  if (axis < 0 || tEnter < 0 || static_cast<float>(tEnter) > maxDistance) return false;

  hit.distance = static_cast<float>(tEnter);
  hit.point = {static_cast<float>(ray.origin.x + dir[0] * tEnter),
               static_cast<float>(ray.origin.y + dir[1] * tEnter),
               static_cast<float>(ray.origin.z + dir[2] * tEnter)};
  // Normals go through the inverse transpose.
  double n[3] = {sign * inv[axis][0], sign * inv[axis][1], sign * inv[axis][2]};
  double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 0)
    hit.normal = {static_cast<float>(n[0] / len), static_cast<float>(n[1] / len),
                  static_cast<float>(n[2] / len)};
  hit.collider = c;
  return true;
}

// The collider as last seen by the broadphase.
bool IntersectBox(const Entry& e, const Ray& ray, float maxDistance, RaycastHit& hit) {
  return IntersectBox(e.collider, e.frame, e.center, e.size, ray, maxDistance, hit);
}

Entry MakeEntry(BoxCollider* c, const BoxFrame* previous = nullptr) {
  Entry e{c, c->creationOrder(), c->center, c->size, {}, {}, {}, {}, {}};
  e.frame = ComputeFrame(*c, previous);
  ComputeBounds(*c, e.min, e.max);
  Vector3 grow = (e.max - e.min) * 1e-4f + Vector3{1e-4f, 1e-4f, 1e-4f};
  e.min -= grow;
  e.max += grow;
  return e;
}

void CellRange(const PhysicsWorld& w, const Entry& e, int lo[3], int hi[3]) {
  const int dims[3] = {w.nx, w.ny, w.nz};
  for (int i = 0; i < 3; ++i) {
    lo[i] = std::clamp(static_cast<int>(std::floor((e.min[i] - w.gridMin[i]) / w.cell[i])), 0,
                       dims[i] - 1);
    hi[i] = std::clamp(static_cast<int>(std::floor((e.max[i] - w.gridMin[i]) / w.cell[i])), 0,
                       dims[i] - 1);
  }
}

bool InsideGrid(const PhysicsWorld& w, const Entry& e) {
  const int dims[3] = {w.nx, w.ny, w.nz};
  for (int i = 0; i < 3; ++i)
    if (e.min[i] < w.gridMin[i] || e.max[i] > w.gridMin[i] + w.cell[i] * dims[i]) return false;
  return true;
}

// Files every entry in a grid fitted to them all. Entries keep their data: they are fresh.
void File(PhysicsWorld& w) {
  w.stamp.assign(w.entries.size(), 0);
  w.queryStamp = 0;
  w.always.clear();
  w.oversized = 0;
  w.cellItems.clear();
  const size_t n = w.entries.size();
  size_t live = 0;
  Vector3 mn, mx;
  double meanSide = 0;
  for (const Entry& e : w.entries) {
    if (!e.collider) continue;
    mn = live ? Vector3::Min(mn, e.min) : e.min;
    mx = live ? Vector3::Max(mx, e.max) : e.max;
    Vector3 s = e.max - e.min;
    meanSide += std::max({s.x, s.y, s.z});
    ++live;
  }
  if (live == 0) {
    w.nx = w.ny = w.nz = 1;
    w.cellStart.assign(2, 0);
    return;
  }
  meanSide /= static_cast<double>(live);
  Vector3 ext = mx - mn;
  double side = std::max(meanSide, 1e-3);
  const double maxCells = std::max<double>(64.0, 4.0 * static_cast<double>(live));
  int dims[3];
  for (int iter = 0; iter < 32; ++iter) {
    double total = 1;
    for (int i = 0; i < 3; ++i) {
      dims[i] = static_cast<int>(std::clamp(std::ceil(ext[i] / side), 1.0, 256.0));
      total *= dims[i];
    }
    if (total <= maxCells) break;
    side *= 1.25;
  }
  w.nx = dims[0];
  w.ny = dims[1];
  w.nz = dims[2];
  w.gridMin = mn;
  for (int i = 0; i < 3; ++i) w.cell[i] = ext[i] > 0 ? ext[i] / static_cast<float>(dims[i]) : 1.0f;

  const size_t cells = static_cast<size_t>(w.nx) * w.ny * w.nz;
  std::vector<uint32_t> counts(cells + 1, 0);
  auto cellOf = [&w](int x, int y, int z) {
    return (static_cast<size_t>(z) * w.ny + y) * w.nx + x;
  };
  for (size_t k = 0; k < n; ++k) {
    Entry& e = w.entries[k];
    e.always = false;
    e.filed = false;
    if (!e.collider) continue;
    int* lo = e.lo;
    int* hi = e.hi;
    CellRange(w, e, lo, hi);
    size_t span =
        static_cast<size_t>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
    if (span > 64) {
      e.always = true;
      w.always.push_back(static_cast<uint32_t>(k));
      ++w.oversized;
      continue;
    }
    e.filed = true;
    for (int z = lo[2]; z <= hi[2]; ++z)
      for (int y = lo[1]; y <= hi[1]; ++y)
        for (int x = lo[0]; x <= hi[0]; ++x) ++counts[cellOf(x, y, z)];
  }
  w.cellStart.assign(cells + 1, 0);
  for (size_t i = 0; i < cells; ++i) w.cellStart[i + 1] = w.cellStart[i] + counts[i];
  w.cellItems.assign(w.cellStart[cells], 0);
  std::vector<uint32_t> fill(w.cellStart.begin(), w.cellStart.end() - 1);
  for (size_t k = 0; k < n; ++k) {
    const Entry& e = w.entries[k];
    if (!e.collider || e.always) continue;
    for (int z = e.lo[2]; z <= e.hi[2]; ++z)
      for (int y = e.lo[1]; y <= e.hi[1]; ++y)
        for (int x = e.lo[0]; x <= e.hi[0]; ++x)
          w.cellItems[fill[cellOf(x, y, z)]++] = static_cast<uint32_t>(k);
  }
}

void EnsureBuilt(PhysicsWorld& w) {
  const int64_t frame = Time::frameCount();
  if (w.built && w.builtRegistry == w.registryVersion && w.builtFrame == frame && w.moved.empty())
    return;
  const bool newFrame = w.builtFrame != frame;
  bool refile = !w.built;
  // A new frame alone changes nothing a ray sees: kept answers stay good across frames.
  bool changed = !w.built || w.builtRegistry != w.registryVersion || !w.moved.empty();
  if (w.builtRegistry != w.registryVersion) {
    // Colliders made since the last query: tested on every ray until the grid is filed again.
    uint64_t last = w.entries.empty() ? 0 : w.entries.back().order;
    auto first = std::upper_bound(w.orders.begin(), w.orders.end(), last);
    for (size_t i = static_cast<size_t>(first - w.orders.begin()); i < w.colliders.size(); ++i) {
      if (!w.colliders[i]) continue;
      w.Add(w.colliders[i]);
      if (!refile) {
        w.entries.back().always = true;
        w.always.push_back(static_cast<uint32_t>(w.entries.size() - 1));
        w.stamp.push_back(0);
      }
    }
  }
  if (w.built && newFrame) {
    // A box's centre and size have no hook: once a frame every collider is read again.
    for (size_t k = 0; k < w.entries.size(); ++k) {
      const Entry& e = w.entries[k];
      if (e.collider && (e.collider->center != e.center || e.collider->size != e.size)) {
        w.Refresh(static_cast<uint32_t>(k));
        changed = true;
      }
    }
  }
  for (uint32_t k : w.moved) {
    w.entries[k].queued = false;
    w.Refresh(k);
  }
  w.moved.clear();
  const size_t live = w.entries.size() - w.dead;
  if (w.dead > 64 + live / 4) {
    w.DropDead();
    refile = true;
  }
  // Within a frame moved colliders are tested on every ray; the next frame files them again.
  refile =
      refile || (newFrame && w.always.size() > w.oversized) || w.always.size() > 32 + live / 16;
  if (refile) File(w);
  w.built = true;
  w.builtRegistry = w.registryVersion;
  w.builtFrame = frame;
  if (changed) ++w.stateVersion;
}

// Walks the grid's cells along the ray, nearest first, up to `maxDistance`: `onCell(first, last,
// tExit)` gets each cell's entries (an entry filed in several cells comes again) and the
// distance at which the ray leaves the cell; it returns false to stop the walk.
template <class OnCell>
void WalkCells(const PhysicsWorld& w, const Ray& ray, float maxDistance, OnCell&& onCell) {
  // Clip the ray to the grid's box.
  Vector3 gmax{w.gridMin.x + w.cell.x * w.nx, w.gridMin.y + w.cell.y * w.ny,
               w.gridMin.z + w.cell.z * w.nz};
  double t0 = 0, t1 = std::isinf(maxDistance) ? 1e300 : static_cast<double>(maxDistance);
  const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const double gmn[3] = {w.gridMin.x, w.gridMin.y, w.gridMin.z};
  const double gmx[3] = {gmax.x, gmax.y, gmax.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-15) {
      if (o[i] < gmn[i] || o[i] > gmx[i]) return;
      continue;
    }
    double a = (gmn[i] - o[i]) / d[i], b = (gmx[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return;
  }

  const int dims[3] = {w.nx, w.ny, w.nz};
  const double cs[3] = {w.cell.x, w.cell.y, w.cell.z};
  int idx[3], step[3];
  double tMax[3], tDelta[3];
  for (int i = 0; i < 3; ++i) {
    double p = o[i] + d[i] * t0;
    idx[i] = std::clamp(static_cast<int>(std::floor((p - gmn[i]) / cs[i])), 0, dims[i] - 1);
    if (d[i] > 1e-15) {
      step[i] = 1;
      tMax[i] = (gmn[i] + (idx[i] + 1) * cs[i] - o[i]) / d[i];
      tDelta[i] = cs[i] / d[i];
    } else if (d[i] < -1e-15) {
      step[i] = -1;
      tMax[i] = (gmn[i] + idx[i] * cs[i] - o[i]) / d[i];
      tDelta[i] = -cs[i] / d[i];
    } else {
      step[i] = 0;
      tMax[i] = 1e300;
      tDelta[i] = 1e300;
    }
  }
  for (int guard = 0; guard < 1 << 20; ++guard) {
    size_t cellIndex = (static_cast<size_t>(idx[2]) * w.ny + idx[1]) * w.nx + idx[0];
    int axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
    const uint32_t* items = w.cellItems.data();
    if (!onCell(items + w.cellStart[cellIndex], items + w.cellStart[cellIndex + 1], tMax[axis]))
      return;
    if (tMax[axis] > t1) break;
    idx[axis] += step[axis];
    if (idx[axis] < 0 || idx[axis] >= dims[axis]) break;
    tMax[axis] += tDelta[axis];
  }
}

// A fresh stamp for the entries one query has already seen.
uint32_t NextStamp(PhysicsWorld& w) {
  if (++w.queryStamp == 0) {
    std::fill(w.stamp.begin(), w.stamp.end(), 0);
    w.queryStamp = 1;
  }
  return w.queryStamp;
}

// Candidate entries along the ray, each once, in no particular order.
void GatherCandidates(PhysicsWorld& w, const Ray& ray, float maxDistance,
                      std::vector<uint32_t>& out) {
  const uint32_t st = NextStamp(w);
  auto take = [&](uint32_t k) {
    if (w.stamp[k] != st) {
      w.stamp[k] = st;
      out.push_back(k);
    }
  };
  for (uint32_t k : w.always) take(k);
  WalkCells(w, ray, maxDistance, [&](const uint32_t* first, const uint32_t* last, double) {
    for (; first != last; ++first) take(*first);
    return true;
  });
}

bool Reportable(const BoxCollider& c) {
  return c.enabled() && c.gameObject().activeInHierarchy();
}

// One ray against the broadphase's entries: a cheap reject on their (fresh, slightly grown)
// world bounds before the exact test.
struct RayTest {
  PhysicsWorld& w;
  const Ray& ray;
  float maxDistance;
  uint64_t activation;
  double inv[3], org[3];
  double limit;  // bounds are grown, so the exact test decides hits right at the limit

  RayTest(PhysicsWorld& world, const Ray& r, float maxDist, uint64_t activationEpoch)
      : w(world), ray(r), maxDistance(maxDist), activation(activationEpoch) {
    for (int i = 0; i < 3; ++i) {
      org[i] = ray.origin[i];
      inv[i] = ray.direction[i] != 0 ? 1.0 / ray.direction[i] : 1e300;
    }
    limit = std::isinf(maxDistance) ? 1e300 : static_cast<double>(maxDistance);
  }

  bool Hits(uint32_t k, RaycastHit& hit) const {
    const PhysicsWorld::Bounds& b = w.bounds[k];
    double t0 = 0, t1 = limit;
    for (int i = 0; i < 3 && t0 <= t1; ++i) {
      if (ray.direction[i] == 0) {
        if (org[i] < b.min[i] || org[i] > b.max[i]) t0 = 1, t1 = 0;
        continue;
      }
      double a = (b.min[i] - org[i]) * inv[i], c = (b.max[i] - org[i]) * inv[i];
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
    }
    if (t0 > t1) return false;
    Entry& e = w.entries[k];
    if (!e.collider) return false;
    if (e.reportedAt != activation) {
      e.reportable = Reportable(*e.collider);
      e.reportedAt = activation;
    }
    return e.reportable && IntersectBox(e, ray, maxDistance, hit);
  }
};

const std::vector<RaycastHit>& Nearest(PhysicsWorld::Answer& answer) {
  if (!answer.sorted) {
    answer.nearest = answer.hits;
    Physics::SortNearestFirst(answer.nearest);
    answer.sorted = true;
  }
  return answer.nearest;
}

// Nearest first, equal distances by entry (creation order), NaN last: what a stable sort of
// the creation-ordered hits gives.
bool NearerEntry(const std::pair<uint32_t, RaycastHit>& a,
                 const std::pair<uint32_t, RaycastHit>& b) {
  const float da = a.second.distance, db = b.second.distance;
  const bool na = std::isnan(da), nb = std::isnan(db);
  if (na || nb) return na != nb ? nb : a.first < b.first;
  if (da != db) return da < db;
  return a.first < b.first;
}

}  // namespace

namespace detail {

void PhysicsWorld::Add(BoxCollider* c) {
  if (!c->watched_) {
    c->watched_ = &c->transform();
    ++c->watched_->colliders_;
  }
  c->entry_ = static_cast<uint32_t>(entries.size());
  entries.push_back(MakeEntry(c));
  bounds.push_back({entries.back().min, entries.back().max});
}

// A moved or resized collider: refiled in place when it stays in its cells.
void PhysicsWorld::Refresh(uint32_t k) {
  Entry& e = entries[k];
  if (!e.collider) return;
  Entry fresh = MakeEntry(e.collider, &e.frame);
  e.center = fresh.center;
  e.size = fresh.size;
  e.min = fresh.min;
  e.max = fresh.max;
  e.frame = fresh.frame;
  bounds[k] = {e.min, e.max};
  if (!e.filed || !built) return;
  int lo[3], hi[3];
  CellRange(*this, e, lo, hi);
  bool same = InsideGrid(*this, e);
  for (int i = 0; i < 3 && same; ++i) same = lo[i] == e.lo[i] && hi[i] == e.hi[i];
  if (!same && !e.always) {
    e.always = true;
    always.push_back(k);
  } else if (same && e.always) {
    // Back in its cells (a stack laid over another for a comparison, then put back): its
    // cells list it still, so rays need not test it on the side any more.
    e.always = false;
    auto it = std::find(always.begin(), always.end(), k);
    if (it != always.end()) {
      *it = always.back();
      always.pop_back();
    }
  }
}

bool PhysicsWorld::Listed(const BoxCollider& c) const {
  return c.watched_ && c.entry_ < entries.size() && entries[c.entry_].collider == &c;
}

void PhysicsWorld::Queue(const BoxCollider& c) {
  if (!Listed(c)) return;
  Entry& e = entries[c.entry_];
  if (e.queued) return;
  e.queued = true;
  moved.push_back(c.entry_);
}

void PhysicsWorld::TransformMoved(const Transform& t) {
  uint32_t left = t.colliders_;  // those the broadphase knows: once all are queued, stop
  for (const auto& c : t.gameObject().components()) {
    auto* box = dynamic_cast<const BoxCollider*>(c.get());
    if (!box || !Listed(*box)) continue;
    Queue(*box);
    if (--left == 0) break;
  }
}

void PhysicsWorld::Forget(BoxCollider& c) {
  if (Listed(c)) {
    entries[c.entry_].collider = nullptr;
    ++dead;
  }
  if (c.watched_) --c.watched_->colliders_;
  c.watched_ = nullptr;
}

// Entries of destroyed colliders go; the others move up and keep their order.
void PhysicsWorld::DropDead() {
  size_t j = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    if (!entries[k].collider) continue;
    if (j != k) {
      entries[j] = entries[k];
      bounds[j] = bounds[k];
      entries[j].collider->entry_ = static_cast<uint32_t>(j);
    }
    ++j;
  }
  entries.resize(j);
  bounds.resize(j);
  dead = 0;
}

}  // namespace detail

namespace internal {
void ResetPhysics() {
  PhysicsWorld& w = PW();
  w.colliders.clear();
  w.orders.clear();
  w.nulls = 0;
  w.nextOrder = 1;
  ++w.registryVersion;
  w.built = false;
  w.builtFrame = -1;
  w.entries.clear();
  w.bounds.clear();
  w.moved.clear();
  w.dead = 0;
  w.answers.clear();
}

void ColliderTransformMoved(const Transform& t) {
  PhysicsWorld& w = PW(t.world());
  if (w.entries.empty()) return;
  w.TransformMoved(t);
}

// Every enabled, active collider tested one by one; the reference the broadphase must match.
std::vector<RaycastHit> RaycastAllBruteForce(const Ray& ray, float maxDistance) {
  std::vector<RaycastHit> hits;
  if (ray.direction.sqrMagnitude() == 0) return hits;
  for (BoxCollider* c : PW().colliders) {
    if (!c || !Reportable(*c)) continue;
    RaycastHit h;
    if (IntersectBox(c, ComputeFrame(*c), c->center, c->size, ray, maxDistance, h))
      hits.push_back(h);
  }
  return hits;
}
}  // namespace internal

// ---- BoxCollider ------------------------------------------------------------------------------

BoxCollider::BoxCollider() {
  PhysicsWorld& w = PW(world());
  creationOrder_ = w.nextOrder++;
  w.colliders.push_back(this);
  w.orders.push_back(creationOrder_);
  ++w.registryVersion;
}

BoxCollider::~BoxCollider() {
  PhysicsWorld& w = PW(world());
  w.Forget(*this);
  // Creation order keeps both lists sorted; a null keeps its place until compaction.
  auto it = std::lower_bound(w.orders.begin(), w.orders.end(), creationOrder_);
  if (it != w.orders.end() && *it == creationOrder_) {
    size_t i = static_cast<size_t>(it - w.orders.begin());
    if (w.colliders[i] == this) {
      w.colliders[i] = nullptr;
      ++w.nulls;
    }
  }
  ++w.registryVersion;
  if (w.nulls > 64 && w.nulls * 2 > w.colliders.size()) {
    size_t j = 0;
    for (size_t i = 0; i < w.colliders.size(); ++i) {
      if (!w.colliders[i]) continue;
      w.colliders[j] = w.colliders[i];
      w.orders[j++] = w.orders[i];
    }
    w.colliders.resize(j);
    w.orders.resize(j);
    w.nulls = 0;
  }
}

const std::string& BoxCollider::tag() const {
  return gameObject().tag();
}

void BoxCollider::GetWorldBounds(Vector3& min, Vector3& max) const {
  ComputeBounds(*this, min, max);
}

bool BoxCollider::ContainsPoint(Vector3 worldPoint) const {
  Vector3 p = transform().InverseTransformPoint(worldPoint);
  for (int i = 0; i < 3; ++i) {
    float half = std::fabs(size[i]) * 0.5f;
    if (p[i] < center[i] - half || p[i] > center[i] + half) return false;
  }
  return true;
}

// ---- Physics ----------------------------------------------------------------------------------

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
  return RaycastAllView(ray, maxDistance);
}

const std::vector<RaycastHit>& Physics::RaycastAllView(const Ray& ray, float maxDistance,
                                                       bool nearestFirst) {
  World& world = World::Current();
  PhysicsWorld& w = PW(world);
  if (ray.direction.sqrMagnitude() == 0 || !(maxDistance >= 0)) return w.none;
  EnsureBuilt(w);
  const uint64_t activation = world.scenes().activationEpoch;
  if (w.answersVersion != w.stateVersion || w.answersActivation != activation ||
      w.answers.size() >= kMaxAnswers) {
    w.answers.clear();
    w.answersVersion = w.stateVersion;
    w.answersActivation = activation;
  }
  const PhysicsWorld::Query query{{ray.origin.x, ray.origin.y, ray.origin.z},
                                  {ray.direction.x, ray.direction.y, ray.direction.z},
                                  maxDistance};
  bool fresh = false;
  PhysicsWorld::Answer& answer = w.answers.Find(query, fresh);
  if (!fresh) return nearestFirst ? Nearest(answer) : answer.hits;
  std::vector<uint32_t>& candidates = w.candidates;  // reused: queries never nest
  candidates.clear();
  GatherCandidates(w, ray, maxDistance, candidates);
  const RayTest test(w, ray, maxDistance, activation);
  std::vector<std::pair<uint32_t, RaycastHit>>& found = w.found;
  found.clear();
  RaycastHit h;
  for (uint32_t k : candidates)
    if (test.Hits(k, h)) found.emplace_back(k, h);
  // Entries are in creation order: sorting the few hits by entry gives the documented order.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  answer.hits.reserve(found.size());
  for (const auto& f : found) answer.hits.push_back(f.second);
  return nearestFirst ? Nearest(answer) : answer.hits;
}

bool Physics::RaycastNearestFirst(const Ray& ray, float maxDistance,
                                  const std::function<bool(const RaycastHit&)>& visit) {
  World& world = World::Current();
  PhysicsWorld& w = PW(world);
  if (ray.direction.sqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
  EnsureBuilt(w);
  const RayTest test(w, ray, maxDistance, world.scenes().activationEpoch);
  std::vector<std::pair<uint32_t, RaycastHit>>& pending = w.found;  // reused: queries never nest
  pending.clear();
  const uint32_t st = NextStamp(w);
  RaycastHit h;
  auto consider = [&](uint32_t k) {
    if (w.stamp[k] == st) return;
    w.stamp[k] = st;
    if (test.Hits(k, h)) pending.emplace_back(k, h);
  };
  // Offers the pending hits nearer than `below`, in order; true once `visit` has stopped.
  auto offer = [&](double below) {
    std::sort(pending.begin(), pending.end(), NearerEntry);
    size_t n = 0;
    for (; n < pending.size() && pending[n].second.distance < below; ++n)
      if (visit(pending[n].second)) return true;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
    return false;
  };
  for (uint32_t k : w.always) consider(k);
  bool stopped = false;
  WalkCells(w, ray, maxDistance, [&](const uint32_t* first, const uint32_t* last, double tExit) {
    for (; first != last; ++first) consider(*first);
    // A box not met yet is entered beyond this cell; the margin covers rounding.
    stopped = offer(tExit - 1e-3 - 1e-5 * std::fabs(tExit));
    return !stopped;
  });
  if (stopped || offer(std::numeric_limits<double>::infinity())) return true;
  for (const auto& p : pending)  // NaN distances, if any, come last
    if (visit(p.second)) return true;
  return false;
}

void Physics::SortNearestFirst(std::vector<RaycastHit>& hits) {
  auto nearer = [](const RaycastHit& a, const RaycastHit& b) {
    if (std::isnan(a.distance)) return false;
    if (std::isnan(b.distance)) return true;
    return a.distance < b.distance;
  };
  // A ray meets a handful of boxes: a stable insertion sort, without the merge buffer.
  if (hits.size() > 16) {
    std::stable_sort(hits.begin(), hits.end(), nearer);
    return;
  }
  for (size_t i = 1; i < hits.size(); ++i) {
    const RaycastHit hit = hits[i];
    size_t j = i;
    for (; j > 0 && nearer(hit, hits[j - 1]); --j) hits[j] = hits[j - 1];
    hits[j] = hit;
  }
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance) {
  return RaycastAll(Ray(origin, direction), maxDistance);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  auto hits = RaycastAll(ray, maxDistance);
  if (hits.empty()) return false;
  size_t best = 0;
  for (size_t i = 1; i < hits.size(); ++i)
    if (hits[i].distance < hits[best].distance) best = i;
  hit = hits[best];
  return true;
}

uint64_t Physics::stateVersion() {
  World& world = World::Current();
  PhysicsWorld& w = PW(world);
  EnsureBuilt(w);
  const uint64_t activation = world.scenes().activationEpoch;
  if (w.versionActivation != activation) {
    w.versionActivation = activation;
    ++w.stateVersion;
  }
  return w.stateVersion;
}

int Physics::colliderCount() {
  PhysicsWorld& w = PW();
  return static_cast<int>(w.colliders.size() - w.nulls);
}

}  // namespace engine
