# Content: scene builders, templates and layouts that wire the game to the engine.
legion_sources(CONTENT_SOURCES content)
if(CONTENT_SOURCES)
  add_library(content STATIC ${CONTENT_SOURCES})
  target_link_libraries(content PUBLIC engine)
  if(TARGET game)
    target_link_libraries(content PUBLIC game)
  endif()
endif()
