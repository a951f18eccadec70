# The game: the system's own code, one folder per subsystem. Depends on the engine only.
legion_sources(GAME_SOURCES game)
if(GAME_SOURCES)
  add_library(game STATIC ${GAME_SOURCES})
  target_link_libraries(game PUBLIC engine)
endif()
