#pragma once

// Prepares the toolkit for the launcher's windows; called once before the first window is built.
void SetUpToolkit();
