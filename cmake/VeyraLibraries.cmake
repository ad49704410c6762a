# One static library per folder under src/. A folder becomes a library as soon
# as it holds a .cpp file; sources are globbed so adding a file needs no CMake edit.
# Dependencies follow the layer table of the design: a library links only the
# libraries named here (a missing one is replaced by what it would have linked).

set(VEYRA_LAYERS base async model rules services scenarios feedback chain match ai controller story decks ui app)

set(VEYRA_DEPS_base "")
set(VEYRA_DEPS_async base)
set(VEYRA_DEPS_model base)
set(VEYRA_DEPS_rules model)
set(VEYRA_DEPS_services model async)
set(VEYRA_DEPS_scenarios model)
set(VEYRA_DEPS_feedback model services async)
set(VEYRA_DEPS_chain rules feedback)
set(VEYRA_DEPS_match chain)
set(VEYRA_DEPS_ai match)
set(VEYRA_DEPS_controller ai scenarios)
set(VEYRA_DEPS_story controller)
set(VEYRA_DEPS_decks services)
set(VEYRA_DEPS_ui controller story decks)
set(VEYRA_DEPS_app ui)

# Third-party libraries per layer.
set(VEYRA_EXTERNAL_base nlohmann_json::nlohmann_json tsl::ordered_map)
set(VEYRA_EXTERNAL_async Qt6::Core QCoro6::Core)
set(VEYRA_EXTERNAL_model "")
set(VEYRA_EXTERNAL_rules "")
set(VEYRA_EXTERNAL_services Qt6::Core QCoro6::Core SQLiteCpp)
set(VEYRA_EXTERNAL_scenarios "")
set(VEYRA_EXTERNAL_feedback Qt6::Core)
set(VEYRA_EXTERNAL_chain Qt6::Core)
set(VEYRA_EXTERNAL_match Qt6::Core QCoro6::Core)
set(VEYRA_EXTERNAL_ai Qt6::Core QCoro6::Core)
set(VEYRA_EXTERNAL_controller Qt6::Core QCoro6::Core)
set(VEYRA_EXTERNAL_story Qt6::Core)
set(VEYRA_EXTERNAL_decks Qt6::Core)
set(VEYRA_EXTERNAL_ui Qt6::Widgets Qt6::Gui Qt6::Svg)
set(VEYRA_EXTERNAL_app Qt6::Widgets Qt6::DBus)

set(VEYRA_GUI_LAYERS ui app)

# With Ninja, CMake 3.25 reruns moc only when a file it already knew changes:
# a header added to an existing target (a new file, a merge) is never moc'ed
# and its signals are undefined at link time. So when the target's source set
# differs from the last configure, the moc step's stamp is removed to force a
# fresh run (adding a file re-runs configure through the globs).
function(veyra_automoc_track_sources target sources)
  set(list_file "${CMAKE_BINARY_DIR}/CMakeFiles/${target}_automoc_sources.txt")
  string(REPLACE ";" "\n" content "${sources}")
  set(old "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" old)
  endif()
  if(NOT old STREQUAL content)
    file(REMOVE "${CMAKE_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${list_file}" "${content}")
  endif()
endfunction()

function(veyra_layer_sources layer out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp"
       "${PROJECT_SOURCE_DIR}/src/${layer}/*.h")
  # The game's entry point is the executable, not part of the app library.
  list(FILTER srcs EXCLUDE REGEX "/src/app/main\\.cpp$")
  # The console's WebSocket is a module of its own (below), loaded when the
  # link is first opened.
  list(FILTER srcs EXCLUDE REGEX "/src/services/websocket_module/")
  set(${out} "${srcs}" PARENT_SCOPE)
endfunction()

# Resolves the libraries a layer links: existing ones by name, missing ones
# replaced by their own dependencies.
function(veyra_resolve_deps layer out)
  set(result "")
  foreach(dep IN LISTS VEYRA_DEPS_${layer})
    if(TARGET veyra_${dep})
      list(APPEND result veyra_${dep})
    else()
      veyra_resolve_deps(${dep} sub)
      list(APPEND result ${sub})
      foreach(ext IN LISTS VEYRA_EXTERNAL_${dep})
        list(APPEND result ${ext})
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS VEYRA_LAYERS)
  if(NOT VEYRA_BUILD_GUI AND layer IN_LIST VEYRA_GUI_LAYERS)
    continue()
  endif()
  if(NOT VEYRA_BUILD_APP AND layer STREQUAL "app")
    continue()
  endif()
  veyra_layer_sources(${layer} srcs)
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    continue()
  endif()
  add_library(veyra_${layer} STATIC ${srcs})
  target_include_directories(veyra_${layer} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  veyra_resolve_deps(${layer} deps)
  target_link_libraries(veyra_${layer} PUBLIC ${deps} ${VEYRA_EXTERNAL_${layer}})
  target_compile_options(veyra_${layer} PRIVATE -Wall -Wextra)
  target_compile_definitions(veyra_${layer} PUBLIC QT_NO_KEYWORDS)
  # Only layers that use Qt need the meta-object compiler.
  if(VEYRA_EXTERNAL_${layer} MATCHES "Qt6::")
    set_target_properties(veyra_${layer} PROPERTIES AUTOMOC ON)
    veyra_automoc_track_sources(veyra_${layer} "${srcs}")
  endif()
endforeach()

# The management console's WebSocket: Qt WebSockets and Qt Network with the
# libraries they bring (TLS, Kerberos, proxy look-up) would load with the
# program and cost its start-up; as a module beside the program, they load on
# a thread of their own when the client first connects (services/
# console_socket_loader). The module uses nothing of the program's code, so it
# is linked with no undefined symbols. Every program that may connect depends
# on it (the game, the tests of the client and of start-up).
if(TARGET veyra_services)
  add_library(veyra_console_socket MODULE
              "${PROJECT_SOURCE_DIR}/src/services/websocket_module/websocket_console_socket.cpp"
              "${PROJECT_SOURCE_DIR}/src/services/console_socket.h")
  target_include_directories(veyra_console_socket PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(veyra_console_socket PRIVATE Qt6::WebSockets)
  target_compile_options(veyra_console_socket PRIVATE -Wall -Wextra)
  target_link_options(veyra_console_socket PRIVATE LINKER:--no-undefined)
  # "veyra_console_socket.so", next to the programs, where the loader looks.
  set_target_properties(veyra_console_socket PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endif()

# Given only to the two files that read them (and to the tests that check them,
# cmake/VeyraTests.cmake): switching a build between variants then recompiles
# those files and relinks, instead of rebuilding every layer above.
set(VEYRA_BUILD_SETTING_DEFINITIONS
    VEYRA_APP_MODE="${APP_MODE}"
    VEYRA_LAUNCH_SETTING="${LAUNCH_SETTING}"
    VEYRA_FULLSCREEN="${FULLSCREEN}")
set_property(SOURCE "${PROJECT_SOURCE_DIR}/src/services/app_mode_config.cpp"
                    "${PROJECT_SOURCE_DIR}/src/services/launch_config.cpp"
             APPEND PROPERTY COMPILE_DEFINITIONS ${VEYRA_BUILD_SETTING_DEFINITIONS})

# The read-only asset bundle: every file under assets/ keeps its path
# ("assets/..."), the SQL migrations are exposed as "lib/data/migrations/...".
file(GLOB_RECURSE VEYRA_ASSET_FILES CONFIGURE_DEPENDS
     RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/assets/*")
list(FILTER VEYRA_ASSET_FILES EXCLUDE REGEX "(^|/)\\.gitkeep$")
file(GLOB VEYRA_MIGRATION_FILES CONFIGURE_DEPENDS
     RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/data/migrations/*.sql")
# Compiled into the game, and also into app_tests (which checks it against the
# folders), ui_tests (views read icons and pictures from it) and the benchmarks
# (which time start-up as it runs).
set(VEYRA_BUNDLE_QRC "${CMAKE_BINARY_DIR}/veyra_bundle.qrc")
set(qrc_text "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(f IN LISTS VEYRA_ASSET_FILES)
  string(APPEND qrc_text "    <file alias=\"${f}\">${PROJECT_SOURCE_DIR}/${f}</file>\n")
endforeach()
foreach(f IN LISTS VEYRA_MIGRATION_FILES)
  get_filename_component(n "${f}" NAME)
  string(APPEND qrc_text "    <file alias=\"lib/data/migrations/${n}\">${PROJECT_SOURCE_DIR}/${f}</file>\n")
endforeach()
string(APPEND qrc_text "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT "${VEYRA_BUNDLE_QRC}" CONTENT "${qrc_text}")

if(VEYRA_BUILD_GUI AND VEYRA_BUILD_APP)
  add_executable(veyra_quellum "${PROJECT_SOURCE_DIR}/src/app/main.cpp" "${VEYRA_BUNDLE_QRC}")
  set_target_properties(veyra_quellum PROPERTIES AUTORCC ON AUTOMOC ON)
  if(TARGET veyra_app)
    target_link_libraries(veyra_quellum PRIVATE veyra_app)
  else()
    veyra_resolve_deps(app deps)
    target_link_libraries(veyra_quellum PRIVATE ${deps} Qt6::Widgets)
  endif()
  target_include_directories(veyra_quellum PRIVATE "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(veyra_quellum PRIVATE -Wall -Wextra)
  add_dependencies(veyra_quellum veyra_console_socket)
endif()
