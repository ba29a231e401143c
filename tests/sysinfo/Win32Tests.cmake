# The real Windows sources, run under Wine and checked against what the host says of the same facts.
add_executable(sysinfo_source_facts win32/SourceFacts.cpp)
target_link_libraries(sysinfo_source_facts PRIVATE sysinfo)
# The host's python by path: ctest would start an imported program under the emulator, and Wine hands a
# Linux program on without waiting for its status.
add_test(NAME sysinfo.win32_sources
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/win32/win32_sources_test.py
                 $<TARGET_FILE:sysinfo_source_facts>)
# Alone: every Wine process whose locale differs from the prefix's rewrites the locale values in the
# prefix's registry, which the locale cases read back, and other tests start processes in the C locale.
set_tests_properties(sysinfo.win32_sources PROPERTIES LABELS sysinfo TIMEOUT 900 RUN_SERIAL TRUE
                     ENVIRONMENT "SG_WINE=${CMAKE_CROSSCOMPILING_EMULATOR}")
