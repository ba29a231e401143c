#pragma once

// Whether the display that the GL window layer opens answers within the deadline for outside
// queries. Where programs reach the screen without a server connection, it always does.
bool DisplayAnswers();
