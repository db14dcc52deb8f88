// Running a built program on Windows: CreateProcessW with its output in files.
#include "programrun.h"

#include "testfiles.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Reads in binary and drops every CR, so a CR that stands alone goes too.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    std::string lines;
    for (const char c : bytes) {
        if (c != '\r') {
            lines += c;
        }
    }
    return lines;
}

// CreateProcessW does not search PATH for an application name given to it, so a bare name is
// resolved against the folder of the running test.
std::filesystem::path besidethistest(const std::filesystem::path& program) {
    if (program.has_parent_path()) {
        return program;
    }
    std::wstring self(MAX_PATH, L'\0');
    // The returned length leaves out the terminating null, so this cuts the buffer down to the
    // path itself.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return std::filesystem::path(self).parent_path() / program;
}

// One argument as the C runtime splits a command line.
std::wstring quotedargument(const std::wstring& argument) {
    // Quotes go round every argument, so that an empty one still arrives as an argument.
    std::wstring quoted = L"\"";
    int backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only in front of a quote, so they are held back until the next
        // character is known. In a\b the one backslash stays single; in a\"b it becomes 1 * 2 + 1
        // = 3, which read back as one backslash and a literal quote.
        quoted.append(static_cast<std::size_t>(c == L'"' ? backslashes * 2 + 1 : backslashes),
                      L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(static_cast<std::size_t>(backslashes * 2), L'\\');
    return quoted + L"\"";
}

HANDLE inheritable(const std::filesystem::path& file, DWORD access, DWORD disposition) {
    // TRUE marks the handle as inheritable; without it the child could not use it as a standard
    // stream.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileW(file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

bool posixshell() {
    return false;
}

ProgramRun runprogram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::string& shellprefix) {
    if (!shellprefix.empty()) {
        throw std::runtime_error("a shell prefix needs a POSIX shell: " + shellprefix);
    }
    TempDir outputs;
    const std::filesystem::path executable = besidethistest(program);
    std::wstring commandline = quotedargument(executable.wstring());
    for (const std::string& arg : args) {
        // The argument's bytes are taken as UTF-8 by way of u8string; a path made from a plain
        // string would read them in the system's code page.
        commandline +=
            L" " +
            quotedargument(std::filesystem::path(std::u8string(arg.begin(), arg.end())).wstring());
    }
    HANDLE out = inheritable(outputs / "out", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = inheritable(outputs / "err", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles set below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // The command line is passed through data() because CreateProcessW may write to it. The TRUE
    // lets the child inherit the handles opened above.
    const bool started =
        CreateProcessW(executable.c_str(), commandline.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &process);
    // Stays 127, a shell's status for a command it cannot find, when the process does not start.
    DWORD status = 127;
    if (started) {
        // Asked before the process ends, GetExitCodeProcess would give STILL_ACTIVE instead of a
        // result.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    return {static_cast<int>(status), slurp(outputs / "out"), slurp(outputs / "err")};
}

long peakmemorykb(const std::filesystem::path&, const std::vector<std::string>&,
                  const std::filesystem::path&) {
    // The negative value tells the caller that there is no measurement.
    return -1;
}

} // namespace testing_support
