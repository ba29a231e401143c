#pragma once

// Creates one more hidden window of the GL window layer and leaves its rendering context
// current. A fatal error of the layer ends the program with status 1.
void CreateReportGlWindow();
