#include "Errors.h"

#include <cerrno>

namespace kestor {

InOutError::InOutError(int code) : Error(inOutMessage(code)), code_(code) {}

InOutError::InOutError(int code, const std::string& message) : Error(message), code_(code) {}

ConvertError::ConvertError(const std::string& text)
    : Error("'" + text + "' is not a valid integer value") {}

std::string inOutMessage(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

InOutError inOutErrorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return InOutError(2);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return InOutError(3);
    case EMFILE:
    case ENFILE:
        return InOutError(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
        return InOutError(5);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return InOutError(101);
    default:
        return InOutError(err, "I/O error " + std::to_string(err));
    }
}

Error cannotOpenFile(const std::string& name) { return Error("Cannot open file " + name); }

}  // namespace kestor
