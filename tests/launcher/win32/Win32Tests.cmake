# The demo search and command lines on the system's own calls.
add_executable(launcher_win32_tests win32/Win32LauncherTest.cpp)
target_link_libraries(launcher_win32_tests PRIVATE launcher_win32 shell32 GTest::gtest_main)
gtest_discover_tests(launcher_win32_tests PROPERTIES LABELS launcher)

# The program itself needs wxMSW's GUI library.
if(NOT TARGET sglauncher)
  return()
endif()

# End to end under Wine on the test display: the real sglauncher.exe, a Win32 driver that finds and
# presses its controls, and a stand-in demonstration program that records how it was started.
add_executable(sgwindriver win32/WinDriver.cpp)
target_link_libraries(sgwindriver PRIVATE comctl32 user32 gdi32 shell32)
add_executable(sgrunrecorder win32/RunRecorder.cpp)
target_link_libraries(sgrunrecorder PRIVATE shell32 user32)

set(environment
  "SG_WINE=${SG_WINE64}" "SG_LAUNCHER=$<TARGET_FILE:sglauncher>" "SG_DRIVER=$<TARGET_FILE:sgwindriver>"
  "SG_RECORDER=$<TARGET_FILE:sgrunrecorder>" "SG_CD=${SG_CD_DIR}" "SG_SITE_ADDRESS=${SiteAddress}")
# Wine's session has one display, the run's: these move its pointer, type into it and read its keyboard
# focus, so they take it in turn with every other test that shows windows there. The others work in a
# copy of the prefix whose session has a display of its own (PRIVATE_SESSION), beside them.
foreach(case MainWindowTest SecondaryWindowTest OpenerTest DemoNamesTest AuthorFileTest CheckTest)
  add_test(NAME launcher_windows_${case}
    COMMAND /usr/bin/python3 -W ignore ${CMAKE_CURRENT_SOURCE_DIR}/win32/test_windows_launcher.py ${case})
  set_tests_properties(launcher_windows_${case} PROPERTIES ENVIRONMENT "${environment}" LABELS launcher TIMEOUT 600)
  if(NOT case MATCHES "^(DemoNamesTest|AuthorFileTest)$")
    set_tests_properties(launcher_windows_${case} PROPERTIES RESOURCE_LOCK wine_display)
  endif()
endforeach()

# High-density screens: a copy of the run's prefix with the system's resolution raised, on a display of its
# own, so it takes nothing from the tests above.
add_test(NAME launcher_windows_scale
  COMMAND /usr/bin/python3 -W ignore ${CMAKE_CURRENT_SOURCE_DIR}/win32/test_windows_scale.py)
set_tests_properties(launcher_windows_scale PROPERTIES ENVIRONMENT "${environment}" LABELS launcher TIMEOUT 600)
# The wait for a started program, on the system's own process handles.
add_executable(launcher_wait_tests win32/ProcessWaitTest.cpp)
target_link_libraries(launcher_wait_tests PRIVATE launcher_core GTest::gtest)
add_test(NAME launcher_wait_tests COMMAND launcher_wait_tests)
set_tests_properties(launcher_wait_tests PROPERTIES LABELS launcher TIMEOUT 120)
