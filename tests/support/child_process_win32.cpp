// run_child through CreateProcessW: standard output and error go to temporary files the child
// inherits, standard input reads from NUL, and a child past its time is terminated.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/os/command_line_quoting.h"
#include "runtime/os/wide_text_win32.h"
#include "support/child_process.h"

namespace qnb::test {
namespace {

// Windows compares variable names without regard to case.
std::wstring upper_name(const std::wstring& entry) {
    // The search for '=' starts at index 1, so an entry whose name begins with '=' keeps that
    // character in its name.
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return wchar_t(::towupper(c)); });
    return name;
}

// The environment block: the inherited entries with the run's changes, each ending in a zero,
// the whole ending in another.
std::wstring child_environment(const ChildRun& run) {
    // gone collects the uppercased names of both removed and set variables, so the inherited
    // copies of either are dropped. The changes are then appended after the inherited entries.
    std::vector<std::wstring> changes, gone;
    for (const std::string& entry : run.set_env) changes.push_back(os::wide_text(entry));
    for (const std::string& name : run.unset_env) gone.push_back(upper_name(os::wide_text(name)));
    for (const std::wstring& entry : changes) gone.push_back(upper_name(entry));
    std::wstring block;
    LPWCH inherited = ::GetEnvironmentStringsW();
    // The inherited block is a run of zero-terminated entries ended by an empty one, so each step
    // skips past an entry's terminator.
    for (const wchar_t* e = inherited; e != nullptr && *e != L'\0'; e += wcslen(e) + 1) {
        std::wstring entry(e);
        if (std::find(gone.begin(), gone.end(), upper_name(entry)) != gone.end()) continue;
        block += entry;
        block.push_back(L'\0');
    }
    if (inherited != nullptr) ::FreeEnvironmentStringsW(inherited);
    for (const std::wstring& entry : changes) {
        block += entry;
        block.push_back(L'\0');
    }
    // The final zero marks the end of the block, after the last entry's own terminator.
    block.push_back(L'\0');
    return block;
}

HANDLE inheritable_file(const std::wstring& path, DWORD access, DWORD disposition) {
    // The handle is made inheritable so that CreateProcessW, called with inheritance on, passes it
    // to the child.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // The share flags let the child write while the parent still holds the handle and later reads
    // and deletes the file.
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// With a unique value of 0, GetTempFileNameW creates an empty file to reserve the name;
// CREATE_ALWAYS later truncates it.
std::wstring temporary_name(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, prefix, 0, name);
    return name;
}

std::string slurp(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ChildResult run_child(const ChildRun& run) {
    ChildResult result;
    if (run.args.empty()) return result;
    // Output goes to files, not pipes: a chatty child can never block on a full pipe.
    const std::wstring out_name = temporary_name(L"qco");
    const std::wstring err_name = temporary_name(L"qce");
    HANDLE out = inheritable_file(out_name, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inheritable_file(err_name, GENERIC_WRITE, CREATE_ALWAYS);
    // Standard input reads from NUL, so a child waiting for input sees end of file.
    HANDLE in = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // CreateProcessW takes one command line, so the arguments are quoted into it. data() is passed
    // because the call may write into the buffer.
    std::wstring command_line = os::wide_text(os::quoted_command_line(run.args));
    std::wstring environment = child_environment(run);
    std::wstring folder = os::wide_text(run.working_dir);
    PROCESS_INFORMATION child{};
    // If either output file could not be opened, no process is started and exit_code stays -1.
    const bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                                          CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                          folder.empty() ? nullptr : folder.c_str(), &startup, &child);
    if (started) {
        ::CloseHandle(child.hThread);
        // The limit in seconds is converted to whole milliseconds, truncating any fraction.
        const DWORD limit_ms = DWORD(run.timeout_seconds * 1000.0);
        if (::WaitForSingleObject(child.hProcess, limit_ms) == WAIT_TIMEOUT) {
            ::TerminateProcess(child.hProcess, 1);
            ::WaitForSingleObject(child.hProcess, INFINITE);
            // A terminated child keeps exit_code -1; the wait before this makes sure it has ended
            // before its files are read.
            result.timed_out = true;
        } else {
            DWORD code = 0;
            ::GetExitCodeProcess(child.hProcess, &code);
            // Any exit code, including one set by the child itself, is passed on as an int.
            result.exit_code = int(code);
        }
        ::CloseHandle(child.hProcess);
    }
    // The parent's copies of the handles are closed before the files are read back.
    for (HANDLE handle : {out, err, in}) {
        if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    }
    result.out = slurp(out_name);
    result.err = slurp(err_name);
    ::DeleteFileW(out_name.c_str());
    ::DeleteFileW(err_name.c_str());
    return result;
}

}  // namespace qnb::test
