/*
 * Builds small object trees and checks transforms, active state, lookups, component lifecycle and
 * destruction against hand-worked results. Pose tests compare world values after a parent moves,
 * turns or changes, often after a first read so that a stale cache would show. Lifecycle tests
 * attach recorders that append to one journal, reached through a global pointer, and compare the
 * whole sequence, so a call that is missing, doubled or out of order fails. Objects live in the
 * static runtime, which the fixtures reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {

class SceneGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { Runtime::Reset(); }
  void TearDown() override { Runtime::Reset(); }
};

// Compares component by component with a tolerance, since rotated and scaled floats rarely land on
// the exact value. Both full vectors are printed when one component is off.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

// Writes its lifecycle calls to a shared journal.
std::vector<std::string>* g_journal = nullptr;

// Entries read as id, dot, call name, such as "a.Awake". With no journal set the recorder stays
// silent, so it can still be destroyed after the pointer is cleared.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { Log("Awake"); }
  void Start() override { Log("Start"); }
  void Update() override {
    Log("Update");
    // The hook runs after the entry is written, so whatever it sets off shows up in the journal
    // behind this component's own Update.
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { Log("OnDestroy"); }
  std::function<void()> onUpdate;
  const std::string& id() const { return id_; }

 private:
  void Log(const char* what) {
    if (g_journal) g_journal->push_back(id_ + "." + what);
  }
  std::string id_;
};

class Other : public Component {};

// Owns the journal and points the global at it for the length of one test.
class JournalTest : public SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    g_journal = &journal;
  }
  void TearDown() override {
    // The reset comes first because it destroys leftover recorders, whose OnDestroy still writes
    // to the journal. Only then is the pointer cleared, before the journal dies with the fixture.
    Runtime::Reset();
    g_journal = nullptr;
  }
  std::vector<std::string> journal;
};

TEST_F(SceneGraphTest, CreatingWithoutAScenePutsObjectsInAnUntitledActiveScene) {
  GameObject* g = GameObject::Create("a");
  ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled");
  EXPECT_EQ(g->scene(), SceneManager::GetActiveScene());
  // The child takes its scene from its parent and does not count as a root, so the scene still has
  // one root object afterwards.
  GameObject* child = GameObject::Create("b", &g->transform());
  EXPECT_EQ(child->transform().parent(), &g->transform());
  EXPECT_EQ(child->scene(), g->scene());
  ASSERT_EQ(g->scene()->GetRootGameObjects().size(), 1u);
}

TEST_F(SceneGraphTest, ReparentingKeepsTheWorldPose) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetLocalPosition({1, 2, 3});
  a->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* b = GameObject::Create("b");
  b->transform().SetPosition({4, 0, -1});
  b->transform().SetRotation(Quaternion::Euler(30, 10, 0));

  // By default the local values are recomputed so that the world pose holds. Under a parent scaled
  // by 2, a world scale of 1 needs a local scale of 0.5.
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {4, 0, -1});
  // Rotations are compared by the angle between them, because a quaternion and its negative stand
  // for the same rotation.
  EXPECT_LT(Quaternion::Angle(b->transform().rotation(), Quaternion::Euler(30, 10, 0)), 1e-2f);
  ExpectNear(b->transform().lossyScale(), {1, 1, 1});
  ExpectNear(b->transform().localScale(), {0.5f, 0.5f, 0.5f});

  // Moving the parent carries the child.
  a->transform().SetPosition({1, 3, 3});
  // The parent rose from y 2 to y 3, so the child rises by the same 1, from y 0 to y 1.
  ExpectNear(b->transform().position(), {4, 1, -1});

  // Back to the root: the world pose still stays.
  b->transform().SetParent(nullptr);
  ExpectNear(b->transform().position(), {4, 1, -1});
  ExpectNear(b->transform().localScale(), {1, 1, 1});

  // Without keeping the world pose, the local values stay.
  b->transform().SetLocalPosition({1, 0, 0});
  // Local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and is added to the parent's (1, 3,
  // 3), which gives (1, 3, 1).
  b->transform().SetParent(&a->transform(), false);
  ExpectNear(b->transform().localPosition(), {1, 0, 0});
  ExpectNear(b->transform().position(), {1, 3, 1});  // a's +x points to world -z, scaled by 2
}

TEST_F(SceneGraphTest, AWorldRotationReadOnceFollowsEveryLaterTurnAbove) {
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", &top->transform());
  GameObject* leaf = GameObject::Create("leaf", &mid->transform());
  leaf->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  // Works the world rotation out from the local ones on each call, with the ancestor on the left,
  // so the check does not lean on the value under test.
  auto expected = [&] {
    return top->transform().localRotation() *
           (mid->transform().localRotation() * leaf->transform().localRotation());
  };
  // This early read matters: it gives the leaf a chance to keep its world rotation, which the
  // turns of its ancestors below must then make out of date.
  EXPECT_EQ(leaf->transform().rotation(), expected());
  top->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(leaf->transform().rotation(), expected());
  mid->transform().Rotate({90, 0, 0});
  ExpectNear(leaf->transform().up(), expected() * Vector3::up());
  // A new parent turns it too (its own local rotation is kept here).
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalRotation(Quaternion::Euler(180, 0, 0));
  // Passing false keeps the leaf's local 90 degree roll, so its world rotation becomes the new
  // parent's rotation times that roll.
  leaf->transform().SetParent(&other->transform(), false);
  EXPECT_EQ(leaf->transform().rotation(),
            other->transform().localRotation() * leaf->transform().localRotation());
}

TEST_F(SceneGraphTest, SetParentRefusesCycles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  // Hanging a under its own child would close a loop and leave both without a root. The call is
  // ignored and both links stay as they were; a parent of itself is the shortest such loop.
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
  a->transform().SetParent(&a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(SceneGraphTest, VersionChangesWithAnyAncestorAndCachedMatrixFollows) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  GameObject* c = GameObject::Create("c", &b->transform());
  c->transform().SetLocalPosition({0, 0, 1});
  ExpectNear(c->transform().position(), {0, 0, 1});  // caches the world matrix
  // The version is taken before the grandparent turns. That turn touches neither c nor b directly,
  // yet c's version must differ afterwards, and its offset (0, 0, 1) swings round to (1, 0, 0).
  uint64_t v = c->transform().version();
  a->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_NE(c->transform().version(), v);
  ExpectNear(c->transform().position(), {1, 0, 0});
  ExpectNear(c->transform().forward(), {1, 0, 0});
}

TEST_F(SceneGraphTest, ActiveInHierarchyFollowsEveryAncestorAndReparenting) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", &a->transform());
  GameObject* c = GameObject::Create("c", &b->transform());
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  EXPECT_TRUE(c->activeInHierarchy());  // asked once: later answers must not go stale
  a->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  // Only b is moved, and c's own flag is never touched; c turns inactive because an ancestor now
  // is. Moving b back to the root undoes that.
  b->transform().SetParent(&off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(a->activeInHierarchy());
  b->transform().SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
  GameObject* late = GameObject::Create("late", &off->transform());
  EXPECT_FALSE(late->activeInHierarchy());
  // b left this object earlier, so destroying it takes "late" along but does not reach c.
  DestroyImmediate(off);
  EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(SceneGraphTest, TransformHelpers) {
  GameObject* g = GameObject::Create("g");
  Transform& t = g->transform();
  t.SetPosition({1, 0, 0});
  // Both the position and the facing turn about the pivot: (1, 0, 0) goes to (0, 0, -1), and
  // forward goes from +z to +x.
  t.RotateAround({0, 0, 0}, Vector3::up(), 90);
  ExpectNear(t.position(), {0, 0, -1});
  ExpectNear(t.forward(), {1, 0, 0});
  t.LookAt({0, 0, 5});
  ExpectNear(t.forward(), {0, 0, 1});
  // The uneven scale tells the helpers apart: a vector is stretched from 1 to 2 along x, a
  // direction is only rotated, and the inverse has to undo the scale to return the same point.
  t.SetLocalScale({2, 1, 1});
  ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 2, 3})), {1, 2, 3});
  ExpectNear(t.TransformVector({1, 0, 0}), {2, 0, 0});
  ExpectNear(t.TransformDirection({1, 0, 0}), {1, 0, 0});
  t.Rotate({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});
}

TEST_F(SceneGraphTest, SiblingOrderAndFind) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", &p->transform());
  GameObject* b = GameObject::Create("b", &p->transform());
  GameObject* c = GameObject::Create("c", &p->transform());
  // Moving c to the front makes the order c, a, b, so a slides from index 0 to 1.
  c->transform().SetSiblingIndex(0);
  EXPECT_EQ(p->transform().GetChild(0), &c->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(p->transform().Find("b"), &b->transform());
  EXPECT_EQ(p->transform().Find("zzz"), nullptr);
  EXPECT_EQ(GameObject::Find("b"), b);
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("b"), nullptr);  // inactive objects are not found
  a->SetTag("T");
  c->SetTag("T");
  // Results follow sibling order and not creation or tagging order: a was made and tagged first,
  // yet c comes first.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("T"), (std::vector<GameObject*>{c, a}));
  EXPECT_TRUE(a->transform().IsChildOf(&p->transform()));
  EXPECT_EQ(a->transform().root(), &p->transform());
}

TEST_F(SceneGraphTest, ComponentLookupsSearchTheObjectFirstThenDepthFirst) {
  // p(Other) -> [x -> [x1(Other)], y(Other, inactive), z(Other)]
  GameObject* p = GameObject::Create("p");
  GameObject* x = GameObject::Create("x", &p->transform());
  GameObject* x1 = GameObject::Create("x1", &x->transform());
  GameObject* y = GameObject::Create("y", &p->transform());
  GameObject* z = GameObject::Create("z", &p->transform());
  Other* op = p->AddComponent<Other>();
  Other* ox1 = x1->AddComponent<Other>();
  Other* oy = y->AddComponent<Other>();
  Other* oz = z->AddComponent<Other>();
  y->SetActive(false);

  EXPECT_EQ(p->GetComponentInChildren<Other>(), op);
  EXPECT_EQ(x->GetComponentInChildren<Other>(), ox1);
  // Depth first means x's child x1 comes before x's sibling z. The inactive y is left out unless
  // true is passed.
  EXPECT_EQ(p->GetComponentsInChildren<Other>(), (std::vector<Other*>{op, ox1, oz}));
  EXPECT_EQ(p->GetComponentsInChildren<Other>(true), (std::vector<Other*>{op, ox1, oy, oz}));
  // The filter also applies to the object the search starts from, so an inactive y does not find
  // its own component by default.
  EXPECT_EQ(y->GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(y->GetComponentInChildren<Other>(true), oy);
  // The upward search begins at the object itself: x1 finds its own component, while x has none
  // and climbs to p.
  EXPECT_EQ(x1->GetComponentInParent<Other>(), ox1);
  EXPECT_EQ(x->GetComponentInParent<Other>(), op);
  EXPECT_EQ(GameObject::FindObjectsOfType<Other>(), (std::vector<Other*>{op, ox1, oz}));
  EXPECT_EQ(GameObject::FindObjectOfType<Other>(), op);
}

TEST_F(JournalTest, LifecycleRunsAwakeThenStartOnceThenUpdate) {
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Recorder>("a");
  // Awake has already run when AddComponent returns on an active object; Start waits for the first
  // frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake"}));
  Runtime::StepFrames(3);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.Update", "a.Update"}));
}

TEST_F(JournalTest, UpdatesRunInCreationOrderAndNewComponentsStartNextFrame) {
  GameObject* g = GameObject::Create("g");
  Recorder* a = g->AddComponent<Recorder>("a");
  GameObject::Create("h")->AddComponent<Recorder>("b");
  bool made = false;
  a->onUpdate = [&] {
    // Without this guard a further "c" would be created on each later frame, and the second
    // journal would not match.
    if (made) return;
    made = true;
    GameObject::Create("late")->AddComponent<Recorder>("c");
  };
  Runtime::Step();
  // "c" is created in the middle of a's Update, so its Awake lands between the updates of a and b.
  // It gets no Start or Update in this frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start",
                                               "a.Update", "c.Awake", "b.Update"}));
  journal.clear();
  Runtime::Step();
  // Starts come before the frame's updates, so c.Start leads although c is last in update order.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(JournalTest, DisabledAndInactiveComponentsGetNoUpdate) {
  GameObject* g = GameObject::Create("g");
  Recorder* a = g->AddComponent<Recorder>("a");
  a->SetEnabled(false);
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>("b");
  parent->SetActive(false);
  Runtime::Step();
  // Both components were awake before they were switched off. Being disabled or under an inactive
  // parent holds back Start as well as Update, and Start is made up for on the first frame after
  // they are switched on again.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake"}));
  a->SetEnabled(true);
  parent->SetActive(true);
  Runtime::Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start",
                                               "a.Update", "b.Update"}));
}

TEST_F(JournalTest, InactiveObjectsAwakeOnFirstActivation) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>("c");
  parent->AddComponent<Recorder>("p");
  EXPECT_TRUE(journal.empty());
  parent->SetActive(true);
  // The child's recorder was added first, but activation walks the tree from the parent down, so p
  // wakes before c.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "c.Awake"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(journal.size(), 2u);  // once only
}

TEST_F(JournalTest, BuildScopeRunsAwakeInHierarchyOrderWhenItCloses) {
  {
    // Awake is held back while the scope is open. Components are added below in an order unlike
    // the tree's, so the journal shows which of the two orders counts.
    BuildScope scope;
    GameObject* root = GameObject::Create("root");
    GameObject* second = GameObject::Create("second", &root->transform());
    GameObject* first = GameObject::Create("first", &root->transform());
    // Puts "first" ahead of "second" although it was created later; the Awake order has to follow
    // the sibling order at closing time.
    first->transform().SetSiblingIndex(0);
    GameObject* leaf = GameObject::Create("leaf", &first->transform());
    leaf->AddComponent<Recorder>("leaf");
    second->AddComponent<Recorder>("second");
    root->AddComponent<Recorder>("root");
    first->AddComponent<Recorder>("first");
    {
      BuildScope inner;  // nested scopes wait for the outermost one
      GameObject::Create("other")->AddComponent<Recorder>("other");
    }
    EXPECT_TRUE(journal.empty());
  }
  // The walk is depth first: "first" and its leaf are finished before "second", and the separate
  // root "other" comes last.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.Awake", "first.Awake", "leaf.Awake",
                                               "second.Awake", "other.Awake"}));
}

TEST_F(JournalTest, DestroyDuringAFrameWaitsForTheEndOfTheFrame) {
  GameObject* victim = GameObject::Create("victim");
  GameObject* kid = GameObject::Create("kid", &victim->transform());
  kid->AddComponent<Recorder>("kid");
  GameObject* killer = GameObject::Create("killer");
  Recorder* k = killer->AddComponent<Recorder>("killer");
  victim->AddComponent<Recorder>("victim");
  Ref<GameObject> victimRef(victim), kidRef(kid);
  Ref<Recorder> kidRecorder(kid->GetComponent<Recorder>());
  // A whole frame runs first so that the Start calls are over and the cleared journal holds only
  // the frame with the kill.
  Runtime::Step();
  journal.clear();
  bool stillThere = false;
  k->onUpdate = [&] {
    Destroy(victim);
    // Right after Destroy the handle still reads as set and the object is only marked as
    // destroyed; memory and handles go at the end of the frame.
    stillThere = static_cast<bool>(victimRef) && victim->isDestroyed();
    k->onUpdate = nullptr;
  };
  Runtime::Step();
  EXPECT_TRUE(stillThere);
  // The killer runs after the kid; the victim (created after the killer) gets no more Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"kid.Update", "killer.Update", "victim.OnDestroy",
                                               "kid.OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(kidRef);
  EXPECT_FALSE(kidRecorder);
  EXPECT_EQ(kidRecorder, nullptr);
  journal.clear();
  // One more frame shows that neither victim nor kid is still on the update list.
  Runtime::Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"killer.Update"}));
}

TEST_F(JournalTest, DestroyOutsideAFrameIsImmediate) {
  GameObject* g = GameObject::Create("g");
  Recorder* r = g->AddComponent<Recorder>("g");
  Ref<Recorder> ref(r);
  Other* o = g->AddComponent<Other>();
  // Destroying a component removes it alone: the object and its other component live on until the
  // object itself is destroyed.
  Destroy(o);
  EXPECT_EQ(g->GetComponent<Other>(), nullptr);
  EXPECT_TRUE(ref);
  Destroy(g);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal, (std::vector<std::string>{"g.Awake", "g.OnDestroy"}));
  // The scene stays open after its last object goes; it is merely empty.
  EXPECT_TRUE(SceneManager::GetActiveScene()->GetRootGameObjects().empty());
}

TEST_F(JournalTest, DestroyImmediateDuringAFrameSkipsTheRestOfTheVictimsFrame) {
  GameObject* killer = GameObject::Create("killer");
  Recorder* k = killer->AddComponent<Recorder>("killer");
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Recorder>("victim");
  Runtime::Step();
  journal.clear();
  k->onUpdate = [&] {
    DestroyImmediate(victim);
    k->onUpdate = nullptr;
  };
  Runtime::Step();
  // The victim's OnDestroy runs inside the killer's Update, and its own Update, which was due
  // next, is dropped from the frame already under way.
  EXPECT_EQ(journal, (std::vector<std::string>{"killer.Update", "victim.OnDestroy"}));
}

TEST_F(SceneGraphTest, WeakHandlesReadNoneOnceTheTargetIsGone) {
  GameObject* g = GameObject::Create("g");
  Other* o = g->AddComponent<Other>();
  Ref<Other> ro(o);
  Ref<Component> rc(ro);  // converts to a base handle
  Ref<Transform> rt(&g->transform());
  EXPECT_EQ(ro.get(), o);
  EXPECT_EQ(rc.get(), o);
  // Only the component goes, so both handles to it turn empty, including the one of base type. The
  // transform handle lasts until the whole object is destroyed.
  DestroyImmediate(o);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(rt);
  DestroyImmediate(g);
  EXPECT_FALSE(rt);
  Ref<Other> none;
  EXPECT_EQ(none, nullptr);
}

TEST_F(JournalTest, OnDestroyMayDestroyOthersSafely) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>("b");
  struct Chain : Component {
    GameObject* target = nullptr;
    // Starts a second destruction while a's is still running. b must be torn down once and
    // completely, with a single OnDestroy entry.
    void OnDestroy() override { DestroyImmediate(target); }
  };
  a->AddComponent<Chain>()->target = b;
  DestroyImmediate(a);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake", "b.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("b"), nullptr);
}

TEST_F(SceneGraphTest, DontDestroyOnLoadMovesTheRootToThePersistentScene) {
  GameObject* g = GameObject::Create("keep");
  GameObject* kid = GameObject::Create("kid", &g->transform());
  // The child moves along with its root, which leaves the active scene empty. Lookups by name
  // still reach objects in the persistent scene.
  DontDestroyOnLoad(g);
  EXPECT_EQ(g->scene(), SceneManager::persistentScene());
  EXPECT_EQ(kid->scene(), SceneManager::persistentScene());
  EXPECT_TRUE(SceneManager::GetActiveScene()->GetRootGameObjects().empty());
  EXPECT_EQ(GameObject::Find("kid"), kid);
}

}  // namespace
}  // namespace engine
