# Creates the Start-menu shortcut that carries the program's taskbar identity,
# "Corvane.TCPMonitor", which Windows needs to name the program's tray notifications.
#
#   powershell -ExecutionPolicy Bypass -File windows-shortcut.ps1 -Exe <path of corvane-tcp-monitor.exe>
#
# The shortcut goes to the user's Start menu ("Corvane TCP Monitor.lnk"); -AllUsers puts it in
# the Start menu of every user (run as administrator then). Not checked here: Windows only.
param(
    [Parameter(Mandatory = $true)][string]$Exe,
    [switch]$AllUsers
)
$ErrorActionPreference = 'Stop'

$exePath = (Resolve-Path -LiteralPath $Exe).Path
$programs = if ($AllUsers) { [Environment]::GetFolderPath('CommonPrograms') }
            else { [Environment]::GetFolderPath('Programs') }
$link = Join-Path $programs 'Corvane TCP Monitor.lnk'

# The shell's own link object, and its property store for System.AppUserModel.ID, which
# WScript.Shell's shortcuts cannot set.
Add-Type -TypeDefinition @'
using System;
using System.Runtime.InteropServices;

public static class CorvaneShortcut
{
    [ComImport, Guid("00021401-0000-0000-C000-000000000046")]
    class ShellLink {}

    [ComImport, InterfaceType(ComInterfaceType.InterfaceIsIUnknown),
     Guid("000214F9-0000-0000-C000-000000000046")]
    interface IShellLinkW
    {
        void GetPath(IntPtr file, int size, IntPtr data, uint flags);
        void GetIDList(out IntPtr idList);
        void SetIDList(IntPtr idList);
        void GetDescription(IntPtr name, int size);
        void SetDescription([MarshalAs(UnmanagedType.LPWStr)] string name);
        void GetWorkingDirectory(IntPtr dir, int size);
        void SetWorkingDirectory([MarshalAs(UnmanagedType.LPWStr)] string dir);
        void GetArguments(IntPtr args, int size);
        void SetArguments([MarshalAs(UnmanagedType.LPWStr)] string args);
        void GetHotkey(out short hotkey);
        void SetHotkey(short hotkey);
        void GetShowCmd(out int show);
        void SetShowCmd(int show);
        void GetIconLocation(IntPtr path, int size, out int index);
        void SetIconLocation([MarshalAs(UnmanagedType.LPWStr)] string path, int index);
        void SetRelativePath([MarshalAs(UnmanagedType.LPWStr)] string path, uint reserved);
        void Resolve(IntPtr window, uint flags);
        void SetPath([MarshalAs(UnmanagedType.LPWStr)] string file);
    }

    [StructLayout(LayoutKind.Sequential, Pack = 4)]
    struct PropertyKey
    {
        public Guid FormatId;
        public uint PropertyId;
    }

    // A PROPVARIANT holding a wide string (VT_LPWSTR), at its full size.
    [StructLayout(LayoutKind.Explicit, Size = 24)]
    struct PropVariant
    {
        [FieldOffset(0)] public ushort Type;
        [FieldOffset(8)] public IntPtr Text;
    }

    [ComImport, InterfaceType(ComInterfaceType.InterfaceIsIUnknown),
     Guid("886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99")]
    interface IPropertyStore
    {
        void GetCount(out uint count);
        void GetAt(uint index, out PropertyKey key);
        void GetValue(ref PropertyKey key, out PropVariant value);
        void SetValue(ref PropertyKey key, ref PropVariant value);
        void Commit();
    }

    [ComImport, InterfaceType(ComInterfaceType.InterfaceIsIUnknown),
     Guid("0000010b-0000-0000-C000-000000000046")]
    interface IPersistFile
    {
        void GetClassID(out Guid id);
        [PreserveSig] int IsDirty();
        void Load([MarshalAs(UnmanagedType.LPWStr)] string file, uint mode);
        void Save([MarshalAs(UnmanagedType.LPWStr)] string file, bool remember);
        void SaveCompleted([MarshalAs(UnmanagedType.LPWStr)] string file);
        void GetCurFile([MarshalAs(UnmanagedType.LPWStr)] out string file);
    }

    public static void Create(string link, string exe, string appId)
    {
        var shellLink = (IShellLinkW)new ShellLink();
        shellLink.SetPath(exe);
        shellLink.SetWorkingDirectory(System.IO.Path.GetDirectoryName(exe));
        // PKEY_AppUserModel_ID
        var key = new PropertyKey {
            FormatId = new Guid("9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3"), PropertyId = 5 };
        var value = new PropVariant { Type = 31, Text = Marshal.StringToCoTaskMemUni(appId) };
        try {
            var store = (IPropertyStore)shellLink;
            store.SetValue(ref key, ref value);
            store.Commit();
        } finally {
            Marshal.FreeCoTaskMem(value.Text);
        }
        ((IPersistFile)shellLink).Save(link, true);
    }
}
'@

[CorvaneShortcut]::Create($link, $exePath, 'Corvane.TCPMonitor')
Write-Output "Created $link"
