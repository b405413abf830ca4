// A host program as a user of the installed package writes it: build the read
// of the forward active energy 0x9010 for meter 000000000001, then decode the
// meter's reply. Exit status 0 when both match the protocol.
#include <dlt645/dlt645.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool Same(const char *what, const uint8_t *bytes, int count, const std::vector<uint8_t> &expected) {
    if (count == static_cast<int>(expected.size()) &&
        std::memcmp(bytes, expected.data(), expected.size()) == 0) {
        return true;
    }
    std::fprintf(stderr, "%s differs:", what);
    for (int i = 0; i < count && i < 2048; ++i) std::fprintf(stderr, " %02X", bytes[i]);
    std::fprintf(stderr, "\n");
    return false;
}

}  // namespace

int main() {
    auto p = std::make_unique<PROTOCOL_PARAM>();  // every field zero, both arrays empty
    p->wDataId = 0x9010;
    std::strcpy(p->cAddress, "000000000001");
    p->byReadFlag = 1;
    // Wake-up FE x4; 68, address lowest byte first, 68; C = 01, L = 2;
    // DI0 10+33 = 43, DI1 90+33 = C3; sum 68+01+68+01+02+43+C3 = 1DA -> DA; 16.
    const std::vector<uint8_t> request = {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x68, 0x01, 0x02, 0x43, 0xC3, 0xDA, 0x16};
    if (Param2Protocol(p.get()) != 1 || !Same("request", p->cFrame, p->nFrameLen, request)) {
        return 1;
    }

    // The reply: C = 81, L = 6, DI 43 C3, energy 33 34 45 33 (less 33: 00 01 12 00,
    // BCD lowest byte first, 001201.00 kWh); sum 68+01+68+81+06+43+C3+33+34+45+33
    // = 33D -> 3D.
    const std::vector<uint8_t> reply = {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x68, 0x81, 0x06, 0x43, 0xC3,
                                        0x33, 0x34, 0x45, 0x33, 0x3D, 0x16};
    std::memcpy(p->cFrame, reply.data(), reply.size());
    p->nFrameLen = static_cast<int32_t>(reply.size());
    if (Protocol2Param(p.get()) != 1) {
        std::fprintf(stderr, "reply refused: %d\n", p->nErrCode);
        return 1;
    }
    if (p->wDataId != 0x9010 || std::fabs(p->dValue - 1201.0) > 1e-9 ||
        std::strcmp(p->cAddress, "000000000001") != 0) {
        std::fprintf(stderr, "reply decoded as wDataId %04X dValue %.4f cAddress %s\n", p->wDataId,
                     p->dValue, p->cAddress);
        return 1;
    }
    std::printf("9010 read and decoded: dValue %.2f\n", p->dValue);
    return 0;
}
