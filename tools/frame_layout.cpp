// The layout of `dlt645 explain`. The bytes are laid out here: 68, six
// address bytes lowest first, 68, the control byte, L, L data bytes each sent
// as its value + 33, the sum of the bytes from the first 68 to the last data
// byte, 16. Every decoded value comes from Protocol2Param on a record of its
// own, exactly as `dlt645 decode` shows it.
#include "frame_layout.h"

#include "hex_bytes.h"
#include "record_printer.h"

#include <dlt645/catalog.h>
#include <dlt645/dlt645.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "frame.h"

namespace dlt645::tool {
namespace {

// ANSI select graphic rendition codes.
constexpr const char kDim[] = "2";
constexpr const char kBold[] = "1";
constexpr const char kGreen[] = "32";
constexpr const char kCyan[] = "36";
constexpr const char kRed[] = "1;31";

// Two digits fill the array with no terminator after them, so the length goes to the string
// explicitly.
std::string Hex(uint8_t byte) {
    char text[2];
    WriteHexPair(byte, text);
    return std::string(text, 2);
}

std::string Count(size_t bytes) {
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// The control code's name, from the catalogue.
std::string FunctionName(uint8_t function) {
    const catalog::Function *name = catalog::FindFunction(function);
    return name != nullptr ? std::string(name->english) + " / " + name->chinese
                           : "not a control code of the library";
}

// The rate byte of a rate change and of its confirmation.
std::string RateName(uint8_t code) {
    // The refusal byte is tested before the table of rates, so it gets its own wording instead of
    // being looked up as a code.
    if (code == kRateRefusedByte) {
        return "the meter refuses the change";
    }
    const int32_t rate = catalog::RateOfCode(code);
    return rate != 0 ? std::to_string(rate) + " bit/s" : "not a rate code";
}

// Lays out one frame. Run walks the bytes once and appends to text_ and rows_; the control byte
// and L it meets on the way set the fields that DataRole and Decode read later. The object keeps a
// reference to the bytes, so they must outlive it, and Run moves its results out, so each frame
// needs an object of its own.
class Layout {
public:
    Layout(const std::vector<uint8_t> &bytes, bool color) : bytes_(bytes), color_(color) {}

    Explanation Run();

private:
    std::string Paint(std::string_view text, const char *code) const {
        if (!color_) {
            return std::string(text);
        }
        // The closing code 0 resets every attribute, so a painted text inside another would end
        // the outer colour early. Callers paint separate pieces side by side.
        return "\x1B[" + std::string(code) + "m" + std::string(text) + "\x1B[0m";
    }

    // One line: position, the bytes (at most six shown), what they are.
    void Row(size_t position, size_t count, LayoutPart part, const std::string &field,
             bool fault = false) {
        // The field is stored as it was passed in: with colour on, the escape codes that a caller
        // painted into it are in the row too.
        rows_.push_back(LayoutRow{position, count, part, field, fault});
        std::string shown;
        for (size_t i = 0; i < count && i < 6; ++i) {
            shown += (i == 0 ? "" : " ") + Hex(bytes_[position + i]);
        }
        if (count > 6) {
            shown += " ...";
        }
        char head[16];
        std::snprintf(head, sizeof head, "%5zu", position);
        // Six bytes take 6 x 2 digits and 5 spaces, 17 characters, so shorter rows are padded to
        // 17 and the field texts line up. A longer row with its " ..." takes 21 and keeps them
        // all. The padding comes before Paint, whose escape codes would otherwise count as width.
        shown.resize(shown.size() < 17 ? 17 : shown.size(), ' ');
        text_ += Paint(head, kDim) + "  " + Paint(shown, kBold) + "  " + field + "\n";
    }

    // The bytes [position, position + count) exist; otherwise lays out what
    // there is of the field and notes where the frame breaks.
    bool Have(size_t position, size_t count, LayoutPart part, const std::string &field) {
        if (position + count <= bytes_.size()) {
            return true;
        }
        // position must not lie past the end, or this subtraction wraps. The walk keeps to that by
        // stepping over bytes already found present. For 68 11 22, the address at position 1 has 2
        // of its 6 bytes: they get a row, and the break is noted at position 3.
        const size_t present = bytes_.size() - position;
        if (present > 0) {
            Row(position, present, part, field + ", cut short");
        }
        Break(bytes_.size(), "the bytes end in the " + field);
        return false;
    }

    void Break(size_t position, const std::string &reason) {
        // The first break is kept. The walk goes on after a wrong second start byte, and a later
        // cut must not replace that earlier reason. A text here also makes the frame unsound.
        if (break_.empty()) {
            break_ = "frame breaks at position " + std::to_string(position) + ": " + reason;
        }
    }

    std::string DataRole(size_t index, uint8_t value, LayoutPart *part);
    void Decode();

    const std::vector<uint8_t> &bytes_;
    bool color_;
    std::string text_;
    std::vector<LayoutRow> rows_;
    std::string break_;
    bool known_direction_ = false;
    bool reply_ = false;
    bool abnormal_ = false;
    uint8_t function_ = 0;
    size_t length_ = 0;
    // Carries DI0 from the call for data byte 0 to the call for byte 1, which joins the two.
    uint8_t di0_ = 0;
    bool checksum_ok_ = true;
    bool end_ok_ = true;
    bool accepted_ = false;
};

// Names one data byte, its offset already removed. The meaning depends on direction, abnormal
// flag, function and L, so those must be set first, and the bytes must come in order because DI1
// needs the DI0 before it.
std::string Layout::DataRole(size_t index, uint8_t value, LayoutPart *part) {
    *part = LayoutPart::kData;
    // A normal reply is taken to begin with an identifier unless it answers a rate or password
    // change; a request has one for the two reads and the write listed here. An abnormal reply has
    // none.
    const bool identifier = reply_ ? !abnormal_ && function_ != kChangeRate &&
                                         function_ != kChangePassword
                                   : function_ == kReadData || function_ == kWriteData ||
                                         function_ == kReadExtension;
    // An abnormal reply of any other length goes on to the reply switch below and is named by its
    // function.
    if (reply_ && abnormal_ && length_ == 1) {
        return "error byte";
    }
    if (identifier && index < 2) {
        *part = LayoutPart::kIdentifier;
    }
    if (identifier && index == 0) {
        di0_ = value;
        return "DI0";
    }
    if (identifier && index == 1) {
        // DI1 is the high byte: DI0 10 followed by DI1 90 gives 9010. An identifier missing from
        // the catalogue is shown by its number alone.
        const unsigned id = static_cast<unsigned>(value) << 8 | di0_;
        const catalog::Row *name = catalog::Find(static_cast<uint16_t>(id));
        std::string role = "DI1, identifier " + Hex4(id);
        if (name != nullptr) {
            role += " " + Paint(std::string(name->english) + " / " + name->chinese, kGreen);
        }
        return role;
    }
    if (reply_) {
        switch (function_) {
            case kChangeRate: return "rate code, " + RateName(value);
            case kChangePassword: return "new password";
            default: return "data";
        }
    }
    switch (function_) {
        // Indexes 0 and 1 have returned above as the identifier, so the password is bytes 2 to 5
        // and the value starts at 6.
        case kWriteData: return index < 6 ? "password" : "value";
        case kBroadcastTime: {
            constexpr const char *kFields[] = {"second", "minute", "hour", "day", "month", "year"};
            return index < 6 ? kFields[index] : "data";
        }
        case kWriteAddress: return "new address";
        case kChangeRate: return "rate code, " + RateName(value);
        case kChangePassword: return index < 4 ? "old password" : "new password";
        case kClearDemand:
        case kExtension15:
        case kExtension16: return "password";
        default: return "data";
    }
}

void Layout::Decode() {
    // A frame that broke before its control byte has no known direction and still goes to
    // Protocol2Param, so that its refusal is shown.
    if (known_direction_ && !reply_) {
        text_ += Paint("a request (direction 0): Protocol2Param decodes replies only", kCyan) + "\n";
        return;
    }
    PROTOCOL_PARAM record{};  // every field zero, both arrays empty
    // The whole input is copied, preamble and trailing bytes included. Nothing here checks the
    // size: the caller's limit of 2048 bytes is what keeps the copy inside cFrame.
    std::memcpy(record.cFrame, bytes_.data(), bytes_.size());
    record.nFrameLen = static_cast<int32_t>(bytes_.size());
    accepted_ = Protocol2Param(&record) == 1;
    if (!accepted_) {
        text_ += Paint("Protocol2Param refuses it: " + FormatRefusal(record), kRed) + "\n";
        return;
    }
    text_ += Paint("Protocol2Param: result 1", kCyan) + "\n";
    const std::string fields = FormatRecord(record);
    // Indents each line of the record by two spaces. The text has to end in a line feed, since
    // start moves to one past the feed that find returns.
    for (size_t start = 0; start < fields.size();) {
        const size_t end = fields.find('\n', start);
        text_ += "  " + fields.substr(start, end - start) + "\n";
        start = end + 1;
    }
}

Explanation Layout::Run() {
    size_t start = 0;
    // Everything before the first 68 becomes one row. With no 68 at all, start reaches the end,
    // that row covers the whole input, and the walk below notes the break at once.
    while (start < bytes_.size() && bytes_[start] != kStartByte) {
        ++start;
    }
    if (start > 0) {
        bool wake_up = true;
        for (size_t i = 0; i < start; ++i) {
            // A single byte other than FE marks the whole row as a fault. That flag is for
            // display; the sound result does not read it.
            wake_up = wake_up && bytes_[i] == kWakeUpByte;
        }
        Row(0, start, LayoutPart::kPreamble,
            wake_up ? "preamble, " + Count(start) + " FE to wake the meter"
                    : Paint("before the frame, " + Count(start), kRed),
            !wake_up);
    }
    // The walk is a lambda so that a return at any broken field ends the walk alone; the break
    // line, Decode and the result below still follow.
    [&] {
        if (start == bytes_.size()) {
            Break(start, "no start byte 68");
            return;
        }
        Row(start, 1, LayoutPart::kStart, "start");
        size_t position = start + 1;
        if (!Have(position, 6, LayoutPart::kAddress, "address")) {
            return;
        }
        std::string address;
        // The address travels lowest byte first and is read highest first: 56 34 12 00 00 00 shows
        // as 000000123456.
        for (size_t i = 6; i > 0; --i) {
            address += Hex(bytes_[position + i - 1]);
        }
        if (address == "999999999999") {
            address += " (broadcast)";
        } else if (address == "AAAAAAAAAAAA") {
            address += " (any meter)";
        }
        Row(position, 6, LayoutPart::kAddress, "address " + address);
        position += 6;
        if (!Have(position, 1, LayoutPart::kStart, "second start byte")) {
            return;
        }
        if (bytes_[position] == kStartByte) {
            Row(position, 1, LayoutPart::kStart, "start");
        } else {
            Row(position, 1, LayoutPart::kStart,
                Paint("start " + Hex(bytes_[position]) + ", expected 68", kRed), true);
            // No return here: the byte is taken to stand where the second 68 belongs, and the
            // fields after it are still laid out.
            Break(position, "the second start byte is " + Hex(bytes_[position]) + ", not 68");
        }
        ++position;
        if (!Have(position, 1, LayoutPart::kControl, "control byte")) {
            return;
        }
        const uint8_t control = bytes_[position];
        const ControlFields fields = SplitControl(control);
        // From here on Decode can tell a request from a reply, and DataRole has the flags and
        // function it chooses by.
        known_direction_ = true;
        reply_ = fields.direction != 0;
        abnormal_ = fields.abnormal != 0;
        function_ = fields.function;
        Row(position, 1, LayoutPart::kControl,
            "control: direction " + std::string(reply_ ? "1 (reply)" : "0 (request)") +
                ", abnormal " + (abnormal_ ? "1" : "0") + ", follow-up " +
                (fields.follow_up != 0 ? "1" : "0") + ", function " + Hex(function_) + " " +
                Paint(FunctionName(function_), kGreen));
        ++position;
        if (!Have(position, 1, LayoutPart::kLength, "length byte L")) {
            return;
        }
        length_ = bytes_[position];
        Row(position, 1, LayoutPart::kLength,
            "L = " + std::to_string(length_) + ", " + Count(length_) + " of data");
        ++position;
        // L may promise more than the input holds, so the loop stops at the smaller count.
        // position is at most the size here, because Have has just confirmed the length byte.
        const size_t present = std::min(length_, bytes_.size() - position);
        for (size_t i = 0; i < present; ++i, ++position) {
            // The offset 33 is hexadecimal: a byte sent as 43 has the value 10. The row shows the
            // raw byte in its column and the value in its text.
            const uint8_t value = RemoveOffset(bytes_[position]);
            LayoutPart part = LayoutPart::kData;
            const std::string role = DataRole(i, value, &part);
            Row(position, 1, part,
                "data[" + std::to_string(i) + "] - 33 = " + Hex(value) + "  " + role);
        }
        if (present < length_) {
            Break(position, "the bytes end in the data (" + std::to_string(present) + " of the " +
                                Count(length_) + " of L)");
            return;
        }
        if (!Have(position, 1, LayoutPart::kChecksum, "checksum")) {
            return;
        }
        // The sum starts at the first 68, leaving the preamble out, and stops before the checksum
        // itself. That is 10 bytes of header plus L, so 13 bytes when L is 3.
        const uint8_t computed = Checksum(bytes_.data() + start, position - start);
        // A wrong checksum is no break: the walk goes on to the end byte, and this flag makes the
        // result unsound.
        checksum_ok_ = bytes_[position] == computed;
        Row(position, 1, LayoutPart::kChecksum,
            checksum_ok_ ? "checksum " + Hex(computed) + ", as computed"
                         : Paint("checksum " + Hex(bytes_[position]) + ", computed " +
                                     Hex(computed) + ": they differ",
                                 kRed),
            !checksum_ok_);
        ++position;
        if (!Have(position, 1, LayoutPart::kEnd, "end byte")) {
            return;
        }
        end_ok_ = bytes_[position] == kEndByte;
        Row(position, 1, LayoutPart::kEnd,
            end_ok_ ? "end" : Paint("end " + Hex(bytes_[position]) + ", expected 16", kRed),
            !end_ok_);
        ++position;
        if (position < bytes_.size()) {
            Row(position, bytes_.size() - position, LayoutPart::kAfter,
                "after the frame, " + Count(bytes_.size() - position));
        }
    }();
    if (!break_.empty()) {
        text_ += Paint(break_, kRed) + "\n";
    }
    // Runs after the walk, which sets the direction, and after the break line, so that what
    // Protocol2Param says comes last in the text.
    Decode();
    Explanation explanation;
    explanation.text = std::move(text_);
    explanation.rows = std::move(rows_);
    // A request is never decoded, so its end byte is checked here; for a reply the verdict of
    // Protocol2Param stands in its place. A frame cut before the control byte counts as a request
    // in this choice, but its break has already made it unsound.
    explanation.sound = break_.empty() && checksum_ok_ &&
                        (reply_ ? accepted_ : end_ok_);
    return explanation;
}

}  // namespace

Explanation ExplainFrame(const std::vector<uint8_t> &bytes, bool color) {
    return Layout(bytes, color).Run();
}

}  // namespace dlt645::tool
