// A bounded random sequence of interface calls with hostile arguments, on fixed seeds:
// nulls, NaN, infinities, subnormals, huge values, released and foreign handles, bad
// matrices, and calls made from inside the library's own callbacks. Whatever the
// sequence, every vertex stays finite, every mass and inertia read back lies in its range
// and every body made is visited; the sanitizer build checks that no call touches freed
// memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "physics/scene.h"
#include "tests/support/physics/body_probe.h"

namespace {

constexpr PhysicsReal kInf = std::numeric_limits<PhysicsReal>::infinity();
constexpr PhysicsReal kNaN = std::numeric_limits<PhysicsReal>::quiet_NaN();
// The smallest positive value the type holds; halving it would already round to zero.
constexpr PhysicsReal kSubnormal = std::numeric_limits<PhysicsReal>::denorm_min();
constexpr PhysicsReal kLargest = std::numeric_limits<PhysicsReal>::max();

// With the eight seeds below this makes up to 9600 outermost calls, plus the nested ones.
constexpr int kCallsPerSeed = 1200;
// CreateBodyIn stops asking for bodies at this count, which bounds the cost of an update and of
// the check made after each call.
constexpr size_t kMostBodiesPerWorld = 24;
// Calls made from inside callbacks: at most two deep, and a few per outermost call, or a
// single update could run thousands of nested updates.
constexpr int kDeepestNesting = 2;
// One budget for both depths: Run refills it before each outermost call, and each nested call
// takes one from it.
constexpr int kNestedCallsPerCall = 6;

// The test's own record of what a world should hold. CheckWorlds compares it with what the library
// reports, so it must change only when a call really took effect.
struct WorldSlot {
  PhysicsWorld* world = nullptr;
  std::vector<PhysicsShape*> shapes;  // every handle it gave, released or not
  // Grows only when NewtonCreateBody returns a handle and empties only with its world, as no call
  // here destroys a single body.
  std::vector<PhysicsBody*> bodies;
  // Open calls running its callbacks: a destroy then is ignored and the world stays.
  int busy = 0;
};

// Run fills empty slots with worlds, lets Call draw one weighted action, then has CheckWorlds
// compare the worlds with the slots. Callbacks come back in through the global caller and may
// start further actions through NestedCall. Every choice comes from the one generator, so adding,
// removing or reordering a draw changes all that follows it for a seed.
class HostileCaller {
 public:
  explicit HostileCaller(uint32_t seed) : random_(seed) {}
  ~HostileCaller() {
    // A slot holds null here if its world was destroyed by the last call, so NewtonDestroy must
    // take null too.
    for (WorldSlot& slot : slots_) NewtonDestroy(slot.world);
  }

  void Run(int calls);

  // The callbacks the library runs.
  void ForceCallback(PhysicsBody* body);
  void VisitBody(PhysicsBody* body);
  void VisitPolygon(int32_t vertexCount, const PhysicsReal* vertices);

 private:
  void Call();
  void NestedCall();
  void CheckWorlds(int call);

  // The calls, each with arguments drawn for it.
  PhysicsShape* CreateBoxIn(WorldSlot& slot);
  PhysicsBody* CreateBodyIn(WorldSlot& slot, PhysicsShape* shape);
  void SetMassOf(PhysicsBody* body);
  void Place(PhysicsBody* body);
  void SetCallbackOf(PhysicsBody* body);
  // A box, a body on it and the shape's release (sometimes twice), a mass, a place and a
  // callback, each with arguments as hostile as those of the single calls.
  void BuildBody();
  void CreateBox() { CreateBoxIn(AnySlot()); }
  void CreateBody() { CreateBodyIn(AnySlot(), AnyShape()); }
  void SetMass() { SetMassOf(AnyBody()); }
  // Shares its name with the overload that takes a body, which is why the table in Call needs a
  // cast to choose this one.
  void Place() { Place(AnyBody()); }
  void SetCallback() { SetCallbackOf(AnyBody()); }
  void DestroyWorld();
  void ReleaseShape();
  void ReadMass();
  void SetForceOutsideCallback();
  void SetElasticity();
  void Update();
  void IterateBodies();
  void IteratePolygons();

  // Arguments.
  size_t Pick(size_t count) { return random_() % count; }
  // Pick(100) gives 0 to 99, so Chance(5) is true for 0 to 4.
  bool Chance(int percent) { return Pick(100) < static_cast<size_t>(percent); }
  // Keeps the top 53 of 64 random bits and scales them by 2^-53, giving a fraction in [0, 1). A
  // raw draw of 2^63 becomes 0.5, so Uniform(-105, 105) returns 0 for it.
  PhysicsReal Uniform(PhysicsReal low, PhysicsReal high) {
    return low + (high - low) * static_cast<PhysicsReal>(random_() >> 11) * 0x1p-53;
  }
  PhysicsReal HostileReal();
  PhysicsReal InRangeOrNot(PhysicsReal low, PhysicsReal high);
  PhysicsReal ForceComponent(PhysicsReal mass);
  const PhysicsReal* Matrix(PhysicsReal matrix[16]);
  WorldSlot& AnySlot() { return slots_[Pick(2)]; }
  PhysicsWorld* AnyWorld();
  PhysicsShape* AnyShape();
  PhysicsBody* AnyBody(WorldSlot** owner = nullptr);

  std::mt19937_64 random_;
  WorldSlot slots_[2];
  // Handles kept after their world is destroyed, so that AnyShape can go on passing them in.
  std::vector<PhysicsShape*> shapesOfGoneWorlds_;
  int depth_ = 0;
  int nestedCallsLeft_ = 0;
  // Set by VisitPolygon and never cleared; CheckWorlds reports it after the outermost call.
  bool nonFiniteVertexSeen_ = false;
};

// The callbacks are plain functions and carry no pointer to the test, so they find the running
// sequence here. It must be set whenever a call may run one of them.
HostileCaller* caller = nullptr;
void ForceCallback(PhysicsBody* body) { caller->ForceCallback(body); }
void VisitBody(PhysicsBody* body) { caller->VisitBody(body); }
void VisitPolygon(PhysicsBody*, int32_t vertexCount, const PhysicsReal* vertices) {
  caller->VisitPolygon(vertexCount, vertices);
}

PhysicsReal HostileCaller::HostileReal() {
  static const PhysicsReal kPool[] = {0,     -0.0,  1,      -1,    10,     1e-3,  kNaN,      kInf,     -kInf,
                                      kSubnormal, -kSubnormal, 1e-310, 2.2e-308, 1e-300, 1e-12, 1e-6,
                                      1e4,   1e5,   1e12,   1e18,  1e300,  1e308, kLargest, -kLargest};
  // A quarter of the draws are ordinary values, a quarter spread over all magnitudes, and half
  // come from the pool.
  switch (Pick(4)) {
    case 0: return Uniform(-1000, 1000);
    // The exponent range runs past both ends of a double: near -330 the power underflows to zero,
    // and near 309 it overflows to infinity.
    case 1: return (Chance(50) ? 1 : -1) * std::pow(10.0, Uniform(-330, 309));
    default: return kPool[Pick(std::size(kPool))];
  }
}

// The ends of a range, values inside it, and anything at all.
PhysicsReal HostileCaller::InRangeOrNot(PhysicsReal low, PhysicsReal high) {
  switch (Pick(5)) {
    case 0: return low;
    case 1: return high;
    // Uniform in the exponent, so small and large magnitudes come up equally often: between 1e-6
    // and 1e12 half the draws fall below 1e3. Both ends must be above zero for the logarithm.
    case 2: return std::pow(10.0, Uniform(std::log10(low), std::log10(high)));
    // A plain value that lies inside each range passed in here, so that some bodies get ordinary
    // masses.
    case 3: return 10;
    default: return HostileReal();
  }
}

// The largest force a body of this mass takes, either way, others inside, and anything.
PhysicsReal HostileCaller::ForceComponent(PhysicsReal mass) {
  switch (Pick(5)) {
    // The limit grows with the mass: 1e5 for a mass of 10.
    case 0: return 1e4 * mass;
    case 1: return -1e4 * mass;
    case 2: return Uniform(-1e4, 1e4) * mass;
    case 3: return -10 * mass;
    default: return HostileReal();
  }
}

// A placement near the others, at the world's edge or far outside it, or something that
// is not a placement at all; sometimes no matrix.
const PhysicsReal* HostileCaller::Matrix(PhysicsReal m[16]) {
  if (Chance(5)) return nullptr;
  // Four random components scaled to length one make a unit quaternion, and so a proper rotation
  // before any damage is done below.
  PhysicsReal q[4] = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
  const PhysicsReal norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  for (PhysicsReal& c : q) c = norm > 1e-3 ? c / norm : 0;
  // Too short to scale reliably: the line above has zeroed all four, and this makes it the
  // identity.
  if (norm <= 1e-3) q[0] = 1;
  const PhysicsReal w = q[0], x = q[1], y = q[2], z = q[3];
  // Each row is where one of the body's axes points. A quarter turn about z has w = z = sqrt(1/2),
  // so the first row is (0, 1, 0): the x axis turns onto y.
  const PhysicsReal rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                                  {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                                  {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[4 * r + c] = rows[r][c];
    m[4 * r + 3] = 0;
  }
  // Drawn once, so all three axes get the same kind of position. Two draws in five fall through to
  // the last branch, a small region where bodies meet.
  const size_t where = Pick(5);
  for (int axis = 0; axis < 3; ++axis) {
    if (where == 0) m[12 + axis] = Uniform(-105, 105);
    else if (where == 1) m[12 + axis] = (Chance(50) ? 1e6 : -1e6) * (Chance(50) ? 1 : 1 + 1e-9);
    else if (where == 2) m[12 + axis] = HostileReal();
    else m[12 + axis] = axis == 1 ? Uniform(0, 6) : Uniform(-3, 3);
  }
  m[15] = 1;
  // One matrix in five is altered after it was built correctly, so each kind of damage is the only
  // thing wrong with its rotation.
  if (Chance(20)) {
    switch (Pick(5)) {
      // Any of the 16 entries, the last column included.
      case 0: m[Pick(16)] = HostileReal(); break;
      case 1: for (int i = 0; i < 12; ++i) m[i] *= 1 + 1e-4; break;  // scaled past the tolerance
      case 2: for (int i = 0; i < 12; ++i) m[i] *= 1 + 1e-6; break;  // scaled within it
      // Negating one row turns the determinant from 1 to -1.
      case 3: for (int i = 8; i < 11; ++i) m[i] = -m[i]; break;      // mirrored
      default: for (int i = 0; i < 16; ++i) m[i] = 0; break;
    }
  }
  return m;
}

PhysicsWorld* HostileCaller::AnyWorld() { return Chance(5) ? nullptr : AnySlot().world; }

// Shapes of either world, released or not, of worlds long gone, or none.
PhysicsShape* HostileCaller::AnyShape() {
  const std::vector<PhysicsShape*>& from = Chance(10) ? shapesOfGoneWorlds_ : AnySlot().shapes;
  // The list of gone worlds is empty until the first destroy, and a new world has no shapes.
  if (from.empty() || Chance(5)) return nullptr;
  return from[Pick(from.size())];
}

// Bodies come only from worlds still recorded, since DestroyWorld empties the slot. The owner is
// filled in before the early return, so a caller may use it even when the body is null.
PhysicsBody* HostileCaller::AnyBody(WorldSlot** owner) {
  WorldSlot& slot = AnySlot();
  if (owner) *owner = &slot;
  if (slot.bodies.empty() || Chance(5)) return nullptr;
  return slot.bodies[Pick(slot.bodies.size())];
}

void HostileCaller::DestroyWorld() {
  WorldSlot& slot = AnySlot();
  // Made even while the world is busy, because that ignored destroy is part of what is tested.
  NewtonDestroy(slot.world);
  // The world still stands, so its record must stay as well, or CheckWorlds would find more bodies
  // than it expects.
  if (slot.busy > 0) return;
  // Save the handles before the reset below, which clears them. The slot then holds null until Run
  // refills it, so later nested calls may be given a null world.
  shapesOfGoneWorlds_.insert(shapesOfGoneWorlds_.end(), slot.shapes.begin(), slot.shapes.end());
  slot = WorldSlot{};
}

PhysicsShape* HostileCaller::CreateBoxIn(WorldSlot& slot) {
  PhysicsReal edges[3];
  for (PhysicsReal& edge : edges) {
    static const PhysicsReal kSizes[] = {1e-3, 0.01, 10, 1000};
    // 60 in 100 edges are ordinary, 20 come from the listed sizes and 20 may be anything.
    edge = Chance(60) ? Uniform(0.2, 3) : Chance(50) ? kSizes[Pick(std::size(kSizes))] : HostileReal();
  }
  static const PhysicsReal kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  PhysicsWorld* world = Chance(5) ? nullptr : slot.world;
  const PhysicsReal* offset = Chance(5) ? kIdentity : nullptr;
  PhysicsShape* shape = NewtonCreateBox(world, edges[0], edges[1], edges[2], offset);
  // Releasing a shape does not take it off this list, so later calls can use a released handle.
  if (shape) slot.shapes.push_back(shape);
  return shape;
}

// The shape may be null, released or from the other world. Only a returned handle is recorded, as
// CheckWorlds expects exactly those bodies.
PhysicsBody* HostileCaller::CreateBodyIn(WorldSlot& slot, PhysicsShape* shape) {
  if (slot.bodies.size() >= kMostBodiesPerWorld) return nullptr;
  PhysicsBody* body = NewtonCreateBody(Chance(5) ? nullptr : slot.world, shape);
  if (body) slot.bodies.push_back(body);
  return body;
}

void HostileCaller::SetMassOf(PhysicsBody* body) {
  const PhysicsReal mass = InRangeOrNot(1e-6, 1e12);
  PhysicsReal inertia[3];
  if (Chance(50)) {
    // Spread about as widely as allowed, or a little wider.
    const PhysicsReal least = InRangeOrNot(1e-12, 1e10);
    // Half the factors lie in 1 to 1e8, four in ten are 1e8 exactly and one in ten is 1.01e8. With
    // least at 1e10, a factor of 1e8 lands on 1e18, the top of the inertia range.
    for (PhysicsReal& value : inertia) value = least * (Chance(50) ? Uniform(1, 1e8) : Chance(80) ? 1e8 : 1.01e8);
  } else {
    // Drawn independently, so the three can each be in range and still lie too far apart.
    for (PhysicsReal& value : inertia) value = InRangeOrNot(1e-12, 1e18);
  }
  NewtonBodySetMassMatrix(body, mass, inertia[0], inertia[1], inertia[2]);
}

void HostileCaller::Place(PhysicsBody* body) {
  PhysicsReal matrix[16];
  NewtonBodySetMatrix(body, Matrix(matrix));
}

void HostileCaller::SetCallbackOf(PhysicsBody* body) {
  // The leading colons pick the free function; inside the class the bare name would find the
  // member.
  static const NewtonApplyForceAndTorque kCallbacks[] = {nullptr, ApplyGravity, ::ForceCallback};
  NewtonBodySetForceAndTorqueCallback(body, kCallbacks[Pick(std::size(kCallbacks))]);
}

void HostileCaller::BuildBody() {
  WorldSlot& slot = AnySlot();
  PhysicsShape* shape = CreateBoxIn(slot);
  PhysicsBody* body = CreateBodyIn(slot, shape);
  // Released at once, while the body still uses it. Either handle may be null here if its creation
  // was refused, and the calls below then get null.
  NewtonReleaseCollision(slot.world, shape);
  if (Chance(10)) NewtonReleaseCollision(slot.world, shape);
  if (Chance(80)) SetMassOf(body);
  Place(body);
  SetCallbackOf(body);
}

void HostileCaller::ReleaseShape() { NewtonReleaseCollision(AnyWorld(), AnyShape()); }

void HostileCaller::ReadMass() {
  // Starting at -1 shows whether the call wrote anything: for a null body a zero must come back.
  // The check reads values[1] because its pointer is passed every time, while those for mass and
  // iyy are sometimes null.
  PhysicsReal values[4] = {-1, -1, -1, -1};
  PhysicsBody* body = AnyBody();
  PhysicsReal* mass = Chance(20) ? nullptr : &values[0];
  PhysicsReal* iyy = Chance(20) ? nullptr : &values[2];
  NewtonBodyGetMassMatrix(body, mass, &values[1], iyy, &values[3]);
  if (!body) {
    EXPECT_EQ(values[1], 0.0);
  }
}

void HostileCaller::SetForceOutsideCallback() {
  const PhysicsReal force[3] = {HostileReal(), HostileReal(), HostileReal()};
  // Through NestedCall this can also run during a callback, on whichever body is drawn.
  NewtonBodySetForce(AnyBody(), Chance(5) ? nullptr : force);
}

void HostileCaller::SetElasticity() {
  // Zero fills half the list, so about a quarter of the calls name the valid group twice.
  static const int32_t kGroups[] = {0, 0, 0, 1, -1, std::numeric_limits<int32_t>::min()};
  PhysicsWorld* world = AnyWorld();
  EXPECT_EQ(NewtonMaterialGetDefaultGroupID(world), 0);
  const int32_t first = kGroups[Pick(std::size(kGroups))];
  const int32_t second = kGroups[Pick(std::size(kGroups))];
  NewtonMaterialSetDefaultElasticity(world, first, second, Chance(50) ? Uniform(-0.5, 1.5) : HostileReal());
}

void HostileCaller::Update() {
  static const PhysicsReal kSteps[] = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.015, 0.1,  0.25, 10,   1e308, 1e-6,
                                       1e-9,     0.99e-9,  1e-15,    1e-300, kSubnormal, 0,   -0.1, kNaN, kInf};
  WorldSlot& slot = AnySlot();
  // A count rather than a flag, since a nested call can open the same world again. The reference
  // stays good throughout, as DestroyWorld resets a slot in place.
  ++slot.busy;
  NewtonUpdate(slot.world, kSteps[Pick(std::size(kSteps))]);
  --slot.busy;
}

void HostileCaller::IterateBodies() {
  WorldSlot& slot = AnySlot();
  ++slot.busy;
  NewtonWorldForEachBodyDo(slot.world, Chance(5) ? nullptr : ::VisitBody);
  --slot.busy;
}

void HostileCaller::IteratePolygons() {
  WorldSlot* slot = nullptr;
  PhysicsBody* body = AnyBody(&slot);
  ++slot->busy;
  NewtonBodyForEachPolygonDo(body, Chance(5) ? nullptr : ::VisitPolygon);
  --slot->busy;
}

void HostileCaller::ForceCallback(PhysicsBody* body) {
  if (Chance(80)) {
    PhysicsReal mass;
    // Ask the library for the mass rather than remember it, since an earlier mass may have been
    // refused.
    NewtonBodyGetMassMatrix(body, &mass, nullptr, nullptr, nullptr);
    const PhysicsReal force[3] = {ForceComponent(mass), ForceComponent(mass), ForceComponent(mass)};
    NewtonBodySetForce(body, force);
  }
  // Comes after the force is set, so a nested call can change the very mass that force was sized
  // for.
  if (Chance(2)) NestedCall();
}

void HostileCaller::VisitBody(PhysicsBody* body) {
  if (Chance(30)) NewtonBodyForEachPolygonDo(body, ::VisitPolygon);
  if (Chance(10)) NestedCall();
}

void HostileCaller::VisitPolygon(int32_t vertexCount, const PhysicsReal* vertices) {
  EXPECT_EQ(vertexCount, 4);
  // Three coordinates a vertex, 12 for a quad. The result is only noted here, and CheckWorlds
  // reports it with the number of the call.
  for (int32_t i = 0; i < 3 * vertexCount; ++i)
    if (!std::isfinite(vertices[i])) nonFiniteVertexSeen_ = true;
  if (Chance(2)) NestedCall();
}

void HostileCaller::NestedCall() {
  // Say an update's callback nests an update (depth 1, five calls left) and a callback of that one
  // nests again (depth 2, four left). Callbacks run from there return at once.
  if (depth_ >= kDeepestNesting || nestedCallsLeft_ <= 0) return;
  --nestedCallsLeft_;
  ++depth_;
  Call();
  --depth_;
}

void HostileCaller::Call() {
  // Weighted so that worlds fill with bodies that meet, and live long enough to matter.
  struct WeightedCall {
    int weight;
    void (HostileCaller::*call)();
  };
  // The weights add up to 50. A draw of 13 loses 1 for DestroyWorld and 10 for BuildBody, and the
  // 2 left is below 3, so CreateBox runs.
  static const WeightedCall kCalls[] = {
      {1, &HostileCaller::DestroyWorld},  {10, &HostileCaller::BuildBody},   {3, &HostileCaller::CreateBox},
      {3, &HostileCaller::ReleaseShape},  {3, &HostileCaller::CreateBody},   {4, &HostileCaller::SetMass},
      {1, &HostileCaller::ReadMass},      {4, static_cast<void (HostileCaller::*)()>(&HostileCaller::Place)},        {2, &HostileCaller::SetCallback},
      {2, &HostileCaller::SetForceOutsideCallback}, {1, &HostileCaller::SetElasticity},
      {12, &HostileCaller::Update},       {2, &HostileCaller::IterateBodies}, {2, &HostileCaller::IteratePolygons}};
  int total = 0;
  for (const WeightedCall& c : kCalls) total += c.weight;
  int drawn = static_cast<int>(Pick(total));
  for (const WeightedCall& c : kCalls) {
    if (drawn < c.weight) return (this->*c.call)();
    drawn -= c.weight;
  }
}

// False for NaN, as both comparisons fail.
bool InRange(PhysicsReal value, PhysicsReal low, PhysicsReal high) { return value >= low && value <= high; }

void HostileCaller::CheckWorlds(int call) {
  EXPECT_FALSE(nonFiniteVertexSeen_) << "a polygon callback got a vertex that is not finite, by call " << call;
  for (const WorldSlot& slot : slots_) {
    if (!slot.world) continue;
    const std::vector<BodyState> states = CaptureWorld(slot.world);
    // A failed ASSERT leaves only this function; Run stops the sequence itself.
    ASSERT_EQ(states.size(), slot.bodies.size()) << "call " << call;
    for (size_t i = 0; i < states.size(); ++i) {
      const BodyState& state = states[i];
      ASSERT_EQ(state.faceCount, 6);
      for (const Face& face : state.faces)
        for (const Vec3& v : face.vertices)
          ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
              << "call " << call << " body " << i;
      PhysicsReal mass, inertia[3];
      NewtonBodyGetMassMatrix(state.body, &mass, &inertia[0], &inertia[1], &inertia[2]);
      // Zero lies outside the ranges below, so a body that reads back no mass is checked only for
      // its vertices.
      if (mass == 0) continue;
      EXPECT_TRUE(InRange(mass, 1e-6, 1e12)) << mass;
      for (const PhysicsReal value : inertia) EXPECT_TRUE(InRange(value, 1e-12, 1e18)) << value;
      // Inertias of 1, 1 and 1e8 pass; 1, 1 and 1.01e8 would not.
      EXPECT_LE(std::max({inertia[0], inertia[1], inertia[2]}), 1e8 * std::min({inertia[0], inertia[1], inertia[2]}));
    }
  }
}

void HostileCaller::Run(int calls) {
  for (int call = 0; call < calls; ++call) {
    for (WorldSlot& slot : slots_)
      if (!slot.world) slot.world = NewtonCreate(nullptr, nullptr);
    nestedCallsLeft_ = kNestedCallsPerCall;
    Call();
    CheckWorlds(call);
    // Stop at the first failure, so that the call number reported is the one that caused it.
    if (testing::Test::HasFailure()) return;
  }
}

class HostileCallSequence : public testing::TestWithParam<uint32_t> {};

TEST_P(HostileCallSequence, KeepsEveryVertexFiniteAndEveryBodyInReach) {
  HostileCaller sequence(GetParam());
  caller = &sequence;
  sequence.Run(kCallsPerSeed);
  caller = nullptr;
}

// The end of the range is excluded: seeds 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, HostileCallSequence, testing::Range(1u, 9u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

}  // namespace
