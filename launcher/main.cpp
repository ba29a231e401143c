#include "MainApp.h"

wxIMPLEMENT_APP(MainApp);
