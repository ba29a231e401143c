#pragma once

// Opens the experience-report address in the web browser; runs while the main window is hidden.
void OpenExperienceReport();
