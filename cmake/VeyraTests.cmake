# One test executable per library: tests/<layer>/*.cpp. The shared mains are
# compiled once each (plain, Qt Core event loop, Qt Widgets application).

add_library(veyra_test_main STATIC "${PROJECT_SOURCE_DIR}/tests/common/test_main.cpp")
target_link_libraries(veyra_test_main PUBLIC GTest::gtest GTest::gmock)

add_library(veyra_test_main_qt STATIC "${PROJECT_SOURCE_DIR}/tests/common/test_main_qt.cpp")
target_link_libraries(veyra_test_main_qt PUBLIC GTest::gtest GTest::gmock Qt6::Core)

if(VEYRA_BUILD_GUI)
  add_library(veyra_test_main_gui STATIC "${PROJECT_SOURCE_DIR}/tests/common/test_main_gui.cpp")
  target_link_libraries(veyra_test_main_gui PUBLIC GTest::gtest GTest::gmock Qt6::Widgets Qt6::Test)
endif()

if(VEYRA_SANITIZE)
  # Test programs halt on the first sanitizer report and know the suppressions
  # themselves, so they behave the same under ctest and when run by hand.
  foreach(main veyra_test_main veyra_test_main_qt veyra_test_main_gui)
    if(TARGET ${main})
      target_compile_definitions(${main} PRIVATE VEYRA_UBSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/cmake/ubsan.supp")
    endif()
  endforeach()
endif()

# Each test executable compiles its folder as one unit (a unity build): the test
# files share their heavy headers (gtest, json, Qt) once instead of per file,
# which cuts the test build several times over. The price: helper names in
# anonymous namespaces must be unique within a test folder.
option(VEYRA_UNITY_TESTS "Compile each test folder as one unit" ON)

# Layers whose tests need no Qt event loop.
set(VEYRA_PLAIN_TEST_LAYERS base model rules scenarios)

foreach(layer IN LISTS VEYRA_LAYERS)
  if(NOT TARGET veyra_${layer})
    continue()
  endif()
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${layer}/*.cpp")
  if(NOT tsrcs)
    continue()
  endif()
  add_executable(${layer}_tests ${tsrcs})
  if(layer IN_LIST VEYRA_GUI_LAYERS)
    set(main veyra_test_main_gui)
    set(labels gui)
  elseif(layer IN_LIST VEYRA_PLAIN_TEST_LAYERS)
    set(main veyra_test_main)
    set(labels engine)
  else()
    set(main veyra_test_main_qt)
    set(labels engine)
  endif()
  target_link_libraries(${layer}_tests PRIVATE veyra_${layer} ${main})
  if(VEYRA_UNITY_TESTS)
    set_target_properties(${layer}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    # Fixtures in anonymous namespaces are fine: the unit is still one file.
    target_compile_options(${layer}_tests PRIVATE -Wno-subobject-linkage)
  endif()
  if(NOT layer IN_LIST VEYRA_PLAIN_TEST_LAYERS)
    set_target_properties(${layer}_tests PROPERTIES AUTOMOC ON)
    veyra_automoc_track_sources(${layer}_tests "${tsrcs}")
  endif()
  target_include_directories(${layer}_tests PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${layer}_tests PRIVATE VEYRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_compile_options(${layer}_tests PRIVATE -Wall -Wextra)
  # Under the sanitizers the widget tests run only their lifetime stories
  # (suites named ...LifetimeTest): the pages and waits that outlive one
  # another, where a use after free would hide; the rest would only cost time.
  set(filter "")
  if(VEYRA_SANITIZE AND layer IN_LIST VEYRA_GUI_LAYERS)
    set(filter TEST_FILTER "*LifetimeTest.*")
  endif()
  gtest_discover_tests(${layer}_tests
    DISCOVERY_TIMEOUT 60
    ${filter}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# The tests of the app mode, the launch setting and start-up compare with this
# build's settings; the app's tests also check the README's "Build variants"
# against the texts configuring accepts and the routes the game opens.
foreach(reader services_tests app_tests)
  if(TARGET ${reader})
    target_compile_definitions(${reader} PRIVATE ${VEYRA_BUILD_SETTING_DEFINITIONS})
  endif()
endforeach()
if(TARGET app_tests)
  list(JOIN VEYRA_APP_MODES "," app_modes_text)
  list(JOIN VEYRA_LAUNCH_SETTINGS "," launch_settings_text)
  target_compile_definitions(app_tests PRIVATE VEYRA_ACCEPTED_APP_MODES="${app_modes_text}"
                                               VEYRA_ACCEPTED_LAUNCH_SETTINGS="${launch_settings_text}")
endif()

# The app's and the views' tests see the compiled-in asset bundle, as the game
# does: views read icons and pictures through AssetBundle::game().
foreach(bundled app_tests ui_tests)
  if(TARGET ${bundled} AND VEYRA_BUNDLE_QRC)
    target_sources(${bundled} PRIVATE "${VEYRA_BUNDLE_QRC}")
    set_target_properties(${bundled} PROPERTIES AUTORCC ON)
  endif()
endforeach()
