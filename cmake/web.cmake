# The web build (emcmake cmake): the page in build-web/site/, static files any web server can
# host. The page's host is in hosts/web beside the others; its main is in app/.
set(FRAMBERG_SITE ${PROJECT_BINARY_DIR}/site)

framberg_layer(framberg_web_host hosts/web hosts/web/indexed_db_flush.cpp
  hosts/web/page_contract.cpp hosts/web/web_host.cpp)
target_link_libraries(framberg_web_host PUBLIC framberg_page_keys framberg_hosts_common
  framberg_session)

add_executable(framberg-web app/web_main.cpp)
target_link_libraries(framberg-web PRIVATE framberg_web_host framberg_headless_runner framberg_shell)
target_include_directories(framberg-web PRIVATE ${FRAMBERG_APP_ROOT})
set_target_properties(framberg-web PROPERTIES OUTPUT_NAME framberg RUNTIME_OUTPUT_DIRECTORY
  ${FRAMBERG_SITE})
# The game's waits yield to the browser (Asyncify); the profiles live in IndexedDB. The functions
# the page calls are exported by their EMSCRIPTEN_KEEPALIVE (hosts/web/page_contract.h).
target_link_options(framberg-web PRIVATE
  -sENVIRONMENT=web -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString]")
# The page's JavaScript, a file a concern, runs before the game's in this order; the contract,
# last, puts the parts together. A change to any of them links the page again.
foreach(part needs bar loading clock keys picture sound storage sessions touch hall test_hooks
  offline contract)
  set(script ${PROJECT_SOURCE_DIR}/web/page/${part}.js)
  target_link_options(framberg-web PRIVATE "SHELL:--pre-js ${script}")
  set_property(TARGET framberg-web APPEND PROPERTY LINK_DEPENDS ${script})
endforeach()

# The audio worklet's module: the tone renderer alone, with no imports the worklet would have
# to provide.
add_executable(framberg-tones hosts/web/tone_worklet.cpp hosts/common/live_tones.cpp
  hosts/common/tone_renderer.cpp)
target_include_directories(framberg-tones PRIVATE ${PROJECT_BINARY_DIR}/layers/hosts_common
  ${PROJECT_BINARY_DIR}/layers/runtime)
target_link_libraries(framberg-tones PRIVATE framberg_float_rules)
target_compile_options(framberg-tones PRIVATE -fno-exceptions)
target_link_options(framberg-tones PRIVATE -fno-exceptions -sSTANDALONE_WASM --no-entry
  -sTOTAL_STACK=64KB -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH=0 -sFILESYSTEM=0)
set_target_properties(framberg-tones PROPERTIES SUFFIX .wasm RUNTIME_OUTPUT_DIRECTORY
  ${FRAMBERG_SITE})

# The page itself; index.html takes the game module's size, for its loading bar, once the module
# is linked.
configure_file(${PROJECT_SOURCE_DIR}/web/tones.worklet.js ${FRAMBERG_SITE}/tones.worklet.js COPYONLY)
add_custom_command(OUTPUT ${FRAMBERG_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -DWASM=${FRAMBERG_SITE}/framberg.wasm
    -DIN=${PROJECT_SOURCE_DIR}/web/index.html -DOUT=${FRAMBERG_SITE}/index.html
    -P ${PROJECT_SOURCE_DIR}/cmake/site_page.cmake
  DEPENDS framberg-web ${PROJECT_SOURCE_DIR}/web/index.html
    ${PROJECT_SOURCE_DIR}/cmake/site_page.cmake
  VERBATIM)

# Installing the page and playing it without a network: the manifest with the game's icon, and
# the worker that keeps the files of the first load, whose cache is named after them.
include(${PROJECT_SOURCE_DIR}/cmake/icons.cmake)
set(FRAMBERG_SITE_ICON_SIZES 192 512)
framberg_draw_icons(FRAMBERG_SITE_ICONS ${FRAMBERG_SITE}/icons/framberg-leapers-@SIZE@.png
  ${FRAMBERG_SITE_ICON_SIZES})
set(FRAMBERG_MANIFEST_ICONS)
foreach(size IN LISTS FRAMBERG_SITE_ICON_SIZES)
  if(FRAMBERG_MANIFEST_ICONS)
    string(APPEND FRAMBERG_MANIFEST_ICONS ", ")
  endif()
  string(APPEND FRAMBERG_MANIFEST_ICONS "{\"src\": \"icons/framberg-leapers-${size}.png\", "
    "\"sizes\": \"${size}x${size}\", \"type\": \"image/png\"}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${FRAMBERG_SITE}/manifest.webmanifest
  @ONLY)

set(FRAMBERG_SITE_FILES index.html framberg.js framberg.wasm tones.worklet.js framberg-tones.wasm
  manifest.webmanifest)
# The programs' files are their targets' (framberg.wasm comes with framberg.js), index.html is
# written after them, the others are copied at configure time.
set(worker_inputs)
foreach(name IN LISTS FRAMBERG_SITE_FILES)
  if(NOT name MATCHES "^framberg")
    list(APPEND worker_inputs ${FRAMBERG_SITE}/${name})
  endif()
endforeach()
add_custom_command(OUTPUT ${FRAMBERG_SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${FRAMBERG_SITE} "-DFILES=${FRAMBERG_SITE_FILES}"
    -DWORKER=${PROJECT_SOURCE_DIR}/web/service-worker.js -P ${PROJECT_SOURCE_DIR}/cmake/site_worker.cmake
  DEPENDS framberg-web framberg-tones ${worker_inputs} ${PROJECT_SOURCE_DIR}/web/service-worker.js
    ${PROJECT_SOURCE_DIR}/cmake/site_worker.cmake
  COMMENT "Naming the site's cache after its files" VERBATIM)
add_custom_target(framberg-site ALL DEPENDS ${FRAMBERG_SITE}/service-worker.js ${FRAMBERG_SITE_ICONS})
