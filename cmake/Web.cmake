# The web build (emcmake, see scripts/setup-web.sh): the game's libraries, their test programs
# and the tools as wasm run by node; the front end's browser parts; the page and its packed
# data.
#
# Everything the web toolchain needs beyond the desktop build lives here and in web/compat/.

# Debian's node 20 rejects the threads flag emcmake adds to its test runner.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NODE_EXECUTABLE})
# The linker runs node scripts that need Debian's node modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(TILEFOLD_APP OFF)    # the window, event router and EGL context are desktop-only
set(TILEFOLD_BENCH OFF)  # benchmarks measure the desktop build

# Standard names this toolchain's C++ library lacks (coroutines, floating-point charconv).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

# Level files hand their parse errors back through exceptions, as on the desktop.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# Header-only libraries from Debian: only their own folders go on the include path, since
# /usr/include's C library headers would shadow the web's.
find_path(NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${WEB_HOST_INCLUDE})
file(CREATE_LINK ${NLOHMANN_JSON_INCLUDE}/nlohmann ${WEB_HOST_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${WEB_HOST_INCLUDE})
find_path(STB_INCLUDE_DIR stb_truetype.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# GoogleTest from Debian's sources, built for the web.
if(TILEFOLD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# Programs run by node (tests, tools) see the machine's files and environment as a desktop
# program does.
set(WEB_NODE_LINK_OPTIONS -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0 --pre-js ${CMAKE_SOURCE_DIR}/web/node-env.js)

# The front end's parts that a browser runs too: the frame function, drawing, text, sound.
# The window, its event router and the EGL context are desktop-only.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER WEB_APP_SOURCES EXCLUDE REGEX "/app/(Window|EventRouter|GlContext|GameApp|main)\\.cpp$")
add_library(tilefold_web_app STATIC ${WEB_APP_SOURCES})
target_include_directories(tilefold_web_app PUBLIC ${STB_INCLUDE_DIR})
target_link_libraries(tilefold_web_app PUBLIC session)
target_link_options(tilefold_web_app PUBLIC -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal)

# What the page downloads besides the program: the levels and the font, subset to Latin-1.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(WEB_FONT ${CMAKE_BINARY_DIR}/web-font/DejaVuSans.ttf)
add_custom_command(
  OUTPUT ${WEB_FONT}
  COMMAND ${PYFTSUBSET} ${WEB_FONT_SOURCE} --unicodes=U+0020-00FF --no-hinting
          --layout-features= --output-file=${WEB_FONT}
  DEPENDS ${WEB_FONT_SOURCE}
  COMMENT "Subsetting the font to Latin-1")
add_custom_target(web_font DEPENDS ${WEB_FONT})
file(GLOB WEB_LEVEL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/*.json)

# tilefold_web_page(TARGET): a browser program and its page in build-web/TARGET/, with the
# levels (at /levels: the program points its world there) and the font (at its desktop path)
# packed into the program's data file.
function(tilefold_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${target}
                                             OUTPUT_NAME ${target} TILEFOLD_WEB_PAGE ON)
  add_dependencies(${target} web_font)
  # Every test suite, each shipped level solved included, runs within 128 KB of stack.
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sTOTAL_STACK=1MB
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/levels@/levels"
    "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT_SOURCE}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WEB_FONT} ${WEB_LEVEL_FILES})
  set(TILEFOLD_WEB_SCRIPT ${target}.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/${target}/index.html @ONLY)
endfunction()

# The html5 front end (app/web) and the game's page, build-web/tilefold/.
file(GLOB WEB_FRONT_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)
list(FILTER WEB_FRONT_SOURCES EXCLUDE REGEX "/app/web/main\\.cpp$")
add_library(tilefold_web_front STATIC ${WEB_FRONT_SOURCES})
target_link_libraries(tilefold_web_front PUBLIC tilefold_web_app)
add_executable(tilefold app/web/main.cpp)
target_link_libraries(tilefold PRIVATE tilefold_web_front)
# Saves in IndexedDB, the address's options and the test hook (app/web/page.pre.js).
# The WebGL context is the page's, made while the program loads.
target_link_options(tilefold PRIVATE -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
                    -sGL_PREINITIALIZED_CONTEXT=1 --pre-js ${CMAKE_SOURCE_DIR}/app/web/page.pre.js)
set_property(TARGET tilefold APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/page.pre.js)
tilefold_web_page(tilefold)

# The test programs made and run as wasm under node, by layer; CI makes a few (see .ci/run).
set(TILEFOLD_WEB_SUITES "engine;game;content;session;tools" CACHE STRING
    "Layers whose test programs the web build makes and runs under node")

# Once the whole tree is known: node programs get their run options, the tools but the
# verifier are made on request only, and the web's own tests join the test programs: the
# front end's under node, every shipped level's stored solution replayed by the wasm build,
# and the browser tests (web/test, Playwright and headless chromium).
function(tilefold_web_finish)
  if(TILEFOLD_TESTS)
    file(GLOB web_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.cpp)
    add_executable(test_web ${web_test_sources})
    target_link_libraries(test_web PRIVATE tilefold_web_front GTest::gtest GTest::gtest_main)
  endif()
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(page ${t} TILEFOLD_WEB_PAGE)
    if(type STREQUAL "EXECUTABLE" AND NOT page)
      # Linked for node at -O1: a quarter of the link time of -Os, and about as fast to run.
      target_link_options(${t} PRIVATE ${WEB_NODE_LINK_OPTIONS} -O1)
      set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node-env.js)
    endif()
  endforeach()
  foreach(t ${TOOL_NAMES})
    if(NOT t STREQUAL "verify_levels")
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
  if(TILEFOLD_TESTS)
    # What this build cannot stage: a process to kill mid-save (no fork), a named pipe (node
    # makes it a plain file), a second thread (the wasm has none). A browser has none either.
    set(skip_engine "PrefsKillTest.*:DataFileTest.OnlyRegularFilesWithinTheSizeAreRead"
        "PlatformTest.StdPlatformReadsOnlyRegularFilesWithinTheSize"
        "WorldTest.ResetLeavesAnotherThreadsWorldAlone:WorldTest.EveryThreadStartsWithAWorldOfItsOwn")
    set(skip_content "LevelLoaderTest.OnlyRegularFilesOfAtMostFourMiBAreRead")
    set(skip_session "SessionThreads.*")
    foreach(layer engine content session)
      if(TEST test_${layer})
        list(JOIN skip_${layer} ":" skip)
        set_tests_properties(test_${layer} PROPERTIES ENVIRONMENT "GTEST_FILTER=-${skip}")
      endif()
    endforeach()
    add_test(NAME test_web COMMAND test_web)
    add_test(NAME web_replay_solutions COMMAND verify_levels)
    file(GLOB browser_tests ${CMAKE_SOURCE_DIR}/web/test/*.test.mjs)
    add_test(NAME web_browser COMMAND ${NODE_EXECUTABLE} --test ${browser_tests})
    set_tests_properties(web_browser PROPERTIES ENVIRONMENT TILEFOLD_WEB_BUILD=${CMAKE_BINARY_DIR})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tilefold_web_finish)
