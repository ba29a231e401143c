#pragma once

// The system headers with the character-set macros removed that share a name with an operation of the
// source interfaces; the sources call the ANSI functions by their own names.
#include <winsock2.h>
#include <windows.h>
#include <mmsystem.h>

#undef GetComputerName
#undef GetDiskFreeSpace
#undef GetDiskFreeSpaceEx
#undef GetDriveType
#undef GetLocaleInfo
#undef GetUserName
#undef GetVersionEx
#undef GetVolumeInformation
#undef VerLanguageName
// Not a character-set macro but a function-like one that would rename the timer source's operation
// to the intrinsic it calls, turning that call into endless recursion.
#undef ReadTimeStampCounter
