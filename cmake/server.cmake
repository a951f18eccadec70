# The backend: wire types (the one part engine/services may include), the core library and legion-server.
# It depends on nothing of engine/ or game/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)

legion_sources(SERVER_API_SOURCES server/api)
add_library(server_api STATIC ${SERVER_API_SOURCES})
target_include_directories(server_api PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(server_api PRIVATE nlohmann_json::nlohmann_json)

legion_sources(SERVER_SOURCES server/core server/storage server/http)
add_library(server STATIC ${SERVER_SOURCES})
target_include_directories(server PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(server PUBLIC server_api Boost::headers Threads::Threads
  PRIVATE nlohmann_json::nlohmann_json SQLite::SQLite3 PkgConfig::SODIUM PkgConfig::PQXX)

add_executable(legion-server ${CMAKE_SOURCE_DIR}/server/cli/main.cpp)
target_link_libraries(legion-server PRIVATE server CLI11::CLI11)
