// The record before its reply.
#include "frames/earlier.h"

#include <cstring>
#include <new>

#include "frames/regions.h"

namespace dlt645test {

// Puts fixed marker values into the record, so that a field a later decode leaves alone can be
// told from one it writes. A reply has to be copied into cFrame after this call, which overwrites
// the whole buffer, and nFrameLen is not set here.
void FillEarlier(PROTOCOL_PARAM &p) {
    p.wDataId = kEarlierDataId;
    FillReserved(p);
    std::memset(p.cAddress, kGuardByte, sizeof p.cAddress);
    std::memcpy(p.cPassword, kEarlierPassword, sizeof p.cPassword);
    p.nErrCode = kEarlierErrCode;
    p.nValue = kEarlierValue;
    p.dValue = kEarlierReal;
    int32_t *dates[] = {&p.nYear,   &p.nMonth,  &p.nDay,  &p.nHour,
                        &p.nMinute, &p.nSecond, &p.nWeek, &p.nExtra};
    // Each field gets its own value, nYear kEarlierYear and nExtra kEarlierYear + 7, so swapped
    // fields show up.
    for (int i = 0; i < 8; ++i) *dates[i] = kEarlierYear + i;
    std::memset(p.cMessage, kGuardByte, sizeof p.cMessage);
    // Must follow the memset: the bytes behind the message stay kGuardByte.
    std::memcpy(p.cMessage, kEarlierMessage, sizeof kEarlierMessage);
    std::memset(p.cFrame, kGuardByte, sizeof p.cFrame);
    p.byDirection = p.byAbnormal = p.byFollowUp = p.byFunction = kEarlierByte;
    p.byDi1High = p.byDi1Mid = p.byDi1Low = p.byDi0High = p.byDi0Low = kEarlierByte;
    p.byReadFlag = kEarlierByte;
    p.nAltDataId = kEarlierAltId;
    // A negative result counts as failed allocation; the elements are appended, so the lists
    // should arrive empty.
    if (p.aString.Add(kEarlierString) < 0 || p.aDWord.Add(kEarlierDword) < 0) {
        throw std::bad_alloc();
    }
}

}  // namespace dlt645test
