#pragma once

// Every control of the launcher that bears a fixed id. The nine command buttons of the main window take
// ID_OVERVIEW + their slot; 1011 has no control and no name.
enum CommandId
{
    ID_NOTEBOOK = 1000,
    ID_CLOSE = 1001,
    ID_OVERVIEW = 1002,
    ID_USERS_MANUAL = 1003,
    ID_BROCHURE = 1004,
    ID_TECH_DESCRIPTION = 1005,
    ID_SYSTEM_CONFIG = 1006,
    ID_REPORT = 1007,
    ID_WEB_SITE = 1008,
    ID_BUY = 1009,
    ID_EXIT = 1010
};

// The label of the ID_CLOSE button that the read-me and configuration windows share.
inline constexpr const char* CloseLabel = "Close";
