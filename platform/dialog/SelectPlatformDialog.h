// Resource and control ids of the select-platform dialog, shown at start-up
// for choosing the modules, the resolution and the display flags.
#pragma once

inline constexpr int IDD_SELECT_PLATFORM = 1002;

// Buttons 1 ("SAVE AND LAUNCH", the default) and 2 ("EXIT") are IDOK and IDCANCEL.
inline constexpr int IDC_RENDERER = 1000;        // drop-down list
inline constexpr int IDC_AUDIO = 1001;           // drop-down list
inline constexpr int IDC_INPUT = 1002;           // drop-down list
inline constexpr int IDC_COLOR_DEPTH = 1003;     // drop-down list
inline constexpr int IDC_NETWORK = 1004;         // drop-down list
inline constexpr int IDC_DONT_ASK_AGAIN = 1019;  // check box "Don't ask me again !"
inline constexpr int IDC_RESOLUTION = 1027;      // drop-down list
inline constexpr int IDC_FULLSCREEN = 1028;      // check box
inline constexpr int IDC_FORCE_SETTINGS = 1029;  // check box
