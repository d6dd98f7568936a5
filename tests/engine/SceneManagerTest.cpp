/*
 * Registers three small scenes and checks how loading, unloading and switching between them is
 * ordered. Each builder writes to a journal and attaches markers that log their own lifecycle, so
 * one comparison shows when the old scene was torn down, when the new one was built and when its
 * components woke. Between frames a plain load finishes before the call returns; a load asked for
 * during a frame or from a builder waits. Error messages are caught by a log sink so that refused
 * loads can be counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace engine {
namespace {

// The journal and id are filled in after AddComponent. Awake is therefore recorded only where it
// is held back, as inside a scene builder; on an object made outside one, it runs with no journal
// and writes nothing.
struct Marker : Component {
  std::vector<std::string>* journal = nullptr;
  std::string id;
  void Awake() override {
    if (journal) journal->push_back(id + ".Awake");
  }
  void Start() override {
    if (journal) journal->push_back(id + ".Start");
  }
  void OnDestroy() override {
    if (journal) journal->push_back(id + ".OnDestroy");
  }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain Reset keeps the build list, as the last test shows, so the fixture uses ResetAll
    // around its own registrations.
    Runtime::ResetAll();
    errors.clear();
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::ERROR) errors.emplace_back(m);
    });
    // Registration order gives the build indexes: logo 0, boot 1, level1 2.
    for (const char* name : {"logo", "boot", "level1"}) {
      // The builder runs later, when the scene is loaded. Copying the pointer is enough, since it
      // points at a string literal.
      SceneManager::AddToBuild(name, [this, name](Scene& s) {
        // Awake waits until the builder is done, then runs root first.
        GameObject* root = s.CreateObject(std::string(name) + "Root");
        GameObject* kid = GameObject::Create(std::string(name) + "Kid", &root->transform());
        // The child's marker is added before the root's, so a root-first Awake order cannot come
        // from the order of adding.
        Marker* k = kid->AddComponent<Marker>();
        k->journal = &journal;
        k->id = std::string(name) + "Kid";
        journal.push_back(std::string("built ") + name);
        Marker* r = root->AddComponent<Marker>();
        r->journal = &journal;
        r->id = std::string(name) + "Root";
        // Objects made through the plain call land in the scene being built.
        GameObject::Create(std::string(name) + "Loose");
      });
    }
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is taken out before the fixture is
    // destroyed.
    Log::SetSink(nullptr);
    Runtime::ResetAll();
  }
  std::vector<std::string> journal;
  std::vector<std::string> errors;
};

TEST_F(SceneManagerTest, BuildListLookUps) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "boot");
  // An index past the end gives an empty name, and an unknown name gives -1.
  EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(3), "");
  EXPECT_EQ(SceneManager::GetBuildIndexByName("level1"), 2);
  EXPECT_EQ(SceneManager::GetBuildIndexByName("nope"), -1);
}

TEST_F(SceneManagerTest, LoadBetweenFramesIsImmediateWithHierarchyOrderAwake) {
  ASSERT_TRUE(SceneManager::LoadScene(0));
  Scene* s = SceneManager::GetActiveScene();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name(), "logo");
  EXPECT_EQ(s->buildIndex(), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"built logo", "logoRoot.Awake", "logoKid.Awake"}));
  ASSERT_NE(GameObject::Find("logoLoose"), nullptr);
  EXPECT_EQ(GameObject::Find("logoLoose")->scene(), s);
}

TEST_F(SceneManagerTest, SingleLoadUnloadsEverythingButPersistentObjects) {
  Ref<GameObject> strayRef(GameObject::Create("stray"));  // in the default scene
  // A single load closes the open scenes, including the untitled one that the stray object was put
  // in.
  SceneManager::LoadScene("logo");
  EXPECT_FALSE(strayRef);
  GameObject* keep = GameObject::Create("keep");
  DontDestroyOnLoad(keep);
  Ref<GameObject> keepRef(keep);
  journal.clear();
  SceneManager::LoadScene("boot");
  // The old scene is destroyed before the new builder runs, so the two never overlap during a
  // single load.
  EXPECT_EQ(journal, (std::vector<std::string>{"logoRoot.OnDestroy", "logoKid.OnDestroy",
                                               "built boot", "bootRoot.Awake", "bootKid.Awake"}));
  EXPECT_TRUE(keepRef);
  EXPECT_EQ(GameObject::Find("logoRoot"), nullptr);
  auto loaded = SceneManager::loadedScenes();
  ASSERT_EQ(loaded.size(), 2u);
  // The persistent scene is listed once something has been moved into it, ahead of the loaded one.
  EXPECT_EQ(loaded[0], SceneManager::persistentScene());
  EXPECT_EQ(loaded[1]->name(), "boot");
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::LoadScene("boot");
  Scene* boot = SceneManager::GetActiveScene();
  SceneManager::LoadScene("level1", LoadSceneMode::ADDITIVE);
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
  EXPECT_EQ(SceneManager::loadedScenes().size(), 2u);
  ASSERT_NE(GameObject::Find("level1Loose"), nullptr);
  // While level1 is built, plain Create calls go to it even though boot remains the active scene.
  EXPECT_EQ(GameObject::Find("level1Loose")->scene()->name(), "level1");
  Scene* level = GameObject::Find("level1Root")->scene();
  SceneManager::SetActiveScene(level);
  EXPECT_EQ(SceneManager::GetActiveScene(), level);
  // Unloading the active scene hands the role back to boot, the one still loaded.
  SceneManager::UnloadScene(level);
  EXPECT_FALSE(level->isLoaded());
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
}

TEST_F(SceneManagerTest, LoadDuringAFrameHappensAtTheEndOfThatFrame) {
  SceneManager::LoadScene("logo");
  struct Loader : Component {
    bool sawOldScene = false;
    void Update() override {
      // The call only files a request here. The scene this component lives in stays up until the
      // frame ends, so Update can finish.
      SceneManager::LoadScene("boot");
      sawOldScene = SceneManager::GetActiveScene()->name() == "logo";
    }
  };
  Loader* l = GameObject::Create("loader")->AddComponent<Loader>();
  Ref<Loader> ref(l);
  Runtime::Step();
  EXPECT_FALSE(ref);  // unloaded with the logo scene at the end of the frame
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "boot");
}

TEST_F(SceneManagerTest, AsyncLoadIsDoneOnALaterFrame) {
  SceneManager::LoadScene("logo");
  AsyncLoad op = SceneManager::LoadSceneAsync("level1");
  // Even between frames an asynchronous load does not start at once; the next step completes it.
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(op.progress(), 0.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "logo");
  Runtime::Step();
  ASSERT_TRUE(op.isDone());
  EXPECT_EQ(op.progress(), 1.0f);
  ASSERT_NE(op.scene(), nullptr);
  EXPECT_EQ(op.scene()->name(), "level1");
  EXPECT_EQ(SceneManager::GetActiveScene(), op.scene());

  // Asked for during a frame: not done at the end of that frame, done at the end of the next.
  struct Asker : Component {
    AsyncLoad op;
    bool asked = false;
    void Update() override {
      if (asked) return;
      asked = true;
      op = SceneManager::LoadSceneAsync(1);
    }
  };
  GameObject* g = GameObject::Create("asker");
  // The asker has to outlive the switch to boot, because its handle is read afterwards.
  DontDestroyOnLoad(g);
  Asker* asker = g->AddComponent<Asker>();
  Runtime::Step();
  ASSERT_TRUE(asker->asked);
  EXPECT_FALSE(asker->op.isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "level1");
  Runtime::Step();
  EXPECT_TRUE(asker->op.isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "boot");
}

TEST_F(SceneManagerTest, ALoadAskedForWhileBuildingWaitsForTheBuilder) {
  // A scene opened on its own hands over to another one from its builder or Awake.
  struct Redirect : Component {
    void Awake() override { SceneManager::LoadScene("boot"); }
  };
  // Two loads are asked for before this scene is finished, one from the builder and one from
  // Awake. They run in the order they were asked for, so logo is fully loaded and then torn down
  // again for boot, all within the one outer LoadScene call.
  SceneManager::AddToBuild("redirect", [this](Scene& s) {
    SceneManager::LoadScene("logo");
    s.CreateObject("redirectRoot")->AddComponent<Redirect>();
    journal.push_back("built redirect");
  });
  ASSERT_TRUE(SceneManager::LoadScene("redirect"));
  EXPECT_EQ(journal,
            (std::vector<std::string>{"built redirect", "built logo", "logoRoot.Awake",
                                      "logoKid.Awake", "logoRoot.OnDestroy", "logoKid.OnDestroy",
                                      "built boot", "bootRoot.Awake", "bootKid.Awake"}));
  ASSERT_EQ(SceneManager::loadedScenes().size(), 1u);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "boot");
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndRefused) {
  SceneManager::LoadScene("logo");
  EXPECT_FALSE(SceneManager::LoadScene(17));
  EXPECT_FALSE(SceneManager::LoadScene(-1));
  EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
  // A refused asynchronous load comes back already done and without a scene, so code waiting on it
  // does not hang. With the three plain calls above, that makes four logged errors.
  AsyncLoad op = SceneManager::LoadSceneAsync("nowhere");
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(op.scene(), nullptr);
  EXPECT_EQ(errors.size(), 4u);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "logo");
}

TEST_F(SceneManagerTest, ResetDestroysEverythingIncludingPersistentObjects) {
  SceneManager::LoadScene("logo");
  GameObject* keep = GameObject::Create("keep");
  Marker* m = keep->AddComponent<Marker>();
  // Awake has already run by now, so this marker adds nothing to the journal until it is
  // destroyed.
  m->journal = &journal;
  m->id = "keep";
  DontDestroyOnLoad(keep);
  journal.clear();
  Runtime::Reset();
  // The loose logo object has no marker, so only three entries appear.
  EXPECT_EQ(journal.size(), 3u);  // both logo markers and the kept one
  EXPECT_NE(std::find(journal.begin(), journal.end(), "keep.OnDestroy"), journal.end());
  EXPECT_TRUE(SceneManager::loadedScenes().empty());
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);  // the build list stays
}

}  // namespace
}  // namespace engine
