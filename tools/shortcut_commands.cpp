// The everyday requests as commands of their own. Each fills a
// value-initialised record as a host would, with the request entry's special
// identifiers, and ends in EncodeAndSend, so the frame, or the library's
// refusal, is exactly that of `dlt645 encode` with the same fields; on a
// live link that frame is sent.
#include "cli.h"
#include "record_fields.h"
#include "shortcut_values.h"
#include "value_checks.h"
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

// An address left out stays empty: the library sends to AAAAAAAAAAAA.
bool TakeAddress(const std::optional<std::string> &address, PROTOCOL_PARAM &record, int *status) {
    if (!address.has_value()) {
        return true;
    }
    const std::string reason = CheckAddress(*address);
    if (!reason.empty()) {
        *status = ArgumentError("--addr " + *address, reason);
        return false;
    }
    CopyText(record.cAddress, *address);
    return true;
}

// The codec's text of a level and a password: the password digits, then the
// level. `prefix` names the options ("" or "new-").
bool PasswordOf(const Password &given, const std::string &prefix, std::string *text,
                int *status) {
    if (!given.level.has_value() || !given.password.has_value()) {
        *status = UsageError("--" + prefix + "level and --" + prefix +
                             "password are both needed: the level (two hexadecimal digits) "
                             "and the password (six)");
        return false;
    }
    const std::string reason = PasswordText(*given.level, *given.password, text);
    if (!reason.empty()) {
        *status = UsageError(reason);
        return false;
    }
    return true;
}

bool TakePassword(const Password &given, PROTOCOL_PARAM &record, int *status) {
    std::string text;
    if (!PasswordOf(given, "", &text, status)) {
        return false;
    }
    CopyText(record.cPassword, text);
    return true;
}

}  // namespace

int RunRead(const ReadRequest &request, const LiveOptions &live) {
    PROTOCOL_PARAM record{};
    uint16_t id = 0;
    const std::string reason = ParseIdentifier(request.id, &id);
    if (!reason.empty()) {
        return ArgumentError(request.id, reason);
    }
    int status = kExitOk;
    if (!TakeAddress(request.address, record, &status)) {
        return status;
    }
    record.wDataId = id;
    record.byReadFlag = 1;
    if (request.confirm_block) {
        record.nAltDataId = id;  // the host's confirmation of a whole-block energy read
    }
    return EncodeAndSend(record, live);
}

int RunWrite(const WriteRequest &request, const LiveOptions &live) {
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
    reason = CheckWriteValue(id, *row, request.value);
    if (!reason.empty()) {
        return ArgumentError(request.value, reason);
    }
    int status = kExitOk;
    if (!TakeAddress(request.address, record, &status) ||
        !TakePassword(request.password, record, &status)) {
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
    return EncodeAndSend(record, live);
}

int RunBroadcastTime(const std::string &at, const LiveOptions &live) {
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
        std::string reason = ParseDateTime(at, &time);
        if (reason.empty()) {
            reason = CheckBroadcastYear(time.year);
        }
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
    return EncodeAndSend(record, live);
}

int RunSetAddress(const std::string &address, const LiveOptions &live) {
    PROTOCOL_PARAM record{};
    std::string digits;
    const std::string reason = NewAddressDigits(address, &digits);
    if (!reason.empty()) {
        return ArgumentError(address, reason);
    }
    // The new address travels in cAddress, all twelve digits, so the library
    // adds no AA bytes; the frame goes to the broadcast address.
    CopyText(record.cAddress, digits);
    record.wDataId = kWriteAddressId;
    return EncodeAndSend(record, live);
}

int RunSetRate(const std::string &rate, const std::optional<std::string> &address,
               const LiveOptions &live) {
    PROTOCOL_PARAM record{};
    int32_t bps = 0;
    const std::string reason = ParseRate(rate, &bps);
    if (!reason.empty()) {
        return ArgumentError(rate, reason);
    }
    int status = kExitOk;
    if (!TakeAddress(address, record, &status)) {
        return status;
    }
    record.wDataId = kChangeRateId;
    record.nValue = bps;
    return EncodeAndSend(record, live);
}

int RunSetPassword(const Password &old_password, const Password &new_password,
                   const std::optional<std::string> &address, const LiveOptions &live) {
    PROTOCOL_PARAM record{};
    std::string old_text;
    std::string new_text;
    int status = kExitOk;
    if (!PasswordOf(old_password, "", &old_text, &status) ||
        !PasswordOf(new_password, "new-", &new_text, &status) ||
        !TakeAddress(address, record, &status)) {
        return status;
    }
    // Sixteen characters, old then new, fill cPassword without a NUL.
    CopyText(record.cPassword, old_text + new_text);
    record.wDataId = kChangePasswordId;
    return EncodeAndSend(record, live);
}

int RunClearDemand(const Password &password, const std::optional<std::string> &address,
                   const LiveOptions &live) {
    PROTOCOL_PARAM record{};
    int status = kExitOk;
    if (!TakePassword(password, record, &status) || !TakeAddress(address, record, &status)) {
        return status;
    }
    record.wDataId = kClearDemandId;
    return EncodeAndSend(record, live);
}

}  // namespace dlt645::tool
