#include "startup.h"

#ifdef _WIN32
#include <windows.h>

void set_windows_appusermodelid(const QString& app_id)
{
    // Looked up at run time: the call is missing on old systems and any failure is harmless.
    using SetAppId = HRESULT(WINAPI*)(PCWSTR);
    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (shell == nullptr)
        return;
    const auto set_app_id = reinterpret_cast<SetAppId>(
        reinterpret_cast<void*>(GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID")));
    if (set_app_id != nullptr)
        set_app_id(reinterpret_cast<PCWSTR>(app_id.utf16()));
}
#else
void set_windows_appusermodelid(const QString&) {}
#endif
