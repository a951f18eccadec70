# The SDL2 + SDL2_ttf front end: window or offscreen drawing, input, screenshots, audio output.
# libpng is found here for both the engine (sprite loading) and render/ (screenshots).
find_package(PNG REQUIRED)
find_package(SDL2 CONFIG)
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(SDL2_TTF IMPORTED_TARGET SDL2_ttf)
endif()

legion_sources(RENDER_SOURCES render)
if(SDL2_FOUND AND SDL2_TTF_FOUND AND RENDER_SOURCES)
  add_library(render STATIC ${RENDER_SOURCES})
  target_link_libraries(render PUBLIC engine PRIVATE SDL2::SDL2 PkgConfig::SDL2_TTF PNG::PNG)
else()
  message(STATUS "render: SDL2 or SDL2_ttf not found; building without the front end")
endif()
