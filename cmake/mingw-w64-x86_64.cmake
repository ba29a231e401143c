# Cross-builds the Windows programs (x86-64) with MinGW-w64's POSIX-thread compilers.
# Programs link statically, so an .exe needs only the system's DLLs; ctest runs them under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SG_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SG_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SG_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SG_MINGW_TRIPLE}-windres)

# Prebuilt libraries for Windows (libjpeg, libpng, wxWidgets) live in a prefix outside the checkout.
set(SG_WINDOWS_PREFIX "" CACHE PATH "Prefix holding the libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${SG_MINGW_TRIPLE})
if(SG_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${SG_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(SG_WINE64 NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SG_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${SG_WINE64}")
endif()
