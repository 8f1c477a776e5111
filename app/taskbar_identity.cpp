#include "taskbar_identity.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

void set_windows_appusermodelid(const char* app_id)
{
    // Looked up at run time: the call is missing on old systems and any failure is harmless.
    using SetAppId = HRESULT(WINAPI*)(PCWSTR);
    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (shell == nullptr)
        return;
    const auto set_app_id = reinterpret_cast<SetAppId>(
        reinterpret_cast<void*>(GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID")));
    if (set_app_id == nullptr)
        return;
    // An identity is ASCII by Microsoft's rules, so each character widens as it is.
    std::wstring wide;
    for (const char* c = app_id; *c != '\0'; ++c)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    set_app_id(wide.c_str());
}
#else
void set_windows_appusermodelid(const char*) {}
#endif
