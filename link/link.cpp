// Opening a link, and the sentences that close an exchange without a usable
// reply: each names the meter's address, the tries and the timeouts.
#include "stream_link.h"
#include "transports.h"

#include "frame.h"

namespace dlt645::link {

// Picks the transport for an endpoint and words the failure of an exchange. Link::Open returns a
// link that is already open, or null with the reason. StreamLink::Exchange calls the two text
// functions once its tries are used up and passes the result of RequestAddressText into
// FailureMessage. Nothing here keeps state between calls.
Link::~Link() = default;

std::unique_ptr<Link> Link::Open(const Endpoint &endpoint, std::string *error) {
    std::string reason;
    std::unique_ptr<Link> link = endpoint.kind == Endpoint::Kind::kSerial
                                     ? OpenSerial(endpoint, &reason)
                                     : OpenTcp(endpoint, &reason);
    // The openers give a reason without the endpoint, so it is put in front here; a caller that
    // wants no text may pass null.
    if (!link && error != nullptr) *error = EndpointText(endpoint) + ": " + reason;
    return link;
}

std::string RequestAddressText(const uint8_t *request, size_t size) {
    size_t start = 0;
    while (start < size && request[start] == kWakeUpByte) ++start;
    // The start byte and the whole address must be there, or the loop below would read past the
    // request.
    if (size - start <= kAddressBytes) return "?";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // A5 first: the address as it is written, the highest byte on the wire last.
    for (size_t i = kAddressBytes; i >= 1; --i) {
        // request[start] is the start byte, so i counts address bytes from 1; wire bytes 01 00 00
        // 00 00 20 give "200000000001".
        const uint8_t byte = request[start + i];
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::string FailureMessage(Outcome outcome, Outcome failure, const std::string &address, int tries,
                           const Timing &timing) {
    const std::string after = " after " + std::to_string(tries) + (tries == 1 ? " try" : " tries") +
                              " (response timeout " + std::to_string(timing.response.count()) +
                              " ms, byte timeout " + std::to_string(timing.byte.count()) + " ms)";
    std::string text;
    switch (failure) {
    case Outcome::kCutShort: text = "the reply of " + address + " was cut short" + after; break;
    case Outcome::kBadChecksum: text = "the reply of " + address + " had a wrong checksum" + after; break;
    case Outcome::kNoReply:
    case Outcome::kReply:
    case Outcome::kSent:
    case Outcome::kLinkError:
    case Outcome::kStateUnknown: text = "no reply from " + address + after; break;
    }
    // failure chose the sentence above and outcome only adds to it: a lost reply to a rate change
    // reads "no reply from ..." and then this warning.
    if (outcome == Outcome::kStateUnknown) {
        text += "; the command is never resent, so the meter's state is unknown: it may have "
                "carried it out";
    }
    return text;
}

}  // namespace dlt645::link
