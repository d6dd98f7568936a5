/*
 * Builds an OpenGL ES 3 context with no window and tears it down again. Create tries Mesa's
 * surfaceless platform first and falls back to the default display with a pbuffer, ending with the
 * context current on the calling thread. Each failure records its reason before any cleanup, and
 * Destroy leaves that text alone so the caller can still read it.
 */
#include "app/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace app {

namespace {

bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  // Accepts whole names only: a search for EGL_KHR_image must not match inside EGL_KHR_image_base.
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

OffscreenContext::~OffscreenContext() {
  Destroy();
}

bool OffscreenContext::Create() {
  Destroy();
  EGLDisplay display = EGL_NO_DISPLAY;
  bool surfaceless = false;
  // Without client extension support this returns null, which HasExtension takes as an empty list.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    // Extension functions need not be exported by the library, so the pointer is looked up at run
    // time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      surfaceless = display != EGL_NO_DISPLAY;
    }
  }
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    error_ = "no EGL display";
    return false;
  }
  // Stored only once initialised; from here on, each failure has to call Destroy.
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error_ = "EGL cannot bind OpenGL ES";
    Destroy();
    return false;
  }
  // The surface type is stated even when it is 0, because EGL's default asks for window support,
  // which a surfaceless display may not offer.
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                  surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // EGL reports success even when nothing matches, so the count is checked as well.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
    error_ = "no EGL config for OpenGL ES 3";
    Destroy();
    return false;
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    error_ = "cannot create an OpenGL ES 3 context";
    Destroy();
    return false;
  }
  context_ = context;
  if (!surfaceless) {
    // One pixel is enough: the surface only lets the context be made current, and screenshots draw
    // into a framebuffer object.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
    if (surface == EGL_NO_SURFACE) {
      error_ = "cannot create an EGL pbuffer";
      Destroy();
      return false;
    }
    surface_ = surface;
  }
  if (!MakeCurrent()) {
    error_ = "cannot make the EGL context current";
    Destroy();
    return false;
  }
  return true;
}

bool OffscreenContext::MakeCurrent() {
  if (!display_ || !context_) return false;
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  return eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s,
                        static_cast<EGLContext>(context_)) == EGL_TRUE;
}

void OffscreenContext::Destroy() {
  // A null display_ means nothing is held, so repeated calls, including the destructor's, do
  // nothing.
  if (!display_) return;
  EGLDisplay d = static_cast<EGLDisplay>(display_);
  // Unbound first, since EGL puts off destroying a context or surface that is still current.
  eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(d, static_cast<EGLSurface>(surface_));
  if (context_) eglDestroyContext(d, static_cast<EGLContext>(context_));
  surface_ = context_ = nullptr;
  // The display stays initialised: Mesa shares it within the process.
  display_ = nullptr;
}

}  // namespace app
