#pragma once

// Makes the folder that holds the program the current one, where every path of the launcher starts.
void EnterProgramFolder();

// Lets what the program prints reach the console it was started from, where the platform would not.
void UseCallersConsole();

// Chooses the display system the toolkit opens, where a desktop offers more than one; called before the
// toolkit starts.
void ChooseDisplayBackend();

// Prepares the toolkit for the launcher's windows; called once before the first window is built.
void SetUpToolkit();

// Where the platform reads its font configuration at the first font use, starts that reading beside the
// GUI thread, so that it overlaps the toolkit's start instead of holding up the first labelled control.
// Called first thing, before the toolkit starts.
void StartFontSetUp();

// Ends the process at once with that status, running no exit handler of any library.
[[noreturn]] void EndProcessNow(int status);
