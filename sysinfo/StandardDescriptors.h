#pragma once

// Makes sure the standard input, output and error descriptors are open, so that no file or
// socket the program opens later takes one of their numbers and receives what is meant for
// them. A closed one is opened on the null device the other way round (input for writing,
// output and error for reading), so that using it fails visibly rather than succeeding
// silently. Call it first in main. False when the null device cannot be opened.
bool EnsureStandardDescriptors();
