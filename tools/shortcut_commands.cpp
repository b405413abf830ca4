// The everyday requests as commands of their own. Each fills a
// value-initialised record as a host would, with the request entry's special
// identifiers, and ends in EncodeAndPrint, so the frame, or the library's
// refusal, is exactly that of `dlt645 encode` with the same fields.
#include "cli.h"
#include "record_fields.h"
#include "shortcut_values.h"
#include "write_forms.h"

#include "interface/request_rows.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace dlt645::tool {
namespace {

// Texts checked before (hexadecimal digits, at most 12 or 16) fit their fields.
void CopyText(char *field, size_t size, const std::string &text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size);
}

template <size_t N>
void CopyText(char (&field)[N], const std::string &text) {
    CopyText(field, N, text);
}

// An empty address is left empty (the library sends to AAAAAAAAAAAA).
bool TakeAddress(const std::string &address, const char *option, PROTOCOL_PARAM &record,
                 int *status) {
    if (address.empty()) {
        return true;
    }
    const std::string reason = CheckAddress(address);
    if (!reason.empty()) {
        *status = ArgumentError(std::string(option) + " " + address, reason);
        return false;
    }
    CopyText(record.cAddress, address);
    return true;
}

bool TakePassword(const std::string &password, const char *what, PROTOCOL_PARAM &record,
                  int *status) {
    const std::string reason = CheckPassword(password);
    if (!reason.empty()) {
        *status = ArgumentError(std::string(what) + " " + password, reason);
        return false;
    }
    CopyText(record.cPassword, password);
    return true;
}

}  // namespace

int RunRead(const ReadRequest &request) {
    PROTOCOL_PARAM record{};
    uint16_t id = 0;
    const std::string reason = ParseIdentifier(request.id, &id);
    if (!reason.empty()) {
        return ArgumentError(request.id, reason);
    }
    int status = kExitOk;
    if (!TakeAddress(request.address, "--addr", record, &status)) {
        return status;
    }
    record.wDataId = id;
    record.byReadFlag = 1;
    if (request.confirm_block) {
        record.nAltDataId = id;  // the host's confirmation of a whole-block energy read
    }
    return EncodeAndPrint(record);
}

int RunWrite(const WriteRequest &request) {
    PROTOCOL_PARAM record{};
    uint16_t id = 0;
    std::string reason = ParseIdentifier(request.id, &id);
    if (!reason.empty()) {
        return ArgumentError(request.id, reason);
    }
    const catalog::Row *row = FindWriteRow(id);
    if (row == nullptr) {
        return ArgumentError(request.id,
                             "no value is written for this identifier (dlt645 write --help lists "
                             "them, dlt645 encode sends any)");
    }
    int status = kExitOk;
    if (!TakeAddress(request.address, "--addr", record, &status) ||
        !TakePassword(request.password, "--password", record, &status)) {
        return status;
    }
    reason = StoreWriteValue(*row, request.value, record);
    if (reason == "out of memory") {
        std::fprintf(stderr, "dlt645: out of memory\n");
        return kExitRefused;
    }
    if (!reason.empty()) {
        return ArgumentError(request.value, reason);
    }
    record.wDataId = id;
    record.byReadFlag = 0;
    return EncodeAndPrint(record);
}

int RunBroadcastTime(const std::string &at) {
    PROTOCOL_PARAM record{};
    CalendarTime time;
    if (at.empty()) {
        // The tool reads the clock; the library never does.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) == nullptr) {
            std::fprintf(stderr, "dlt645: the local time is not known\n");
            return kExitRefused;
        }
        time.year = local.tm_year + 1900;
        time.month = local.tm_mon + 1;
        time.day = local.tm_mday;
        time.hour = local.tm_hour;
        time.minute = local.tm_min;
        time.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    } else {
        const std::string reason = ParseDateTime(at, &time);
        if (!reason.empty()) {
            return ArgumentError("--at " + at, reason);
        }
    }
    record.wDataId = kBroadcastTimeId;
    record.nYear = time.year;
    record.nMonth = time.month;
    record.nDay = time.day;
    record.nHour = time.hour;
    record.nMinute = time.minute;
    record.nSecond = time.second;
    return EncodeAndPrint(record);
}

int RunSetAddress(const std::string &address) {
    PROTOCOL_PARAM record{};
    const std::string reason = CheckAddress(address);
    if (!reason.empty()) {
        return ArgumentError(address, reason);
    }
    // The new address travels in cAddress; the frame goes to the broadcast address.
    CopyText(record.cAddress, address);
    record.wDataId = kWriteAddressId;
    return EncodeAndPrint(record);
}

int RunSetRate(const std::string &rate, const std::string &address) {
    PROTOCOL_PARAM record{};
    int32_t bps = 0;
    const std::string reason = ParseRate(rate, &bps);
    if (!reason.empty()) {
        return ArgumentError(rate, reason);
    }
    int status = kExitOk;
    if (!TakeAddress(address, "--addr", record, &status)) {
        return status;
    }
    record.wDataId = kChangeRateId;
    record.nValue = bps;
    return EncodeAndPrint(record);
}

int RunSetPassword(const std::string &old_password, const std::string &new_password,
                   const std::string &address) {
    PROTOCOL_PARAM record{};
    for (const std::string *password : {&old_password, &new_password}) {
        const std::string reason = CheckPassword(*password);
        if (!reason.empty()) {
            return ArgumentError(*password, reason);
        }
    }
    int status = kExitOk;
    if (!TakeAddress(address, "--addr", record, &status)) {
        return status;
    }
    // Sixteen characters, old then new, fill cPassword without a NUL.
    CopyText(record.cPassword, old_password + new_password);
    record.wDataId = kChangePasswordId;
    return EncodeAndPrint(record);
}

int RunClearDemand(const std::string &password, const std::string &address) {
    PROTOCOL_PARAM record{};
    int status = kExitOk;
    if (!TakePassword(password, "--password", record, &status) ||
        !TakeAddress(address, "--addr", record, &status)) {
        return status;
    }
    record.wDataId = kClearDemandId;
    return EncodeAndPrint(record);
}

}  // namespace dlt645::tool
