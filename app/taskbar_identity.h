#pragma once

// On Windows, gives the process its own taskbar identity `app_id` (ASCII), so that the
// taskbar groups the program's windows under its own icon; failures are ignored. Does nothing
// on other systems. Call it once, before any window exists. Plain C++: no Qt.
void set_windows_appusermodelid(const char* app_id);
