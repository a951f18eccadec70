# The game: the system's own code, one folder per subsystem. Depends on the engine only.
legion_sources(GAME_SOURCES game)
if(GAME_SOURCES)
  # Skill classes register themselves from their own files and nothing else names them, so an
  # archive would leave them out: their objects go whole into every program that links the game.
  legion_sources(SKILL_SOURCES game/skills)
  list(REMOVE_ITEM GAME_SOURCES ${SKILL_SOURCES})
  add_library(game_skills OBJECT ${SKILL_SOURCES})
  target_link_libraries(game_skills PRIVATE engine)
  add_library(game STATIC ${GAME_SOURCES})
  target_link_libraries(game PUBLIC engine INTERFACE $<TARGET_OBJECTS:game_skills>)
  add_dependencies(game game_skills)
  # Development builds only: the debug login with a custom id (the server refuses it unless started
  # with --allow-custom-id).
  option(LEGION_ADMIN_LOGIN "Build the debug login with a custom id" OFF)
  if(LEGION_ADMIN_LOGIN)
    target_compile_definitions(game PRIVATE LEGION_ADMIN_LOGIN)
  endif()
endif()
