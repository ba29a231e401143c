#pragma once

// Whether the demonstration programs, which draw through an X server, have one to draw on: always where
// the launcher's own windows are shown through one.
bool DemosHaveDisplay();
