#pragma once
// Errors the program raises. Logic throws; the window layer catches what
// leaves a handler and shows it in the standard error box.
#include <stdexcept>
#include <string>

namespace kestor {

// Base of every error the program raises; carries the message shown to the user.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failed file operation. Carries the program's error code (2 file not found,
// 3 invalid filename, 4 too many open files, 5 access denied, 100 read beyond
// end, 101 disk full, 106 invalid numeric input, or the system's own number).
class InOutError : public Error {
public:
    explicit InOutError(int code);
    // An error whose message is given (a system error without a message of its own).
    InOutError(int code, const std::string& message);
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A text that is not a whole number: "'%s' is not a valid integer value".
class ConvertError : public Error {
public:
    explicit ConvertError(const std::string& text);
};

// The message of an input/output error code ("File not found", ..., "I/O error N").
std::string inOutMessage(int code);

// The input/output error for an errno value, mapped by its meaning: a missing
// file or folder, a rejected name, too many open files, no permission (a
// read-only file system or a directory in the file's place included), no
// space; anything else reads "I/O error N" with the system's number.
InOutError inOutErrorFromErrno(int err);

// "Cannot open file %s": a file that is missing or unreadable when loaded into a pane.
Error cannotOpenFile(const std::string& name);

}  // namespace kestor
