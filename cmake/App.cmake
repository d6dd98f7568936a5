# The desktop front end: SDL2 window, OpenGL ES 3 context (EGL offscreen), OpenAL sound,
# stb for text and PNG files. Without them the game library and its tests still build.
find_package(SDL2 QUIET)
find_package(OpenAL QUIET)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb)
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h)
find_library(GLESV2_LIBRARY GLESv2)
find_library(EGL_LIBRARY EGL)
if(NOT SDL2_FOUND OR NOT OPENAL_FOUND OR NOT STB_INCLUDE_DIR OR NOT GLES3_INCLUDE_DIR
   OR NOT GLESV2_LIBRARY OR NOT EGL_LIBRARY)
  message(WARNING "SDL2, OpenAL, OpenGL ES/EGL or stb missing: the windowed front end is not built")
  return()
endif()
# The browser's front end (app/web) builds with emscripten only (cmake/Web.cmake).
file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")
if(NOT APP_SOURCES)
  return()
endif()
add_library(tilefold_app STATIC ${APP_SOURCES})
target_include_directories(tilefold_app PUBLIC ${STB_INCLUDE_DIR} ${SDL2_INCLUDE_DIRS}
                                              ${OPENAL_INCLUDE_DIR} ${GLES3_INCLUDE_DIR})
target_link_libraries(tilefold_app PUBLIC session ${SDL2_LIBRARIES} ${OPENAL_LIBRARY}
                                          ${GLESV2_LIBRARY} ${EGL_LIBRARY})
# Programs that may be built without the front end (the frame benchmark) look for this.
target_compile_definitions(tilefold_app PUBLIC TILEFOLD_HAS_APP=1)
if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(tilefold app/main.cpp)
  target_link_libraries(tilefold PRIVATE tilefold_app)
endif()
