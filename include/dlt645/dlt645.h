/*
 * dlt645 — a stateless codec between one exchange record (PROTOCOL_PARAM) and
 * the byte frames of the DL/T 645-1997 protocol for multi-function meters.
 *
 * A host fills the record, calls Param2Protocol and sends the first nFrameLen
 * bytes of cFrame (four FE wake-up bytes and the frame). It copies the meter's
 * reply into cFrame, sets nFrameLen and calls Protocol2Param. Both entries
 * return 1 on success; 0 leaves an error code in nErrCode and a GBK text in
 * cMessage. The library opens no port or file and keeps no state.
 *
 * This header compiles as C and as C++.
 */
#ifndef DLT645_DLT645_H
#define DLT645_DLT645_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <new>
#include <string>
#include <utility>
#endif

/* Exports. On Windows the DLL build defines DLT645_BUILD_DLL and static users
 * define DLT645_STATIC; with neither, a host imports from the DLL. Every entry
 * uses the C calling convention. */
#if defined(_WIN32) || defined(__CYGWIN__)
#  define DLT645_CALL __cdecl
#  if defined(DLT645_STATIC)
#    define DLT645_API
#  elif defined(DLT645_BUILD_DLL)
#    define DLT645_API __declspec(dllexport)
#  else
#    define DLT645_API __declspec(dllimport)
#  endif
#else
#  define DLT645_CALL
#  if defined(__GNUC__) || defined(__clang__)
#    define DLT645_API __attribute__((visibility("default")))
#  else
#    define DLT645_API
#  endif
#endif

/* dValue sits on an 8-byte boundary on every target, 32-bit ones included. */
#if defined(_MSC_VER)
#  define DLT645_ALIGN8 __declspec(align(8))
#else
#  define DLT645_ALIGN8 __attribute__((aligned(8)))
#endif

typedef struct CStringArray CStringArray;
typedef struct CDWordArray CDWordArray;
typedef struct PROTOCOL_PARAM PROTOCOL_PARAM;

#ifdef __cplusplus
extern "C" {
#endif

/* The two growable arrays of the record. Their storage is allocated and freed
 * only inside the library, so a host built with any compiler (or in C, or
 * through a foreign-function interface) can use them. An array that is all
 * zero is empty. add returns the new index, or -1 when memory runs out; get
 * and set outside 0..size-1 give NULL or 0 and change nothing; set returns 1
 * on success and 0 otherwise; clear frees the storage and leaves the array
 * empty. String elements are NUL-terminated byte strings (GBK), copied in; a
 * NULL text is stored as the empty text. */
DLT645_API int32_t DLT645_CALL dlt645_strings_add(CStringArray *array, const char *text);
DLT645_API const char *DLT645_CALL dlt645_strings_get(const CStringArray *array, int32_t index);
DLT645_API int32_t DLT645_CALL dlt645_strings_size(const CStringArray *array);
DLT645_API int32_t DLT645_CALL dlt645_strings_set(CStringArray *array, int32_t index, const char *text);
DLT645_API void DLT645_CALL dlt645_strings_clear(CStringArray *array);

DLT645_API int32_t DLT645_CALL dlt645_dwords_add(CDWordArray *array, uint32_t value);
DLT645_API uint32_t DLT645_CALL dlt645_dwords_get(const CDWordArray *array, int32_t index);
DLT645_API int32_t DLT645_CALL dlt645_dwords_size(const CDWordArray *array);
DLT645_API int32_t DLT645_CALL dlt645_dwords_set(CDWordArray *array, int32_t index, uint32_t value);
DLT645_API void DLT645_CALL dlt645_dwords_clear(CDWordArray *array);

/* Frees both arrays of a record (a C host's counterpart of the C++
 * destructor); touches no other field. */
DLT645_API void DLT645_CALL dlt645_record_clear(PROTOCOL_PARAM *record);

/* The record's layout as the library was built with it, for hosts that lay
 * the record out themselves (foreign-function interfaces): offsets[0] is the
 * record's size, then come the offsets of its fields in record order, the
 * reserved regions included (wDataId at offsets[1], nAltDataId last). It
 * writes at most count values (none when offsets is NULL) and returns how
 * many it knows, 36. */
DLT645_API int32_t DLT645_CALL dlt645_record_layout(int32_t *offsets, int32_t count);

/* Builds the request frame, wake-up bytes included, into cFrame. */
DLT645_API int DLT645_CALL Param2Protocol(PROTOCOL_PARAM *record);
/* Checks and decodes the reply the host put into cFrame. */
DLT645_API int DLT645_CALL Protocol2Param(PROTOCOL_PARAM *record);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* Array of texts: pData[0..nSize-1] point to library-owned copies. */
struct CStringArray {
    char **pData;
    int32_t nSize;
    int32_t nMaxSize;
#ifdef __cplusplus
    /* The member names of the Windows class-library array that meter software
     * already uses, forwarding to the exported functions. */
    CStringArray() noexcept : pData(nullptr), nSize(0), nMaxSize(0) {}
    ~CStringArray() { dlt645_strings_clear(this); }
    CStringArray(const CStringArray &other) : CStringArray() { CopyFrom(other); }
    CStringArray(CStringArray &&other) noexcept : CStringArray() { Swap(other); }
    CStringArray &operator=(const CStringArray &other) {
        if (this != &other) {
            CStringArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    CStringArray &operator=(CStringArray &&other) noexcept {
        if (this != &other) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }
    int32_t GetSize() const { return dlt645_strings_size(this); }
    void RemoveAll() { dlt645_strings_clear(this); }
    int32_t Add(const char *text) { return dlt645_strings_add(this, text); }
    int32_t Add(const std::string &text) { return dlt645_strings_add(this, text.c_str()); }
    const char *GetAt(int32_t i) const { return dlt645_strings_get(this, i); }
    bool SetAt(int32_t i, const char *text) { return dlt645_strings_set(this, i, text) == 1; }
    bool SetAt(int32_t i, const std::string &text) { return SetAt(i, text.c_str()); }
    const char *operator[](int32_t i) const { return GetAt(i); }

private:
    void Swap(CStringArray &other) noexcept {
        std::swap(pData, other.pData);
        std::swap(nSize, other.nSize);
        std::swap(nMaxSize, other.nMaxSize);
    }
    void CopyFrom(const CStringArray &other) {
        for (int32_t i = 0; i < other.GetSize(); ++i) {
            if (Add(other.GetAt(i)) < 0) {
                RemoveAll();
                throw std::bad_alloc();
            }
        }
    }
#endif
};

/* Array of unsigned 32-bit values: pData[0..nSize-1]. */
struct CDWordArray {
    uint32_t *pData;
    int32_t nSize;
    int32_t nMaxSize;
#ifdef __cplusplus
    CDWordArray() noexcept : pData(nullptr), nSize(0), nMaxSize(0) {}
    ~CDWordArray() { dlt645_dwords_clear(this); }
    CDWordArray(const CDWordArray &other) : CDWordArray() { CopyFrom(other); }
    CDWordArray(CDWordArray &&other) noexcept : CDWordArray() { Swap(other); }
    CDWordArray &operator=(const CDWordArray &other) {
        if (this != &other) {
            CDWordArray copy(other);
            Swap(copy);
        }
        return *this;
    }
    CDWordArray &operator=(CDWordArray &&other) noexcept {
        if (this != &other) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }
    int32_t GetSize() const { return dlt645_dwords_size(this); }
    void RemoveAll() { dlt645_dwords_clear(this); }
    int32_t Add(uint32_t value) { return dlt645_dwords_add(this, value); }
    uint32_t GetAt(int32_t i) const { return dlt645_dwords_get(this, i); }
    bool SetAt(int32_t i, uint32_t value) { return dlt645_dwords_set(this, i, value) == 1; }
    /* As the class-library array's element access: i must be below GetSize(). */
    uint32_t &operator[](int32_t i) { return pData[i]; }
    uint32_t operator[](int32_t i) const { return GetAt(i); }

private:
    void Swap(CDWordArray &other) noexcept {
        std::swap(pData, other.pData);
        std::swap(nSize, other.nSize);
        std::swap(nMaxSize, other.nMaxSize);
    }
    void CopyFrom(const CDWordArray &other) {
        for (int32_t i = 0; i < other.GetSize(); ++i) {
            if (Add(other.GetAt(i)) < 0) {
                RemoveAll();
                throw std::bad_alloc();
            }
        }
    }
#endif
};

/* The exchange record. The fields before aString have fixed offsets; the
 * reserved regions belong to the host and the library never touches them. */
struct PROTOCOL_PARAM {
    uint16_t wDataId;            /* DI1 high byte, DI0 low byte */
    uint8_t byReserved1[10];
    char cAddress[32];           /* address, hexadecimal digits, most significant first */
    uint8_t byReserved2[16];
    char cPassword[16];          /* level and password, hexadecimal text */
    int32_t nErrCode;            /* -7 entry refusal, -77 codec refusal */
    int32_t nValue;
    uint8_t byReserved3[4];
    DLT645_ALIGN8 double dValue;
    uint8_t byReserved4[4];
    CStringArray aString;
    CDWordArray aDWord;
    uint8_t byDirection;         /* control byte D7, unshifted */
    uint8_t byAbnormal;          /* D6 */
    uint8_t byFollowUp;          /* D5 */
    uint8_t byFunction;          /* D4..D0, the control code */
    int32_t nFrameLen;           /* bytes of cFrame in use, 0..2048 */
    uint8_t byDi1High;           /* DI1 & 0xF0 */
    uint8_t byDi1Mid;            /* DI1 & 0x0C */
    uint8_t byDi1Low;            /* DI1 & 0x03 */
    uint8_t byDi0High;           /* DI0 & 0xF0 */
    uint8_t byDi0Low;            /* DI0 & 0x0F */
    uint8_t cFrame[2048];
    char cMessage[256];          /* GBK text, NUL-terminated */
    int32_t nYear;
    int32_t nMonth;
    int32_t nDay;
    int32_t nHour;
    int32_t nMinute;
    int32_t nSecond;
    int32_t nWeek;
    int32_t nExtra;
    uint8_t byReserved5[12];
    uint8_t byReadFlag;          /* non-zero: read family; 0: write family */
    int32_t nAltDataId;
};

/* The layout checks: static_assert in C++ and C11; before C11 a typedef of an
 * array whose size is negative when the condition fails, named after the line
 * so that each check declares a name of its own. */
#if defined(__cplusplus)
#  define DLT645_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define DLT645_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
#  define DLT645_CHECK_NAME2(line) dlt645_layout_check_##line
#  define DLT645_CHECK_NAME(line) DLT645_CHECK_NAME2(line)
#  define DLT645_STATIC_ASSERT(cond, msg) \
       typedef char DLT645_CHECK_NAME(__LINE__)[(cond) ? 1 : -1]
#endif

DLT645_STATIC_ASSERT(offsetof(PROTOCOL_PARAM, cAddress) == 12, "cAddress at 12");
DLT645_STATIC_ASSERT(offsetof(PROTOCOL_PARAM, cPassword) == 60, "cPassword at 60");
DLT645_STATIC_ASSERT(offsetof(PROTOCOL_PARAM, nErrCode) == 76, "nErrCode at 76");
DLT645_STATIC_ASSERT(offsetof(PROTOCOL_PARAM, nValue) == 80, "nValue at 80");
DLT645_STATIC_ASSERT(offsetof(PROTOCOL_PARAM, dValue) == 88, "dValue at 88");
DLT645_STATIC_ASSERT(offsetof(PROTOCOL_PARAM, aString) == 100 ||
                         offsetof(PROTOCOL_PARAM, aString) == 104,
                     "aString follows the fourth reserved region");

#endif /* DLT645_DLT645_H */
