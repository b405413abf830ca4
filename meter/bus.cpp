// Meters on one line. A frame reaches the meters whose address matches it,
// byte for byte with AA on either side matching any byte; 999999999999
// reaches every meter, for broadcast time (no reply) and write address (a
// reply only when the bus has one meter). When several meters answer, their
// replies collide on a real line: all stay silent. A reply carries the
// answering meter's own address, after a write address the new one.
#include <dlt645/meter.h>

#include <cstdio>

#include "frame.h"
#include "meter/respond.h"

namespace dlt645::meter {
namespace {

// Turns one request frame into what the line would carry back: a reply frame, or silence and the
// reason for it. Bus::Handle checks the frame, removes the data offset, finds the addressed
// meters, runs Respond on them and builds at most one reply. Matching finds meters through an
// index of exact addresses and a list of wildcard ones, which BuildIndex makes again on the first
// lookup after Add or a write address. Handle changes the meters, the counts and the shared
// matched_ list, so calls on one bus must not overlap.
bool HasWildcard(const Address &address) noexcept {
    for (const uint8_t byte : address) {
        if (byte == 0xAA) return true;
    }
    return false;
}

bool WellFormed(const uint8_t *frame, size_t size) noexcept {
    // The size is tested first, since the fixed positions read afterwards exist only in a frame of
    // at least the overhead.
    if (size < kFrameOverhead || frame[0] != kStartByte || frame[kSecondStartPosition] != kStartByte) {
        return false;
    }
    // The buffer must hold exactly one frame: wake-up bytes in front or bytes after the end byte
    // make it a bad frame.
    if (frame[kLengthPosition] + kFrameOverhead != size) return false;
    return Checksum(frame, size - 2) == frame[size - 2] && frame[size - 1] == kEndByte;
}

// Handle cuts the first nine characters, "function ", off this text to get the bare hex byte; a
// change of the wording must change that substr too.
std::string FunctionText(uint8_t function) {
    char text[16];
    std::snprintf(text, sizeof text, "function %02X", function);
    return text;
}

}  // namespace

const char *OutcomeName(Outcome outcome) noexcept {
    switch (outcome) {
        case Outcome::kReply: return "reply";
        case Outcome::kErrorReply: return "error reply";
        case Outcome::kNoReply: return "no reply";
        case Outcome::kNotAddressed: return "not addressed";
        case Outcome::kCollision: return "several meters";
        case Outcome::kNotARequest: return "not a request";
        case Outcome::kUnknownCommand: return "unknown command";
        case Outcome::kBadFrame: return "bad frame";
    }
    return "?";
}

Bytes ReplyFrame(const Address &address, uint8_t control, const Bytes &data) {
    Bytes frame;
    frame.reserve(data.size() + kFrameOverhead);
    frame.push_back(kStartByte);
    frame.insert(frame.end(), address.begin(), address.end());
    frame.push_back(kStartByte);
    frame.push_back(control);
    // L counts the data alone: two data bytes give L = 2. It is one byte, so callers must keep
    // data to 255 bytes.
    frame.push_back(static_cast<uint8_t>(data.size()));
    for (const uint8_t byte : data) frame.push_back(AddOffset(byte));
    // The sum covers the bytes as sent, so it is taken after the offset is added and before the
    // end byte.
    frame.push_back(Checksum(frame.data(), frame.size()));
    frame.push_back(kEndByte);
    return frame;
}

void Bus::Add(Meter meter) {
    meters_.push_back(std::move(meter));
    // The index holds positions in meters_, and the new meter is not in it yet.
    index_built_ = false;
}

void Bus::BuildIndex() {
    index_.clear();
    wildcard_.clear();
    for (size_t i = 0; i < meters_.size(); ++i) {
        if (HasWildcard(meters_[i].address)) {
            wildcard_.push_back(i);
        } else {
            // Meters with the same address share one entry, so a lookup returns them all and
            // Handle can see the collision.
            index_[meters_[i].address].push_back(i);
        }
    }
    index_built_ = true;
}

void Bus::Matching(const Address &address, std::vector<size_t> &out) {
    out.clear();
    if (!index_built_) BuildIndex();
    // A wildcard in the request can match many index keys, so every meter is compared instead.
    if (HasWildcard(address)) {
        for (size_t i = 0; i < meters_.size(); ++i) {
            if (AddressMatches(address, meters_[i].address)) out.push_back(i);
        }
        return;
    }
    const auto exact = index_.find(address);
    // Exact matches come before wildcard meters, so the front of the list, whose response Handle
    // keeps, is an exact one when there is any. A meter is in either the index or wildcard_, never
    // in both, so none is listed twice.
    if (exact != index_.end()) out = exact->second;
    for (const size_t i : wildcard_) {
        if (AddressMatches(address, meters_[i].address)) out.push_back(i);
    }
}

Exchange Bus::Handle(const uint8_t *frame, size_t size, bool describe) {
    Exchange exchange;
    if (!WellFormed(frame, size)) {
        exchange.outcome = Outcome::kBadFrame;
        if (describe) exchange.view = "not a well-formed frame";
        return exchange;
    }
    // Bad frames are not counted. From here each path ends in silent() or in a reply, so requests
    // equals silent plus replies.
    ++counts_.requests;
    const uint8_t control = frame[kControlPosition];
    Address address;
    for (size_t i = 0; i < kAddressBytes; ++i) address[i] = frame[1 + i];
    Bytes data(frame[kLengthPosition]);
    for (size_t i = 0; i < data.size(); ++i) data[i] = RemoveOffset(frame[kDataPosition + i]);

    const auto silent = [&](Outcome outcome, std::string view) {
        ++counts_.silent;
        exchange.outcome = outcome;
        if (describe) exchange.view = std::move(view);
        return exchange;
    };
    // These bits belong to replies; a frame with one of them set is dropped before any meter acts
    // on it.
    if ((control & (kDirectionBit | kAbnormalBit | kFollowUpBit)) != 0) {
        return silent(Outcome::kNotARequest, "control byte " + FunctionText(control).substr(9) +
                                                 " is no request");
    }
    const uint8_t function = control & kFunctionMask;
    const bool broadcast = address == kBroadcastAddress;

    matched_.clear();
    if (broadcast) {
        if (function != kBroadcastTime && function != kWriteAddress) {
            return silent(Outcome::kNoReply, "broadcast of " + FunctionText(function) + ", no reply");
        }
        // Broadcast skips Matching, because the meters' own addresses need not match the broadcast
        // address.
        for (size_t i = 0; i < meters_.size(); ++i) matched_.push_back(i);
    } else {
        Matching(address, matched_);
        if (matched_.empty()) {
            return silent(Outcome::kNotAddressed, "no meter at " + AddressText(address));
        }
    }

    Response response;
    for (const size_t i : matched_) {
        const bool first = i == matched_.front();
        // Every matched meter gets the command, even when the replies will collide below: silence
        // on the line does not mean that nothing was carried out. Only the first meter's response
        // is kept, and only that one is asked for a description.
        Response r = Respond(meters_[i], function, data, broadcast, describe && first);
        if (first) response = std::move(r);
    }
    // Addresses may have changed, so the index is dropped here, before the returns below, some of
    // which are silent.
    if (function == kWriteAddress) index_built_ = false;

    if (!response.known) {
        return silent(Outcome::kUnknownCommand, "unknown " + FunctionText(function));
    }
    // Read after Respond ran, so a reply to a write address carries the new address.
    const Meter &answering = meters_[matched_.front()];
    std::string view;
    if (describe) view = AddressText(answering.address) + " " + response.view;
    if (matched_.size() > 1 && !(broadcast && function == kWriteAddress && meters_.size() == 1)) {
        if (broadcast) {
            return silent(Outcome::kNoReply, "broadcast to " + std::to_string(matched_.size()) +
                                                 " meters: " + response.view);
        }
        return silent(Outcome::kCollision,
                      std::to_string(matched_.size()) + " meters match, their replies collide");
    }
    // A broadcast write address gets past this point only with a single meter on the bus, and only
    // if that meter wants to reply.
    if (!response.reply || (broadcast && meters_.size() != 1)) {
        return silent(Outcome::kNoReply, view);
    }
    exchange.reply = ReplyFrame(answering.address, response.control, response.data);
    exchange.meter = static_cast<int>(matched_.front());
    exchange.error = response.error;
    exchange.new_rate = response.new_rate;
    exchange.outcome = response.error != 0 ? Outcome::kErrorReply : Outcome::kReply;
    if (describe) exchange.view = std::move(view);
    ++counts_.replies;
    // An error reply counts as a reply too; an error equal to none of these three codes adds to
    // replies alone.
    if (response.error == kErrorIllegalData) ++counts_.illegal_data;
    if (response.error == kErrorIdentifier) ++counts_.identifier;
    if (response.error == kErrorPassword) ++counts_.password;
    return exchange;
}

}  // namespace dlt645::meter
