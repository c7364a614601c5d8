// Processes through CreateProcessW, documents through ShellExecuteExW. A started program is
// known by its id; its handle stays open, kept here, until it has been seen to end, so the id
// cannot be reused for another program meanwhile.
#include "runtime/os/processes.h"

#include <windows.h>
#include <shellapi.h>  // Required for: ShellExecuteExW

#include <map>
#include <mutex>

#include "runtime/os/command_line_quoting.h"
#include "runtime/os/system_error_win32.h"
#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

namespace {

struct StartedPrograms {
    std::mutex lock;
    std::map<ProcessId, HANDLE> handles;
};

StartedPrograms& started_programs() {
    static StartedPrograms programs;
    return programs;
}

ProcessId keep(HANDLE process) {
    ProcessId id = ProcessId(::GetProcessId(process));
    if (id == 0) {
        ::CloseHandle(process);
        return 0;
    }
    StartedPrograms& programs = started_programs();
    std::lock_guard<std::mutex> guard(programs.lock);
    auto [place, added] = programs.handles.emplace(id, process);
    if (!added) {
        ::CloseHandle(place->second);
        place->second = process;
    }
    return id;
}

HANDLE kept_handle(ProcessId process) {
    StartedPrograms& programs = started_programs();
    std::lock_guard<std::mutex> guard(programs.lock);
    auto place = programs.handles.find(process);
    return place == programs.handles.end() ? nullptr : place->second;
}

void forget(ProcessId process) {
    StartedPrograms& programs = started_programs();
    std::lock_guard<std::mutex> guard(programs.lock);
    auto place = programs.handles.find(process);
    if (place == programs.handles.end()) return;
    ::CloseHandle(place->second);
    programs.handles.erase(place);
}

}  // namespace

ProcessId current_process_id() { return ProcessId(::GetCurrentProcessId()); }

bool can_start_processes() { return true; }

ProcessId start_process(const std::vector<std::string>& words) {
    if (words.empty() || words[0].empty()) return 0;
    std::wstring command_line = wide_text(quoted_command_line(words));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // No application name: the system looks for words[0] as a command prompt would, adding
    // ".exe" and searching the program's folder, the system folders and PATH.
    if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started)) {
        set_errno_from_last_error();
        return 0;
    }
    ::CloseHandle(started.hThread);
    return keep(started.hProcess);
}

bool process_finished(ProcessId process) {
    HANDLE handle = kept_handle(process);
    if (handle == nullptr) return true;
    if (::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT) return false;
    forget(process);
    return true;
}

int wait_for_process(ProcessId process) {
    HANDLE handle = kept_handle(process);
    if (handle == nullptr) return 0;
    ::WaitForSingleObject(handle, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(handle, &code);
    forget(process);
    // A crash ends the program with an exception code such as 0xC0000005: a negative int.
    return int(code);
}

ProcessId hand_to_desktop(const std::string& document) {
    std::wstring file = wide_text(document);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    request.lpVerb = L"open";
    request.lpFile = file.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&request)) {
        set_errno_from_last_error();
        return 0;
    }
    // A program that was already running may take the document without a new process.
    return request.hProcess != nullptr ? keep(request.hProcess) : 0;
}

}  // namespace qnb::os
