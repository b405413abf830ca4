// What a record holds before its reply arrives, in the reply tests and the
// reply harness: a value in every field that differs from what a decoded
// reply leaves, so that a check sees exactly what the call changed.
#ifndef DLT645_TESTS_FRAMES_EARLIER_H
#define DLT645_TESTS_FRAMES_EARLIER_H

#include <dlt645/dlt645.h>

#include <cstdint>

namespace dlt645test {

inline constexpr uint16_t kEarlierDataId = 0x5A5A;
inline constexpr int32_t kEarlierErrCode = 12345;
inline constexpr int32_t kEarlierValue = 4242;
inline constexpr double kEarlierReal = 42.5;
inline constexpr int32_t kEarlierYear = 7001;  // nMonth 7002 ... nExtra 7008
inline constexpr char kEarlierMessage[] = "earlier text";
inline constexpr char kEarlierPassword[] = "0211111122222222";  // fills the field, no NUL
inline constexpr char kEarlierString[] = "earlier";
inline constexpr uint32_t kEarlierDword = 4242;
inline constexpr uint8_t kEarlierByte = 0xA5;  // DI fields, control fields, byReadFlag
inline constexpr int32_t kEarlierAltId = 0x5A5A5A5A;

// Fills a value-initialised record with the values above: the reserved
// regions as FillReserved leaves them; all of cAddress, all of cFrame and
// cMessage after its earlier text and NUL hold kGuardByte; one element in
// each list. nFrameLen stays 0.
void FillEarlier(PROTOCOL_PARAM &record);

}  // namespace dlt645test

#endif  // DLT645_TESTS_FRAMES_EARLIER_H
