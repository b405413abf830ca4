// The layout of `dlt645 explain`. The bytes are laid out here: 68, six
// address bytes lowest first, 68, the control byte, L, L data bytes each sent
// as its value + 33, the sum of the bytes from the first 68 to the last data
// byte, 16. Every decoded value comes from Protocol2Param on a record of its
// own, exactly as `dlt645 decode` shows it.
#include "frame_layout.h"

#include "identifier_names.h"
#include "record_printer.h"

#include <dlt645/dlt645.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace dlt645::tool {
namespace {

constexpr uint8_t kStart = 0x68;
constexpr uint8_t kEnd = 0x16;
constexpr uint8_t kWakeUp = 0xFE;
constexpr uint8_t kOffset = 0x33;

// ANSI select graphic rendition codes.
constexpr const char kDim[] = "2";
constexpr const char kBold[] = "1";
constexpr const char kGreen[] = "32";
constexpr const char kCyan[] = "36";
constexpr const char kRed[] = "1;31";

std::string Hex(uint8_t byte) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string Count(size_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string Hex4(unsigned id) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", id & 0xFFFF);
    return text;
}

// The control codes the library sends and the replies carry back.
const char *FunctionName(uint8_t function) {
    switch (function) {
        case 0x01: return "read data / 读数据";
        case 0x04: return "write data / 写数据";
        case 0x08: return "broadcast time / 广播校时";
        case 0x09: return "read data, classes E0 to E2 / 扩展读数据";
        case 0x0A: return "write meter address / 写设备地址";
        case 0x0C: return "change communication rate / 更改通信速率";
        case 0x0F: return "change password / 更改密码";
        case 0x10: return "clear maximum demand / 最大需量清零";
        case 0x15:
        case 0x16: return "extension command / 扩展命令";
        default: return "not a control code of the library";
    }
}

const char *RateName(uint8_t code) {
    switch (code) {
        case 0x02: return "300 bit/s";
        case 0x04: return "600 bit/s";
        case 0x10: return "2400 bit/s";
        case 0x20: return "4800 bit/s";
        case 0x40: return "9600 bit/s";
        case 0xFF: return "the meter refuses the change";
        default: return "not a rate code";
    }
}

class Layout {
public:
    Layout(const std::vector<uint8_t> &bytes, bool color) : bytes_(bytes), color_(color) {}

    Explanation Run();

private:
    std::string Paint(std::string_view text, const char *code) const {
        if (!color_) {
            return std::string(text);
        }
        return "\x1B[" + std::string(code) + "m" + std::string(text) + "\x1B[0m";
    }

    // One line: position, the bytes (at most six shown), what they are.
    void Row(size_t position, size_t count, const std::string &field) {
        std::string shown;
        for (size_t i = 0; i < count && i < 6; ++i) {
            shown += (i == 0 ? "" : " ") + Hex(bytes_[position + i]);
        }
        if (count > 6) {
            shown += " ...";
        }
        char head[16];
        std::snprintf(head, sizeof head, "%5zu", position);
        shown.resize(shown.size() < 17 ? 17 : shown.size(), ' ');
        text_ += Paint(head, kDim) + "  " + Paint(shown, kBold) + "  " + field + "\n";
    }

    // The bytes [position, position + count) exist; otherwise lays out what
    // there is of the field and notes where the frame breaks.
    bool Have(size_t position, size_t count, const std::string &field) {
        if (position + count <= bytes_.size()) {
            return true;
        }
        const size_t present = bytes_.size() - position;
        if (present > 0) {
            Row(position, present, field + ", cut short");
        }
        Break(bytes_.size(), "the bytes end in the " + field);
        return false;
    }

    void Break(size_t position, const std::string &reason) {
        if (break_.empty()) {
            break_ = "frame breaks at position " + std::to_string(position) + ": " + reason;
        }
    }

    std::string DataRole(size_t index, uint8_t value);
    void Decode();

    const std::vector<uint8_t> &bytes_;
    bool color_;
    std::string text_;
    std::string break_;
    bool known_direction_ = false;
    bool reply_ = false;
    bool abnormal_ = false;
    uint8_t function_ = 0;
    size_t length_ = 0;
    uint8_t di0_ = 0;
    bool checksum_ok_ = true;
    bool end_ok_ = true;
    bool accepted_ = false;
};

std::string Layout::DataRole(size_t index, uint8_t value) {
    const bool identifier = reply_ ? !abnormal_ && function_ != 0x0C && function_ != 0x0F
                                   : function_ == 0x01 || function_ == 0x04 || function_ == 0x09;
    if (reply_ && abnormal_ && length_ == 1) {
        return "error byte";
    }
    if (identifier && index == 0) {
        di0_ = value;
        return "DI0";
    }
    if (identifier && index == 1) {
        const unsigned id = static_cast<unsigned>(value) << 8 | di0_;
        const NameRow *name = FindIdentifierName(static_cast<uint16_t>(id));
        std::string role = "DI1, identifier " + Hex4(id);
        if (name != nullptr) {
            role += " " + Paint(std::string(name->english) + " / " + name->chinese, kGreen);
        }
        return role;
    }
    if (reply_) {
        switch (function_) {
            case 0x0C: return std::string("rate code, ") + RateName(value);
            case 0x0F: return "new password";
            default: return "data";
        }
    }
    switch (function_) {
        case 0x04: return index < 6 ? "password" : "value";
        case 0x08: {
            constexpr const char *kFields[] = {"second", "minute", "hour", "day", "month", "year"};
            return index < 6 ? kFields[index] : "data";
        }
        case 0x0A: return "new address";
        case 0x0C: return std::string("rate code, ") + RateName(value);
        case 0x0F: return index < 4 ? "old password" : "new password";
        case 0x10:
        case 0x15:
        case 0x16: return "password";
        default: return "data";
    }
}

void Layout::Decode() {
    if (known_direction_ && !reply_) {
        text_ += Paint("a request (direction 0): Protocol2Param decodes replies only", kCyan) + "\n";
        return;
    }
    PROTOCOL_PARAM record{};  // every field zero, both arrays empty
    std::memcpy(record.cFrame, bytes_.data(), bytes_.size());
    record.nFrameLen = static_cast<int32_t>(bytes_.size());
    accepted_ = Protocol2Param(&record) == 1;
    if (!accepted_) {
        text_ += Paint("Protocol2Param refuses it: " + FormatRefusal(record), kRed) + "\n";
        return;
    }
    text_ += Paint("Protocol2Param: result 1", kCyan) + "\n";
    const std::string fields = FormatRecord(record);
    for (size_t start = 0; start < fields.size();) {
        const size_t end = fields.find('\n', start);
        text_ += "  " + fields.substr(start, end - start) + "\n";
        start = end + 1;
    }
}

Explanation Layout::Run() {
    size_t start = 0;
    while (start < bytes_.size() && bytes_[start] != kStart) {
        ++start;
    }
    if (start > 0) {
        bool wake_up = true;
        for (size_t i = 0; i < start; ++i) {
            wake_up = wake_up && bytes_[i] == kWakeUp;
        }
        Row(0, start, wake_up ? "preamble, " + Count(start) + " FE to wake the meter"
                              : Paint("before the frame, " + Count(start), kRed));
    }
    [&] {
        if (start == bytes_.size()) {
            Break(start, "no start byte 68");
            return;
        }
        Row(start, 1, "start");
        size_t position = start + 1;
        if (!Have(position, 6, "address")) {
            return;
        }
        std::string address;
        for (size_t i = 6; i > 0; --i) {
            address += Hex(bytes_[position + i - 1]);
        }
        if (address == "999999999999") {
            address += " (broadcast)";
        } else if (address == "AAAAAAAAAAAA") {
            address += " (any meter)";
        }
        Row(position, 6, "address " + address);
        position += 6;
        if (!Have(position, 1, "second start byte")) {
            return;
        }
        if (bytes_[position] == kStart) {
            Row(position, 1, "start");
        } else {
            Row(position, 1, Paint("start " + Hex(bytes_[position]) + ", expected 68", kRed));
            Break(position, "the second start byte is " + Hex(bytes_[position]) + ", not 68");
        }
        ++position;
        if (!Have(position, 1, "control byte")) {
            return;
        }
        const uint8_t control = bytes_[position];
        known_direction_ = true;
        reply_ = (control & 0x80) != 0;
        abnormal_ = (control & 0x40) != 0;
        function_ = control & 0x1F;
        char function[8];
        std::snprintf(function, sizeof function, "%02X", function_);
        Row(position, 1,
            "control: direction " + std::string(reply_ ? "1 (reply)" : "0 (request)") +
                ", abnormal " + (abnormal_ ? "1" : "0") + ", follow-up " +
                ((control & 0x20) != 0 ? "1" : "0") + ", function " + function + " " +
                Paint(FunctionName(function_), kGreen));
        ++position;
        if (!Have(position, 1, "length byte L")) {
            return;
        }
        length_ = bytes_[position];
        Row(position, 1, "L = " + std::to_string(length_) + ", " + Count(length_) + " of data");
        ++position;
        const size_t present = std::min(length_, bytes_.size() - position);
        for (size_t i = 0; i < present; ++i, ++position) {
            const auto value = static_cast<uint8_t>(bytes_[position] - kOffset);
            Row(position, 1,
                "data[" + std::to_string(i) + "] - 33 = " + Hex(value) + "  " + DataRole(i, value));
        }
        if (present < length_) {
            Break(position, "the bytes end in the data (" + std::to_string(present) + " of the " +
                                Count(length_) + " of L)");
            return;
        }
        if (!Have(position, 1, "checksum")) {
            return;
        }
        unsigned sum = 0;
        for (size_t i = start; i < position; ++i) {
            sum += bytes_[i];
        }
        const auto computed = static_cast<uint8_t>(sum);
        checksum_ok_ = bytes_[position] == computed;
        Row(position, 1,
            checksum_ok_ ? "checksum " + Hex(computed) + ", as computed"
                         : Paint("checksum " + Hex(bytes_[position]) + ", computed " +
                                     Hex(computed) + ": they differ",
                                 kRed));
        ++position;
        if (!Have(position, 1, "end byte")) {
            return;
        }
        end_ok_ = bytes_[position] == kEnd;
        Row(position, 1,
            end_ok_ ? "end" : Paint("end " + Hex(bytes_[position]) + ", expected 16", kRed));
        ++position;
        if (position < bytes_.size()) {
            Row(position, bytes_.size() - position,
                "after the frame, " + Count(bytes_.size() - position));
        }
    }();
    if (!break_.empty()) {
        text_ += Paint(break_, kRed) + "\n";
    }
    Decode();
    Explanation explanation;
    explanation.text = std::move(text_);
    explanation.sound = break_.empty() && checksum_ok_ &&
                        (reply_ ? accepted_ : end_ok_);
    return explanation;
}

}  // namespace

Explanation ExplainFrame(const std::vector<uint8_t> &bytes, bool color) {
    return Layout(bytes, color).Run();
}

}  // namespace dlt645::tool
