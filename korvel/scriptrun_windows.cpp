// The run of a script on Windows: the system's own cmd.exe runs "/c conv.bat" in a console window
// of its own, so that the user sees what it does, inside a job object that every process it
// starts belongs to.
#include "korvel/scriptrun.h"

#include <windows.h>

#include <string>
#include <system_error>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string lasterror() {
    return std::system_category().message(static_cast<int>(GetLastError()));
}

bool isexistingfile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The command interpreter by its full path: a bare "cmd.exe" would be looked for in the program's
// folder and the current folder before the system folder, so that one planted beside a
// recording would run on the next Save. %ComSpec% where it names an existing cmd.exe by an
// absolute path, else the one in the system folder.
std::wstring command_interpreter() {
    std::wstring comspec(MAX_PATH, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"ComSpec", comspec.data(), static_cast<DWORD>(comspec.size()));
    if (length > 0 && length < comspec.size()) {
        comspec.resize(length);
        const std::filesystem::path path(comspec);
        std::wstring name = path.filename().wstring();
        CharLowerW(name.data());
        if (path.is_absolute() && name == L"cmd.exe" && isexistingfile(comspec)) {
            return comspec;
        }
    }
    std::wstring system(MAX_PATH, L'\0');
    const UINT systemlength = GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
    system.resize(systemlength < system.size() ? systemlength : 0);
    return system + L"\\cmd.exe";
}

class JobRun : public ScriptRun {
public:
    explicit JobRun(Handle job) : job_(std::move(job)) {}

    bool ended() override {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                       sizeof accounting, nullptr)) {
            return true;
        }
        return accounting.ActiveProcesses == 0;
    }

private:
    Handle job_; // closing it leaves the run going: the job is not set to kill on close
};

} // namespace

std::unique_ptr<ScriptRun> ScriptRun::start(const std::filesystem::path& folder,
                                            const std::filesystem::path& script,
                                            const std::filesystem::path& /*log*/,
                                            std::string& error) {
    Handle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        error = lasterror();
        return nullptr;
    }
    const std::wstring interpreter = command_interpreter();
    std::wstring commandline = L"\"" + interpreter + L"\" /c " + script.filename().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Suspended until it belongs to the job, so that nothing it starts can slip out.
    if (!CreateProcessW(interpreter.c_str(), commandline.data(), nullptr, nullptr, FALSE,
                        CREATE_NEW_CONSOLE | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, nullptr,
                        folder.c_str(), &startup, &process)) {
        error = lasterror();
        return nullptr;
    }
    const Handle thread(process.hThread);
    const Handle child(process.hProcess);
    if (!AssignProcessToJobObject(job.get(), child.get())) {
        error = lasterror();
        TerminateProcess(child.get(), 1);
        return nullptr;
    }
    ResumeThread(thread.get());
    return std::make_unique<JobRun>(std::move(job));
}
