// Reply-side test support: a guarded run of Protocol2Param with the reply
// (built by frames/frame.h) at the start of cFrame or behind FE wake-up bytes
// with bytes after it, and the fields a decoded reply is expected to leave in
// the record.
#ifndef DLT645_TESTS_SUPPORT_REPLY_H
#define DLT645_TESTS_SUPPORT_REPLY_H

#include <gtest/gtest.h>

#include <dlt645/dlt645.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frames/earlier.h"
#include "frames/fields.h"
#include "frames/frame.h"

namespace dlt645test {

// Texts a reply can leave in cMessage, in their Unicode form (UTF-8); compare
// through Gbk().
// fewer than 12 bytes from the start byte
inline constexpr char kTooShort[] = "长度不足！？";
// the count from the start byte is not L + 12
inline constexpr char kLengthMismatch[] = "长度不对应！？";
// position 0 is not 0x68
inline constexpr char kNoStartByte[] = "帧起始符不对！？";
// position 7 is not 0x68
inline constexpr char kNoSecondStartByte[] = "地址后的帧起始符不对！？";
// the sum from the first 0x68 to the last data byte differs
inline constexpr char kChecksumWrong[] = "校验码不对！？";
// rate-change confirmation carrying 0xFF
inline constexpr char kRateRefused[] = "更改速率已被对方否认！？";
// rate-change confirmation carrying no rate code
inline constexpr char kRateUnknown[] = "未知波特率！？";
// nothing after DI0 DI1
inline constexpr char kNoItemData[] = "欲分解的数据长度为零!";
// the text every decoded reply starts from
inline constexpr char kInitialText[] = "没有错误信息，这只是分解集合命令前所赋予的初始值，谢谢访问！";

// Error replies (C with 0x40, L = 1): the error byte less 0x33 and its text.
// D0
inline constexpr char kErrIllegalData[] = "非法数据！？";
// D1
inline constexpr char kErrIdentifier[] = "数据标识符错！？！？";
// D2
inline constexpr char kErrPassword[] = "密码错！？";
// D4
inline constexpr char kErrYearZones[] = "年时区数超！？";
// D5
inline constexpr char kErrDaySegments[] = "日时段数超！？";
// D6
inline constexpr char kErrTariffs[] = "费率数超！？";
// any byte without exactly one of the bits above
inline constexpr char kErrUnknown[] = "未知错误！？";

// Status-word lines, in the order they are appended; each ends with a line
// feed in cMessage except the Saturday line of C022.
// C018 error status word, D0 to D6
inline const char *const kC018Lines[] = {
    "非法数据",
    "数据标识错",
    "密码错",
    "?",
    "年时区数超",
    "日时段数超",
    "费率数超",
};
// C020 meter run status word, D0 to D5
inline const char *const kC020Lines[] = {
    "抄表：手动",
    "最大需量积算方式：区间",
    "电池电压：异常",
    "始终异常，校时误差超过10分钟",
    "有功功率：反向",
    "无功功率方向：反向",
};
// C021 device status word, D0 to D5
inline const char *const kC021Lines[] = {
    "存储器故障：异常",
    "继电器故障：正常",
    "电池电压：异常",
    "剩余电费小于零:是",
    "IC卡座故障：异常",
    "编程状态：私钥",
};
// C022 weekly rest-day status word, D0 (Sunday) to D6 (Saturday)
inline const char *const kC022Lines[] = {
    "周日工作",
    "周一工作",
    "周二工作",
    "周三工作",
    "周四工作",
    "周五工作",
    "周六工作",
};
// C023 programming status word, D0 to D2
inline const char *const kC023Lines[] = {
    "485端口设置",
    "在公钥状态编程(试验室)",
    "在私钥状态编程(现场)",
};
// C025 voltage status word, D0 to D3
inline const char *const kC025Lines[] = {
    "电压相序错",
    "A相失压",
    "B相失压",
    "C相失压",
};

// The status lines of the rows of a status-word table, each followed by a
// line feed; C022's Saturday line (D6) goes without one.
std::string StatusLines(const char *const *lines, std::initializer_list<int> rows);
std::string WeekLines(std::initializer_list<int> days);

// A read reply: DI0, DI1, then the item's bytes in frame order (lowest first),
// written as hexadecimal text of their values before +0x33.
std::vector<uint8_t> ItemReply(uint16_t di, const std::string &data_hex, uint8_t control = 0x81);

// How the received bytes lie in cFrame.
enum class Layout {
    kExact,   // the frame from position 0, the count its size
    kWakeUp,  // FE FE FE FE and the frame, counted whole
    kPadded,  // FE FE FE FE, the frame and five more bytes, counted whole
};
const char *LayoutName(Layout layout);
std::vector<uint8_t> Received(const std::vector<uint8_t> &frame, Layout layout);

// One heap record with the earlier values of frames/earlier.h. After the call
// the guard checks that the reserved regions and nAltDataId are unchanged,
// that cFrame holds the received bytes moved down from the first 0x68 and
// nothing else, that cPassword changed only for an accepted 0x8F
// confirmation, that nErrCode is unchanged on success and -77 on refusal, and
// that cMessage ends inside its 256 bytes.
class ReplyRecord {
public:
    ReplyRecord();
    ReplyRecord(const ReplyRecord &) = delete;
    ReplyRecord &operator=(const ReplyRecord &) = delete;

    // Copies the bytes to the start of cFrame (the rest keeps 0xA5), sets
    // nFrameLen to count and calls Protocol2Param.
    int Receive(const std::vector<uint8_t> &bytes, int32_t count);
    int Receive(const std::vector<uint8_t> &frame, Layout layout);

    PROTOCOL_PARAM &operator*() { return *record_; }
    PROTOCOL_PARAM *operator->() { return record_.get(); }
    const PROTOCOL_PARAM &get() const { return *record_; }
    // The bytes of the record just before the call.
    const std::vector<uint8_t> &before() const { return before_; }

private:
    void ExpectGuardHolds(int result) const;

    std::unique_ptr<PROTOCOL_PARAM> record_;
    std::vector<uint8_t> before_;
};

using RecordSetup = std::function<void(PROTOCOL_PARAM &)>;
using ReplyCheck = std::function<void(ReplyRecord &, int result)>;

// Runs the same reply on a fresh record for each layout (by default exact
// and padded), with the setup applied before the bytes arrive.
void ForEachLayout(const std::vector<uint8_t> &frame, const RecordSetup &setup,
                   const ReplyCheck &check,
                   std::initializer_list<Layout> layouts = {Layout::kExact, Layout::kPadded});

// The text of cMessage up to its NUL (never past the field).
std::string MessageOf(const PROTOCOL_PARAM &record);
// cMessage as the GBK form of utf8, NUL inside the field.
void ExpectMessage(const PROTOCOL_PARAM &record, const std::string &utf8);
// Result 0, nErrCode -77 and the text.
void ExpectRefused(const PROTOCOL_PARAM &record, int result, const std::string &utf8);
// cAddress: the 12 digits, then 20 zero bytes.
void ExpectAddress(const PROTOCOL_PARAM &record, const std::string &digits);
// nValue, dValue, nYear .. nExtra and the five DI fields as they were before.
void ExpectResultFieldsKept(const ReplyRecord &record);
void ExpectArraysKept(const PROTOCOL_PARAM &record);
void ExpectArraysEmpty(const PROTOCOL_PARAM &record);

// The fields a decoded reply leaves. Every field a case does not name must
// hold its preset: nValue .. nExtra -1, dValue -1.0, both arrays empty, the
// initial text in cMessage and the reply's identifier in the five DI fields.
class Decoded {
public:
    Decoded &Value(int32_t v) { value_ = v; return *this; }
    Decoded &Real(double v) { real_ = v; return *this; }
    Decoded &Year(int32_t v) { dates_[0] = v; return *this; }
    Decoded &Month(int32_t v) { dates_[1] = v; return *this; }
    Decoded &Day(int32_t v) { dates_[2] = v; return *this; }
    Decoded &Hour(int32_t v) { dates_[3] = v; return *this; }
    Decoded &Minute(int32_t v) { dates_[4] = v; return *this; }
    Decoded &Second(int32_t v) { dates_[5] = v; return *this; }
    Decoded &Week(int32_t v) { dates_[6] = v; return *this; }
    Decoded &Extra(int32_t v) { dates_[7] = v; return *this; }
    // nMonth, nDay, nHour, nMinute together.
    Decoded &MonthToMinute(int32_t month, int32_t day, int32_t hour, int32_t minute) {
        return Month(month).Day(day).Hour(hour).Minute(minute);
    }
    Decoded &Strings(std::vector<std::string> v) { strings_ = std::move(v); return *this; }
    Decoded &Dwords(std::vector<uint32_t> v) { dwords_ = std::move(v); return *this; }
    Decoded &Message(std::string utf8) { message_ = std::move(utf8); return *this; }
    Decoded &DiFields(uint8_t di1_high, uint8_t di1_mid, uint8_t di1_low, uint8_t di0_high,
                      uint8_t di0_low) {
        di_fields_ = std::array<uint8_t, 5>{di1_high, di1_mid, di1_low, di0_high, di0_low};
        return *this;
    }

    // frame_di is the identifier as it travels in the reply (DI1 DI0).
    void ExpectIn(const PROTOCOL_PARAM &record, uint16_t frame_di) const;

private:
    int32_t value_ = -1;
    double real_ = -1.0;
    std::array<int32_t, 8> dates_ = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<std::string> strings_;
    std::vector<uint32_t> dwords_;
    std::optional<std::string> message_;
    std::optional<std::array<uint8_t, 5>> di_fields_;
};

// wDataId after a reply that carries frame_di: class F reads as class C.
uint16_t EntryDataId(uint16_t frame_di);

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_REPLY_H
