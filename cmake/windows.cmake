# What the Windows build adds: the parts whose Windows side exists, an application manifest in every
# program, and GoogleTest built from source with the cross compilers.

# The layer, the report, the demonstration programs and the CD come in as their Windows sides and
# libraries are there.
set(SG_PARTS sysinfo)
if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/glwin/win32")
  list(APPEND SG_PARTS glwin)
  find_package(JPEG QUIET)
  if(JPEG_FOUND)
    list(APPEND SG_PARTS demos)
  else()
    message(STATUS "libjpeg for Windows not found (set SG_WINDOWS_PREFIX): the demonstration programs are left out")
  endif()
endif()
find_package(wxWidgets 3.2 QUIET COMPONENTS base)
if(wxWidgets_FOUND)
  # The launcher's program needs wxMSW's GUI library too; launcher/ says when it is missing.
  list(APPEND SG_PARTS address report launcher)
else()
  message(STATUS "wxWidgets for Windows not found (set SG_WINDOWS_PREFIX): the report is left out")
endif()
# The CD's picture and documents come from its own tools, run under Wine while building.
find_package(JPEG QUIET)
find_package(PNG QUIET)
if(JPEG_FOUND AND PNG_FOUND)
  list(APPEND SG_PARTS cd)
endif()

# Every program declares the Windows versions it knows, so that the version calls report the truth on
# Windows 8.1 and later instead of pretending to be Windows 8.
enable_language(RC)
set(SG_WINDOWS_MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows/starglass.manifest")
set(SG_WINDOWS_MANIFEST_RC "${CMAKE_BINARY_DIR}/manifest.rc")
file(CONFIGURE OUTPUT "${SG_WINDOWS_MANIFEST_RC}" CONTENT
  "#include <winuser.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${SG_WINDOWS_MANIFEST}\"\n")
set_property(SOURCE "${SG_WINDOWS_MANIFEST_RC}" APPEND PROPERTY OBJECT_DEPENDS "${SG_WINDOWS_MANIFEST}")

# Gives each program of the build the manifest, unless it carries its own (SG_OWN_MANIFEST); called once
# every part has been added.
function(sg_windows_manifests dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} SG_OWN_MANIFEST)
    if(type STREQUAL "EXECUTABLE" AND NOT own)
      target_sources(${target} PRIVATE "${SG_WINDOWS_MANIFEST_RC}")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    sg_windows_manifests("${subdir}")
  endforeach()
endfunction()

macro(sg_windows_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  # Each test program runs as one test: listing its cases would start it under Wine at every build,
  # and one Wine process per case costs far more than the cases themselves.
  function(gtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX;DISCOVERY_TIMEOUT" "PROPERTIES")
    add_test(NAME "${arg_TEST_PREFIX}${target}" COMMAND ${target})
    if(arg_PROPERTIES)
      set_tests_properties("${arg_TEST_PREFIX}${target}" PROPERTIES ${arg_PROPERTIES})
    endif()
  endfunction()
endmacro()
