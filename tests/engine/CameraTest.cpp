/*
 * Checks which camera counts as the main one and how points pass between world, viewport, screen
 * and clip space. The fixture's screen of 1000 by 500 and orthographic size of 5 fix the numbers
 * the tests expect, and Screen is shared state that a test may resize. Expected points are worked
 * out by hand for simple poses, while the tilted camera is tested by converting there and back.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Compares each component by itself and prints both vectors, so a failure shows the whole point.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, tol) << a << " vs " << b;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::Reset();
    Screen::SetSize(1000, 500);
    GameObject* g = GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    cam = g->AddComponent<Camera>();
    // Half the view's height: 10 units high, and 20 wide at aspect 2.
    cam->orthographicSize = 5;
  }
  void TearDown() override { Runtime::Reset(); }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, MainCameraPrefersTheTaggedEnabledOne) {
  GameObject* other = GameObject::Create("other");
  Camera* plain = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  // A disabled camera loses to an enabled one without the tag, and so does one on an inactive
  // object.
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  cam->SetEnabled(true);
  cam->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  DestroyImmediate(other);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ConversionsOnAnAxisAlignedCamera) {
  cam->transform().SetPosition({2, 3, -10});
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // The view is 20 wide and 10 high around the camera.
  ExpectNear(cam->WorldToViewportPoint({2, 3, 0}), {0.5f, 0.5f, 10});
  ExpectNear(cam->WorldToViewportPoint({-8, -2, 0}), {0, 0, 10});
  ExpectNear(cam->WorldToScreenPoint({12, 8, 5}), {1000, 500, 15});
  // Pixel (250, 125) is a quarter of the way along both axes: x is 2 - 0.25 * 20 = -3 and y is 3 -
  // 0.25 * 10 = 0.5. The third number is the depth from the camera, so z is -10 + 10 = 0.
  ExpectNear(cam->ScreenToWorldPoint({250, 125, 10}), {-3, 0.5f, 0});
  ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.75f, 1}), {250, 375, 1});
  ExpectNear(cam->ScreenToViewportPoint({250, 375, 1}), {0.25f, 0.75f, 1});
}

TEST_F(CameraTest, ConversionsRoundTripOnATiltedCamera) {
  cam->transform().SetPosition({1, 8, -6});
  cam->transform().SetRotation(Quaternion::Euler(50, 20, 5));
  const Vector3 points[] = {{0, 0, 0}, {3, -1, 2}, {-4, 2, 7}};
  for (Vector3 p : points) {
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
  }
}

TEST_F(CameraTest, RayThroughAScreenPointStartsOnTheNearPlaneAndRunsForward) {
  cam->transform().SetPosition({0, 10, 0});
  cam->transform().SetRotation(Quaternion::Euler(90, 0, 0));  // looking down
  // A negative near plane lies behind the camera, so rays start at height 10 + 50 = 60.
  cam->nearClipPlane = -50;
  Vector3 target{3, 0, -2};
  Vector3 screen = cam->WorldToScreenPoint(target);
  Ray ray = cam->ScreenPointToRay(screen);
  ExpectNear(ray.direction, {0, -1, 0});
  ExpectNear(ray.origin, {3, 60, -2});  // 50 behind the camera
  ExpectNear(ray.GetPoint(60), target);
  Ray vray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(vray.origin, {0, 60, 0});
}

TEST_F(CameraTest, ScreenSizeAndViewportRectDriveThePixels) {
  Screen::SetSize(800, 800);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  // The camera now draws on the right half, pixels 400 to 800, so pixel 600 is at viewport x (600
  // - 400) / 400 = 0.5.
  cam->rectX = 0.5f;
  cam->rectW = 0.5f;
  EXPECT_EQ(cam->pixelWidth(), 400);
  ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {400, 0, 0});
  ExpectNear(cam->ScreenToViewportPoint({600, 400, 0}), {0.5f, 0.5f, 0});
  Matrix4x4 clip = cam->projectionMatrix() * cam->viewMatrix();
  // The viewport's top right corner must land on 1, 1 in clip space, which ties the matrices to
  // the same narrowed aspect as the conversions.
  Vector3 edge = clip.MultiplyPoint(cam->ViewportToWorldPoint({1, 1, 10}));
  EXPECT_NEAR(edge.x, 1, 1e-4f);
  EXPECT_NEAR(edge.y, 1, 1e-4f);
}

}  // namespace
}  // namespace engine
