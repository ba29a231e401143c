# The real Windows sources, run under Wine and checked against what the host says of the same facts.
add_executable(sysinfo_source_facts win32/SourceFacts.cpp)
target_link_libraries(sysinfo_source_facts PRIVATE sysinfo)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME sysinfo.win32_sources
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/win32/win32_sources_test.py
                 $<TARGET_FILE:sysinfo_source_facts>)
set_tests_properties(sysinfo.win32_sources PROPERTIES LABELS sysinfo TIMEOUT 900
                     ENVIRONMENT "SG_WINE=${CMAKE_CROSSCOMPILING_EMULATOR}")
