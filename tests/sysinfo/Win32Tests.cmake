# The real Windows sources, run under Wine and checked against what the host says of the same facts.
add_executable(sysinfo_source_facts win32/SourceFacts.cpp)
target_link_libraries(sysinfo_source_facts PRIVATE sysinfo)
# The host's python by path: ctest would start an imported program under the emulator, and Wine hands a
# Linux program on without waiting for its status.
add_test(NAME sysinfo.win32_sources
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/win32/win32_sources_test.py
                 $<TARGET_FILE:sysinfo_source_facts>)
# Beside any other test: it changes settings in a prefix of its own (see the script).
set_tests_properties(sysinfo.win32_sources PROPERTIES LABELS sysinfo TIMEOUT 900
                     ENVIRONMENT "SG_WINE=${CMAKE_CROSSCOMPILING_EMULATOR};SG_CD=${SG_CD_DIR}")
