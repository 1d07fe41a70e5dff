// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT
//
// What a Windows user sees of other programs, for the tests under Wine:
//
//   window_texts windows            every visible window and control, one line
//                                   each: class, screen rectangle, state (a
//                                   check box's "checked", a picture's
//                                   "picture"), text
//   window_texts processes          every process, one line each: its id, its
//                                   parent's id, its file name, whether it has
//                                   an administrator's rights ("elevated"), and
//                                   "shell" for the user's desktop shell
//
// Written as UTF-8 to standard output, so that Cyrillic passes the console.

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <string>

namespace {

void write(const std::wstring &text)
{
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// One line: the text's line breaks and tabs written as \n and \t. A
// picture's "text" is the number of its resource, not words: left out.
void describe(HWND window)
{
    wchar_t kind[256] = {};
    GetClassNameW(window, kind, 256);
    RECT box = {};
    GetWindowRect(window, &box);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const std::wstring name(kind);
    std::wstring state;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    if (name == L"Static" && ((style & SS_TYPEMASK) == SS_ICON || (style & SS_TYPEMASK) == SS_BITMAP)) {
        state = L"picture";
        text.clear();
    } else if (name == L"Button"
               && ((style & BS_TYPEMASK) == BS_CHECKBOX || (style & BS_TYPEMASK) == BS_AUTOCHECKBOX)) {
        state = SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"checked" : L"unchecked";
    }
    std::wstring line = name + L'\t' + std::to_wstring(box.left) + L',' + std::to_wstring(box.top) + L','
        + std::to_wstring(box.right) + L',' + std::to_wstring(box.bottom) + L'\t' + state + L'\t';
    for (const wchar_t c : text) {
        line += c == L'\n' ? std::wstring(L"\\n")
            : c == L'\t'   ? std::wstring(L"\\t")
            : c == L'\r'   ? std::wstring()
                           : std::wstring(1, c);
    }
    write(line + L'\n');
}

BOOL CALLBACK eachChild(HWND window, LPARAM)
{
    if (IsWindowVisible(window)) {
        describe(window);
    }
    return TRUE;
}

BOOL CALLBACK eachTopLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window)) {
        describe(window);
        EnumChildWindows(window, eachChild, 0);
    }
    return TRUE;
}

std::wstring rights(DWORD id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    HANDLE token = nullptr;
    TOKEN_ELEVATION elevated = {};
    DWORD size = 0;
    std::wstring found = L"unknown";
    if (process && OpenProcessToken(process, TOKEN_QUERY, &token)
        && GetTokenInformation(token, TokenElevation, &elevated, sizeof elevated, &size)) {
        found = elevated.TokenIsElevated ? L"elevated" : L"not elevated";
    }
    if (token) {
        CloseHandle(token);
    }
    if (process) {
        CloseHandle(process);
    }
    return found;
}

int processes()
{
    DWORD shell = 0;
    GetWindowThreadProcessId(GetShellWindow(), &shell);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        write(std::to_wstring(entry.th32ProcessID) + L'\t' + std::to_wstring(entry.th32ParentProcessID) + L'\t'
              + entry.szExeFile + L'\t' + rights(entry.th32ProcessID)
              + (entry.th32ProcessID == shell ? L"\tshell\n" : L"\t\n"));
    }
    CloseHandle(snapshot);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"windows") {
        EnumWindows(eachTopLevel, 0);
        return 0;
    }
    if (argc == 2 && std::wstring(argv[1]) == L"processes") {
        return processes();
    }
    write(L"usage: window_texts windows | processes\n");
    return 2;
}
